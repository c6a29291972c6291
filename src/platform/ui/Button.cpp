/*
 * Implements the button's per-state values. Each setter stores into a map keyed by control state
 * and then calls refresh, which copies the current title, title colour and image into the title
 * label and image view, and asks for layout when the text or image changed. Every lookup goes
 * through shownState, which falls back from the exact state to Selected (when the state has that
 * bit) and then to Normal. layoutSubviews places the image, then the title, in one row inside the
 * content rectangle. A remote background records the awaited address per state, so a later setter
 * for that state voids an answer still in flight.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/Services.h"

namespace mulan::ui {

Button::Button(const Rect& frame, ButtonType type)
    : Control(frame), type_(type), imageView_(std::make_shared<ImageView>()), titleLabel_(std::make_shared<Label>()) {
    // System buttons get a 15-point font and a normal title colour of rgb(0, 122, 255); custom
    // buttons get 18 points and white.
    titleLabel_->setFont(Font::system(type == ButtonType::System ? 15 : 18));
    titleColors_[ControlState::Normal] = type == ButtonType::System ? Color::rgb(0, 122, 255) : Color::whiteColor();
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Fills the subviews from the maps; with no title yet, the label starts hidden.
    refresh();
}

// Gives text such as "[OK] image=icon background=bar" followed by the state description. Each part
// appears only when present, and a space separates it only from earlier text.
std::string Button::outlineDescription() const {
    std::string text;
    const std::string title = currentTitle();
    if (!title.empty()) text = "[" + title + "]";
    if (auto image = currentImage(); image && !image->name.empty()) text += (text.empty() ? "" : " ") + ("image=" + image->name);
    if (auto back = currentBackgroundImage(); back && !back->name.empty()) {
        text += (text.empty() ? "" : " ") + ("background=" + back->name);
    }
    return text + stateDescription();
}

template <class T>
std::optional<unsigned> Button::shownState(const std::map<unsigned, T>& values, unsigned state) {
    // A state that includes the Selected bit and has no entry of its own falls back to Selected;
    // any other state without an entry falls back to Normal, and otherwise to nothing.
    if (values.contains(state)) return state;
    if ((state & ControlState::Selected) != 0 && values.contains(ControlState::Selected)) return ControlState::Selected;
    if (values.contains(ControlState::Normal)) return ControlState::Normal;
    return std::nullopt;
}

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) const {
    if (auto shown = shownState(values, state)) return values.at(*shown);
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    // nullopt erases the state's own title so it falls back again. An empty string is stored
    // instead: it shows no title for that state and does not fall back.
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }
std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

// White is used only when neither the state, Selected nor Normal has a colour.
Color Button::titleColorForState(unsigned state) const { return lookup(titleColors_, state).value_or(Color::whiteColor()); }
Color Button::currentTitleColor() const { return titleColorForState(state()); }

void Button::setImage(Image image, unsigned state) {
    // A null image erases the state's entry, so the state shows the fallback image.
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    refresh();
}

Image Button::imageForState(unsigned state) const { return lookup(images_, state).value_or(nullptr); }
Image Button::currentImage() const { return imageForState(state()); }

void Button::setBackgroundImage(Image image, unsigned state) {
    // Any explicit background for a state, placeholder or loaded image included, clears its
    // awaited address, so an answer still in flight for that state finds no match and is dropped.
    awaitedBackgrounds_.erase(state);
    if (image) {
        backgrounds_[state] = std::move(image);
    } else {
        backgrounds_.erase(state);
    }
    refresh();
}

Image Button::backgroundImageForState(unsigned state) const { return lookup(backgrounds_, state).value_or(nullptr); }
Image Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

void Button::setBackgroundImageWithURL(const std::string& url, Image placeholder, unsigned state,
                                       std::function<void(Image)> completion) {
    setBackgroundImage(std::move(placeholder), state);
    // With an empty address, no installed services or no remote loader, only the placeholder is
    // set and the completion never runs.
    if (url.empty() || !platform::Services::isInstalled() || !ImageLoaders::shared().remote) return;
    // Recorded after the placeholder is set, because setBackgroundImage clears the entry.
    awaitedBackgrounds_[state] = url;
    // Held weakly so a pending load does not keep the button alive; if the button is gone, the
    // completion still runs.
    std::weak_ptr<View> weak = weak_from_this();
    ImageLoaders::shared().remote(url, [weak, url, state, completion = std::move(completion)](Image loaded) {
        auto self = std::static_pointer_cast<Button>(weak.lock());
        if (self) {
            auto awaited = self->awaitedBackgrounds_.find(state);
            // Only the answer to the latest request for this state is applied. A null answer still
            // erases the entry but leaves the placeholder shown.
            if (awaited != self->awaitedBackgrounds_.end() && awaited->second == url) {
                self->awaitedBackgrounds_.erase(awaited);
                if (loaded) self->setBackgroundImage(loaded, state);
            }
        }
        if (completion) completion(loaded);
    });
}

bool Button::isBackgroundAwaitingRemote(unsigned state) const {
    // Checks the state whose background is actually shown, so a highlighted button that shows a
    // Normal background still awaiting a load reports true.
    const auto shown = shownState(backgrounds_, state);
    return shown && awaitedBackgrounds_.contains(*shown);
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    // Insets change only the placement, not the content, so no refresh is needed.
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateChanged() { refresh(); }

void Button::refresh() {
    const std::string title = currentTitle();
    bool changed = false;
    // The comparisons let a colour-only change skip layout; colour and hidden flags are reapplied
    // every time.
    if (titleLabel_->text() != title) {
        titleLabel_->setText(title);
        changed = true;
    }
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(title.empty());
    if (imageView_->image() != currentImage()) {
        imageView_->setImage(currentImage());
        changed = true;
    }
    imageView_->setHidden(!imageView_->image());
    // Only the text and the image decide the sizes, so only their change asks for layout.
    if (changed) setNeedsLayout();
}

namespace {
// Left alignment moves by the left inset and right alignment moves back by the right inset;
// otherwise the shift is half the difference, e.g. left 10 and right 4 move 3 points right.
double shift(const EdgeInsets& insets, ContentAlignment alignment) {
    switch (alignment) {
        case ContentAlignment::Left: return insets.left;
        case ContentAlignment::Right: return -insets.right;
        default: return (insets.left - insets.right) / 2;
    }
}
}  // namespace

void Button::layoutSubviews() {
    const Rect content = bounds().inset(contentInsets_);
    const Image image = imageView_->image();
    const Size imageSize = image ? Size{image->width(), image->height()} : Size{};
    Size titleSize = currentTitle().empty() ? Size{} : titleLabel_->sizeThatFits({});
    // The title is narrowed so the image and title fit the content width, never below zero:
    // content 100, image 30 and title 90 give a title of 70.
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - imageSize.width));
    const double total = imageSize.width + titleSize.width;
    const auto alignment = contentHorizontalAlignment();
    // x0 is where the row starts: the content's left edge, its right edge less the row width, or
    // centred.
    const double x0 = alignment == ContentAlignment::Left    ? content.x()
                      : alignment == ContentAlignment::Right ? content.maxX() - total
                                                             : content.x() + (content.width() - total) / 2;
    // Both subviews are centred on the content's middle line, then moved down by half of their top
    // inset less their bottom inset.
    imageView_->setFrame({x0 + shift(imageInsets_, alignment),
                          content.midY() - imageSize.height / 2 + (imageInsets_.top - imageInsets_.bottom) / 2,
                          imageSize.width, imageSize.height});
    titleLabel_->setFrame({x0 + imageSize.width + shift(titleInsets_, alignment),
                           content.midY() - titleSize.height / 2 + (titleInsets_.top - titleInsets_.bottom) / 2,
                           titleSize.width, titleSize.height});
}

// Unlike layoutSubviews, this does not clamp the title width and ignores the title and image
// insets.
Size Button::sizeThatFits(Size) const {
    const Image image = currentImage();
    const Size imageSize = image ? Size{image->width(), image->height()} : Size{};
    const Size titleSize = currentTitle().empty() ? Size{} : titleLabel_->sizeThatFits({});
    return {imageSize.width + titleSize.width + contentInsets_.left + contentInsets_.right,
            std::max(imageSize.height, titleSize.height) + contentInsets_.top + contentInsets_.bottom};
}

}  // namespace mulan::ui
