/*
 * Finds the names a .cpp file keeps to itself at namespace scope, and reports those that two .cpp
 * files in the same folder both declare. privateNames first blanks comments, literals and
 * directives with codeOnly. It then walks the characters with a stack of brace scopes, gathering
 * the text between `;`, `{` and `}` into a declaration head. Heads at namespace scope that sit in
 * an anonymous namespace, start with static, or are const variables go to declaredNames, which
 * picks out the declared identifiers. sharedPrivateNames runs this over every .cpp under src and
 * apps and keys the names by each file's own folder.
 */
#include "layers/PrivateNames.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace mulan::test {

namespace fs = std::filesystem;

namespace {

// The source with comments, string and character literals and preprocessor lines blanked out (newlines kept), so
// that only code is left to read.
std::string codeOnly(std::string_view source) {
    // Characters are only ever overwritten with spaces, so offsets and newlines line up with the
    // source.
    std::string out(source);
    const std::size_t n = out.size();
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < n; ++i) {
            if (out[i] != '\n') out[i] = ' ';
        }
    };
    bool lineStart = true;
    for (std::size_t i = 0; i < n;) {
        const char c = out[i];
        // Indentation is skipped without clearing lineStart, so an indented `#` still counts as a
        // directive.
        if (lineStart && (c == ' ' || c == '\t')) {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {  // a directive, with its continuation lines
            std::size_t end = i;
            while (end < n && !(out[end] == '\n' && out[end - 1] != '\\')) ++end;
            // The scan stops at the first newline not preceded by a backslash, so `#define A \`
            // and its next line are blanked as one directive. That newline is left for the next
            // step.
            blank(i, end);
            i = end;
            continue;
        }
        // Any other character ends the line start, so a `#` later in a line stays code.
        lineStart = c == '\n';
        if (c == '/' && i + 1 < n && out[i + 1] == '/') {
            const std::size_t end = out.find('\n', i);
            blank(i, end == std::string::npos ? n : end);
            // The newline itself is left in place and seen next, which sets lineStart again.
            i = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            // An unterminated block comment blanks to the end of the text.
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == 'R' && i + 1 < n && out[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
            // The delimiter is the text between the quote and `(`; for example, R"cpp( closes at
            // )cpp". This lets the body hold quotes and `//` freely. With no `(`, the scan stops
            // and the rest is left unblanked.
            const std::size_t open = out.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + out.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = out.find(close, open);
            const std::size_t stop = end == std::string::npos ? n : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1]))))) {
            // The literal ends at the matching quote or at a line end, stepping over each
            // backslash escape. The closing character is blanked too.
            std::size_t end = i + 1;
            while (end < n && out[end] != c && out[end] != '\n') end += out[end] == '\\' ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Yields every maximal run of letters, digits and underscores, numbers included. Callers classify
// a declaration by its first words.
std::vector<std::string> identifiers(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isWordChar(text[end])) ++end;
        out.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// The identifier that ends `text` (after trailing spaces and array bounds), or "" when it ends otherwise or the
// identifier is qualified (`Class::member`).
std::string lastIdentifier(std::string_view text) {
    // Trailing spaces and any number of `[...]` bounds are stepped over first, so `kNames[3]`
    // gives kNames.
    std::size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    while (end > 0 && text[end - 1] == ']') {  // kNames[3]
        const std::size_t open = text.rfind('[', end - 1);
        if (open == std::string_view::npos) return {};
        end = open;
        while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    }
    std::size_t start = end;
    while (start > 0 && isWordChar(text[start - 1])) --start;
    // A run that starts with a digit is a number, so a trailing `10` yields an empty string.
    if (start == end || std::isdigit(static_cast<unsigned char>(text[start]))) return {};
    std::size_t before = start;
    while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
    // `Screen::publicMember` yields an empty string, since a member defined out of its class is
    // not the file's own name. A destructor's `~Name` is dropped the same way.
    if (before >= 2 && text.substr(before - 2, 2) == "::") return {};
    if (before >= 1 && text[before - 1] == '~') return {};
    return std::string(text.substr(start, end - start));
}

bool isMacroName(const std::string& name) {
    // Any name with no lowercase letter, such as HELPER or K2, is taken as a macro.
    return std::none_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Splits at commas outside brackets.
std::vector<std::string_view> topLevelParts(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // One depth counts all four bracket kinds, so the comma inside `std::pair<int, int>` or
        // `{1, 2}` does not split.
        if (c == '(' || c == '[' || c == '{' || c == '<') ++depth;
        if (c == ')' || c == ']' || c == '}' || c == '>') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // There is always at least one part: the whole text when no comma sits at depth zero.
    parts.push_back(text.substr(start));
    return parts;
}

// The names one namespace-scope declaration (the text before its `;` or `{`) declares.
std::vector<std::string> declaredNames(std::string head) {
    // template <...> before the declaration says nothing of its name
    while (true) {
        const auto w = identifiers(head);
        // Each leading `template <...>` is cut at its matching `>`, so `template <typename T> T
        // f(` leaves ` T f(`. The loop repeats for a second template head.
        if (w.empty() || w[0] != "template") break;
        const std::size_t open = head.find('<');
        if (open == std::string::npos) return {};
        int depth = 0;
        std::size_t i = open;
        for (; i < head.size(); ++i) {
            if (head[i] == '<') ++depth;
            if (head[i] == '>' && --depth == 0) break;
        }
        head = head.substr(std::min(i + 1, head.size()));
    }
    const auto w = identifiers(head);
    if (w.empty()) return {};
    // A type alias names a type declared elsewhere; two files may well spell the same one (`using json = …`).
    if (w[0] == "using" || w[0] == "typedef") return {};
    if (w[0] == "static_assert" || w[0] == "friend" || w[0] == "extern" || w[0] == "namespace") return {};
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        // A class-key in a head with no `=` or `(` defines that type: `enum class Kind : int`
        // gives Kind, skipping the second key. `const struct tm when = …` has `=` and falls
        // through to the declarator rules.
        if (w[i] == "struct" || w[i] == "class" || w[i] == "union" || w[i] == "enum") {
            std::size_t at = i + 1;
            if (w[i] == "enum" && (w[at] == "class" || w[at] == "struct") && at + 1 < w.size()) ++at;
            // `struct Name {`, `class Name final : Base {`, not `const struct tm when = …`
            if (head.find_first_of("=(") == std::string::npos) return {w[at]};
            break;
        }
    }
    // The first `=` or `(` outside template brackets ends the first declarator's name.
    int angle = 0;
    std::size_t stop = std::string::npos;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (angle == 0 && (c == '=' || c == '(')) {
            stop = i;
            break;
        }
    }
    std::vector<std::string> names;
    if (stop == std::string::npos) {
        // With neither `=` nor `(`, the name is the last identifier, e.g. `struct X x` or `int
        // count`.
        names.push_back(lastIdentifier(head));
    } else if (head[stop] == '(') {
        // A function's name ends right before its parameters, so `std::string labelText(` gives
        // labelText. Operator overloads yield nothing.
        const std::string name = lastIdentifier(std::string_view(head).substr(0, stop));
        if (name == "operator") return {};
        names.push_back(name);
    } else {
        // `constexpr double kA = 1, kB = 2`: every declarator after the first starts a part of its own
        const auto parts = topLevelParts(head);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string_view part = parts[i];
            // Each part's name ends at its first `=` or `{`. `constexpr double kA = 1, kB = 2`
            // gives kA and kB, and `T x{…}` gives x.
            const std::size_t equals = part.find_first_of("={");
            names.push_back(lastIdentifier(part.substr(0, equals)));
        }
    }
    // Empty results from lastIdentifier and capitalised names are dropped here, so a head may
    // yield no names at all.
    std::erase_if(names, [](const std::string& name) {
        return name.empty() || name == "operator" || isMacroName(name);
    });
    return names;
}

// Whether a declaration declares a function: its first `(` outside template brackets comes before any `=`.
bool declaresFunction(std::string_view head) {
    // `const Row& rows()` meets `(` first and is a function. `const int kX = f(1)` meets `=` first
    // and is a variable.
    int angle = 0;
    for (const char c : head) {
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (angle == 0 && (c == '=' || c == '(')) return c == '(';
    }
    return false;
}

}  // namespace

std::set<std::string> privateNames(std::string_view source) {
    const std::string code = codeOnly(source);
    // Each `{` pushes a scope. isNamespace marks namespace and extern blocks, and anonymous marks
    // `namespace {`.
    struct Scope {
        bool isNamespace = false;
        bool anonymous = false;
    };
    std::vector<Scope> scopes;
    std::string head;
    std::set<std::string> names;
    // While any open scope is not a namespace, the loop below only balances braces, so members and
    // locals (a function-local static included) are never recorded.
    const auto atNamespaceScope = [&] {
        return std::all_of(scopes.begin(), scopes.end(), [](const Scope& s) { return s.isNamespace; });
    };
    const auto inAnonymous = [&] {
        return std::any_of(scopes.begin(), scopes.end(), [](const Scope& s) { return s.anonymous; });
    };
    const auto record = [&](const std::string& text) {
        const auto w = identifiers(text);
        if (w.empty()) return;
        // static also counts as the second word after a leading inline or constexpr, e.g. `inline
        // static int n`.
        const bool declaredStatic =
            w[0] == "static" || (w.size() > 1 && w[1] == "static" && (w[0] == "inline" || w[0] == "constexpr"));
        // A const variable is the file's own; a function returning a const value is not.
        const bool constVariable = (w[0] == "const" || w[0] == "constexpr") && !declaresFunction(text);
        // Outside an anonymous namespace, a head counts only if it is static or a const variable.
        // So `inline const char* kShared` and the function `constexpr int twice(int n)` are left
        // out.
        if (!inAnonymous() && !declaredStatic && !constVariable) return;
        for (auto& name : declaredNames(text)) names.insert(std::move(name));
    };
    // Parentheses are counted so that a `{` or `;` inside them, such as a braced default argument,
    // stays part of the head.
    int parens = 0;
    for (const char c : code) {
        if (!atNamespaceScope()) {
            if (c == '{') scopes.push_back({});
            if (c == '}') scopes.pop_back();
            continue;
        }
        if (c == '(') ++parens;
        if (c == ')') --parens;
        if (c == '{' && parens == 0) {
            const auto w = identifiers(head);
            // The literal in `extern "C" {` was blanked, so the head reads as the lone word
            // extern. `namespace mulan {` has two words and is named; `namespace {` has one and is
            // anonymous.
            if (!w.empty() && (w[0] == "namespace" || (w[0] == "extern" && w.size() == 1))) {
                scopes.push_back({true, w[0] == "namespace" && w.size() == 1});
            } else {
                // A function body, class body or braced initialiser records its head first. The
                // body that follows is then skipped by the brace-balancing branch.
                record(head);
                scopes.push_back({});
            }
            head.clear();
        } else if (c == '}' && parens == 0) {
            if (!scopes.empty()) scopes.pop_back();
            head.clear();
        } else if (c == ';' && parens == 0) {
            // A `;` ends a declaration with no body, such as `constexpr int kLimit = 5;` or a
            // prototype.
            record(head);
            head.clear();
        } else {
            head += c;
        }
    }
    return names;
}

std::vector<SharedPrivateName> sharedPrivateNames(const fs::path& root, const std::vector<std::string>& alone) {
    // Keying on the folder as well keeps the same name in two folders apart.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> owners;  // (folder, name) -> files
    for (const char* top : {"src", "apps"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The folder is the file's parent relative to root in generic form, e.g. src/owner. A
            // file in src/owner/sub therefore gets its own key, src/owner/sub.
            const std::string folder = fs::relative(entry.path().parent_path(), root).generic_string();
            const std::string file = fs::relative(entry.path(), root).generic_string();
            // `alone` is matched as a plain prefix of the relative path, so an entry covers every
            // path starting with those characters.
            if (std::any_of(alone.begin(), alone.end(), [&](const auto& start) { return file.starts_with(start); })) {
                continue;
            }
            // privateNames returns a set, so a file is listed at most once per name.
            for (const auto& name : privateNames(text.str())) owners[{folder, name}].push_back(file);
        }
    }
    std::vector<SharedPrivateName> shared;
    for (auto& [key, files] : owners) {
        // Names from a single file are skipped. Because the map iterates in key order, the result
        // is sorted by folder, then by name.
        if (files.size() < 2) continue;
        std::sort(files.begin(), files.end());
        shared.push_back({key.first, key.second, files});
    }
    return shared;
}

}  // namespace mulan::test
