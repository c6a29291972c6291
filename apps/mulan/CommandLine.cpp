#include "mulan/CommandLine.h"

namespace mulan::shell {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<CommandLine> CommandLine::parse(std::string_view line, std::string& error) {
    CommandLine parsed;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        Word word;
        word.begin = i;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                } else {
                    word.text += c;
                }
            }
            if (!closed) {
                error = "a quote is not closed";
                return std::nullopt;
            }
        }
        // A bare word, or what follows a closing quote up to the next blank.
        while (i < line.size() && !isBlank(line[i])) {
            word.quoted = false;
            word.text += line[i++];
        }
        word.end = i;
        parsed.words_.push_back(std::move(word));
    }
    parsed.line_ = std::string(line.substr(0, parsed.words_.empty() ? 0 : parsed.words_.back().end));
    return parsed;
}

const std::string& CommandLine::name() const {
    static const std::string none;
    return words_.empty() ? none : words_.front().text;
}

std::string CommandLine::rest(std::size_t index) const {
    const std::size_t first = index + 1;
    if (first >= words_.size()) return {};
    if (first + 1 == words_.size() && words_[first].quoted) return words_[first].text;
    return line_.substr(words_[first].begin);
}

}  // namespace mulan::shell
