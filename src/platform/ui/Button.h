#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan::ui {

enum class ButtonType { Custom, System };

// A push button with a title, an image and a background image per control state (normal, highlighted, disabled,
// selected). A state without its own value shows the normal one (a selected and highlighted button first tries
// selected). The image sits left of the title, both centred in the content rectangle (bounds less the content
// insets) unless the content alignment says otherwise; the title and image insets shift each by half the
// difference of their opposite insets, as on the phone. System buttons have a blue title by default.
class Button : public Control {
public:
    explicit Button(const Rect& frame = {}, ButtonType type = ButtonType::Custom);
    std::string className() const override { return "Button"; }
    std::string outlineDescription() const override;

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state = ControlState::Normal);
    std::optional<std::string> titleForState(unsigned state) const;
    std::string currentTitle() const;
    void setTitleColor(const Color& color, unsigned state = ControlState::Normal);
    Color titleColorForState(unsigned state) const;
    Color currentTitleColor() const;
    void setImage(Image image, unsigned state = ControlState::Normal);
    Image imageForState(unsigned state) const;
    Image currentImage() const;
    void setBackgroundImage(Image image, unsigned state = ControlState::Normal);
    Image backgroundImageForState(unsigned state) const;
    Image currentBackgroundImage() const;
    // Remote background for a state: shows `placeholder` now and asks the image loader; the loaded picture takes
    // its place (a failed load keeps the placeholder) and `completion` gets it, or null. A background set for the
    // state before the answer comes stays: the answer is dropped, but its completion runs.
    void setBackgroundImageWithURL(const std::string& url, Image placeholder,
                                   unsigned state = ControlState::Normal, std::function<void(Image)> completion = {});
    // True while the background shown in that state stands in for a remote one still on its way.
    bool isBackgroundAwaitingRemote(unsigned state) const;
    bool isCurrentBackgroundAwaitingRemote() const { return isBackgroundAwaitingRemote(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

protected:
    void stateChanged() override;

private:
    // The state whose own value a state shows, when one has a value.
    template <class T>
    static std::optional<unsigned> shownState(const std::map<unsigned, T>& values, unsigned state);
    template <class T>
    std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state) const;
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    std::map<unsigned, std::string> awaitedBackgrounds_;  // the address each state's background waits for
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
};

}  // namespace mulan::ui
