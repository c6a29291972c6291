#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::shell {

// One line typed at the prompt or read from a script, split into words. Words are separated by blanks; a word
// that begins with a double quote runs to the closing quote (\" and \\ inside stand for " and \) and may hold
// blanks. A "#" that begins a word outside quotes begins a comment that runs to the end of the line, but for a word
// "#N" (one to three digits) after the command, which names the N-th of something.
class CommandLine {
public:
    struct Word {
        std::string text;       // the word, quotes removed
        std::size_t begin = 0;  // where it begins and ends in the line, quotes included
        std::size_t end = 0;
        bool quoted = false;
    };

    // Nothing, with `error` set, when a quote is not closed.
    static std::optional<CommandLine> parse(std::string_view line, std::string& error);

    // The command: the first word; empty for a blank or comment line.
    const std::string& name() const;
    bool isEmpty() const { return words_.empty(); }
    // The arguments: the words after the command.
    std::size_t argumentCount() const { return words_.empty() ? 0 : words_.size() - 1; }
    const std::string& argument(std::size_t index) const { return words_.at(index + 1).text; }
    bool isQuoted(std::size_t index) const { return words_.at(index + 1).quoted; }
    // The line from argument `index` to the end (before a comment) as written, so that texts keep their inner
    // blanks; when that is one quoted word, its text without the quotes. Empty when there is no such argument.
    std::string rest(std::size_t index = 0) const;
    // The same from argument `first` to argument `last`, both included.
    std::string textBetween(std::size_t first, std::size_t last) const;

private:
    std::string line_;
    std::vector<Word> words_;
};

}  // namespace mulan::shell
