#include "home/HomeOrderRemindView.h"

#include <utility>

namespace mulan {

HomeOrderRemindView::HomeOrderRemindView(HomeOrderRemindModel remind) : model(std::move(remind)) {}

void HomeOrderRemindView::show() {}

void HomeOrderRemindView::hidden() { removeFromSuperview(); }

}  // namespace mulan
