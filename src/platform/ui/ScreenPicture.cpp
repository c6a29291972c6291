#include "platform/ui/ScreenPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <utility>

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
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Transform.h"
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
        std::string close = transformGroup(v, box);
        double opacity = v.alpha();
        // A disabled button is dimmed, as the phone dims one without a look of its own for that state.
        const auto* button = dynamic_cast<const Button*>(&v);
        const bool disabled = button && !button->isEnabled();
        if (disabled) opacity *= kDisabledOpacity;
        if (opacity < 1) {
            body += "<g opacity=\"" + num(opacity) + "\">\n";
            close = "</g>\n" + close;
        }
        if (user::clipsSubviews(v)) {
            const std::string id = "clip" + std::to_string(++clips_);
            definitions += "<clipPath id=\"" + id + "\"><rect" + rectAttributes(box) +
                           cornerAttributes(v.cornerRadius(), box) + "/></clipPath>\n";
            body += "<g clip-path=\"url(#" + id + ")\">\n";
            close = "</g>\n" + close;
        }
        clipUnderHeldHeader(v, box, close);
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

    // The keyboard of the text input being edited: a key area along the bottom of the screen, over everything the
    // windows drew. Texts of the windows that lie under its top are hidden by it and not drawn at all.
    void keyboard(const TextInput& input, const Size& screen) {
        const Rect area{0, screen.height - kKeyboardHeight, screen.width, kKeyboardHeight};
        body += "<rect" + rectAttributes(area) + " fill=\"#d1d5db\" data-kind=\"keyboard\"/>\n";
        if (const char* keys = padKeys(input.keyboardType())) {
            numberPad(area, keys);
        } else {
            letterKeys(area, input.returnKeyType());
        }
    }

    // Hides the texts that the keyboard drawn later covers.
    void coverWithKeyboard(const Size& screen) { keyboardTop_ = screen.height - kKeyboardHeight; }

private:
    // Opens the group that shows a view through its transform, about the centre of its box, and says how to close
    // it. The group holds the view and everything in it; a transform within composes with this one.
    std::string transformGroup(const View& v, const Rect& box) {
        const AffineTransform t = transform(v);
        if (t.isIdentity()) return {};
        const Point centre = box.center();
        // centre + t(p − centre), as one matrix over the picture's coordinates.
        const double e = centre.x - (t.a * centre.x + t.c * centre.y) + t.tx;
        const double f = centre.y - (t.b * centre.x + t.d * centre.y) + t.ty;
        // The turn's coefficients to four places: two would move a point 300 points from the centre by a point.
        auto coefficient = [](double value) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", std::abs(value) < 5e-5 ? 0.0 : value);
            std::string out = text;
            while (out.back() == '0') out.pop_back();
            if (out.back() == '.') out.pop_back();
            return out;
        };
        body += "<g transform=\"matrix(" + coefficient(t.a) + " " + coefficient(t.b) + " " + coefficient(t.c) + " " +
                coefficient(t.d) + " " + num(e) + " " + num(f) + ")\">\n";
        return "</g>\n";
    }

    bool underKeyboard(double textTop) const { return keyboardTop_ && textTop >= *keyboardTop_; }

    void key(const Rect& box, const std::string& label, double radius, const char* fill, double fontSize) {
        body += "<rect" + rectAttributes(box) + cornerAttributes(radius, box) + " fill=\"" + fill +
                "\" data-kind=\"key\"/>\n";
        const Font font = Font::system(fontSize);
        const double top = box.y() + (box.height() - text::lineHeight(font)) / 2;
        TextLine line;
        line.height = text::lineHeight(font);
        textLine({{label, font, Color::black()}}, box, &box, baseline(top, line, fontSize), TextAlignment::Center);
    }

    // The letter keyboard of the phone: three rows of letters, the shift and delete keys beside the last, then the
    // digits key, the space bar and the return key named by its kind.
    void letterKeys(const Rect& area, ReturnKeyType returnKey) {
        const std::optional<double> keepTop = std::exchange(keyboardTop_, std::nullopt);
        const double gap = 6, height = 40, rowGap = 12;
        const double width = (area.width() - gap * 10) / 10;
        const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        for (int r = 0; r < 3; ++r) {
            const std::string letters = rows[r];
            const double count = static_cast<double>(letters.size());
            double x = area.x() + (area.width() - count * width - (count - 1) * gap) / 2;
            const double y = area.y() + 10 + r * (height + rowGap);
            if (r == 2) {
                const double side = width * 1.3;
                key({area.x() + gap / 2, y, side, height}, "\u21e7", 5, "#adb3bc", 18);
                key({area.maxX() - gap / 2 - side, y, side, height}, "\u232b", 5, "#adb3bc", 18);
            }
            for (char letter : letters) {
                key({x, y, width, height}, std::string(1, letter), 5, "#ffffff", 20);
                x += width + gap;
            }
        }
        const double y = area.y() + 10 + 3 * (height + rowGap);
        const double side = width * 2.4;
        static const std::map<ReturnKeyType, const char*> kReturnTitles = {
            {ReturnKeyType::Default, "换行"}, {ReturnKeyType::Go, "前往"}, {ReturnKeyType::Next, "下一项"},
            {ReturnKeyType::Search, "搜索"},  {ReturnKeyType::Send, "发送"}, {ReturnKeyType::Done, "完成"}};
        key({area.x() + gap / 2, y, side, height}, "123", 5, "#adb3bc", 16);
        key({area.x() + gap * 1.5 + side, y, area.width() - 2 * side - gap * 3, height}, "空格", 5, "#ffffff", 16);
        key({area.maxX() - gap / 2 - side, y, side, height}, kReturnTitles.at(returnKey), 5, "#adb3bc", 16);
        keyboardTop_ = keepTop;
    }

    // The number pad: four rows of three keys side by side; `extra` goes left of 0 (nothing on a plain number pad).
    void numberPad(const Rect& area, const std::string& extra) {
        const std::optional<double> keepTop = std::exchange(keyboardTop_, std::nullopt);
        const double width = (area.width() - 1) / 3, height = (area.height() - 3) / 4;
        const std::string labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", extra, "0", "\u232b"};
        for (int i = 0; i < 12; ++i) {
            if (labels[i].empty()) continue;
            const Rect box{area.x() + (i % 3) * (width + 0.5), area.y() + 0.5 + (i / 3) * (height + 0.5), width,
                           height};
            key(box, labels[i], 0, i == 9 || i == 11 ? "#adb3bc" : "#ffffff", 24);
        }
        keyboardTop_ = keepTop;
    }

    // A horizontal hairline filling `line` (its height is the stroke's width).
    void separatorLine(const Rect& line, const Color& colour, const char* kind = "separator") {
        const double y = line.midY();
        body += "<line x1=\"" + num(line.x()) + "\" y1=\"" + num(y) + "\" x2=\"" + num(line.maxX()) + "\" y2=\"" +
                num(y) + "\"" + paint("stroke", colour) + " stroke-width=\"" + num(line.height()) +
                "\" data-kind=\"" + kind + "\"/>\n";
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
        if (auto* picker = dynamic_cast<const PickerView*>(&v)) return pickerBand(*picker, box);
    }

    // The header a plain table holds at its top hides the rows passing under it: a row shows only below it.
    void clipUnderHeldHeader(const View& v, const Rect& box, std::string& close) {
        const auto* cell = dynamic_cast<const TableViewCell*>(&v);
        const auto* table = cell ? dynamic_cast<const TableView*>(cell->superview()) : nullptr;
        std::optional<Rect> held;
        for (long section = 0; table && section < table->numberOfSections(); ++section) {
            const auto header = table->headerViewForSection(section);
            if (header && !header->isHidden() && header->frame().y() > table->rectForHeaderInSection(section).y()) {
                held = header->frame();
            }
        }
        if (!held) return;
        const double cut = std::clamp(held->maxY() - cell->frame().y(), 0.0, box.height());
        if (cut <= 0) return;
        const std::string id = "clip" + std::to_string(++clips_);
        definitions += "<clipPath id=\"" + id + "\"><rect" +
                       rectAttributes({box.x(), box.y() + cut, box.width(), box.height() - cut}) + "/></clipPath>\n";
        body += "<g clip-path=\"url(#" + id + ")\">\n";
        close = "</g>\n" + close;
    }

    // A wheel's selection band: two hairlines across the picker above and below the chosen rows, under them.
    void pickerBand(const PickerView& picker, const Rect& box) {
        const Rect band = picker.selectionBand();
        if (band.isEmpty()) return;
        for (const double y : {band.minY(), band.maxY() - PickerView::kBandLineWidth}) {
            separatorLine({box.x() + band.x(), box.y() + y, band.width(), PickerView::kBandLineWidth},
                          Color::systemSeparator(), "picker-band");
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
        const std::vector<Shape>& shapes = const_cast<DrawingView&>(view).drawing();
        // What a view draws for itself stays within its bounds, as on the phone; a view that clips has its group.
        std::string unclip;
        if (!user::clipsSubviews(view) && drawsBeyond(shapes, box.size)) {
            const std::string id = "clip" + std::to_string(++clips_);
            definitions += "<clipPath id=\"" + id + "\"><rect" + rectAttributes(box) + "/></clipPath>\n";
            body += "<g clip-path=\"url(#" + id + ")\">\n";
            unclip = "</g>\n";
        }
        drawnShapeList(shapes, box);
        body += unclip;
    }

    // Whether a shape's geometry leaves a box of this size at the origin by more than a point (a stroke along the
    // edge does not count).
    static bool drawsBeyond(const std::vector<Shape>& shapes, Size size) {
        const Rect room{-1, -1, size.width + 2, size.height + 2};
        auto outside = [&](const Rect& r) {
            return !room.contains(r.origin) || !room.contains(Point{r.maxX(), r.maxY()});
        };
        for (const Shape& shape : shapes) {
            if (shape.kind == Shape::Kind::ClearRect) continue;
            if (shape.kind != Shape::Kind::FillPath && shape.kind != Shape::Kind::StrokePath) {
                if (!shape.rect.isEmpty() && outside(shape.rect)) return true;
                continue;
            }
            for (const PathElement& element : shape.path) {
                Rect r = element.rect;
                if (element.kind == PathElement::Kind::MoveTo || element.kind == PathElement::Kind::LineTo) {
                    r = {element.point, {0, 0}};
                } else if (element.kind == PathElement::Kind::Arc) {
                    r = {element.point.x - element.radius, element.point.y - element.radius, 2 * element.radius,
                         2 * element.radius};
                } else if (element.kind == PathElement::Kind::Close) {
                    continue;
                }
                if (outside(r)) return true;
            }
        }
        return false;
    }

    void drawnShapeList(const std::vector<Shape>& shapes, const Rect& box) {
        for (const Shape& shape : shapes) {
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
                    if (underKeyboard(y - shape.font.size * 0.75)) break;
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
        const bool missingArtwork = background && isPlaceholderImage(*background);
        if (missingArtwork) {
            artworkFallback(button, box, background->name);
        } else if (background) {
            image(background, box, ContentMode::ScaleToFill, background->name, !background->name.empty(),
                  button.isCurrentBackgroundAwaitingRemote());
        }
        // A selected button whose artwork is missing is ringed in the tint colour, so that a chosen option stands
        // out without it; a button with its own artwork, or none asked for, looks as its screen draws it.
        if (button.isSelected() && missingArtwork && !box.isEmpty()) {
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
        double largest = 0;
        for (const Piece& piece : pieces) largest = std::max(largest, piece.font.size);
        if (underKeyboard(y - largest * 0.75)) return;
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

    void fieldText(const TextField& field, const Rect& fieldBox) {
        const bool placeholder = field.text().empty();
        const Rect box = fieldBox.inset(field.textInsets());
        // Cut at its tail, or, while it is typed, at its head so that the caret's end shows.
        const TextLine line = field.shownLine(box.width());
        if (line.text.empty()) return;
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
        // The text scrolls with the view's content offset; while it is typed, far enough at least that its last
        // line, where the caret stands, shows.
        double top = inner.y() - textView.bounds().y();
        if (textView.isEditing()) top = std::min(top, inner.maxY() - layout.size.height);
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
        if (underKeyboard(box.midY() - size * 0.4)) return;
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

    std::optional<double> keyboardTop_;  // the top of the keyboard drawn over the screen, while it is up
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
        const TextInput* editing = app->editingInput();
        if (editing) painter.coverWithKeyboard(size);
        for (const auto& window : app->windows()) painter.view(*window, window->frame().origin);
        if (editing) painter.keyboard(*editing, size);
    }
    const std::string background = "<rect x=\"0\" y=\"0\" width=\"" + num(size.width) + "\" height=\"" +
                                   num(size.height) + "\" fill=\"#000000\"/>\n";
    return document(size, background, painter);
}

}  // namespace mulan::ui
