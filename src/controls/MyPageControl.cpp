#include "controls/MyPageControl.h"

namespace mulan {

MyPageControl::MyPageControl(const ui::Rect& frame) : ui::PageControl(frame) {
    // The dots are pictures of this control; the toolkit's own tinted dots are not drawn.
    setPageIndicatorTintColor(ui::Color::clear());
    setCurrentPageIndicatorTintColor(ui::Color::clear());
}

void MyPageControl::setCurrentPage(long page) {
    ui::PageControl::setCurrentPage(page);
    updateDots();
}

void MyPageControl::updateDots() {
    while (static_cast<long>(dots.size()) > numberOfPages()) {
        dots.back()->removeFromSuperview();
        dots.pop_back();
    }
    while (static_cast<long>(dots.size()) < numberOfPages()) {
        auto dot = std::make_shared<ui::ImageView>();
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dots.push_back(std::move(dot));
    }
    for (std::size_t i = 0; i < dots.size(); ++i) {
        dots[i]->setImage(ui::imageNamed(static_cast<long>(i) == currentPage() ? kCurrentDot : kOtherDot));
    }
    layoutSubviews();
}

void MyPageControl::layoutSubviews() {
    // The dots sit where the toolkit puts its own: a centred row, each kDotSize wide, kDotSpacing apart.
    const ui::Size row = sizeForNumberOfPages(numberOfPages());
    double x = (bounds().width() - row.width) / 2;
    const double y = (bounds().height() - kDotSize) / 2;
    for (const auto& dot : dots) {
        dot->setFrame({x, y, kDotSize, kDotSize});
        x += kDotSize + kDotSpacing;
    }
}

}  // namespace mulan
