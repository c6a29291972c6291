#pragma once

#include <functional>
#include <memory>

#include "Services/Models/SearchModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

class JXVersionUpdateMenu;
class JXVersionUpdateItem;
class JXVersionForcedUpdateItem;

class JXVersionUpdateMenuDelegate {
public:
    virtual ~JXVersionUpdateMenuDelegate() = default;
    virtual void versionUpdateMenuDidClickCancelButton(JXVersionUpdateMenu&) {}
    virtual void versionUpdateMenuDidClickUpdateButton(JXVersionUpdateMenu&) {}
};

class JXVersionUpdateItemDelegate {
public:
    virtual ~JXVersionUpdateItemDelegate() = default;
    virtual void versionUpdateItemDidClickCancelButton(JXVersionUpdateItem&) {}
    virtual void versionUpdateItemDidClickUpdateButton(JXVersionUpdateItem&) {}
};

class JXVersionForcedUpdateItemDelegate {
public:
    virtual ~JXVersionForcedUpdateItemDelegate() = default;
    virtual void versionForcedUpdateItemDidClickForcedUpdateButton(JXVersionForcedUpdateItem&) {}
};

// The button strip of an optional update: "以后再说" (cancel) and "立即更新".
class JXVersionUpdateItem : public ui::View {
public:
    static std::shared_ptr<JXVersionUpdateItem> versionUpdateItem();
    std::string className() const override { return "JXVersionUpdateItem"; }

    std::weak_ptr<JXVersionUpdateItemDelegate> delegate;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::Button> updateButton;

    void clickCancelBtn();
    void clickUpdateBtn();
    void layoutSubviews() override;

    JXVersionUpdateItem();
};

// The button strip of a forced update: "立即更新" only.
class JXVersionForcedUpdateItem : public ui::View {
public:
    static std::shared_ptr<JXVersionForcedUpdateItem> versionForcedUpdateItem();
    std::string className() const override { return "JXVersionForcedUpdateItem"; }

    std::weak_ptr<JXVersionForcedUpdateItemDelegate> delegate;
    std::shared_ptr<ui::Button> updateButton;

    void clickForcedUpdateBtn();
    void layoutSubviews() override;

    JXVersionForcedUpdateItem();
};

// The update prompt: a white card 0.8 of the key window wide, with rounded corners, in the middle of the key
// window over a JXCover. It shows the new version and its release notes (one line per "::" part) above the strip
// of the optional or the forced update, and grows with the notes. The optional prompt goes with its cancel button;
// the forced one cannot be closed.
class JXVersionUpdateMenu : public ui::View,
                            public JXVersionUpdateItemDelegate,
                            public JXVersionForcedUpdateItemDelegate {
public:
    // The card's height is the notes' height plus these.
    static constexpr double kFixedHeight = 138.5;
    static constexpr double kStripHeight = 44;

    static std::shared_ptr<JXVersionUpdateMenu> versionUpdateMenu();
    // Loads a prompt, sizes and centres it on the key window, adds it there and remembers it as the last shown.
    static std::shared_ptr<JXVersionUpdateMenu> show();
    // Removes every prompt among the key window's direct subviews, calling `completion` once per prompt removed.
    static void hideWithCompletionHandler(const std::function<void()>& completion);
    static std::shared_ptr<JXVersionUpdateMenu> lastShown();
    std::string className() const override { return "JXVersionUpdateMenu"; }

    bool isForcedUpdate = false;
    std::optional<AppVersionModel> appVersionModel;
    std::weak_ptr<JXVersionUpdateMenuDelegate> delegate;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> versionLabel;
    std::shared_ptr<ui::Label> versionExplainLabel;
    std::shared_ptr<ui::View> bottomView;

    // Fills the labels, sets the height and shows the strip of the kind of update.
    void setAppVersionModel(const AppVersionModel& model);
    const std::shared_ptr<JXVersionUpdateItem>& versionUpdateItem();
    const std::shared_ptr<JXVersionForcedUpdateItem>& versionForcedUpdateItem();

    void versionUpdateItemDidClickCancelButton(JXVersionUpdateItem&) override;
    void versionUpdateItemDidClickUpdateButton(JXVersionUpdateItem&) override;
    void versionForcedUpdateItemDidClickForcedUpdateButton(JXVersionForcedUpdateItem&) override;

    JXVersionUpdateMenu();
    void layoutSubviews() override;

private:
    std::shared_ptr<JXVersionUpdateItem> versionUpdateItem_;
    std::shared_ptr<JXVersionForcedUpdateItem> versionForcedUpdateItem_;
    double notesHeight_ = 0;
};

}  // namespace mulan
