/*
 * Checks that CommonNoDataView starts empty and that showNoDataViewWithText adds a picture and two
 * centred labels. The picture is centred on the view's width, and the labels span the screen's
 * width and stack below it. Each call adds another set of views rather than replacing the earlier
 * one.
 */
#include <gtest/gtest.h>

#include "controls/CommonNoDataView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

TEST(CommonNoDataViewTest, LaysOutThePictureAndTwoLabels) {
    test::AppHarness harness;
    ui::Application::shared().setScreenSize({320, 568});
    auto view = std::make_shared<CommonNoDataView>(ui::Rect{0, 0, 320, 504});
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(view->backgroundColor().isClear());

    view->showNoDataViewWithText("没有找到合适的车辆哦!", "请修改搜索条件");
    ASSERT_EQ(view->subviews().size(), 3u);
    auto image = std::dynamic_pointer_cast<ui::ImageView>(view->subviews()[0]);
    auto text = std::dynamic_pointer_cast<ui::Label>(view->subviews()[1]);
    auto subtext = std::dynamic_pointer_cast<ui::Label>(view->subviews()[2]);
    ASSERT_TRUE(image && text && subtext);
    // The 97-point picture is centred in 320, (320 − 97) / 2 = 111.5; the text sits 10 below the
    // picture's bottom, 79 + 103 + 10 = 192, and the subtext 10 below that, 192 + 20 + 10 = 222.
    EXPECT_EQ(image->frame(), (ui::Rect{111.5, 79, 97, 103}));
    EXPECT_EQ(image->image()->name, "default-nodata");
    EXPECT_EQ(text->frame(), (ui::Rect{0, 192, 320, 20}));
    EXPECT_EQ(subtext->frame(), (ui::Rect{0, 222, 320, 20}));
    EXPECT_EQ(text->text(), "没有找到合适的车辆哦!");
    EXPECT_EQ(subtext->text(), "请修改搜索条件");
    EXPECT_EQ(text->font(), ui::Font::system(15));
    EXPECT_EQ(subtext->font(), ui::Font::system(12));
    for (const auto& label : {text, subtext}) {
        EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(label->textColor(), ui::Color::lightGray());
    }
}

TEST(CommonNoDataViewTest, ThePictureFollowsTheViewWidthAndTheLabelsTheScreen) {
    test::AppHarness harness;
    ui::Application::shared().setScreenSize({375, 667});
    auto view = std::make_shared<CommonNoDataView>(ui::Rect{0, 0, 200, 300});
    view->showNoDataViewWithText("暂无结果", "");
    // (200 − 97) / 2 = 51.5, so the picture centres on the view's own 200-point width.
    EXPECT_EQ(view->subviews()[0]->frame().x(), 51.5);
    // The label is 375 wide, the screen's width rather than the view's 200.
    EXPECT_EQ(view->subviews()[1]->frame().width(), 375);
    view->showNoDataViewWithText("暂无结果", "");  // each call adds another set
    // Three views per call, twice, gives 6.
    EXPECT_EQ(view->subviews().size(), 6u);
}

}  // namespace
}  // namespace mulan
