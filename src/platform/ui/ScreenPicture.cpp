#include "platform/ui/ScreenPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>
#include <typeinfo>

#include "platform/base/Utf16.h"
#include "platform/crypto/Crypto.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"
#include "platform/image/NamedImages.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {

constexpr const char* kFontFamily = "'WenQuanYi Micro Hei', 'Noto Sans CJK SC', 'PingFang SC', sans-serif";
constexpr double kTextViewInset = 8;  // the text view's text container inset, as on the phone
constexpr double kDisabledOpacity = 0.45;

std::string num(double value) { return formatNumber(value); }

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters are not allowed in XML 1.0 text.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') break;
                out += c;
        }
    }
    return out;
}

int channel(double component) { return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255)); }

std::string hexOf(const Color& color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", channel(color.red), channel(color.green), channel(color.blue));
    return hex;
}

// ` fill="#rrggbb"` (and its opacity when not opaque) for an attribute named `what` ("fill", "stroke").
std::string paint(const char* what, const Color& color) {
    if (!color.patternImage.empty()) {
        // A pattern whose bundle picture is not there: drawn as the dimming most of the client's patterns are.
        return std::string(" ") + what + "=\"#000000\" " + what + "-opacity=\"0.4\"";
    }
    std::string out = std::string(" ") + what + "=\"" + hexOf(color) + "\"";
    if (color.alpha < 1) out += std::string(" ") + what + "-opacity=\"" + num(std::clamp(color.alpha, 0.0, 1.0)) + "\"";
    return out;
}

std::string rectAttributes(const Rect& r) {
    return " x=\"" + num(r.x()) + "\" y=\"" + num(r.y()) + "\" width=\"" + num(r.width()) + "\" height=\"" +
           num(r.height()) + "\"";
}

std::string cornerAttributes(double radius, const Rect& r) {
    const double rx = std::min(radius, std::min(r.width(), r.height()) / 2);
    return rx > 0 ? " rx=\"" + num(rx) + "\"" : std::string();
}

std::string fontAttributes(const Font& font) {
    std::string out = " font-family=\"" + std::string(kFontFamily) + "\" font-size=\"" + num(font.size) + "\"";
    if (font.bold) out += " font-weight=\"bold\"";
    return out;
}

// The baseline of a line whose box begins at `top`: the glyphs sit in the middle of the 1.2-size line.
double baseline(double top, const TextLine& line, double fontSize) { return top + (line.height + fontSize * 0.76) / 2; }

// ` data-NAME="x y w h"`: where a text or its view lies, for the picture check that reads the SVG back.
std::string boxAttribute(const char* name, const Rect& r) {
    return std::string(" data-") + name + "=\"" + num(r.x()) + " " + num(r.y()) + " " + num(r.width()) + " " +
           num(r.height()) + "\"";
}

// The band of a line's glyphs: from a little below the cap height to the baseline.
Rect glyphBand(double x, double width, double baselineY, double fontSize) {
    return {x, baselineY - fontSize * 0.75, width, fontSize * 0.8};
}

// ` data-missing="NAME"`: a bundle picture drawn as its placeholder because its artwork is not there.
std::string missingAttribute(const std::string& name) {
    return name.empty() ? std::string() : " data-missing=\"" + escaped(name) + "\"";
}

bool isPlaceholderImage(const platform::Bitmap& bitmap) {
    if (bitmap.empty()) return true;
    for (std::size_t i = 3; i < bitmap.pixels.size(); i += 4) {
        if (bitmap.pixels[i] != 0) return false;
    }
    return true;
}

// A stretchable picture filling a box of another size keeps its caps: it is drawn at the box's size first. The
// pixel size it is drawn at, or {0, 0} when the picture goes in as it is.
std::pair<int, int> stretchedSize(const platform::Bitmap& bitmap, const Rect& box, ContentMode mode) {
    if (mode != ContentMode::ScaleToFill || !bitmap.isStretchable()) return {0, 0};
    const auto width = static_cast<int>(std::lround(box.width() * bitmap.scale));
    const auto height = static_cast<int>(std::lround(box.height() * bitmap.scale));
    if (width == bitmap.pixelWidth && height == bitmap.pixelHeight) return {0, 0};
    return {width, height};
}

// The base64 PNG of a picture as drawn in a box, kept while the picture lives: a screen's pictures are drawn again
// and again, and encoding them is most of a screen picture's cost.
std::string encodedPicture(const platform::Image& picture, const Rect& box, ContentMode mode) {
    struct Entry {
        std::weak_ptr<const platform::Bitmap> picture;
        std::string data;
    };
    using Key = std::tuple<const platform::Bitmap*, int, int>;
    static std::mutex mutex;
    static std::map<Key, Entry> cache;
    const auto [width, height] = stretchedSize(*picture, box, mode);
    const Key key{picture.get(), width, height};
    {
        std::lock_guard lock(mutex);
        auto found = cache.find(key);
        if (found != cache.end() && found->second.picture.lock() == picture) return found->second.data;
    }
    const platform::Image stretched = width > 0 ? platform::stretchedImage(*picture, width, height) : nullptr;
    auto png = platform::encodePng(stretched ? *stretched : *picture);
    if (!png) return {};
    std::string data = platform::crypto::base64Encode(*png);
    std::lock_guard lock(mutex);
    if (cache.size() > 512) std::erase_if(cache, [](const auto& entry) { return entry.second.picture.expired(); });
    cache[key] = Entry{picture, data};
    return data;
}

class Painter {
public:
    std::string body;
    std::string definitions;

    void view(const View& v, Point origin) {
        if (v.isHidden() || v.alpha() < 0.01) return;
        const Rect box{origin, v.frame().size};
        std::string close;
        double opacity = v.alpha();
        // A disabled button is dimmed, as the phone dims one without a look of its own for that state.
        const auto* button = dynamic_cast<const Button*>(&v);
        const bool disabled = button && !button->isEnabled();
        if (disabled) opacity *= kDisabledOpacity;
        if (opacity < 1) {
            body += "<g opacity=\"" + num(opacity) + "\">\n";
            close = "</g>\n";
        }
        if (user::clipsSubviews(v)) {
            const std::string id = "clip" + std::to_string(++clips_);
            definitions += "<clipPath id=\"" + id + "\"><rect" + rectAttributes(box) +
                           cornerAttributes(v.cornerRadius(), box) + "/></clipPath>\n";
            body += "<g clip-path=\"url(#" + id + ")\">\n";
            close = "</g>\n" + close;
        }
        if (!v.backgroundColor().isClear()) {
            body += "<rect" + rectAttributes(box) + cornerAttributes(v.cornerRadius(), box) +
                    backgroundPaint(v.backgroundColor(), box) + "/>\n";
        }
        if (disabled) ++disabled_;
        content(v, box);
        // Subviews in the view's content coordinates: the bounds' origin is the scroll position.
        const Point contentOrigin = origin - v.bounds().origin;
        const auto* table = dynamic_cast<const TableView*>(&v);
        if (table) fillerSeparators(*table, contentOrigin);
        for (const auto& sub : v.subviews()) view(*sub, contentOrigin + sub->frame().origin);
        if (const auto* cell = dynamic_cast<const TableViewCell*>(&v)) cellAdornments(*cell, box);
        if (disabled) --disabled_;
        if (v.borderWidth() > 0) {
            const double w = v.borderWidth();
            const Rect inner{box.x() + w / 2, box.y() + w / 2, box.width() - w, box.height() - w};
            body += "<rect" + rectAttributes(inner) + cornerAttributes(v.cornerRadius() - w / 2, inner) +
                    " fill=\"none\"" + paint("stroke", v.borderColor()) + " stroke-width=\"" + num(w) + "\"/>\n";
        }
        body += close;
    }

private:
    // A horizontal hairline filling `line` (its height is the stroke's width).
    void separatorLine(const Rect& line, const Color& colour) {
        const double y = line.midY();
        body += "<line x1=\"" + num(line.x()) + "\" y1=\"" + num(y) + "\" x2=\"" + num(line.maxX()) + "\" y2=\"" +
                num(y) + "\"" + paint("stroke", colour) + " stroke-width=\"" + num(line.height()) +
                "\" data-kind=\"separator\"/>\n";
    }

    void fillerSeparators(const TableView& table, Point contentOrigin) {
        for (const Rect& line : table.fillerSeparatorRects()) {
            separatorLine({line.origin + contentOrigin, line.size}, table.separatorColor());
        }
    }

    // What the table draws over a row it shows: the separator along its bottom edge (over the row's views, as the
    // phone draws it, in the bottom half point where no text stands) and the accessory at its right end, in the
    // room the content view leaves for it.
    void cellAdornments(const TableViewCell& cell, const Rect& box) {
        const auto* table = dynamic_cast<const TableView*>(cell.superview());
        if (table) {
            if (auto line = table->separatorRectForCell(cell)) {
                separatorLine({line->origin + box.origin, line->size}, table->separatorColor());
            }
        }
        const double right = box.maxX() - 15;
        const double middle = box.midY();
        switch (cell.accessoryType()) {
            case TableViewCellAccessoryType::None: break;
            case TableViewCellAccessoryType::DisclosureIndicator:
                // The chevron, 8 × 13.
                body += "<path d=\"M" + num(right - 8) + " " + num(middle - 6.5) + " L" + num(right - 1.5) + " " +
                        num(middle) + " L" + num(right - 8) + " " + num(middle + 6.5) +
                        "\" fill=\"none\" stroke=\"#c7c7cc\" stroke-width=\"2\" data-kind=\"disclosure\"/>\n";
                break;
            case TableViewCellAccessoryType::Checkmark:
                body += "<path d=\"M" + num(right - 14) + " " + num(middle) + " L" + num(right - 9) + " " +
                        num(middle + 5) + " L" + num(right) + " " + num(middle - 6) +
                        "\" fill=\"none\" stroke=\"#007aff\" stroke-width=\"2\" data-kind=\"checkmark\"/>\n";
                break;
        }
    }

    // ` fill="url(#…)"` (or stroke) for a gradient laid over a box of a view drawn at `origin`: an SVG linear
    // gradient in the picture's own coordinates.
    std::string gradientPaint(const char* what, const GradientFill& fill, Point origin) {
        const std::string id = "gradient" + std::to_string(++gradients_);
        const Point from = fill.start() + origin, to = fill.end() + origin;
        definitions += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(from.x) +
                       "\" y1=\"" + num(from.y) + "\" x2=\"" + num(to.x) + "\" y2=\"" + num(to.y) + "\">";
        const LinearGradient& gradient = fill.gradient;
        for (std::size_t i = 0; i < gradient.colors.size(); ++i) {
            const Color& colour = gradient.colors[i];
            definitions += "<stop offset=\"" + num(gradient.location(i)) + "\" stop-color=\"" + hexOf(colour) + "\"";
            if (colour.alpha < 1) definitions += " stop-opacity=\"" + num(std::clamp(colour.alpha, 0.0, 1.0)) + "\"";
            definitions += "/>";
        }
        definitions += "</linearGradient>\n";
        return std::string(" ") + what + "=\"url(#" + id + ")\"";
    }

    // A background colour's fill; a pattern tiles its bundle picture from the box's corner.
    std::string backgroundPaint(const Color& colour, const Rect& box) {
        if (colour.patternImage.empty()) return paint("fill", colour);
        const platform::Image tile = platform::imageNamed(colour.patternImage);
        if (!tile || isPlaceholderImage(*tile)) return paint("fill", colour);
        const std::string data = encodedPicture(tile, {}, ContentMode::Center);
        if (data.empty()) return paint("fill", colour);
        const std::string id = "pattern" + std::to_string(++patterns_);
        const Rect cell{box.origin, {tile->width(), tile->height()}};
        definitions += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\"" + rectAttributes(cell) +
                       "><image x=\"0\" y=\"0\" width=\"" + num(cell.width()) + "\" height=\"" + num(cell.height()) +
                       "\" preserveAspectRatio=\"none\" data-name=\"" + escaped(colour.patternImage) +
                       "\" xlink:href=\"data:image/png;base64," + data +
                       "\"/></pattern>\n";
        return " fill=\"url(#" + id + ")\"";
    }

    void content(const View& v, const Rect& box) {
        if (auto* label = dynamic_cast<const Label*>(&v)) return labelText(*label, box);
        if (auto* button = dynamic_cast<const Button*>(&v)) return buttonFace(*button, box);
        if (auto* imageView = dynamic_cast<const ImageView*>(&v)) return imageViewContent(*imageView, box);
        if (auto* field = dynamic_cast<const TextField*>(&v)) return fieldText(*field, box);
        if (auto* textView = dynamic_cast<const TextView*>(&v)) return textViewText(*textView, box);
        if (auto* toggle = dynamic_cast<const Switch*>(&v)) return switchShape(*toggle, box);
        if (auto* slider = dynamic_cast<const Slider*>(&v)) return sliderShape(*slider, box);
        if (auto* indicator = dynamic_cast<const ActivityIndicatorView*>(&v); indicator && indicator->isAnimating()) {
            return indicatorShape(*indicator, box);
        }
        if (auto* drawing = dynamic_cast<const DrawingView*>(&v)) return drawnShapes(*drawing, box);
        if (auto* dots = dynamic_cast<const PageControl*>(&v); dots && dots->subviews().empty()) {
            return pageDots(*dots, box);
        }
    }

    // The page control's own dots, centred in it (a control that shows its dots as subviews draws them itself).
    void pageDots(const PageControl& control, const Rect& box) {
        const long pages = control.numberOfPages();
        if (pages <= 0) return;
        const double row = PageControl::sizeForNumberOfPages(pages).width;
        const double radius = PageControl::kDotSize / 2;
        double x = box.midX() - row / 2 + radius;
        for (long page = 0; page < pages; ++page) {
            const Color& colour = page == control.currentPage() ? control.currentPageIndicatorTintColor()
                                                                : control.pageIndicatorTintColor();
            body += "<circle cx=\"" + num(x) + "\" cy=\"" + num(box.midY()) + "\" r=\"" + num(radius) + "\"" +
                    paint("fill", colour) + "/>\n";
            x += PageControl::kDotSize + PageControl::kDotSpacing;
        }
    }

    // What a view drew for itself: filled and stroked paths and texts (images as their placeholders).
    void drawnShapes(const DrawingView& view, const Rect& box) {
        // Drawing fills the view's cache of shapes; what the view shows does not change.
        for (const Shape& shape : const_cast<DrawingView&>(view).drawing()) {
            // A shape drawn under a clip shows only within it (a label drawn in halves by two views, say).
            std::string close;
            if (shape.clip && shape.kind != Shape::Kind::ClearRect) {
                const std::string id = "clip" + std::to_string(++clips_);
                const Rect clip{shape.clip->origin + box.origin, shape.clip->size};
                definitions += "<clipPath id=\"" + id + "\"><rect" + rectAttributes(clip) + "/></clipPath>\n";
                body += "<g clip-path=\"url(#" + id + ")\">\n";
                close = "</g>\n";
            }
            switch (shape.kind) {
                case Shape::Kind::FillPath:
                    body += "<path d=\"" + pathData(shape.path, box.origin) + "\"" +
                            shapePaint("fill", shape.fillColor, shape.fillGradient, box.origin) +
                            " fill-rule=\"nonzero\"/>\n";
                    break;
                case Shape::Kind::StrokePath:
                    body += "<path d=\"" + pathData(shape.path, box.origin) + "\" fill=\"none\"" +
                            shapePaint("stroke", shape.strokeColor, shape.strokeGradient, box.origin) +
                            " stroke-width=\"" + num(shape.lineWidth) + "\"" + strokeEnds(shape) + "/>\n";
                    break;
                case Shape::Kind::Text: {
                    const Rect at{shape.rect.origin + box.origin, shape.rect.size};
                    const double y = at.y() + shape.font.size * 0.9;
                    const Rect glyphs = glyphBand(at.x(), text::width(shape.text, shape.font), y, shape.font.size);
                    // A text drawn under a clip shows only what the clip lets through, on purpose: it has no
                    // view to be cut by.
                    body += "<text x=\"" + num(at.x()) + "\" y=\"" + num(y) + "\"" + boxAttribute("box", glyphs) +
                            (shape.clip ? std::string() : boxAttribute("view", box)) + fontAttributes(shape.font) +
                            shapePaint("fill", shape.fillColor, shape.fillGradient, box.origin) + ">" +
                            escaped(shape.text) + "</text>\n";
                    break;
                }
                case Shape::Kind::Image:
                    if (shape.image) image(shape.image, {shape.rect.origin + box.origin, shape.rect.size},
                                           ContentMode::ScaleToFill, "");
                    break;
                case Shape::Kind::ClearRect: break;
            }
            body += close;
        }
    }

    std::string shapePaint(const char* what, const Color& colour, const std::optional<GradientFill>& gradient,
                           Point origin) {
        return gradient ? gradientPaint(what, *gradient, origin) : paint(what, colour);
    }

    // How a stroke's ends and corners are drawn.
    static std::string strokeEnds(const Shape& shape) {
        static constexpr const char* kCaps[] = {"butt", "round", "square"};
        static constexpr const char* kJoins[] = {"miter", "round", "bevel"};
        std::string out = std::string(" stroke-linejoin=\"") + kJoins[static_cast<int>(shape.lineJoin)] + "\"";
        if (shape.lineCap != LineCap::Butt) {
            out += std::string(" stroke-linecap=\"") + kCaps[static_cast<int>(shape.lineCap)] + "\"";
        }
        return out;
    }

    // SVG path data of recorded path elements, moved by `origin`; arcs go as short straight pieces.
    static std::string pathData(const std::vector<PathElement>& path, Point origin) {
        std::string d;
        auto at = [&](const char* command, Point p) {
            d += command + num(p.x + origin.x) + " " + num(p.y + origin.y) + " ";
        };
        bool open = false;
        for (const auto& element : path) {
            switch (element.kind) {
                case PathElement::Kind::MoveTo: at("M", element.point); open = true; break;
                case PathElement::Kind::LineTo: at(open ? "L" : "M", element.point); open = true; break;
                case PathElement::Kind::Close: d += "Z "; break;
                case PathElement::Kind::Rect:
                case PathElement::Kind::RoundedRect: {
                    const Rect& r = element.rect;
                    at("M", r.origin);
                    at("L", {r.maxX(), r.minY()});
                    at("L", {r.maxX(), r.maxY()});
                    at("L", {r.minX(), r.maxY()});
                    d += "Z ";
                    break;
                }
                case PathElement::Kind::Arc: {
                    double sweep = element.endAngle - element.startAngle;
                    constexpr double kTurn = 6.283185307179586;
                    if (element.clockwise && sweep > 0) sweep -= kTurn;
                    if (!element.clockwise && sweep < 0) sweep += kTurn;
                    if (std::abs(element.endAngle - element.startAngle) >= kTurn) sweep = kTurn;
                    const int pieces = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 0.2)));
                    for (int i = 0; i <= pieces; ++i) {
                        const double angle = element.startAngle + sweep * i / pieces;
                        const Point p{element.point.x + element.radius * std::cos(angle),
                                      element.point.y + element.radius * std::sin(angle)};
                        at(open || i > 0 ? "L" : "M", p);
                        open = true;
                    }
                    break;
                }
            }
        }
        return d;
    }

    void buttonFace(const Button& button, const Rect& box) {
        const auto background = button.currentBackgroundImage();
        if (background && isPlaceholderImage(*background)) {
            artworkFallback(button, box, background->name);
        } else if (background) {
            image(background, box, ContentMode::ScaleToFill, background->name, !background->name.empty());
        }
        // A selected button is ringed in the tint colour, so that a chosen option stands out without its artwork.
        if (button.isSelected() && !box.isEmpty()) {
            const Rect ring = box.inset({1, 1, 1, 1});
            body += "<rect" + rectAttributes(ring) + cornerAttributes(std::max(4.0, button.cornerRadius()), ring) +
                    " fill=\"none\" stroke=\"#007aff\" stroke-width=\"2\"/>\n";
        }
    }

    // A button whose background artwork is not in the bundle still shows where it is and what it says: a tinted
    // box that its title's colour stands out on (the title is drawn over it by its label), or the artwork's name
    // when there is no title.
    void artworkFallback(const Button& button, const Rect& box, const std::string& name) {
        if (box.isEmpty()) return;
        if (button.currentTitle().empty()) {
            placeholder(box, name, true);
            return;
        }
        const Color title = button.currentTitleColor();
        const double luminance = 0.2126 * title.red + 0.7152 * title.green + 0.0722 * title.blue;
        const char* tint = luminance > 0.6 ? "#6f86a3" : "#dfe6ef";
        body += "<rect" + rectAttributes(box) + cornerAttributes(std::max(4.0, button.cornerRadius()), box) +
                " fill=\"" + tint + "\" stroke=\"#8c9bb0\" stroke-width=\"0.5\" stroke-dasharray=\"3 2\"" +
                missingAttribute(name) + "/>\n";
    }

    // A stretch of a line in one font and colour.
    struct Piece {
        std::string text;
        Font font;
        Color color;
        std::string fill = {};  // a paint of its own instead of the colour (a gradient)
    };

    // One line of text placed in `place` by its alignment. Each piece says where its glyphs lie, and the line says
    // the box of the view it belongs to (none for text that scrolls within its view) and whether it is a
    // placeholder or the title of a disabled control, so that the picture check can read the texts back.
    void textLine(const std::vector<Piece>& pieces, const Rect& place, const Rect* view, double y,
                  TextAlignment alignment, bool placeholderText = false, const std::string& stroke = {},
                  const std::string& extra = {}) {
        double width = 0;
        for (const Piece& piece : pieces) width += text::width(piece.text, piece.font);
        double x = place.x();
        double left = place.x();
        const char* anchor = "start";
        if (alignment == TextAlignment::Center) {
            x = place.midX();
            left = x - width / 2;
            anchor = "middle";
        } else if (alignment == TextAlignment::Right) {
            x = place.maxX();
            left = x - width;
            anchor = "end";
        }
        std::string spans;
        for (const Piece& piece : pieces) {
            const double w = text::width(piece.text, piece.font);
            spans += "<tspan" + boxAttribute("box", glyphBand(left, w, y, piece.font.size)) +
                     fontAttributes(piece.font) + (piece.fill.empty() ? paint("fill", piece.color) : piece.fill) +
                     stroke + ">" + escaped(piece.text) +
                     "</tspan>";
            left += w;
        }
        std::string kind;
        if (placeholderText) kind = " data-kind=\"placeholder\"";
        else if (disabled_ > 0) kind = " data-kind=\"disabled\"";
        body += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor + "\"" +
                (view ? boxAttribute("view", *view) : std::string()) + extra + kind + " xml:space=\"preserve\">" + spans +
                "</text>\n";
    }

    void labelText(const Label& label, const Rect& box) {
        if (label.text().empty()) return;
        const TextLayout layout = label.textLayout();
        // A label places its lines in its bounds (centred vertically, unless it says otherwise).
        const double top = label.textRectForBounds(box, layout.size).y();
        std::string stroke;
        if (const auto& outline = label.textStroke()) {
            stroke = paint("stroke", outline->color) + " stroke-width=\"" + num(outline->width) +
                     "\" paint-order=\"stroke\"";
        }
        // The runs in the fonts the label draws with (smaller when its text is shrunk to fit its width).
        const std::vector<TextRun> runs = label.shownRuns();
        // Text that takes a gradient's colours takes them all along the line.
        const auto gradient = label.textGradient();
        const std::string gradientFill = gradient ? gradientPaint("fill", *gradient, box.origin) : std::string();
        RunCursor cursor(runs);
        // A text cut with an ellipsis says the room its parent leaves it, for the picture check.
        const bool cut = !layout.lines.empty() && layout.lines.back().text.ends_with("…") &&
                         !label.text().ends_with("…");
        const std::string room = cut ? boxAttribute("room", roomBeside(label, box)) : std::string();
        for (const TextLine& line : layout.lines) {
            std::vector<Piece> pieces;
            double largest = 0;
            for (const auto& segment : cursor.take(line.text)) {
                const TextRun& run = runs[segment.run];
                largest = std::max(largest, run.font.size);
                pieces.push_back({segment.text, run.font, run.color.value_or(label.textColor()), gradientFill});
            }
            const Rect lineBox{box.x() + line.indent, box.y(), box.width() - line.indent, box.height()};
            textLine(pieces, lineBox, &box, baseline(top + line.top, line, largest), label.textAlignment(), false,
                     stroke, &line == &layout.lines.back() ? room : std::string());
        }
    }

    // Whether a person sees anything of a view: a plain view shows only what it holds.
    static bool showsAnything(const View& v, int depth = 0) {
        if (v.isHidden() || v.alpha() < 0.01 || depth > 4) return false;
        if (!v.backgroundColor().isClear() || v.borderWidth() > 0) return true;
        if (const auto* label = dynamic_cast<const Label*>(&v)) return !label->text().empty();
        if (const auto* imageView = dynamic_cast<const ImageView*>(&v)) {
            if (!imageView->image() && imageView->imageURL().empty()) return false;
        } else if (typeid(v) != typeid(View)) {
            return true;
        }
        return std::any_of(v.subviews().begin(), v.subviews().end(),
                           [&](const auto& sub) { return showsAnything(*sub, depth + 1); });
    }

    // The room along its line that a view's parent leaves it (`box`: the view on screen): from the nearest view
    // beside it that shows anything, or the parent's edge, on either side, within the screen.
    static Rect roomBeside(const View& v, const Rect& box) {
        const View* parent = v.superview();
        const double screenWidth = Application::find() ? Application::find()->screen().size.width : 375;
        if (!parent) return {0, box.y(), screenWidth, box.height()};
        const Rect& frame = v.frame();
        const double shift = box.x() - frame.x();  // parent coordinates to screen ones
        double left = parent->bounds().x(), right = parent->bounds().maxX();
        for (const auto& sibling : parent->subviews()) {
            const Rect& other = sibling->frame();
            if (sibling.get() == &v || other.maxY() <= frame.y() || other.y() >= frame.maxY() ||
                (other.x() <= frame.x() && other.maxX() >= frame.maxX()) || !showsAnything(*sibling)) {
                continue;
            }
            if (other.midX() >= frame.midX()) right = std::min(right, std::max(other.x(), frame.maxX()));
            else left = std::max(left, std::min(other.maxX(), frame.x()));
        }
        left = std::max(left + shift, 0.0);
        right = std::min(right + shift, screenWidth);
        return {left, box.y(), std::max(0.0, right - left), box.height()};
    }

    void fieldText(const TextField& field, const Rect& box) {
        const bool placeholder = field.text().empty();
        const std::string text = placeholder ? field.placeholder() : user::shownText(field);
        if (text.empty()) return;
        TextLayoutOptions options;
        options.maxWidth = box.width();
        options.maxLines = 1;
        options.lineBreak = LineBreak::TruncateTail;
        const TextLayout layout = text::layout(text, field.font(), options);
        if (layout.lines.empty()) return;
        const TextLine& line = layout.lines.front();
        const double top = box.y() + (box.height() - line.height) / 2;
        const Color color = placeholder ? field.placeholderColor() : field.textColor();
        textLine({{line.text, field.font(), color}}, box, &box, baseline(top, line, field.font().size),
                 field.textAlignment(), placeholder);
    }

    void textViewText(const TextView& textView, const Rect& box) {
        if (textView.text().empty()) return;
        const Rect inner = box.inset({kTextViewInset, kTextViewInset, kTextViewInset, kTextViewInset});
        TextLayoutOptions options;
        options.maxWidth = std::max(0.0, inner.width());
        const TextLayout layout = text::layout(textView.text(), textView.font(), options);
        // The text scrolls with the view's content offset.
        double top = inner.y() - textView.bounds().y();
        for (const TextLine& line : layout.lines) {
            textLine({{line.text, textView.font(), textView.textColor()}}, inner, nullptr,
                     baseline(top, line, textView.font().size), textView.textAlignment());
            top += line.height;
        }
    }

    void imageViewContent(const ImageView& imageView, const Rect& box) {
        const Image& shown = imageView.isHighlighted() && imageView.highlightedImage() ? imageView.highlightedImage()
                                                                                        : imageView.image();
        std::string label;
        const bool bundled = shown && !shown->name.empty();
        if (bundled) {
            label = shown->name;
        } else if (!imageView.imageURL().empty()) {
            const std::string& url = imageView.imageURL();
            label = url.substr(url.find_last_of('/') + 1);
        }
        if (shown) {
            image(shown, box, imageView.contentMode(), label, bundled, imageView.isAwaitingRemote());
        } else if (!label.empty()) {
            placeholder(box, label, false);
        }
    }

    // `awaiting`: the picture stands in for a remote one still on its way (marked, as what is drawn over it will
    // change when it comes).
    void image(const platform::Image& picture, const Rect& box, ContentMode mode, const std::string& label,
               bool bundled = false, bool awaiting = false) {
        const platform::Bitmap& bitmap = *picture;
        if (isPlaceholderImage(bitmap)) {
            if (!label.empty()) placeholder(box, label, bundled);
            return;
        }
        const std::string data = encodedPicture(picture, box, mode);
        if (data.empty()) return;
        Rect place = box;
        std::string fit = "none";
        switch (mode) {
            case ContentMode::ScaleToFill: break;
            case ContentMode::AspectFit: fit = "xMidYMid meet"; break;
            case ContentMode::AspectFill: fit = "xMidYMid slice"; break;
            default: {
                // The picture at its own size, placed by the mode.
                const Size size{bitmap.width(), bitmap.height()};
                double x = box.midX() - size.width / 2;
                double y = box.midY() - size.height / 2;
                if (mode == ContentMode::Left) x = box.x();
                if (mode == ContentMode::Right) x = box.maxX() - size.width;
                if (mode == ContentMode::Top) y = box.y();
                if (mode == ContentMode::Bottom) y = box.maxY() - size.height;
                place = Rect{x, y, size.width, size.height};
            }
        }
        // For the picture check: the picture's own size in points (a stretchable one is at home at any size), and
        // a bundle picture's name.
        const Size own = bitmap.isStretchable() ? place.size : Size{bitmap.width(), bitmap.height()};
        const std::string stretchable = bitmap.isStretchable() ? " data-stretchable=\"" + num(bitmap.width()) + " " +
                                                                     num(bitmap.height()) + "\""
                                                               : std::string();
        body += "<image" + rectAttributes(place) + " preserveAspectRatio=\"" + fit + "\"" + " data-size=\"" +
                num(own.width) + " " + num(own.height) + "\"" + stretchable +
                (bundled && !label.empty() ? " data-name=\"" + escaped(label) + "\"" : std::string()) +
                (awaiting ? " data-awaiting=\"1\"" : "") + " xlink:href=\"data:image/png;base64," + data + "\"/>\n";
    }


    // A picture that is not there: a light dashed box with the picture's name. A bundle picture whose artwork is
    // missing is marked as such (a remote one may simply not have arrived yet).
    void placeholder(const Rect& box, const std::string& label, bool bundled) {
        if (box.isEmpty()) return;
        body += "<rect" + rectAttributes(box) +
                " fill=\"#eeeeee\" fill-opacity=\"0.6\" stroke=\"#aaaaaa\" stroke-width=\"0.5\" stroke-dasharray=\"3 2\"" +
                (bundled ? missingAttribute(label) : std::string()) + "/>\n";
        const double size = std::clamp(std::min(box.height() / 2, 10.0), 4.0, 10.0);
        // The name stays inside its box: cut with an ellipsis where it is wider.
        TextLayoutOptions options;
        options.maxWidth = std::max(0.0, box.width() - 2);
        options.maxLines = 1;
        options.lineBreak = LineBreak::TruncateTail;
        const TextLayout layout = text::layout(label, Font::system(size), options);
        if (layout.lines.empty() || layout.lines.front().text.empty() || box.height() < size) return;
        body += "<text x=\"" + num(box.midX()) + "\" y=\"" + num(box.midY() + size * 0.35) +
                "\" text-anchor=\"middle\"" + fontAttributes(Font::system(size)) + " fill=\"#888888\">" +
                escaped(layout.lines.front().text) + "</text>\n";
    }

    void switchShape(const Switch& toggle, const Rect& box) {
        const double radius = box.height() / 2;
        if (toggle.isOn()) {
            body += "<rect" + rectAttributes(box) + cornerAttributes(radius, box) + paint("fill", toggle.onTintColor()) +
                    "/>\n";
        } else {
            body += "<rect" + rectAttributes(box) + cornerAttributes(radius, box) +
                    " fill=\"#ffffff\" stroke=\"#e5e5e5\" stroke-width=\"1.5\"/>\n";
        }
        const double knob = radius - 1.5;
        const double cx = toggle.isOn() ? box.maxX() - radius : box.x() + radius;
        body += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(box.midY()) + "\" r=\"" + num(knob) +
                "\" fill=\"#ffffff\" stroke=\"#cccccc\" stroke-width=\"0.5\"/>\n";
    }

    void sliderShape(const Slider& slider, const Rect& box) {
        const double range = slider.maximumValue() - slider.minimumValue();
        const double share = range > 0 ? std::clamp((slider.value() - slider.minimumValue()) / range, 0.0, 1.0) : 0;
        const double knob = std::min(14.0, box.height() / 2);
        const double left = box.x() + knob;
        const double right = box.maxX() - knob;
        const double x = left + (right - left) * share;
        const double y = box.midY();
        body += "<line x1=\"" + num(left) + "\" y1=\"" + num(y) + "\" x2=\"" + num(right) + "\" y2=\"" + num(y) +
                "\" stroke=\"#b7b7b7\" stroke-width=\"2\" stroke-linecap=\"round\"/>\n";
        body += "<line x1=\"" + num(left) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x) + "\" y2=\"" + num(y) +
                "\" stroke=\"#007aff\" stroke-width=\"2\" stroke-linecap=\"round\"/>\n";
        body += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(knob) +
                "\" fill=\"#ffffff\" stroke=\"#cccccc\" stroke-width=\"0.5\"/>\n";
    }

    void indicatorShape(const ActivityIndicatorView& indicator, const Rect& box) {
        const char* colour = indicator.style() == ActivityIndicatorView::Style::Gray ? "#8e8e93" : "#ffffff";
        const double radius = std::min(box.width(), box.height()) / 2 * 0.8;
        body += "<circle cx=\"" + num(box.midX()) + "\" cy=\"" + num(box.midY()) + "\" r=\"" + num(radius) +
                "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + num(std::max(1.0, radius / 4)) +
                "\" stroke-dasharray=\"" + num(radius * 0.6) + " " + num(radius * 0.4) + "\"/>\n";
    }

    // Walks the runs of a label along its laid-out lines, so that each segment of a line keeps its run's font and
    // colour. Characters the layout left out (line breaks, spaces at a wrap, a cut tail) are skipped; characters it
    // added (the ellipsis of a cut) take the run at hand.
    class RunCursor {
    public:
        struct Segment {
            std::size_t run;
            std::string text;
        };

        explicit RunCursor(const std::vector<TextRun>& runs) {
            for (std::size_t r = 0; r < runs.size(); ++r) {
                const std::string& text = runs[r].text;
                for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
                    utf16::decode(text, i, &n);
                    characters_.push_back({text.substr(i, n), r});
                }
            }
        }

        std::vector<Segment> take(const std::string& line) {
            std::vector<Segment> segments;
            for (std::size_t i = 0, n = 0; i < line.size(); i += n) {
                utf16::decode(line, i, &n);
                const std::string character = line.substr(i, n);
                std::size_t found = next_;
                while (found < characters_.size() && characters_[found].text != character) ++found;
                std::size_t run = 0;
                if (found < characters_.size()) {
                    run = characters_[found].run;
                    next_ = found + 1;
                } else if (!characters_.empty()) {
                    run = characters_[std::min(next_, characters_.size() - 1)].run;
                }
                if (segments.empty() || segments.back().run != run) segments.push_back({run, {}});
                segments.back().text += character;
            }
            return segments;
        }

    private:
        struct Character {
            std::string text;
            std::size_t run;
        };
        std::vector<Character> characters_;
        std::size_t next_ = 0;
    };

    int clips_ = 0;
    int patterns_ = 0;
    int gradients_ = 0;
    int disabled_ = 0;  // inside a disabled button
};

std::string document(const Size& size, const std::string& background, const Painter& painter) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                      num(size.width) + "\" height=\"" + num(size.height) + "\" viewBox=\"0 0 " + num(size.width) +
                      " " + num(size.height) + "\">\n";
    if (!painter.definitions.empty()) out += "<defs>\n" + painter.definitions + "</defs>\n";
    out += background;
    out += painter.body;
    out += "</svg>\n";
    return out;
}

}  // namespace

std::string svgPicture(const View& root) {
    Painter painter;
    painter.view(root, {0, 0});
    return document(root.frame().size, "", painter);
}

std::string svgPictureOfScreen() {
    Painter painter;
    Size size{375, 667};
    if (auto* app = Application::find()) {
        size = app->screen().size;
        for (const auto& window : app->windows()) painter.view(*window, window->frame().origin);
    }
    const std::string background = "<rect x=\"0\" y=\"0\" width=\"" + num(size.width) + "\" height=\"" +
                                   num(size.height) + "\" fill=\"#000000\"/>\n";
    return document(size, background, painter);
}

}  // namespace mulan::ui
