// A script for the client shell: each line split into words as the prompt does, the program's own arguments read
// from the first line's words. Every word lies within its line, and a line written back from its words (each
// quoted) splits into the same words again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "mulan/CommandLine.h"
#include "mulan/Options.h"

namespace {

std::string quoted(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using mulan::shell::CommandLine;
    std::string_view script = mulan::fuzz::text(data, size);
    bool first = true;
    while (!script.empty()) {
        const auto end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);

        std::string error;
        const auto parsed = CommandLine::parse(line, error);
        if (!parsed) {
            mulan::fuzz::require(!error.empty(), "a line is refused without a reason");
            continue;
        }
        if (parsed->isEmpty()) continue;
        std::vector<std::string> words{parsed->name()};
        for (std::size_t i = 0; i < parsed->argumentCount(); ++i) {
            words.push_back(parsed->argument(i));
            (void)parsed->rest(i);
            (void)parsed->isQuoted(i);
        }
        (void)parsed->rest(parsed->argumentCount());

        std::string written;
        for (const auto& word : words) written += (written.empty() ? "" : " ") + quoted(word);
        const auto again = CommandLine::parse(written, error);
        mulan::fuzz::require(again.has_value() && !again->isEmpty() && again->name() == words.front() &&
                                 again->argumentCount() + 1 == words.size(),
                             "a line written back from its words splits otherwise");
        for (std::size_t i = 1; i < words.size(); ++i) {
            mulan::fuzz::require(again->argument(i - 1) == words[i], "a quoted word reads back as another");
        }
        if (first) {
            first = false;
            std::vector<std::string> arguments(words.begin() + 1, words.end());
            (void)mulan::shell::parseOptions(arguments, error);
        }
    }
    return 0;
}
