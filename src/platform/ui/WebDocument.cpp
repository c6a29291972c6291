/*
 * Reads an HTML string in one forward scan, with no tree, into a flat reading of the page: a
 * title, a list of Text, Heading and Link blocks, the page's decoded text, and elements that carry
 * a class together with their ranges in that text. A stack of open tags tracks hidden subtrees,
 * open headings and class-bearing elements. Visible text gathers into a block that block-level
 * tags cut off, while anchors collect their own text along with href and an address taken from an
 * onclick handler. Every decoded text run outside the title also goes into text_, shown or not,
 * and textOfFirstWithClass slices it by the recorded offsets. resolveURL and originOf work on URLs
 * that split() divides into scheme, authority and path.
 */
#include "platform/ui/WebDocument.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace mulan::ui {

std::string asciiLowercase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes above 127 valid for std::tolower.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

namespace {

// HTML's five whitespace characters; a vertical tab is not one.
bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isHtmlSpace(text[first])) ++first;
    while (last > first && isHtmlSpace(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

// Runs of blanks become one space, as a page shows them.
std::string collapsed(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (isHtmlSpace(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    // Leading blanks vanish because out is still empty, but a trailing run leaves one space, so "
    // a \n b  " becomes "a b "; flush trims it.
    if (blank && !out.empty()) out += ' ';
    return out;
}

std::string decodeEntities(std::string_view raw) {
    // Only these forms are known; any other entity stays as written. One pass that never rescans
    // its output turns "&amp;lt;" into "&lt;", not "<".
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        bool replaced = false;
        if (raw[i] == '&') {
            for (const auto& [entity, plain] : kEntities) {
                if (raw.substr(i, entity.size()) == entity) {
                    out += plain;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += raw[i++];
    }
    return out;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;  // names in lower case, values decoded
};

// Reads the tag that starts at html[at] == '<'; `at` moves past its '>'.
Tag readTag(std::string_view html, std::size_t& at) {
    Tag tag;
    std::size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '>' && html[i] != '/') ++i;
    tag.name = asciiLowercase(html.substr(nameStart, i - nameStart));
    while (i < html.size() && html[i] != '>') {
        if (isHtmlSpace(html[i])) {
            ++i;
            continue;
        }
        // A '/' among the attributes marks the tag self-closing.
        if (html[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        const std::size_t attrStart = i;
        while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
        std::string name = asciiLowercase(html.substr(attrStart, i - attrStart));
        std::string value;
        while (i < html.size() && isHtmlSpace(html[i])) ++i;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && isHtmlSpace(html[i])) ++i;
            // A quoted value may hold spaces and '>'; an unclosed quote runs to the end of the
            // input.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const std::size_t valueStart = i;
                while (i < html.size() && html[i] != quote) ++i;
                value = decodeEntities(html.substr(valueStart, i - valueStart));
                if (i < html.size()) ++i;
            } else {
                const std::size_t valueStart = i;
                while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '>') ++i;
                value = decodeEntities(html.substr(valueStart, i - valueStart));
            }
        }
        // A stray '=' gives an empty name and is dropped; emplace keeps the first of two
        // attributes with the same name.
        if (!name.empty()) tag.attributes.emplace(std::move(name), std::move(value));
    }
    // A tag with no '>' runs to the end of the input.
    at = i < html.size() ? i + 1 : html.size();
    return tag;
}

bool isVoid(const std::string& name) {
    static const std::set<std::string> kVoid = {"br", "img", "meta", "link", "input", "hr", "source", "area", "base",
                                                "col", "embed", "wbr"};
    // Names starting with '!', such as a doctype, count as void, so they never go on the open
    // stack.
    return kVoid.count(name) != 0 || (!name.empty() && name.front() == '!');
}

bool breaksBlock(const std::string& name) {
    static const std::set<std::string> kBlocks = {"p",      "div",    "h1",     "h2",      "h3", "h4", "h5", "h6",
                                                  "li",     "ul",     "ol",     "section", "br", "tr", "td", "th",
                                                  "header", "footer", "article", "body",   "table", "form", "hr"};
    // These tags end the current text block whether they open or close.
    return kBlocks.count(name) != 0;
}

bool isHeading(const std::string& name) { return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'; }

// The hidden attribute with any value hides, as does an inline style that has display:none once
// lowercased and stripped of blanks, so "Display : None" matches too.
bool hides(const Tag& tag) {
    if (tag.attributes.count("hidden")) return true;
    auto style = tag.attributes.find("style");
    if (style == tag.attributes.end()) return false;
    std::string compact;
    for (char c : asciiLowercase(style->second)) {
        if (!isHtmlSpace(c)) compact += c;
    }
    return compact.find("display:none") != std::string::npos;
}

// The quoted address an onclick handler assigns to `location.href` (or `window.location.href`, `location`).
std::optional<std::string> scriptNavigation(const std::string& handler) {
    // Only the first occurrence of each target is tried: for "window.location.href = 'a.html'" the
    // first target matches, the blanks around '=' are skipped, and "a.html" comes back.
    for (const std::string_view target : {std::string_view("location.href"), std::string_view("location")}) {
        auto at = handler.find(target);
        if (at == std::string::npos) continue;
        std::size_t i = at + target.size();
        while (i < handler.size() && isHtmlSpace(handler[i])) ++i;
        if (i >= handler.size() || handler[i] != '=') continue;
        ++i;
        while (i < handler.size() && isHtmlSpace(handler[i])) ++i;
        if (i >= handler.size() || (handler[i] != '\'' && handler[i] != '"')) continue;
        const char quote = handler[i++];
        auto end = handler.find(quote, i);
        if (end == std::string::npos) continue;
        return handler.substr(i, end - i);
    }
    return std::nullopt;
}

std::vector<std::string> classesOf(const Tag& tag) {
    std::vector<std::string> classes;
    auto found = tag.attributes.find("class");
    if (found == tag.attributes.end()) return classes;
    std::string current;
    // The appended space flushes the last class.
    for (char c : found->second + " ") {
        if (isHtmlSpace(c)) {
            if (!current.empty()) classes.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return classes;
}

}  // namespace

WebDocument WebDocument::parse(std::string_view html) {
    WebDocument document;
    // One entry on the stack of open tags; element holds the index of the Element recorded for it
    // when it has a class.
    struct Open {
        std::string name;
        std::optional<std::size_t> element;  // index in elements_
        bool hidden = false;
    };
    std::vector<Open> open;
    std::string blockText;
    Block::Kind blockKind = Block::Kind::Text;
    std::optional<Block> link;  // the link being read
    bool inTitle = false;
    std::string titleText;

    // Text counts as shown only when no open tag is hidden or is head.
    auto shown = [&] {
        return std::none_of(open.begin(), open.end(), [](const Open& o) { return o.hidden || o.name == "head"; });
    };
    auto headingOpen = [&] {
        return std::any_of(open.begin(), open.end(), [](const Open& o) { return isHeading(o.name); });
    };
    auto flush = [&] {
        std::string text = trimmed(collapsed(blockText));
        if (!text.empty()) document.blocks_.push_back(Block{blockKind, text, std::nullopt, std::nullopt});
        blockText.clear();
    };
    // Closing an element sets its end to the current length of text_, so its range covers
    // everything read while it was open.
    auto close = [&](std::size_t depth) {  // closes open[depth] and everything inside it
        while (open.size() > depth) {
            if (open.back().element) document.elements_[*open.back().element].textEnd = document.text_.size();
            open.pop_back();
        }
    };

    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            auto next = html.find('<', i);
            if (next == std::string_view::npos) next = html.size();
            const std::string text = decodeEntities(html.substr(i, next - i));
            i = next;
            // Title text goes only to the title and never into text_.
            if (inTitle) {
                titleText += text;
                continue;
            }
            document.text_ += text;
            // Hidden text still goes into text_, so element offsets cover it, but it reaches no
            // block.
            if (!shown()) continue;
            if (link) {
                link->text += text;
            } else {
                blockText += text;
            }
            continue;
        }
        // A comment is skipped up to "-->" or to the end of the input.
        if (html.substr(i, 4) == "<!--") {
            auto end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        Tag tag = readTag(html, i);
        // A tag with no name has been consumed and is dropped.
        if (tag.name.empty()) continue;
        if (!tag.closing && (tag.name == "script" || tag.name == "style")) {
            const std::string closer = "</" + tag.name;
            // Lowercasing keeps the length, so end is an offset from i into html. The content of a
            // script or style is skipped and the tag is never opened.
            const auto end = asciiLowercase(html.substr(i)).find(closer);
            const auto after = end == std::string::npos ? std::string_view::npos : html.find('>', i + end);
            i = after == std::string_view::npos ? html.size() : after + 1;
            continue;
        }
        if (tag.name == "title") {
            // The title tag only switches title reading on and off.
            inTitle = !tag.closing;
            continue;
        }
        // Any anchor tag, opening or closing, ends the link being read, so "<a>one<a>two</a>"
        // yields two Link blocks.
        if (tag.name == "a" && link && shown()) {
            // A link ends where it is closed or where the next one opens.
            link->text = trimmed(collapsed(link->text));
            if (!link->text.empty()) document.blocks_.push_back(*link);
            link.reset();
        }
        if (breaksBlock(tag.name) && shown()) flush();
        if (tag.closing) {
            // A closing tag closes the nearest open tag of that name and all tags opened inside
            // it; one with no match is ignored.
            for (std::size_t depth = open.size(); depth-- > 0;) {
                if (open[depth].name == tag.name) {
                    close(depth);
                    // After a close the kind depends only on the headings still open.
                    blockKind = headingOpen() ? Block::Kind::Heading : Block::Kind::Text;
                    break;
                }
            }
            continue;
        }
        Open entry{tag.name, std::nullopt, hides(tag)};
        auto classes = classesOf(tag);
        if (!classes.empty()) {
            // The element's range starts at the current end of text_; close sets its end.
            entry.element = document.elements_.size();
            document.elements_.push_back(Element{std::move(classes), document.text_.size(), document.text_.size()});
        }
        if (tag.name == "a") {
            // Text read before the anchor becomes its own block so it is not merged with the
            // link's text.
            if (!blockText.empty() && shown()) flush();
            link = Block{Block::Kind::Link, {}, std::nullopt, std::nullopt};
            if (auto href = tag.attributes.find("href"); href != tag.attributes.end()) link->href = href->second;
            if (auto onclick = tag.attributes.find("onclick"); onclick != tag.attributes.end()) {
                link->scriptTarget = scriptNavigation(onclick->second);
            }
        }
        blockKind = headingOpen() || isHeading(tag.name) ? Block::Kind::Heading : Block::Kind::Text;
        // Void and self-closing tags never go on the stack, so an element of theirs gets an empty
        // range and textOfFirstWithClass returns "" for it.
        if (tag.selfClosing || isVoid(tag.name)) {
            if (entry.element) document.elements_[*entry.element].textEnd = document.text_.size();
            continue;
        }
        open.push_back(std::move(entry));
        // A hidden anchor starts no link.
        if (tag.name == "a" && open.back().hidden) link.reset();
    }
    // A link still open at the end of the input is kept.
    if (link && shown()) {
        link->text = trimmed(collapsed(link->text));
        if (!link->text.empty()) document.blocks_.push_back(*link);
    }
    flush();
    // Elements left open end at the end of text_.
    close(0);
    document.title_ = trimmed(titleText);
    return document;
}

// The first match in the order the tags opened wins; its text is raw, neither collapsed nor
// trimmed, and includes hidden text.
std::optional<std::string> WebDocument::textOfFirstWithClass(std::string_view className) const {
    for (const auto& element : elements_) {
        if (std::find(element.classes.begin(), element.classes.end(), className) != element.classes.end()) {
            return text_.substr(element.textBegin, element.textEnd - element.textBegin);
        }
    }
    return std::nullopt;
}

namespace {

struct Parts {
    std::string scheme, authority, path;  // path includes the query
};

std::optional<Parts> split(std::string_view url) {
    auto colon = url.find(':');
    // A scheme needs at least one character before the colon, made only of letters, digits, '+',
    // '-' and '.'.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    Parts parts;
    parts.scheme = asciiLowercase(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto end = rest.find_first_of("/?#");
        parts.authority = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    parts.path = std::string(rest);
    return parts;
}

}  // namespace

std::string resolveURL(std::string_view base, std::string_view reference) {
    // A reference with its own scheme is already absolute, and a base that does not split leaves
    // the reference as it is.
    if (split(reference)) return std::string(reference);
    auto parts = split(base);
    if (!parts) return std::string(reference);
    // "//host/x" keeps the base's scheme only.
    if (reference.substr(0, 2) == "//") return parts->scheme + ":" + std::string(reference);
    const std::string origin = parts->scheme + "://" + parts->authority;
    if (!reference.empty() && reference.front() == '/') return origin + std::string(reference);
    std::string path = parts->path.substr(0, parts->path.find_first_of("?#"));
    // An empty reference gives the base without its fragment but with its query.
    if (reference.empty()) return origin + parts->path.substr(0, parts->path.find('#'));
    if (reference.front() == '?' || reference.front() == '#') return origin + path + std::string(reference);
    // The path is kept up to its last '/': for a base path "/a/b.html?x" and the reference
    // "c.html" the result path is "/a/c.html". A base with no path gets "/".
    path = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (path.empty()) path = "/";
    return origin + path + std::string(reference);
}

std::string originOf(std::string_view url) {
    auto parts = split(url);
    if (!parts || parts->authority.empty()) return {};
    std::string authority = parts->authority;
    // User information before the last '@' is not part of the origin.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string host = authority, port;
    if (!host.empty() && host.front() == '[') {
        auto close = host.find(']');
        // For a bracketed host the port counts only right after "]:".
        if (close != std::string::npos && close + 1 < host.size() && host[close + 1] == ':') {
            port = host.substr(close + 2);
            host = host.substr(0, close + 1);
        }
    } else if (auto colon = host.rfind(':'); colon != std::string::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    // An empty authority or an empty host gives an empty origin.
    if (host.empty()) return {};
    if ((parts->scheme == "https" && port == "443") || (parts->scheme == "http" && port == "80")) port.clear();
    return parts->scheme + "://" + asciiLowercase(host) + (port.empty() ? "" : ":" + port);
}

}  // namespace mulan::ui
