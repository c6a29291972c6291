#include "support/PictureCheck.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/base/Files.h"
#include "platform/crypto/Crypto.h"
#include "platform/image/ImageCodec.h"

extern char** environ;

namespace mulan::test::pictures {

Box Box::intersection(const Box& other) const {
    const double left = std::max(x, other.x), top = std::max(y, other.y);
    const double right = std::min(maxX(), other.maxX()), bottom = std::min(maxY(), other.maxY());
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

bool Box::contains(const Box& other, double slack) const {
    return other.x >= x - slack && other.y >= y - slack && other.maxX() <= maxX() + slack &&
           other.maxY() <= maxY() + slack;
}

double relativeLuminance(Rgb colour) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* name(FlagKind kind) {
    switch (kind) {
        case FlagKind::Contrast: return "contrast";
        case FlagKind::OverPicture: return "over-picture";
        case FlagKind::UnderPicture: return "under-picture";
        case FlagKind::OverText: return "over-text";
        case FlagKind::Cut: return "cut";
        case FlagKind::MissingArtwork: return "missing-artwork";
        case FlagKind::EmptyPill: return "empty-pill";
        case FlagKind::PillText: return "pill-text";
        case FlagKind::SeeThrough: return "see-through";
        case FlagKind::BlownUp: return "blown-up";
        case FlagKind::TwoTips: return "two-tips";
        case FlagKind::Narrow: return "narrow";
        case FlagKind::Squashed: return "squashed";
        case FlagKind::Tiled: return "tiled";
        case FlagKind::EmptyFrame: return "empty-frame";
        case FlagKind::Ground: return "ground";
        case FlagKind::OffScreen: return "off-screen";
    }
    return "?";
}

namespace {

// A box at least this opaque hides what lies under it (a tip's dark box over an earlier tip).
constexpr double kHidingOpacity = 0.75;

// --- Reading the toolkit's SVG back -------------------------------------------------------------------------------

struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
    bool closing = false;      // </name>
    bool selfClosing = false;  // <name …/>
};

std::string unescaped(std::string_view text) {
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : entities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i];
    }
    return out;
}

// Reads the tags and character data of a document written by the toolkit (no comments, CDATA or processing
// instructions there).
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The next tag, with the character data before it in `data`; nullopt at the end.
    std::optional<Tag> next(std::string& data) {
        const std::size_t open = text_.find('<', at_);
        if (open == std::string_view::npos) return std::nullopt;
        data = unescaped(text_.substr(at_, open - at_));
        std::size_t close = open + 1;
        char quote = 0;
        for (; close < text_.size(); ++close) {
            const char c = text_[close];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (close >= text_.size()) return std::nullopt;
        std::string_view inside = text_.substr(open + 1, close - open - 1);
        at_ = close + 1;
        Tag tag;
        if (!inside.empty() && inside.front() == '/') {
            tag.closing = true;
            inside.remove_prefix(1);
        }
        if (!inside.empty() && inside.back() == '/') {
            tag.selfClosing = true;
            inside.remove_suffix(1);
        }
        std::size_t i = 0;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        tag.name = std::string(inside.substr(0, i));
        while (i < inside.size()) {
            while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
            const std::size_t equals = inside.find('=', i);
            if (equals == std::string_view::npos || equals + 1 >= inside.size()) break;
            const std::string key(inside.substr(i, equals - i));
            const char q = inside[equals + 1];
            const std::size_t end = inside.find(q, equals + 2);
            if (end == std::string_view::npos) break;
            tag.attributes[key] = unescaped(inside.substr(equals + 2, end - equals - 2));
            i = end + 1;
        }
        return tag;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<Box> boxOf(const std::map<std::string, std::string>& attributes, const char* key) {
    auto found = attributes.find(key);
    if (found == attributes.end()) return std::nullopt;
    Box box;
    std::istringstream in(found->second);
    if (!(in >> box.x >> box.y >> box.width >> box.height)) return std::nullopt;
    return box;
}

double number(const std::map<std::string, std::string>& attributes, const char* key, double otherwise) {
    auto found = attributes.find(key);
    if (found == attributes.end()) return otherwise;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    return end != found->second.c_str() ? value : otherwise;
}

std::optional<Rgb> colourOf(const std::map<std::string, std::string>& attributes, const char* key) {
    auto found = attributes.find(key);
    if (found == attributes.end() || found->second.size() != 7 || found->second[0] != '#') return std::nullopt;
    const unsigned long value = std::strtoul(found->second.c_str() + 1, nullptr, 16);
    return Rgb{((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

Box rectOf(const std::map<std::string, std::string>& attributes) {
    return {number(attributes, "x", 0), number(attributes, "y", 0), number(attributes, "width", 0),
            number(attributes, "height", 0)};
}

// The box a filled path covers when it is one (a rectangle, or one with rounded corners, as a menu's body is
// drawn); nullopt for any other shape (an arrow, a ring). The toolkit writes paths of straight pieces only.
std::optional<Box> filledBoxOf(const std::string& data) {
    std::vector<std::pair<double, double>> points;
    std::istringstream in(data);
    std::string word;
    while (in >> word) {
        if (word == "Z") continue;
        if (word.size() < 2 || (word[0] != 'M' && word[0] != 'L')) return std::nullopt;
        if (word[0] == 'M' && !points.empty()) return std::nullopt;  // more than one outline
        double y = 0;
        if (!(in >> y)) return std::nullopt;
        points.emplace_back(std::strtod(word.c_str() + 1, nullptr), y);
    }
    if (points.size() < 4) return std::nullopt;
    double left = points[0].first, right = left, top = points[0].second, bottom = top, twiceArea = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [x, y] = points[i];
        const auto& [nextX, nextY] = points[(i + 1) % points.size()];
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        twiceArea += x * nextY - nextX * y;
    }
    const Box box{left, top, right - left, bottom - top};
    if (box.area() <= 0 || std::abs(twiceArea) / 2 < 0.9 * box.area()) return std::nullopt;
    return box;
}

// The box around every point of a path of straight pieces.
std::optional<Box> outlineOf(const std::string& data) {
    std::istringstream in(data);
    std::string word;
    double left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    while (in >> word) {
        if (word == "Z") continue;
        if (word.size() < 2 || (word[0] != 'M' && word[0] != 'L')) return std::nullopt;
        double y = 0;
        if (!(in >> y)) return std::nullopt;
        const double x = std::strtod(word.c_str() + 1, nullptr);
        if (!any) left = right = x, top = bottom = y;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        any = true;
    }
    if (!any) return std::nullopt;
    return Box{left, top, right - left, bottom - top};
}

enum class TextKind { Plain, Faint };

// A linear gradient of the picture (in its own coordinates), by which a text may be coloured.
struct Gradient {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<std::pair<double, Rgb>> stops;

    // The colour at a point: its share along the line from (x1, y1) to (x2, y2), between the stops around it.
    Rgb at(double x, double y) const {
        if (stops.empty()) return {};
        const double dx = x2 - x1, dy = y2 - y1, length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length, 0.0, 1.0) : 0;
        if (t <= stops.front().first) return stops.front().second;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            const auto& [from, a] = stops[i - 1];
            const auto& [to, b] = stops[i];
            if (t > to) continue;
            const double share = to > from ? (t - from) / (to - from) : 1;
            return {a.red + (b.red - a.red) * share, a.green + (b.green - a.green) * share,
                    a.blue + (b.blue - a.blue) * share};
        }
        return stops.back().second;
    }
};

struct Piece {
    std::string text;
    Box box;                  // the band of its glyphs
    Box visible;              // that band within every clip in force
    std::optional<Box> view;  // the view the text belongs to
    std::optional<Box> room;  // for a text cut with an ellipsis: the room its parent leaves its view
    std::string anchor;       // "start", "middle" or "end": the side it is laid out from
    Rgb colour;
    std::optional<Gradient> gradient;  // colours the text instead of `colour`
    double alpha = 1;  // its own opacity times the groups'
    std::optional<Rgb> stroke;
    TextKind kind = TextKind::Plain;
    int order = 0;
    int clipGroup = 0;  // the innermost clipping group it is drawn in; 0 when none
};

struct Painted {
    Box box;  // within the clips in force
    int order = 0;
    std::vector<int> clipGroups = {};  // the clipping groups open where it is drawn (kept for pictures)
    double cover = 1;                  // how much of what is under it it hides, 0…1 (kept for veils)
};

struct Missing {
    std::string name;
    Box box;
    int order = 0;
};

// A box with rounded corners filled with one colour: a pill, a badge, a tip's box.
struct Rounded {
    Box box;  // within the clips in force
    int order = 0;
    Rgb fill;
    double alpha = 1;
    double radius = 0;
};

// What a picture drawn in the screen picture is: its name (bundle pictures), its own size and the size drawn.
struct Drawn {
    std::string name;
    Box seen;        // within the clips in force
    double naturalWidth = 0, naturalHeight = 0;  // points, the pixels at twice the points
    double width = 0, height = 0;                // as drawn
    bool oneColour = false;                      // every pixel alike (a dimming tile, a plain fill)
    int order = 0;
    bool plainRows = false, plainColumns = false;  // each row (column) of one colour: it stretches that way unseen
    bool plainMiddle = false;                      // nothing drawn in its middle: a frame or a plate
    double stretchableWidth = 0, stretchableHeight = 0;  // a picture made to stretch: the size it was made at
    std::optional<Rgb> ground;  // its opaque ground of one colour around what it draws
};

// A picture tiled over a box as a pattern.
struct Tiled {
    std::string name;
    Box box;   // the box it fills
    Box seen;  // within the clips in force
    double tileWidth = 0, tileHeight = 0;
    bool plainRows = false, plainColumns = false, oneColour = false;
    int order = 0;
};

// A box a person reads as a frame: a view's border, or a picture that is only an outline or a plate.
struct Frame {
    Box box;
    std::string name;  // the picture's, when it is one
    int order = 0;
};

struct Picture {
    double width = 0, height = 0;
    std::vector<Piece> pieces;
    std::vector<Painted> images;  // pictures drawn
    std::vector<Painted> opaque;  // opaque boxes: what lies under them is not seen
    std::vector<Painted> veils;   // translucent boxes: what lies under them is dimmed, behind an alert or a sheet
    std::vector<Missing> missing;
    // Pictures standing in for remote ones still on their way (marked data-awaiting wherever they are drawn: an
    // image view, a button's background…). What a person will see there is the picture to come, so a stand-in is
    // judged by no flag of its own, nor are the texts over it read against it; it only lies where it lies (it
    // covers what is under it, and fills a frame). Kept out of `drawn` and `frames` for that, here and only here,
    // so that no flag depends on how soon the pictures came.
    std::vector<Painted> awaiting;
    std::vector<Rounded> rounded;
    std::vector<Drawn> drawn;
    std::vector<Tiled> tiled;
    std::vector<Frame> frames;
    std::vector<Box> marks;  // drawn shapes other than boxes (icons drawn by a view, arrows, rings)
};

// The pixel size, whether all pixels are alike and whether most of them hide what is under them, of a picture's
// inline PNG ("data:image/png;base64,…"); nullopt when it cannot be read.
struct PictureData {
    int width = 0, height = 0;
    bool oneColour = false;
    bool opaque = true;
    double cover = 1;  // the pixels' mean opacity
    bool plainRows = true, plainColumns = true;  // each row (column) of one colour
    bool plainMiddle = true;                     // its middle half, both ways, of one colour
    std::optional<Rgb> ground;  // every pixel of its edge opaque and of this one colour, around something else
};
std::optional<PictureData> readPictureData(const std::string& reference) {
    const std::string prefix = "data:image/png;base64,";
    if (!reference.starts_with(prefix)) return std::nullopt;
    auto png = platform::crypto::base64Decode(std::string_view(reference).substr(prefix.size()));
    if (!png) return std::nullopt;
    auto bitmap = platform::decodePng(*png);
    if (!bitmap || bitmap->pixels.size() < 4) return std::nullopt;
    PictureData data{bitmap->pixelWidth, bitmap->pixelHeight, true, true};
    const auto& pixels = bitmap->pixels;
    std::size_t hiding = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (data.oneColour && !std::equal(pixels.begin() + i, pixels.begin() + i + 4, pixels.begin())) {
            data.oneColour = false;
        }
        if (pixels[i + 3] >= kHidingOpacity * 255) ++hiding;
        data.cover += pixels[i + 3] / 255.0;
    }
    data.cover = (data.cover - 1) / static_cast<double>(pixels.size() / 4);
    data.opaque = hiding * 4 >= pixels.size() * 9 / 10;
    // Alike to the eye: within a few steps on each channel.
    const auto alike = [&](std::size_t a, std::size_t b) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(pixels[a * 4 + c]) - int(pixels[b * 4 + c])) > 6) return false;
        }
        return true;
    };
    const std::size_t w = data.width, h = data.height;
    const std::size_t middle = (h / 2) * w + w / 2;
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t at = y * w + x;
            if (data.plainRows && !alike(at, y * w)) data.plainRows = false;
            if (data.plainColumns && !alike(at, x)) data.plainColumns = false;
            if (data.plainMiddle && y >= h / 4 && y < h - h / 4 && x >= w / 4 && x < w - w / 4 && !alike(at, middle)) {
                data.plainMiddle = false;
            }
        }
    }
    // The ground: the edge all around, opaque and alike, with a shape of other colours inside.
    bool opaqueEdge = !data.oneColour && w >= 4 && h >= 4;
    for (std::size_t y = 0; y < h && opaqueEdge; ++y) {
        for (std::size_t x = 0; x < w && opaqueEdge; ++x) {
            const std::size_t at = y * w + x;
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
            opaqueEdge = pixels[at * 4 + 3] >= 250 && alike(at, 0);
        }
    }
    if (opaqueEdge) data.ground = Rgb{pixels[0] / 255.0, pixels[1] / 255.0, pixels[2] / 255.0};
    return data;
}

// A group's transform, "matrix(a b c d e f)" (x' = a·x + c·y + e, y' = b·x + d·y + f), composed with those of the
// groups it lies in.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    // This matrix applied after `inner`.
    Matrix after(const Matrix& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    // The box on the picture that holds a box of the group's coordinates.
    Box map(const Box& box) const {
        if (isIdentity()) return box;
        double left = 0, top = 0, right = 0, bottom = 0;
        bool first = true;
        for (auto [x, y] : {std::pair{box.x, box.y}, {box.maxX(), box.y}, {box.x, box.maxY()}, {box.maxX(), box.maxY()}}) {
            const double px = a * x + c * y + e, py = b * x + d * y + f;
            left = first ? px : std::min(left, px);
            right = first ? px : std::max(right, px);
            top = first ? py : std::min(top, py);
            bottom = first ? py : std::max(bottom, py);
            first = false;
        }
        return {left, top, right - left, bottom - top};
    }
    // How much longer the group's x and y lengths are drawn.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }

    static std::optional<Matrix> parse(const std::string& text) {
        if (!text.starts_with("matrix(")) return std::nullopt;
        std::string numbers = text.substr(7);
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        Matrix m;
        if (!(in >> m.a >> m.b >> m.c >> m.d >> m.e >> m.f)) return std::nullopt;
        return m;
    }
};

Picture readPicture(std::string_view svg) {
    Picture picture;
    Reader reader(svg);
    std::map<std::string, Box> clipRects;
    std::string clipId, patternId;
    std::map<std::string, double> patternCover;  // tiled pictures by id: their mean opacity
    std::map<std::string, Tiled> patterns;        // and what they are
    std::map<std::string, Gradient> gradients;
    std::string gradientId;
    struct Group {
        double opacity = 1;
        Box clip;
        int clipGroup = 0;  // its own number when it clips, else the one it lies in
        Matrix matrix = {};  // from the group's coordinates to the picture's
    };
    std::vector<Group> groups;
    int order = 0, clipGroups = 0;
    std::string data;
    // The text element being read, and the tspan within it.
    std::optional<Tag> text;
    std::optional<Tag> span;
    auto opacity = [&] { return groups.empty() ? 1.0 : groups.back().opacity; };
    auto clip = [&] { return groups.empty() ? Box{0, 0, picture.width, picture.height} : groups.back().clip; };
    auto matrix = [&] { return groups.empty() ? Matrix{} : groups.back().matrix; };
    // A box of the innermost group's coordinates, as the picture shows it.
    auto placed = [&](const Box& box) { return matrix().map(box); };
    auto addPiece = [&](const std::map<std::string, std::string>& own, const std::string& content) {
        auto box = boxOf(own, "data-box");
        auto colour = colourOf(own, "fill");
        std::optional<Gradient> gradient;
        if (auto fill = own.find("fill"); !colour && fill != own.end() && fill->second.starts_with("url(#")) {
            auto found = gradients.find(fill->second.substr(5, fill->second.size() - 6));
            if (found != gradients.end() && !found->second.stops.empty()) {
                gradient = found->second;
                colour = gradient->stops.front().second;
            }
        }
        if (!box || !colour || content.empty()) return;
        Piece piece;
        piece.text = content;
        piece.box = placed(*box);
        piece.visible = piece.box.intersection(clip());
        piece.view = boxOf(text->attributes, "data-view");
        if (piece.view) piece.view = placed(*piece.view);
        piece.room = boxOf(text->attributes, "data-room");
        if (piece.room) piece.room = placed(*piece.room);
        piece.anchor = text->attributes["text-anchor"];
        piece.colour = *colour;
        piece.gradient = std::move(gradient);
        piece.alpha = number(own, "fill-opacity", 1) * opacity();
        piece.stroke = colourOf(own, "stroke");
        auto kind = text->attributes.find("data-kind");
        if (kind != text->attributes.end()) piece.kind = TextKind::Faint;
        piece.order = ++order;
        piece.clipGroup = groups.empty() ? 0 : groups.back().clipGroup;
        picture.pieces.push_back(std::move(piece));
    };
    while (auto tag = reader.next(data)) {
        if (tag->name == "svg" && !tag->closing) {
            picture.width = number(tag->attributes, "width", 0);
            picture.height = number(tag->attributes, "height", 0);
        } else if (tag->name == "clipPath" && !tag->closing) {
            clipId = tag->attributes["id"];
        } else if (tag->name == "rect" && !clipId.empty()) {
            clipRects[clipId] = rectOf(tag->attributes);
        } else if (tag->name == "clipPath" && tag->closing) {
            clipId.clear();
        } else if (tag->name == "linearGradient" && !tag->closing) {
            gradientId = tag->attributes["id"];
            gradients[gradientId] = {number(tag->attributes, "x1", 0), number(tag->attributes, "y1", 0),
                                     number(tag->attributes, "x2", 0), number(tag->attributes, "y2", 0), {}};
        } else if (tag->name == "stop" && !gradientId.empty()) {
            if (auto colour = colourOf(tag->attributes, "stop-color")) {
                gradients[gradientId].stops.push_back({number(tag->attributes, "offset", 0), *colour});
            }
        } else if (tag->name == "linearGradient" && tag->closing) {
            gradientId.clear();
        } else if (tag->name == "g" && !tag->closing) {
            Group group{opacity() * number(tag->attributes, "opacity", 1), clip(),
                        groups.empty() ? 0 : groups.back().clipGroup, matrix()};
            if (auto own = Matrix::parse(tag->attributes["transform"])) group.matrix = group.matrix.after(*own);
            const std::string& reference = tag->attributes["clip-path"];
            if (reference.size() > 6) {  // url(#id)
                auto found = clipRects.find(reference.substr(5, reference.size() - 6));
                if (found != clipRects.end()) group.clip = group.clip.intersection(group.matrix.map(found->second));
                group.clipGroup = ++clipGroups;
            }
            groups.push_back(group);
        } else if (tag->name == "g" && tag->closing) {
            if (!groups.empty()) groups.pop_back();
        } else if (tag->name == "text" && !tag->closing) {
            text = std::move(*tag);
        } else if (tag->name == "tspan" && !tag->closing) {
            span = std::move(*tag);
        } else if (tag->name == "tspan" && tag->closing) {
            if (text && span) addPiece(span->attributes, data);
            span.reset();
        } else if (tag->name == "text" && tag->closing) {
            if (text) addPiece(text->attributes, data);
            text.reset();
        } else if (tag->name == "pattern") {
            patternId = tag->closing ? std::string() : tag->attributes["id"];
        } else if (tag->name == "image" && !patternId.empty()) {
            // A pattern's tile, drawn where the pattern fills a box.
            const auto tile = readPictureData(tag->attributes["xlink:href"]);
            patternCover[patternId] = tile ? tile->cover : 1;
            if (tile) {
                patterns[patternId] = {tag->attributes["data-name"], {}, {}, number(tag->attributes, "width", 0),
                                       number(tag->attributes, "height", 0), tile->plainRows, tile->plainColumns,
                                       tile->oneColour};
            }
        } else if (tag->name == "image") {
            // A picture is drawn whole over what lies under it: it hides it as an opaque box would, but for a
            // translucent tile of one colour (a dimming layer), which is a veil.
            const Box place = placed(rectOf(tag->attributes));
            Painted image{place.intersection(clip()), ++order};
            for (const Group& group : groups) {
                if (image.clipGroups.empty() || image.clipGroups.back() != group.clipGroup) {
                    image.clipGroups.push_back(group.clipGroup);
                }
            }
            const auto pixels = readPictureData(tag->attributes["xlink:href"]);
            picture.images.push_back(image);
            const bool awaiting = tag->attributes.count("data-awaiting") > 0;
            if (awaiting) picture.awaiting.push_back(image);
            if (pixels && pixels->oneColour && !pixels->opaque) {
                picture.veils.push_back(image);
                picture.veils.back().cover = pixels->cover * opacity();
            } else if (opacity() >= 1) {
                picture.opaque.push_back(image);
            }
            if (pixels && !awaiting) {
                // Its own size as the picture says, else its pixels at twice the points.
                const Box own = boxOf({{"size", "0 0 " + tag->attributes["data-size"]}}, "size")
                                    .value_or(Box{0, 0, pixels->width / 2.0, pixels->height / 2.0});
                // Drawn at its box's size times the groups' scale (a turned picture keeps its own size).
                const Box unturned = rectOf(tag->attributes);
                Drawn drawn{tag->attributes["data-name"], image.box, own.width, own.height,
                            unturned.width * matrix().scaleX(), unturned.height * matrix().scaleY(),
                            pixels->oneColour, image.order,
                            pixels->plainRows, pixels->plainColumns, pixels->plainMiddle};
                drawn.ground = pixels->ground;
                if (auto made = boxOf({{"size", "0 0 " + tag->attributes["data-stretchable"]}}, "size")) {
                    drawn.stretchableWidth = made->width;
                    drawn.stretchableHeight = made->height;
                }
                if (pixels->plainMiddle && pixels->cover > 0.05) {
                    picture.frames.push_back({image.box, drawn.name, image.order});
                }
                // Fitted keeping its proportions: drawn at the smaller scale (meet) or the larger (slice).
                const std::string& fit = tag->attributes["preserveAspectRatio"];
                if (fit != "none" && drawn.naturalWidth > 0 && drawn.naturalHeight > 0) {
                    const double across = drawn.width / drawn.naturalWidth, down = drawn.height / drawn.naturalHeight;
                    const double scale = fit.ends_with("slice") ? std::max(across, down) : std::min(across, down);
                    drawn.width = drawn.naturalWidth * scale;
                    drawn.height = drawn.naturalHeight * scale;
                }
                picture.drawn.push_back(std::move(drawn));
            }
        } else if (tag->name == "circle" && !tag->closing) {
            const double r = number(tag->attributes, "r", 0);
            picture.marks.push_back(
                Box{number(tag->attributes, "cx", 0) - r, number(tag->attributes, "cy", 0) - r, 2 * r, 2 * r}
                    .intersection(clip()));
        } else if ((tag->name == "rect" || tag->name == "path") && !tag->closing) {
            auto& attributes = tag->attributes;
            std::optional<Box> shape = tag->name == "rect" ? std::optional<Box>(rectOf(attributes))
                                                           : filledBoxOf(attributes["d"]);
            if (!shape && tag->name == "path") {
                if (auto outline = outlineOf(attributes["d"])) picture.marks.push_back(outline->intersection(clip()));
            }
            if (!shape) continue;
            shape = placed(*shape);
            const Box box = shape->intersection(clip());
            if (tag->name == "rect" && attributes["fill"] == "none" && attributes.count("stroke") &&
                !attributes.count("stroke-dasharray") && opacity() >= 0.5) {
                picture.frames.push_back({box, "", ++order});
                continue;
            }
            if (tag->name == "path" && attributes["fill"] == "none") {
                picture.marks.push_back(box);
                continue;
            }
            if (auto missing = attributes.find("data-missing"); missing != attributes.end()) {
                picture.missing.push_back({missing->second, box, ++order});
            } else if (colourOf(attributes, "fill") &&
                       number(attributes, "fill-opacity", 1) * opacity() >= kHidingOpacity) {
                picture.opaque.push_back({box, ++order});
                // Rounded boxes seen whole (one cut by its list's edge is not judged as a pill or a tip).
                if (tag->name == "rect" && number(attributes, "rx", 0) > 0 && box.contains(*shape, 0.5)) {
                    picture.rounded.push_back({box, order, *colourOf(attributes, "fill"),
                                               number(attributes, "fill-opacity", 1) * opacity(),
                                               number(attributes, "rx", 0)});
                }
            } else if (colourOf(attributes, "fill") || attributes["fill"].starts_with("url(")) {
                // A translucent colour, or a tiled picture that may let what is under it through.
                const std::string& fill = attributes["fill"];
                double cover = number(attributes, "fill-opacity", 1) * opacity();
                if (fill.starts_with("url(#") && fill.size() > 6) {
                    const std::string id = fill.substr(5, fill.size() - 6);
                    auto tile = patternCover.find(id);
                    if (tile != patternCover.end()) cover = tile->second * opacity();
                    if (auto pattern = patterns.find(id); pattern != patterns.end()) {
                        Tiled tiled = pattern->second;
                        tiled.box = *shape;
                        tiled.seen = box;
                        tiled.order = order + 1;
                        picture.tiled.push_back(std::move(tiled));
                    }
                }
                picture.veils.push_back({box, ++order, {}, cover});
            }
        }
    }
    return picture;
}

// --- Drawing it without texts -------------------------------------------------------------------------------------

std::string withoutTexts(const std::string& svg) {
    std::string out;
    out.reserve(svg.size());
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = svg.find("<text", at);
        if (open == std::string::npos) break;
        const std::size_t close = svg.find("</text>", open);
        if (close == std::string::npos) break;
        out.append(svg, at, open - at);
        at = close + 7;
    }
    out.append(svg, at);
    return out;
}

bool run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Rgb pixelAt(const Raster& raster, int x, int y) {
    const unsigned char* p = &raster.pixels[(static_cast<std::size_t>(y) * raster.width + x) * 4];
    // What is not drawn is the black of the screen.
    const double a = p[3] / 255.0;
    return {p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a};
}

std::string hex(Rgb c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(std::lround(c.red * 255)),
                  static_cast<int>(std::lround(c.green * 255)), static_cast<int>(std::lround(c.blue * 255)));
    return out;
}

std::string fixed(double value, int decimals) {
    char out[32];
    std::snprintf(out, sizeof out, "%.*f", decimals, value);
    return out;
}

std::string where(const Box& box) { return "at " + fixed(box.x, 0) + "," + fixed(box.y, 0); }

// The contrast most of the text's glyphs reach: three quarters of its band stand out at least this much.
struct Reading {
    double ratio = 0;
    Rgb under;
    bool seen = false;
};

Reading readContrast(const Piece& piece, const Raster& raster) {
    const Box area = piece.visible.intersection({0, 0, double(raster.width), double(raster.height)});
    std::vector<std::pair<double, Rgb>> ratios;
    if (area.area() <= 0) return {};
    const int top = std::max(0, static_cast<int>(std::floor(area.y)));
    const int bottom = std::min(raster.height, static_cast<int>(std::ceil(area.maxY())));
    const int left = std::max(0, static_cast<int>(std::floor(area.x)));
    const int right = std::min(raster.width, static_cast<int>(std::ceil(area.maxX())));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb under = pixelAt(raster, x, y);
            auto over = [&](Rgb c) {
                return Rgb{piece.alpha * c.red + (1 - piece.alpha) * under.red,
                           piece.alpha * c.green + (1 - piece.alpha) * under.green,
                           piece.alpha * c.blue + (1 - piece.alpha) * under.blue};
            };
            const Rgb own = piece.gradient ? piece.gradient->at(x + 0.5, y + 0.5) : piece.colour;
            double ratio = contrastRatio(over(own), under);
            if (piece.stroke) ratio = std::max(ratio, contrastRatio(over(*piece.stroke), under));
            ratios.push_back({ratio, under});
        }
    }
    if (ratios.empty()) return {};
    const std::size_t quarter = ratios.size() / 4;
    std::nth_element(ratios.begin(), ratios.begin() + quarter, ratios.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return {ratios[quarter].first, ratios[quarter].second, true};
}

// Whether an opaque box drawn after `from` and before `to` hides `box`.
bool hidden(const Picture& picture, const Box& box, int from, int to) {
    return std::any_of(picture.opaque.begin(), picture.opaque.end(), [&](const Painted& cover) {
        return cover.order > from && cover.order < to && cover.box.contains(box, 0.5);
    });
}

// Whether a translucent box drawn after `piece` and before `to` lies over all of it (the veil behind an alert).
bool veiled(const Picture& picture, const Piece& piece, int to) {
    return std::any_of(picture.veils.begin(), picture.veils.end(), [&](const Painted& veil) {
        return veil.order > piece.order && veil.order < to && veil.box.contains(piece.visible, 0.5);
    });
}

// A share of the smaller of two boxes that must overlap before one is said to lie over the other.
constexpr double kOverlapShare = 0.2;
// A translucent box that covers more than this lets what is under it through as a faint shade only.
constexpr double kSeenThroughCover = 0.6;

struct BoxMiddle {
    double x = 0, y = 0;
};
BoxMiddle middleOf(const Box& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }
bool boxHolds(const Box& box, BoxMiddle point) {
    return point.x >= box.x && point.x <= box.maxX() && point.y >= box.y && point.y <= box.maxY();
}
std::string boxSize(const Box& box) { return fixed(box.width, 0) + "x" + fixed(box.height, 0); }

// Whether a box that hides most of what is under it (a list at 70 %) lies over `box` between `from` and `to`: what
// is under it is a faint shade.
bool faded(const Picture& picture, const Box& box, int from, int to) {
    return std::any_of(picture.veils.begin(), picture.veils.end(), [&](const Painted& veil) {
        return veil.order > from && veil.order < to && veil.cover > kSeenThroughCover && veil.box.contains(box, 0.5);
    });
}

// Where a text's glyphs are inked: its band and a little more above and below it.
Box inkOf(const Box& band) { return {band.x, band.y - 0.15 * band.height, band.width, band.height * 1.3}; }

// Whether something drawn after `order` covers the whole box (a sheet over it, a later screen).
bool coveredLater(const Picture& picture, const Box& box, int order) {
    return hidden(picture, box, order, std::numeric_limits<int>::max()) ||
           std::any_of(picture.veils.begin(), picture.veils.end(), [&](const Painted& veil) {
               return veil.order > order && veil.box.contains(box, 0.5);
           });
}

// A pill: a small rounded box of one colour, wider than high, as a tag, a badge or a small button is drawn. Seen
// whole: one cut by its list's edge is not judged.
bool isPill(const Rounded& shape) {
    const Box& b = shape.box;
    return b.height >= 10 && b.height <= 30 && b.width >= 1.5 * b.height && b.width <= 6 * b.height &&
           shape.radius >= b.height / 4;
}

// A pill with no words on it (nothing drawn on it at all: no text, no picture), and words that start on a pill
// and run out of it.
void pillFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Rounded& shape : picture.rounded) {
        if (!isPill(shape) || coveredLater(picture, shape.box, shape.order)) continue;
        bool worded = false;
        for (const Piece& piece : picture.pieces) {
            // On the pill: its middle there, or its start (words running out to the right).
            const BoxMiddle middle = middleOf(piece.box);
            if (piece.order < shape.order ||
                !(boxHolds(shape.box, middle) || boxHolds(shape.box, {piece.box.x + 1, middle.y}))) {
                continue;
            }
            worded = true;
            if (piece.box.x < shape.box.x - 1 || piece.box.maxX() > shape.box.maxX() + 1) {
                flags.push_back({FlagKind::PillText, piece.text,
                                 "text " + boxSize(piece.box) + " " + where(piece.box) + " on a pill " +
                                     boxSize(shape.box) + " " + where(shape.box)});
            }
        }
        const bool pictured = std::any_of(picture.images.begin(), picture.images.end(), [&](const Painted& image) {
            return image.order > shape.order && boxHolds(shape.box, middleOf(image.box));
        });
        if (!worded && !pictured) {
            flags.push_back({FlagKind::EmptyPill, hex(shape.fill) + " " + boxSize(shape.box), where(shape.box)});
        }
    }
}

// A translucent sheet or list (a box that lets what is under it through) holding texts of its own, over texts of
// the screen under it: both read at once.
void seeThroughFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Painted& veil : picture.veils) {
        // Too small for a sheet; or a dimming layer over the whole screen, whose sheet is judged itself; or one
        // that hides most of what is under it (a menu at 70 %: what is under it is a faint shade).
        if (veil.box.width < 80 || veil.box.height < 40 || veil.box.area() >= 0.9 * picture.width * picture.height ||
            veil.cover > kSeenThroughCover) {
            continue;
        }
        const Piece* own = nullptr;
        for (const Piece& piece : picture.pieces) {
            if (piece.order > veil.order && piece.visible.area() > 0 && veil.box.contains(piece.visible, 1) &&
                !hidden(picture, piece.visible, veil.order, piece.order)) {
                own = &piece;
                break;
            }
        }
        if (!own) continue;
        for (const Piece& under : picture.pieces) {
            const double area = under.visible.area();
            if (under.order > veil.order || area <= 0) continue;
            const Box overlap = under.visible.intersection(veil.box);
            if (overlap.area() < kOverlapShare * area || hidden(picture, overlap, under.order, veil.order)) continue;
            flags.push_back({FlagKind::SeeThrough, own->text,
                             "a translucent box " + boxSize(veil.box) + " " + where(veil.box) + " over \"" + under.text +
                                 "\" " + where(under.box)});
            break;
        }
    }
}

// A small picture (an icon, at most 40 points a side) drawn at three times its size or more both ways: a person
// sees a blown-up icon where a picture of that size was meant. Pictures of one colour stretch without a look.
void blownUpFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Drawn& drawn : picture.drawn) {
        if (drawn.oneColour || drawn.seen.area() <= 0 || drawn.naturalWidth > 40 || drawn.naturalHeight > 40) continue;
        if (drawn.width < 3 * drawn.naturalWidth || drawn.height < 3 * drawn.naturalHeight) continue;
        if (coveredLater(picture, drawn.seen, drawn.order)) continue;
        flags.push_back({FlagKind::BlownUp, drawn.name.empty() ? "picture" : drawn.name,
                         fixed(drawn.naturalWidth, 0) + "x" + fixed(drawn.naturalHeight, 0) + " drawn at " +
                             fixed(drawn.width, 0) + "x" + fixed(drawn.height, 0) + " " + where(drawn.seen)});
    }
}

// Two tips at once: dark rounded boxes, each holding a light text, lying over each other.
void twoTipsFlags(const Picture& picture, std::vector<Flag>& flags) {
    struct Tip {
        const Rounded* box;
        const Piece* text;
    };
    std::vector<Tip> tips;
    for (const Rounded& shape : picture.rounded) {
        if (relativeLuminance(shape.fill) > 0.05) continue;
        for (const Piece& piece : picture.pieces) {
            if (piece.order > shape.order && relativeLuminance(piece.colour) > 0.5 &&
                shape.box.contains(piece.box, 1)) {
                tips.push_back({&shape, &piece});
                break;
            }
        }
    }
    for (std::size_t later = 0; later < tips.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const Box overlap = tips[later].box->box.intersection(tips[earlier].box->box);
            if (overlap.area() <= 0) continue;
            flags.push_back({FlagKind::TwoTips, tips[later].text->text,
                             "over the tip \"" + tips[earlier].text->text + "\" " + where(tips[later].box->box)});
        }
    }
}

// A text cut with an ellipsis whose view is narrower than the room its parent leaves it: a character more would
// show in the room on the side the text grows to (right of a text laid out from the left…). The screen's edge keeps
// its margin; the room ends at what else is drawn on the text's line.
constexpr double kScreenMargin = 15;
void narrowFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Piece& piece : picture.pieces) {
        if (!piece.room || !piece.view || !piece.text.ends_with("…") || piece.visible.area() <= 0) continue;
        const Box& view = *piece.view;
        double left = std::max(piece.room->x, piece.room->x <= 0.5 ? kScreenMargin : 0.0);
        double right =
            std::min(piece.room->maxX(), piece.room->maxX() >= picture.width - 0.5 ? picture.width - kScreenMargin
                                                                                    : picture.width);
        // What else is drawn beside it on its line (a neighbour held by another view) ends the room there.
        const auto beside = [&](const Box& thing) {
            if (thing.area() <= 0 || thing.maxY() <= piece.box.y || thing.y >= piece.box.maxY()) return;
            if (thing.x >= view.maxX() - 1) right = std::min(right, thing.x);
            if (thing.maxX() <= view.x + 1) left = std::max(left, thing.maxX());
        };
        for (const Drawn& drawn : picture.drawn) beside(drawn.seen);
        for (const Painted& standIn : picture.awaiting) beside(standIn.box);
        for (const Piece& other : picture.pieces) beside(other.visible);
        const double spareLeft = view.x - left, spareRight = right - view.maxX();
        const double spare = piece.anchor == "end"      ? spareLeft
                             : piece.anchor == "middle" ? 2 * std::min(spareLeft, spareRight)
                                                        : spareRight;
        // A value laid out from the right keeps a gap from the title on its left: two characters, not one.
        const double fontSize = piece.box.height / 0.8;
        if (spare < (piece.anchor == "end" ? 2 : 1) * fontSize || coveredLater(picture, piece.visible, piece.order)) {
            continue;
        }
        flags.push_back({FlagKind::Narrow, piece.text,
                         "cut in a view " + boxSize(*piece.view) + " " + where(*piece.view) + " with room " +
                             boxSize(*piece.room) + " " + where(*piece.room)});
    }
}

// A picture drawn at proportions far from its own: its width to its height stretched or squeezed by half or more.
// A picture whose rows (columns) are each of one colour stretches across (down) without a look.
// An icon (at most 64 points a side) shows it at 1.6 times, a larger picture at twice. A picture made to stretch
// keeps its corners at any size, but a bar (four times longer than high) drawn as a block is no bar.
constexpr double kSquashedIcon = 1.6, kSquashed = 2, kBar = 4;
void squashedFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Drawn& drawn : picture.drawn) {
        if (drawn.oneColour || drawn.seen.width < 4 || drawn.seen.height < 4 ||
            drawn.naturalWidth <= 0 || drawn.naturalHeight <= 0) {
            continue;
        }
        const double shape = drawn.width / drawn.height;
        std::string made;
        if (drawn.stretchableWidth > 0 && drawn.stretchableHeight > 0) {
            const double own = drawn.stretchableWidth / drawn.stretchableHeight;
            const bool barToBlock = (own >= kBar && shape < kBar / 2) || (own <= 1 / kBar && shape > 2 / kBar);
            if (!barToBlock) continue;
            made = fixed(drawn.stretchableWidth, 0) + "x" + fixed(drawn.stretchableHeight, 0);
        } else {
            const double stretch = shape / (drawn.naturalWidth / drawn.naturalHeight);
            const double limit = drawn.naturalWidth <= 64 && drawn.naturalHeight <= 64 ? kSquashedIcon : kSquashed;
            if (stretch < limit && stretch > 1 / limit) continue;
            if ((stretch > 1 && drawn.plainRows) || (stretch < 1 && drawn.plainColumns)) continue;
            made = fixed(drawn.naturalWidth, 0) + "x" + fixed(drawn.naturalHeight, 0);
        }
        if (coveredLater(picture, drawn.seen, drawn.order)) continue;
        flags.push_back({FlagKind::Squashed, drawn.name.empty() ? "picture" : drawn.name,
                         made + " drawn at " + fixed(drawn.width, 0) + "x" + fixed(drawn.height, 0) + " " +
                             where(drawn.seen)});
    }
}

// A picture repeated as a pattern over a box larger than it, where the repeats show (a tile of one colour, or a
// strip of one colour along the way it repeats, does not show its seams).
void tiledFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Tiled& tiled : picture.tiled) {
        if (tiled.oneColour || tiled.seen.area() <= 0 || tiled.tileWidth <= 0 || tiled.tileHeight <= 0) continue;
        const bool across = tiled.box.width > tiled.tileWidth + 1 && !tiled.plainRows;
        const bool down = tiled.box.height > tiled.tileHeight + 1 && !tiled.plainColumns;
        if ((!across && !down) || coveredLater(picture, tiled.seen, tiled.order)) continue;
        flags.push_back({FlagKind::Tiled, tiled.name.empty() ? "picture" : tiled.name,
                         fixed(tiled.tileWidth, 0) + "x" + fixed(tiled.tileHeight, 0) + " repeated over " +
                             boxSize(tiled.box) + " " + where(tiled.box)});
    }
}

// A frame the size of a button or a field, down to a small pill (a bordered box, or a picture that is only an
// outline or a plate) with nothing in it: no words, no picture, no drawn mark. A frame around another frame of its
// size is one frame.
void emptyFrameFlags(const Picture& picture, std::vector<Flag>& flags) {
    // While the client's loading picture is up, what it loads is not there yet.
    if (std::any_of(picture.drawn.begin(), picture.drawn.end(),
                    [](const Drawn& drawn) { return drawn.name.starts_with("common_loading_"); })) {
        return;
    }
    const auto inside = [](const Box& frame, const Box& thing) {
        return thing.area() > 0 && thing.area() < 0.8 * frame.area() && boxHolds(frame, middleOf(thing));
    };
    std::vector<Box> flagged;
    for (const Frame& frame : picture.frames) {
        const Box& b = frame.box;
        if (b.width < 30 || b.height < 14 || b.height > 80 || b.width > 0.9 * picture.width) continue;
        if (!Box{0, 0, picture.width, picture.height}.contains(b, 0.5) || coveredLater(picture, b, frame.order)) {
            continue;
        }
        const bool worded = std::any_of(picture.pieces.begin(), picture.pieces.end(), [&](const Piece& piece) {
            return piece.visible.area() > 0 && boxHolds(b, middleOf(piece.visible));
        });
        // A picture in it (a photo its border rings, too, or one on its way).
        const bool pictured = std::any_of(picture.drawn.begin(), picture.drawn.end(), [&](const Drawn& drawn) {
            return !drawn.plainMiddle && drawn.seen.area() > 0 && boxHolds(b, middleOf(drawn.seen));
        }) || std::any_of(picture.awaiting.begin(), picture.awaiting.end(), [&](const Painted& standIn) {
            return standIn.box.area() > 0 && boxHolds(b, middleOf(standIn.box));
        }) || std::any_of(picture.marks.begin(), picture.marks.end(), [&](const Box& mark) { return inside(b, mark); });
        const bool again = std::any_of(flagged.begin(), flagged.end(), [&](const Box& other) {
            return other.contains(b, 2) && b.contains(other, 2);
        });
        if (worded || pictured || again) continue;
        flagged.push_back(b);
        flags.push_back({FlagKind::EmptyFrame, (frame.name.empty() ? "frame " : frame.name + " ") + boxSize(b),
                         where(b)});
    }
}

// An icon (at most 64 points a side, drawn so too) whose edge is an opaque ground of one colour around its shape,
// where what lies around it on screen is of another colour along most of its outline: the ground shows as a box
// around the shape (a pin on a white square over a map). Photos are larger, and a ground alike to what is under it
// does not show.
constexpr double kIconSide = 64;
void groundFlags(const Picture& picture, const Raster& raster, std::vector<Flag>& flags) {
    const auto differs = [](Rgb a, Rgb b) {
        return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)}) > 0.1;
    };
    for (const Drawn& drawn : picture.drawn) {
        const Box& b = drawn.seen;
        if (!drawn.ground || b.width < 6 || b.height < 6 || drawn.naturalWidth > kIconSide ||
            drawn.naturalHeight > kIconSide || drawn.width > kIconSide || drawn.height > kIconSide ||
            coveredLater(picture, b, drawn.order)) {
            continue;
        }
        // What lies a point and a half outside each side, a point apart.
        int looked = 0, other = 0;
        const auto look = [&](double x, double y) {
            const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
            if (px < 0 || py < 0 || px >= raster.width || py >= raster.height) return;
            ++looked;
            if (differs(pixelAt(raster, px, py), *drawn.ground)) ++other;
        };
        for (double x = b.x + 0.5; x < b.maxX(); x += 1) look(x, b.y - 1.5), look(x, b.maxY() + 1.5);
        for (double y = b.y + 0.5; y < b.maxY(); y += 1) look(b.x - 1.5, y), look(b.maxX() + 1.5, y);
        if (looked == 0 || other * 2 < looked) continue;
        flags.push_back({FlagKind::Ground, drawn.name.empty() ? "picture " + boxSize(b) : drawn.name,
                         "an opaque ground " + hex(*drawn.ground) + " " + where(b) + " on other colours around it"});
    }
}

// A text cut by the screen's left or right edge: a sixth or more of it beyond the edge, and what shows of it
// reaching the edge and half a character wide or more (a third of a short text), read as a text of its own (a
// label wider than its wheel's column, whose "10" reads "1"). A text cut earlier by the view it scrolls in is not
// cut by the screen; a sliver at the edge (the next item of a strip) reads as more to come, and one wholly beyond
// the edge is not seen at all.
void offScreenFlags(const Picture& picture, std::vector<Flag>& flags) {
    for (const Piece& piece : picture.pieces) {
        if (piece.visible.area() <= 0 || piece.box.width <= 0) continue;
        const double left = std::max(0.0, -piece.box.x), right = std::max(0.0, piece.box.maxX() - picture.width);
        const double beyond = left + right;
        const bool reachesEdge =
            (left > 0 && piece.visible.x <= 0.5) || (right > 0 && piece.visible.maxX() >= picture.width - 0.5);
        const double shownAtLeast = std::min(piece.box.height / 2, piece.box.width / 3);
        if (beyond < 2 || beyond < piece.box.width / 6 || !reachesEdge || piece.visible.width < shownAtLeast ||
            coveredLater(picture, piece.visible, piece.order)) {
            continue;
        }
        flags.push_back({FlagKind::OffScreen, piece.text,
                         "text " + boxSize(piece.box) + " " + where(piece.box) + ", " + fixed(beyond, 0) +
                             " points of it beyond the screen's edge"});
    }
}

}  // namespace

Raster renderWithoutTexts(const std::string& svg, std::string& error) {
    char folder[] = "/tmp/picture-check.XXXXXX";
    if (!::mkdtemp(folder)) {
        error = "cannot make a temporary folder";
        return {};
    }
    const std::filesystem::path in = std::filesystem::path(folder) / "in.svg";
    const std::filesystem::path out = std::filesystem::path(folder) / "out.png";
    Raster raster;
    if (!platform::files::writeAtomically(in, withoutTexts(svg))) {
        error = "cannot write " + in.string();
    } else if (!run({"rsvg-convert", "-o", out.string(), in.string()})) {
        error = "rsvg-convert could not draw the picture";
    } else {
        std::ifstream file(out, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (auto bitmap = platform::decodePng(png)) {
            raster.width = bitmap->pixelWidth;
            raster.height = bitmap->pixelHeight;
            raster.pixels = std::move(bitmap->pixels);
        } else {
            error = "cannot read the PNG rsvg-convert made";
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return raster;
}

std::vector<Flag> check(const std::string& svg, std::string& error) {
    const Picture picture = readPicture(svg);
    const Raster raster = renderWithoutTexts(svg, error);
    if (raster.pixels.empty()) return {};
    std::vector<Flag> flags;
    for (const Piece& piece : picture.pieces) {
        // What is hidden, partly covered or dimmed by something in front (a sheet, an alert, the loading picture
        // of a moment) is not what a person reads now: what is in front is.
        const double area = piece.visible.area();
        // A picture drawn after a text over part of it, within the view that clips the text (a badge over a
        // caption in its cell): the rest of the text shows and the picture cuts through it. One that hides the
        // whole text is a cover, as a sheet is; one drawn outside the text's clipping view floats over all of it
        // (a floating button over a list, the loading picture of a moment).
        for (const Painted& image : picture.images) {
            if (image.order < piece.order || area <= 0 || piece.clipGroup == 0 ||
                std::find(image.clipGroups.begin(), image.clipGroups.end(), piece.clipGroup) == image.clipGroups.end()) {
                continue;
            }
            const Box overlap = piece.visible.intersection(image.box);
            if (overlap.area() < kOverlapShare * area || image.box.contains(piece.visible, 1)) continue;
            if (hidden(picture, piece.visible, piece.order, image.order) || veiled(picture, piece, image.order)) {
                continue;
            }
            flags.push_back({FlagKind::UnderPicture, piece.text,
                             "a picture at " + fixed(image.box.x, 0) + "," + fixed(image.box.y, 0) + " " +
                                 fixed(image.box.width, 0) + "x" + fixed(image.box.height, 0) + " over the text " +
                                 where(piece.box)});
            break;
        }
        const auto inFront = [&](const Painted& cover) {
            return cover.order > piece.order && cover.box.intersection(piece.visible).area() >= kOverlapShare * area;
        };
        if (std::any_of(picture.opaque.begin(), picture.opaque.end(), inFront) ||
            veiled(picture, piece, std::numeric_limits<int>::max())) {
            continue;
        }
        const Reading reading = readContrast(piece, raster);
        if (!reading.seen) continue;  // scrolled or clipped away
        const double floor = piece.kind == TextKind::Faint ? kFaintTextFloor : kTextFloor;
        // Over a stand-in for a photo still on its way, what the text will be read against is not drawn yet.
        const bool overAwaited = std::any_of(picture.awaiting.begin(), picture.awaiting.end(), [&](const Painted& photo) {
            return photo.order < piece.order && photo.box.intersection(piece.visible).area() >= kOverlapShare * area;
        });
        if (reading.ratio < floor && !overAwaited) {
            flags.push_back({FlagKind::Contrast, piece.text,
                             "ratio " + fixed(reading.ratio, 2) + " < " + fixed(floor, 2) + ": " + hex(piece.colour) +
                                 " on " + hex(reading.under) + " " + where(piece.box)});
        }
        for (const Painted& image : picture.images) {
            if (image.order > piece.order) continue;
            const Box overlap = piece.visible.intersection(image.box);
            // Judged on what is seen: a text scrolled half out of its list lies as much inside the picture's seen
            // part as in the picture.
            if (overlap.area() < kOverlapShare * area || image.box.contains(piece.visible, 1)) continue;
            if (hidden(picture, overlap, image.order, piece.order)) continue;
            flags.push_back({FlagKind::OverPicture, piece.text,
                             "a picture at " + fixed(image.box.x, 0) + "," + fixed(image.box.y, 0) + " " +
                                 fixed(image.box.width, 0) + "x" + fixed(image.box.height, 0) + " under the text " +
                                 where(piece.box)});
            break;
        }
        for (const Piece& other : picture.pieces) {
            if (other.order >= piece.order || !other.visible.area()) continue;
            // The glyphs reach a little above and below their band: two lines whose bands come that near touch.
            const Box inked = inkOf(piece.visible), otherInked = inkOf(other.visible);
            const Box overlap = inked.intersection(otherInked);
            if (overlap.area() < kOverlapShare * std::min(inked.area(), otherInked.area())) continue;
            if (hidden(picture, overlap, other.order, piece.order) || faded(picture, overlap, other.order, piece.order)) {
                continue;
            }
            flags.push_back({FlagKind::OverText, piece.text, "over \"" + other.text + "\" " + where(piece.box)});
        }
        if (piece.view) {
            const Box& view = *piece.view;
            const double vertical = piece.box.height * 0.3;
            if (piece.box.x < view.x - 1 || piece.box.maxX() > view.maxX() + 1 || piece.box.y < view.y - vertical ||
                piece.box.maxY() > view.maxY() + vertical) {
                flags.push_back({FlagKind::Cut, piece.text,
                                 "text " + fixed(piece.box.width, 0) + "x" + fixed(piece.box.height, 0) + " " +
                                     where(piece.box) + " in a view " + fixed(view.width, 0) + "x" +
                                     fixed(view.height, 0) + " " + where(view)});
            }
        }
    }
    for (const Missing& missing : picture.missing) {
        if (missing.box.area() <= 0) continue;
        bool covered = false;
        for (const Painted& cover : picture.opaque) {
            if (cover.order > missing.order && cover.box.contains(missing.box, 0.5)) covered = true;
        }
        if (!covered) flags.push_back({FlagKind::MissingArtwork, missing.name, where(missing.box)});
    }
    pillFlags(picture, flags);
    seeThroughFlags(picture, flags);
    blownUpFlags(picture, flags);
    twoTipsFlags(picture, flags);
    narrowFlags(picture, flags);
    squashedFlags(picture, flags);
    tiledFlags(picture, flags);
    emptyFrameFlags(picture, flags);
    groundFlags(picture, raster, flags);
    offScreenFlags(picture, flags);
    return flags;
}

std::optional<std::vector<Allowance>> readAllowances(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::vector<Allowance> allowances;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const auto space = line.find(' ', start);
        const auto open = line.find('"', start);
        const auto close = open == std::string::npos ? open : line.find('"', open + 1);
        std::optional<FlagKind> kind;
        for (FlagKind k : {FlagKind::Contrast, FlagKind::OverPicture, FlagKind::UnderPicture, FlagKind::OverText,
                           FlagKind::Cut, FlagKind::MissingArtwork, FlagKind::EmptyPill, FlagKind::PillText,
                           FlagKind::SeeThrough, FlagKind::BlownUp, FlagKind::TwoTips, FlagKind::Narrow,
                           FlagKind::Squashed, FlagKind::Tiled, FlagKind::EmptyFrame, FlagKind::Ground,
                           FlagKind::OffScreen}) {
            if (line.compare(start, space - start, name(k)) == 0) kind = k;
        }
        const std::string reason = close == std::string::npos ? "" : line.substr(close + 1);
        if (!kind || close == std::string::npos || reason.find_first_not_of(" \t") == std::string::npos) {
            error = file.string() + ":" + std::to_string(number) + ": expected KIND \"TEXT\" REASON";
            return std::nullopt;
        }
        allowances.push_back({*kind, line.substr(open + 1, close - open - 1),
                              reason.substr(reason.find_first_not_of(" \t")), number});
    }
    return allowances;
}

}  // namespace mulan::test::pictures
