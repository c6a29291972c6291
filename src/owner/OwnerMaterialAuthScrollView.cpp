#include "owner/OwnerMaterialAuthScrollView.h"

namespace mulan {

namespace {

struct Slot {
    int tag;
    const char* title;
};

constexpr Slot kIdentityCard{1001, "上传身份证正面"};
constexpr Slot kInsurance{1003, "上传交强险"};
constexpr Slot kLicence{1004, "上传行驶证正副页"};
constexpr double kMargin = 15;
constexpr double kSlotHeight = 120;

}  // namespace

OwnerMaterialAuthScrollView::OwnerMaterialAuthScrollView(const ui::Rect& frame, int kind,
                                                         std::optional<std::string> car)
    : ui::ScrollView(frame), materialAuthType(kind), carId(std::move(car)) {
    std::vector<Slot> chosen{kInsurance, kLicence};
    if (kind == 1) chosen.insert(chosen.begin(), kIdentityCard);
    const double width = frame.size.width - 2 * kMargin;
    double y = kMargin;
    for (const auto& slot : chosen) {
        auto button = std::make_shared<ui::Button>(ui::Rect{kMargin, y, width, kSlotHeight}, ui::ButtonType::Custom);
        button->setTag(slot.tag);
        button->setTitle(std::string(slot.title));
        button->setTitleColor(ui::Color::rgb(0x99, 0x99, 0x99));
        button->setBackgroundColor(ui::Color::whiteColor());
        button->setCornerRadius(4);
        addSubview(button);
        slots.push_back(button);
        y += kSlotHeight + kMargin;
    }
    noteLabel = std::make_shared<ui::Label>();
    noteLabel->setText(kind == 1 ? "①身份信息将用于购买保险，请确保所有证件都在有效期内。\n②交强险和行驶证是出险理赔使用的证件。"
                                 : "交强险和行驶证是出险理赔使用的证件。");
    noteLabel->setFont(ui::Font::system(12));
    noteLabel->setTextColor(ui::Color::rgb(0x99, 0x99, 0x99));
    noteLabel->setNumberOfLines(0);
    noteLabel->setFrame({kMargin, y, width, noteLabel->sizeThatFits({width, 1e9}).height});
    addSubview(noteLabel);
    y += noteLabel->frame().size.height + kMargin;

    agreementButton = std::make_shared<ui::Button>(ui::Rect{kMargin, y, width, 20}, ui::ButtonType::Custom);
    agreementButton->setTitle(std::string("《沐岚租车车主认证及车辆上线协议》"));
    agreementButton->setTitleColor(ui::Color::rgb(0, 105, 183));
    agreementButton->titleLabel()->setFont(ui::Font::system(12));
    agreementButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        // The button belongs to this panel, so its action never outlives it.
        if (auto delegate = authDelegeta.lock()) delegate->jumpToAgreementViewController();
    });
    addSubview(agreementButton);
    setContentSize({frame.size.width, y + 20 + kMargin});
}

}  // namespace mulan
