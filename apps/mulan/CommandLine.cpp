/*
 * Splits a line into words that keep their text, their offsets in the line and whether they stayed
 * quoted; parse builds the object, and rest and textBetween cut raw spans of the kept line by
 * those offsets, so arguments keep their inner blanks.
 */
#include "mulan/CommandLine.h"

#include <algorithm>

namespace mulan::shell {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "#N" (1 to 3 digits) as a whole word after the command names the N-th of something ("type #2 …"); elsewhere "#"
// begins a comment.
bool isOrdinalWord(std::string_view from, bool first) {
    // The count includes the '#' itself, so the limit of 4 allows one to three digits: "#12 x" is
    // an ordinal, while "#1234" or a lone "#" begins a comment.
    std::size_t digits = 1;
    while (digits < from.size() && from[digits] >= '0' && from[digits] <= '9') ++digits;
    return !first && digits > 1 && digits <= 4 && (digits == from.size() || isBlank(from[digits]));
}
}  // namespace

std::optional<CommandLine> CommandLine::parse(std::string_view line, std::string& error) {
    CommandLine parsed;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) ++i;
        // A '#' word before any other word is always a comment; later, only a '#' word that is not
        // an ordinal ends the line.
        if (i >= line.size() || (line[i] == '#' && !isOrdinalWord(line.substr(i), parsed.words_.empty()))) break;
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
            // Text glued after a closing quote joins the word and makes it unquoted: "a b"c gives
            // the text a bc.
            word.quoted = false;
            word.text += line[i++];
        }
        word.end = i;
        parsed.words_.push_back(std::move(word));
    }
    // The kept line stops at the end of the last word, which drops a comment and trailing blanks
    // while every word's offsets stay valid in it.
    parsed.line_ = std::string(line.substr(0, parsed.words_.empty() ? 0 : parsed.words_.back().end));
    return parsed;
}

const std::string& CommandLine::name() const {
    static const std::string none;
    return words_.empty() ? none : words_.front().text;
}

std::string CommandLine::rest(std::size_t index) const { return textBetween(index, argumentCount() - 1); }

std::string CommandLine::textBetween(std::size_t first, std::size_t last) const {
    const std::size_t from = first + 1, to = last + 1;
    if (from >= words_.size() || to < from) return {};
    // A lone quoted word comes back without its quotes; a span of several words keeps its quotes
    // as written.
    if (from == to && words_[from].quoted) return words_[from].text;
    const std::size_t end = std::min(to, words_.size() - 1);
    return line_.substr(words_[from].begin, words_[end].end - words_[from].begin);
}

}  // namespace mulan::shell
