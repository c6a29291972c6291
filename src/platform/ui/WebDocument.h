#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::ui {

// The text with its ASCII letters in lower case (tag, attribute and scheme names are compared so).
std::string asciiLowercase(std::string_view text);

// What the headless web view reads of a page's HTML: its title, the text content of elements by class, and the
// blocks it shows: runs of text and links, in document order. The reading is forgiving (tags need not close, any
// case) and runs no script; an element's "onclick" that sets `location.href` (or `window.location.href`) to a quoted
// address is read as that navigation. Text in <head>, <script> and <style> and in elements that are hidden (a
// "hidden" attribute, or "display:none" in their style) is not shown, though it counts to their text content.
class WebDocument {
public:
    struct Block {
        enum class Kind { Text, Heading, Link };
        Kind kind = Kind::Text;
        std::string text;
        std::optional<std::string> href;         // links: the "href" as written
        std::optional<std::string> scriptTarget;  // links: the address an "onclick" sets
    };

    static WebDocument parse(std::string_view html);

    // The text of the first <title>, blanks at both ends removed; empty without one.
    const std::string& title() const { return title_; }
    // `document.querySelector('.name').textContent`: the text of the first element carrying the class; none when
    // no element does.
    std::optional<std::string> textOfFirstWithClass(std::string_view className) const;
    const std::vector<Block>& blocks() const { return blocks_; }

private:
    struct Element {
        std::vector<std::string> classes;
        std::size_t textBegin = 0, textEnd = 0;  // in text_
    };

    std::string title_;
    std::string text_;  // every text of the document, entities decoded, in order
    std::vector<Element> elements_;
    std::vector<Block> blocks_;
};

// `reference` resolved against the page address `base`: an address with a scheme as it is, "//host/…" with the
// base's scheme, "/path" on the base's origin, anything else beside the base's last path component. Fragments and
// queries of the base are dropped.
std::string resolveURL(std::string_view base, std::string_view reference);

// "scheme://host[:port]" of an address, scheme and host in lower case, the default port of http and https left out;
// empty when the address has no scheme and host.
std::string originOf(std::string_view url);

}  // namespace mulan::ui
