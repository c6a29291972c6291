/*
 * Builds and animates the pull-to-refresh header. prepare() makes four subviews that the view tree
 * owns and that this class holds only weakly, and placeSubviews() lays them out. While the list is
 * pulled, setPullingPercent() drives the car from off the left edge towards the screen's middle
 * and steps through its pictures. setState() switches between the car and the looping animated
 * picture and sets the state line's text. hasLoading and prePullingPercent are shared by the last
 * two methods so that the car does not follow the list back up after a reload.
 */
#include "controls/JXRefreshHeader.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"

namespace mulan {

namespace {

using ViewGeometry::screenWidth;

// Cycles through four picture names: step 7 gives 7 % 4 + 1 = 4, and step 8 gives 1.
ui::Image carPicture(int step) { return ui::imageNamed("car_refresh_" + std::to_string(step % 4 + 1)); }

}  // namespace

void JXRefreshHeader::prepare() {
    ui::RefreshHeader::prepare();
    // Keeps the position and width the base gave and fixes only the height.
    setFrame({frame().x(), frame().y(), frame().width(), kHeaderHeight});
    // Truncated to whole points: a 375-point screen gives 187.
    carMoveDistance = static_cast<int>(screenWidth() / 2);
    prePullingPercent = 0;
    hasLoading = false;

    auto gif = std::make_shared<ui::ImageView>();
    std::vector<ui::Image> frames;
    // Seven frames numbered 0 to 6, looped over half a second.
    for (int i = 0; i <= 6; ++i) frames.push_back(ui::imageNamed("dropdown_anim_0" + std::to_string(i)));
    gif->setAnimationImages(std::move(frames));
    gif->setAnimationDuration(0.5);

    auto slogan = std::make_shared<ui::Label>();
    slogan->setTextColor(ui::Color::gray());
    slogan->setFont(style::boldDetailFont());
    slogan->setText("3分钟租到身边的车");

    auto stateLine = std::make_shared<ui::Label>();
    stateLine->setTextColor(ui::Color::lightGray());
    stateLine->setFont(style::boldSmallFont());
    stateLine->setText("下拉即可刷新...");

    auto car = std::make_shared<ui::ImageView>();
    car->setImage(ui::imageNamed("car_refresh_1"));

    addSubview(gif);
    addSubview(slogan);
    addSubview(stateLine);
    addSubview(car);
    // Stored only after addSubview, so the tree holds the only strong references and lock() fails
    // once a view has been removed.
    gifImageView = gif;
    label = slogan;
    labelOfRefresh = stateLine;
    carImageView = car;
}

void JXRefreshHeader::placeSubviews() {
    ui::RefreshHeader::placeSubviews();
    const double w = screenWidth();
    const double h = frame().height();
    // Both labels fill the right half of the screen. With the 60-point height the slogan starts at
    // y 5 and the state line at y 30.
    if (auto slogan = label.lock()) slogan->setFrame({w / 2, h - 55, w / 2, 25});
    if (auto stateLine = labelOfRefresh.lock()) stateLine->setFrame({w / 2, h - 30, w / 2, 20});
    if (auto gif = gifImageView.lock()) {
        // Ends exactly at the screen's middle, next to the labels, and stays hidden until setState
        // shows it.
        gif->setFrame({w / 2 - 100, h - 50, 100, 40});
        gif->setHidden(true);
    }
    // Starts fully off the left edge, 100 points wide. setPullingPercent moves it from here.
    if (auto car = carImageView.lock()) car->setFrame({-100, h - 50, 100, 40});
}

void JXRefreshHeader::setState(ui::RefreshState newState) {
    // A repeated state returns early, so the animation is not restarted and the base is not told
    // twice.
    if (newState == state()) return;
    ui::RefreshHeader::setState(newState);
    auto stateLine = labelOfRefresh.lock();
    auto gif = gifImageView.lock();
    auto car = carImageView.lock();
    // The base has already taken the new state at this point; only the visuals are skipped when a
    // view has gone.
    if (!stateLine || !gif || !car) return;
    switch (newState) {
        case ui::RefreshState::Idle:
            stateLine->setText("下拉即可刷新...");
            gif->setHidden(true);
            car->setHidden(false);
            gif->stopAnimating();
            break;
        case ui::RefreshState::Pulling:
            stateLine->setText("松开后刷新...");
            gif->setHidden(false);
            car->setHidden(true);
            gif->startAnimating();
            break;
        case ui::RefreshState::Refreshing:
            stateLine->setText("正在加载中...");
            gif->setHidden(false);
            car->setHidden(true);
            gif->startAnimating();
            // Stays set until the pull is almost closed, so the car does not chase the list back
            // up.
            hasLoading = true;
            break;
        // Any other state leaves the views as they are.
        default:
            break;
    }
}

void JXRefreshHeader::setPullingPercent(double percent) {
    ui::RefreshHeader::setPullingPercent(percent);
    // Past a full pull the car stays where it is, though prePullingPercent is still updated below.
    if (percent <= 1) {
        const double change = percent - prePullingPercent;
        // The car moves on any further pull, and on a pull back only if no reload has run since
        // the header was last closed. No change does nothing.
        if (change > 0 || (change < 0 && !hasLoading)) {
            if (auto car = carImageView.lock()) {
                // With a distance of 187 and a percent of 0.5, travelled is 93.5, so x is -6.5 and
                // the picture is carPicture(93), the second one. Each point travelled changes the
                // picture.
                const double travelled = carMoveDistance * percent;
                car->setFrame({travelled - 100, frame().height() - 50, 100, 40});
                car->setImage(carPicture(static_cast<int>(travelled)));
            }
        }
        // At or below 1 % the header counts as closed, and later pull-backs move the car again.
        if (percent <= 0.01) hasLoading = false;
    }
    prePullingPercent = percent;
}

}  // namespace mulan
