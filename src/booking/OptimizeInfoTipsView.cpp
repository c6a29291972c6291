/*
 * Shows a veiled card after a successful publication, with one tappable row per title (and logo at
 * the same index) and a cancel button under the card. Tapping a row passes that row's title to
 * block, then fades the card out; cancel only fades it. fadeAway calls shared_from_this, so the
 * view must be owned by a shared_ptr. That pointer keeps it alive until the fade ends and it
 * removes itself.
 */
#include "booking/OptimizeInfoTipsView.h"

#include "booking/NeedRentCarRules.h"
#include "booking/NeedRentCarViews.h"
#include "controls/Style.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {
}

// The card's height comes from needs::promptBoxHeight for n rows; the card is centred and then
// raised 40, and the cancel button sits 40 below it. Rows start under the 107-high header at 50
// apart, so the bonus line lands at 133 + 50n.
OptimizeInfoTipsView::OptimizeInfoTipsView(const ui::Rect& frame, std::vector<std::string> titleArr,
                                           const std::vector<std::string>& logoArr)
    : ui::View(frame), titleArrs(std::move(titleArr)) {
    setBackgroundColor(style::tipsVeil());
    const auto n = titleArrs.size();
    const double height = needs::promptBoxHeight(n);
    const double top = (frame.height() - height) / 2 - 40;
    box = std::make_shared<ui::View>(ui::Rect{(frame.width() - kBoxWidth) / 2, top, kBoxWidth, height});
    box->setBackgroundColor(ui::Color::whiteColor());
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    addSubview(box);

    box->addSubview(needviews::picture({0, 0, kBoxWidth, 107}, "optimizeInfoTipsView_topBG"));
    auto title = needviews::label({0, 20, kBoxWidth, 24}, 20, style::brand(), ui::TextAlignment::Center);
    title->setFont(style::boldLargeFont());
    title->setText("发布成功啦!");
    box->addSubview(title);
    auto subtitle = needviews::label({0, 54, kBoxWidth, 18}, 15, style::brand(), ui::TextAlignment::Center);
    subtitle->setText("完善个人资料可以收到更多推荐的车辆");
    box->addSubview(subtitle);

    for (std::size_t i = 0; i < n; ++i) {
        auto row = std::make_shared<ui::View>(ui::Rect{0, 107 + 50.0 * static_cast<double>(i), kBoxWidth, 50});
        // A row without a matching logo gets an empty image name instead of reading past logoArr.
        row->addSubview(needviews::picture({30, 14, 21, 21}, i < logoArr.size() ? logoArr[i] : std::string()));
        auto text = needviews::label({61, 17, 150, 15}, 15, style::ink());
        text->setText(titleArrs[i]);
        row->addSubview(text);
        row->addSubview(needviews::picture({265, 17, 15, 15}, "cell_click"));
        auto line = std::make_shared<ui::View>(ui::Rect{30, 49.5, 250, 0.5});
        line->setBackgroundColor(style::tipsLine());
        row->addSubview(line);
        auto control = std::make_shared<ui::Button>(ui::Rect{0, 0, kBoxWidth, 50});
        // The row index is used as the tag, and ctrClick maps it back to a title.
        control->setTag(static_cast<int>(i));
        // The card's own control, wired in its constructor: it calls only while the card lives.
        control->addTarget(this, "ctrClick", ui::ControlEvent::TouchUpInside,
                           [this](ui::Control& sender) { ctrClick(sender.tag()); });
        row->addSubview(control);
        box->addSubview(row);
    }
    auto bonus = needviews::label({0, 133 + 50.0 * static_cast<double>(n), kBoxWidth, 18}, 15, style::brand(),
                                  ui::TextAlignment::Center);
    bonus->setText("完成认证还可以获得押金减免!");
    box->addSubview(bonus);

    auto cancel = std::make_shared<ui::Button>(ui::Rect{(frame.width() - 39) / 2, top + height + 40, 39, 39});
    cancel->setImage(ui::imageNamed("manager_cancel"));
    cancel->addTarget(this, "cancelBtnClick", ui::ControlEvent::TouchUpInside, [this](ui::Control&) { cancelBtnClick(); });
    cancelButton = cancel;
    addSubview(cancel);
}

void OptimizeInfoTipsView::ctrClick(long tag) {
    // The tag is checked against the titles before indexing. Without a block, the card still
    // closes.
    if (block && tag >= 0 && static_cast<std::size_t>(tag) < titleArrs.size()) {
        block(titleArrs[static_cast<std::size_t>(tag)]);
    }
    fadeAway();
}

void OptimizeInfoTipsView::cancelBtnClick() { fadeAway(); }

void OptimizeInfoTipsView::fadeAway() {
    // Held until the fade ends, so that the card is removed even when its holder let it go meanwhile.
    auto self = shared_from_this();
    // The animation changes alpha on this object, while the completion keeps the shared pointer
    // and removes the view.
    ui::animate(kFadeDuration, [&] { setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

}  // namespace mulan
