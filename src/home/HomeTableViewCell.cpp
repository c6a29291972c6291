/*
 * Each row of the home list builds all three tile blocks (A, B, C) once, in the constructor, and
 * showContent only decides which block is visible, lays it out from the screen width and fills its
 * tiles. showContent stores the template in templateModel, hides the blocks of the other layouts,
 * sizes the visible block with home::blockHeight and gives each tile its scene's picture and name,
 * or a built-in picture when the template has fewer scenes than tiles. A tap goes through tapped:
 * it uses the tile's position to look up the scene in the stored template with sceneAt, then calls
 * the matching delegate operation.
 */
#include "home/HomeTableViewCell.h"

#include <algorithm>
#include <vector>

#include "controls/Style.h"
#include "home/HomeRules.h"
#include "home/HomeImages.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {

// Read again on every call, so setFrame and showContent both use the current screen width, not the
// width the table offers.
double homeTableViewCellScreenWidth() { return ui::Application::shared().screenBounds().width(); }

// All captions use black body text; only the alignment differs between blocks.
std::shared_ptr<ui::Label> captionLabel(ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(ui::Color::black());
    label->setFont(style::bodyFont());
    label->setTextAlignment(alignment);
    return label;
}

// The empty title leaves the picture as the only content. A null name leaves the background unset;
// B and C tiles pass null because they show only scene pictures.
std::shared_ptr<ui::Button> tileButton(const char* builtInPicture) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle("");
    if (builtInPicture != nullptr) button->setBackgroundImage(ui::imageNamed(builtInPicture));
    return button;
}

}  // namespace

HomeTableViewCell::HomeTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // The clear background lets the list's colour show in the 2-point gaps between tiles. With no
    // selection style, a tap on a tile does not highlight the whole row.
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // All three blocks exist from the start, so a reused cell can switch layout in showContent
    // without rebuilding views.
    addChildViewA();
    addChildViewB();
    addChildViewC();
}

void HomeTableViewCell::setFrame(const ui::Rect& frame) {
    // Whatever width the table asks for, the row is as wide as the screen, matching the tile
    // frames that showContent computes from the screen width.
    ui::TableViewCell::setFrame({frame.x(), frame.y(), homeTableViewCellScreenWidth(), frame.height()});
}

void HomeTableViewCell::addChildViewA() {
    firstView = std::make_shared<ui::View>();
    leftButtonA = tileButton("home_map");
    rightUpButtonA = tileButton("home_commercial_vehicles");
    rightDownButtonA = tileButton("home_travel_car");
    leftLabelA = captionLabel(ui::TextAlignment::Left);
    rightUpLabelA = captionLabel(ui::TextAlignment::Left);
    rightDownLabelA = captionLabel(ui::TextAlignment::Left);
    for (const auto& button : {leftButtonA, rightUpButtonA, rightDownButtonA}) firstView->addSubview(button);
    // The large tile's caption is a child of the block, not of its button; its frame is still
    // relative to the button because the button sits at the block's origin. The two right captions
    // are children of their buttons.
    firstView->addSubview(leftLabelA);
    rightUpButtonA->addSubview(rightUpLabelA);
    rightDownButtonA->addSubview(rightDownLabelA);
    // Tile positions 0, 1 and 2 map to the template's scenes in order: left, upper right, lower
    // right.
    leftButtonA->addAction(ui::ControlEvent::TouchUpInside,
                           [this](ui::Control&) { tapped(0, &HomeTableViewDelegate::leftButtonAAction); });
    rightUpButtonA->addAction(ui::ControlEvent::TouchUpInside,
                              [this](ui::Control&) { tapped(1, &HomeTableViewDelegate::rightUpButtonAAction); });
    rightDownButtonA->addAction(ui::ControlEvent::TouchUpInside,
                                [this](ui::Control&) { tapped(2, &HomeTableViewDelegate::rightDownButtonAAction); });
    contentView()->addSubview(firstView);
}

void HomeTableViewCell::addChildViewB() {
    secondView = std::make_shared<ui::View>();
    leftButtonB = tileButton(nullptr);
    centerButtonB = tileButton(nullptr);
    rightButtonB = tileButton(nullptr);
    leftLabelB = captionLabel(ui::TextAlignment::Left);
    centerLabelB = captionLabel(ui::TextAlignment::Left);
    rightLabelB = captionLabel(ui::TextAlignment::Left);
    leftButtonB->addSubview(leftLabelB);
    centerButtonB->addSubview(centerLabelB);
    rightButtonB->addSubview(rightLabelB);
    for (const auto& button : {leftButtonB, centerButtonB, rightButtonB}) secondView->addSubview(button);
    leftButtonB->addAction(ui::ControlEvent::TouchUpInside,
                           [this](ui::Control&) { tapped(0, &HomeTableViewDelegate::leftButtonBAction); });
    centerButtonB->addAction(ui::ControlEvent::TouchUpInside,
                             [this](ui::Control&) { tapped(1, &HomeTableViewDelegate::centerButtonBAction); });
    rightButtonB->addAction(ui::ControlEvent::TouchUpInside,
                            [this](ui::Control&) { tapped(2, &HomeTableViewDelegate::rightButtonBAction); });
    contentView()->addSubview(secondView);
}

void HomeTableViewCell::addChildViewC() {
    thridView = std::make_shared<ui::View>();
    imageViewButtonC = tileButton(nullptr);
    // Clipping keeps the aspect-filled picture from spilling outside the row.
    imageViewButtonC->setClipsToBounds(true);
    imageViewButtonC->setContentMode(ui::ContentMode::AspectFill);
    templateNameLabelC = captionLabel(ui::TextAlignment::Center);
    thridView->addSubview(imageViewButtonC);
    thridView->addSubview(templateNameLabelC);
    imageViewButtonC->addAction(ui::ControlEvent::TouchUpInside,
                                [this](ui::Control&) { tapped(0, &HomeTableViewDelegate::imageViewButtonCAction); });
    contentView()->addSubview(thridView);
}

std::optional<HomeScenesModel> HomeTableViewCell::sceneAt(std::size_t index) const {
    // Returns nothing before any template is shown, when the template has no scene list, or when
    // the position is past its scenes. For example, a B template with two scenes ignores a tap on
    // the right tile (index 2).
    if (!templateModel || !templateModel->tIndexScenes || index >= templateModel->tIndexScenes->size()) {
        return std::nullopt;
    }
    return (*templateModel->tIndexScenes)[index];
}

void HomeTableViewCell::tapped(std::size_t index, void (HomeTableViewDelegate::*operation)(const HomeScenesModel&)) {
    // The delegate is held weakly; once it is gone, or the tile has no scene, the tap is dropped.
    auto target = delegate.lock();
    auto scene = sceneAt(index);
    if (!target || !scene) return;
    (target.get()->*operation)(*scene);
}

void HomeTableViewCell::showContent(const HomeTemplateModel& model) {
    // Kept so that later taps can find their scene through sceneAt.
    templateModel = model;
    const double w = homeTableViewCellScreenWidth();
    const auto layout = home::layoutOf(model);
    // A missing scene list is treated as empty, so every tile falls back to its built-in picture.
    const std::vector<HomeScenesModel> scenes = model.tIndexScenes.value_or(std::vector<HomeScenesModel>{});
    firstView->setHidden(layout != home::TemplateLayout::A);
    secondView->setHidden(layout != home::TemplateLayout::B);
    // C has no built-in picture, so its block stays hidden when there are no scenes.
    thridView->setHidden(layout != home::TemplateLayout::C || scenes.empty());

    struct Tile {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::Label> label;
        const char* builtIn;
    };
    // Tile i takes scene i. Tiles beyond the scenes get the tile's built-in name (null for B and
    // C) and an empty caption.
    auto fill = [&](const std::vector<Tile>& tiles) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const auto& tile = tiles[i];
            if (i < scenes.size()) {
                home::loadTileImage(*tile.button, scenes[i].backImg);
                tile.label->setText(scenes[i].sceneName.value_or(""));
            } else {
                home::showBuiltInTile(*tile.button, tile.builtIn);
                tile.label->setText("");
            }
        }
    };

    // Worked example at w = 375 for A: h = 186.5, tileWidth = 186.5 and smallHeight = 92.25. The
    // lower right tile starts at 94.25 and ends at 186.5, and the right column starts at 188.5,
    // which leaves 2-point gaps.
    const double h = home::blockHeight(model, w);
    switch (layout) {
        case home::TemplateLayout::A: {
            const double tileWidth = w * 0.5 - 1;
            const double smallHeight = h * 0.5 - 1;
            // The y of 2 matches the 2 points that home::rowHeight adds above the block.
            firstView->setFrame({0, 2, w, h});
            leftButtonA->setFrame({0, 0, tileWidth, h});
            rightUpButtonA->setFrame({w - tileWidth, 0, tileWidth, smallHeight});
            rightDownButtonA->setFrame({w - tileWidth, smallHeight + 2, tileWidth, smallHeight});
            leftLabelA->setFrame({10, 10, tileWidth, 20});
            rightUpLabelA->setFrame({10, 10, tileWidth - 10, 20});
            rightDownLabelA->setFrame({10, 10, tileWidth - 10, 20});
            fill({{leftButtonA, leftLabelA, "home_map"},
                  {rightUpButtonA, rightUpLabelA, "home_commercial_vehicles"},
                  {rightDownButtonA, rightDownLabelA, "home_travel_car"}});
            break;
        }
        case home::TemplateLayout::B: {
            // Three tiles and two 2-point gaps fill the width: at w = 375, t ≈ 123.67, the centre
            // tile starts at ≈ 125.67 and the right one ends at 375.
            const double t = (w - 4) / 3;
            secondView->setFrame({0, 2, w, h});
            leftButtonB->setFrame({0, 0, t, h});
            centerButtonB->setFrame({t + 2, 0, t, h});
            rightButtonB->setFrame({centerButtonB->frame().maxX() + 2, 0, t, h});
            for (const auto& label : {leftLabelB, centerLabelB, rightLabelB}) label->setFrame({10, 10, t - 10, 20});
            fill({{leftButtonB, leftLabelB, nullptr}, {centerButtonB, centerLabelB, nullptr},
                  {rightButtonB, rightLabelB, nullptr}});
            break;
        }
        case home::TemplateLayout::C: {
            // With no scenes the block was hidden above, so it is neither laid out nor filled.
            if (scenes.empty()) break;
            thridView->setFrame({0, 2, w, h});
            imageViewButtonC->setFrame({0, 0, w, h});
            templateNameLabelC->setFrame({0, 10, w, 20});
            fill({{imageViewButtonC, templateNameLabelC, nullptr}});
            break;
        }
    }
}

}  // namespace mulan
