#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PictureMarks.h"
#include "support/TextChecks.h"

namespace mulan::ui {
namespace {

using test::has;

std::size_t count(const std::string& svg, const std::string& part) {
    std::size_t n = 0;
    for (auto at = svg.find(part); at != std::string::npos; at = svg.find(part, at + 1)) ++n;
    return n;
}

class ScreenPictureTest : public ::testing::Test {
protected:
    ScreenPictureTest() {
        Application::shared().setScreenSize({320, 568});
        window = std::make_shared<Window>(Application::shared().screenBounds());
        window->setBackgroundColor(Color::whiteColor());
        window->makeKeyAndVisible();
    }
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> view) {
        window->addSubview(view);
        return view;
    }

    test::AppHarness harness;
    std::shared_ptr<Window> window;
};

TEST_F(ScreenPictureTest, DrawsBoxesTextsFieldsAndControlsFromTheTree) {
    auto card = add(std::make_shared<View>(Rect{10, 20, 300, 100}));
    card->setBackgroundColor(Color::rgb(255, 102, 0, 0.5));
    card->setCornerRadius(8);
    card->setBorderWidth(1);
    card->setBorderColor(Color::rgb(221, 221, 221));
    auto title = std::make_shared<Label>(Rect{10, 10, 200, 30});
    title->setText("租车 <A&B>");
    title->setFont(Font::boldSystem(18));
    title->setTextColor(Color::rgb(51, 51, 51));
    title->setTextAlignment(TextAlignment::Center);
    card->addSubview(title);
    auto login = add(std::make_shared<Button>(Rect{20, 140, 280, 44}));
    login->setTitle("登录");
    login->setTitleColor(Color::whiteColor());
    auto phone = add(std::make_shared<TextField>(Rect{20, 200, 280, 40}));
    phone->setPlaceholder("请输入手机号");
    auto password = add(std::make_shared<TextField>(Rect{20, 250, 280, 40}));
    password->setSecureTextEntry(true);
    password->setText("pa55word");
    auto toggle = add(std::make_shared<Switch>(Rect{20, 300, 51, 31}));
    toggle->setOn(true);
    auto slider = add(std::make_shared<Slider>(Rect{20, 340, 280, 30}));
    slider->setValue(0.5);
    auto gone = add(std::make_shared<Label>(Rect{0, 400, 100, 20}));
    gone->setText("不见");
    gone->setHidden(true);
    Application::shared().layoutIfNeeded();
    const std::string outlineBefore = outlineOfScreen();

    const std::string svg = svgPictureOfScreen();
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << svg;
    EXPECT_TRUE(has(svg, "width=\"320\" height=\"568\" viewBox=\"0 0 320 568\""));
    // The card: its fill with its opacity, its corners and its border.
    EXPECT_TRUE(has(svg, "<rect x=\"10\" y=\"20\" width=\"300\" height=\"100\" rx=\"8\" fill=\"#ff6600\" "
                         "fill-opacity=\"0.5\"/>"))
        << svg;
    EXPECT_TRUE(has(svg, "fill=\"none\" stroke=\"#dddddd\" stroke-width=\"1\""));
    // Texts in their place, font, weight and colour, escaped; centred text is anchored in the middle.
    EXPECT_TRUE(has(svg, "<text x=\"120\" y=\"") && has(svg, "text-anchor=\"middle\""));
    EXPECT_TRUE(has(svg, "font-size=\"18\" font-weight=\"bold\" fill=\"#333333\">租车 &lt;A&amp;B&gt;</tspan>")) << svg;
    EXPECT_TRUE(has(svg, "WenQuanYi Micro Hei"));
    EXPECT_TRUE(has(svg, "fill=\"#ffffff\">登录</tspan>"));
    EXPECT_TRUE(has(svg, ">请输入手机号</tspan>"));
    // A secure field shows bullets, never its text.
    EXPECT_TRUE(has(svg, ">••••••••</tspan>"));
    EXPECT_FALSE(has(svg, "pa55word"));
    // A switch that is on is filled with its tint; the slider's knob sits half-way along.
    EXPECT_TRUE(has(svg, "<rect x=\"20\" y=\"300\" width=\"51\" height=\"31\" rx=\"15.5\" fill=\"#4cd964\"/>")) << svg;
    EXPECT_TRUE(has(svg, "<circle cx=\"160\" cy=\"355\""));
    EXPECT_FALSE(has(svg, "不见"));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));

    EXPECT_EQ(outlineOfScreen(), outlineBefore) << "drawing changes nothing";
}

TEST_F(ScreenPictureTest, ImagesAreEmbeddedWhenLoadedAndLabelledPlaceholdersOtherwise) {
    auto bitmap = std::make_shared<platform::Bitmap>(4, 2, 2.0);
    for (std::size_t i = 0; i < bitmap->pixels.size(); ++i) bitmap->pixels[i] = 200;
    auto photo = add(std::make_shared<ImageView>(Rect{10, 10, 100, 50}));
    photo->setImage(bitmap);
    photo->setContentMode(ContentMode::AspectFill);
    auto missing = std::make_shared<platform::Bitmap>(80, 80, 2.0);
    missing->name = "guide_page_1";
    auto artless = add(std::make_shared<ImageView>(Rect{10, 100, 80, 40}));
    artless->setImage(missing);
    auto remote = add(std::make_shared<ImageView>(Rect{10, 200, 120, 80}));
    remote->setImageWithURL("https://127.0.0.1:1/upload/car/car-1.png");

    const std::string svg = svgPictureOfScreen();
    const std::string png = *platform::encodePng(*bitmap);
    // With its own size in points, for the picture check.
    EXPECT_TRUE(has(svg, "<image x=\"10\" y=\"10\" width=\"100\" height=\"50\" preserveAspectRatio=\"xMidYMid slice\" "
                         "data-size=\"2 1\" xlink:href=\"data:image/png;base64," +
                             platform::crypto::base64Encode(png) + "\"/>"))
        << svg;
    EXPECT_TRUE(has(svg, "stroke-dasharray=\"3 2\"/>"));
    EXPECT_TRUE(has(svg, ">guide_page_1</text>"));
    EXPECT_TRUE(has(svg, ">car-1.png</text>"));
    EXPECT_EQ(count(svg, "<image "), 1u);
}

// A stand-in for a remote picture is marked as awaiting wherever it is drawn (an image view, a button's
// background), as long as the answer is to come: the picture check judges the picture that comes, not the stand-in.
TEST_F(ScreenPictureTest, AStandInIsMarkedAwaitingUntilItsRemotePictureCame) {
    std::vector<std::function<void(Image)>> pending;
    ImageLoaders::shared().remote = [&](const std::string&, std::function<void(Image)> done) {
        pending.push_back(std::move(done));
    };
    auto standIn = std::make_shared<platform::Bitmap>(8, 6, 2.0);
    std::fill(standIn->pixels.begin(), standIn->pixels.end(), 180);
    standIn->name = "default-carImage";
    auto photo = std::make_shared<platform::Bitmap>(8, 6, 2.0);
    std::fill(photo->pixels.begin(), photo->pixels.end(), 90);

    struct Case {
        const char* what;
        std::function<std::shared_ptr<View>(const std::string& url)> load;
    };
    const Case cases[] = {
        {"image view",
         [&](const std::string& url) {
             auto view = std::make_shared<ImageView>(Rect{0, 0, 120, 90});
             view->setImageWithURL(url, standIn);
             return view;
         }},
        {"button background",
         [&](const std::string& url) {
             auto button = std::make_shared<Button>(Rect{0, 0, 375, 107});
             button->setBackgroundImageWithURL(url, standIn);
             return button;
         }},
    };
    const std::string awaiting = "data-awaiting=\"1\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool arrives : {true, false}) {
            SCOPED_TRACE(arrives ? "arrives" : "fails");
            pending.clear();
            auto view = add(c.load("https://127.0.0.1:1/upload/scene/1.jpg"));
            EXPECT_EQ(count(svgPicture(*view), awaiting), 1u) << svgPicture(*view);
            ASSERT_EQ(pending.size(), 1u);
            pending[0](arrives ? Image(photo) : nullptr);
            // The photo in its place, or the stand-in kept for good: either is what a person sees from now on.
            const std::string svg = svgPicture(*view);
            EXPECT_EQ(count(svg, awaiting), 0u) << svg;
            EXPECT_EQ(count(svg, "data-name=\"default-carImage\""), arrives ? 0u : 1u) << svg;
            view->removeFromSuperview();
        }
    }
    // Without an address there is nothing to wait for: the stand-in is the picture.
    auto button = add(std::make_shared<Button>(Rect{0, 0, 375, 107}));
    button->setBackgroundImageWithURL("", standIn);
    EXPECT_EQ(count(svgPicture(*button), awaiting), 0u);
}

// A stretchable background goes in drawn at its button's size, so its caps keep their size; a plain one goes in as
// it is and the picture scales it.
TEST_F(ScreenPictureTest, StretchableBackgroundsAreDrawnAtTheirButtonsSize) {
    auto artwork = std::make_shared<platform::Bitmap>(20, 20, 2.0);
    for (std::size_t i = 0; i < artwork->pixels.size(); ++i) artwork->pixels[i] = 120;
    for (const bool stretchable : {true, false}) {
        SCOPED_TRACE(stretchable);
        auto button = add(std::make_shared<Button>(Rect{0, 0, 100, 44}));
        button->setBackgroundImage(stretchable ? platform::stretchableImage(artwork, 4, 4) : platform::Image(artwork));
        const std::string svg = svgPicture(*button);
        const std::string marker = "data:image/png;base64,";
        const auto at = svg.find(marker);
        ASSERT_NE(at, std::string::npos) << svg;
        const auto end = svg.find('"', at);
        const auto png = platform::crypto::base64Decode(svg.substr(at + marker.size(), end - at - marker.size()));
        ASSERT_TRUE(png);
        const auto embedded = platform::decodeImage(*png);
        ASSERT_TRUE(embedded);
        EXPECT_EQ(embedded->pixelWidth, stretchable ? 200 : 20);
        EXPECT_EQ(embedded->pixelHeight, stretchable ? 88 : 20);
        button->removeFromSuperview();
    }
}

TEST_F(ScreenPictureTest, ScrolledContentIsClippedAndWindowsComeLowestFirst) {
    auto pages = add(std::make_shared<ScrollView>(Rect{0, 100, 320, 200}));
    pages->setContentSize({640, 200});
    pages->setContentOffset({320, 0});
    auto second = std::make_shared<Label>(Rect{330, 10, 100, 24});
    second->setText("第二页");
    pages->addSubview(second);
    auto alert = std::make_shared<AlertView>("提示", "网络不给力", std::weak_ptr<AlertViewDelegate>{}, "确定",
                                             std::vector<std::string>{});
    alert->show();
    Application::shared().layoutIfNeeded();

    const std::string svg = svgPictureOfScreen();
    EXPECT_TRUE(has(svg, "<clipPath id=\"clip1\"><rect x=\"0\" y=\"100\" width=\"320\" height=\"200\"/></clipPath>"))
        << svg;
    EXPECT_TRUE(has(svg, "<g clip-path=\"url(#clip1)\">"));
    // The label sits at its content position less the scroll offset.
    EXPECT_TRUE(has(svg, "<text x=\"10\" y=\"")) << svg;
    const auto page = svg.find("第二页");
    const auto message = svg.find("网络不给力");
    ASSERT_NE(page, std::string::npos);
    ASSERT_NE(message, std::string::npos);
    EXPECT_LT(page, message) << "the alert's window is drawn over the screen";
}

TEST_F(ScreenPictureTest, AttributedRunsKeepTheirOwnFontsAndColours) {
    auto price = add(std::make_shared<Label>(Rect{0, 0, 200, 30}));
    price->setTextColor(Color::black());
    price->setAttributedText({{"¥", Font::system(12), Color::redColor()},
                              {"299", Font::boldSystem(20), std::nullopt},
                              {"/天", Font::system(12), Color::gray()}});
    const std::string svg = svgPicture(*window);
    EXPECT_TRUE(has(svg, "font-size=\"12\" fill=\"#ff0000\">¥</tspan><tspan") &&
                has(svg, "font-size=\"20\" font-weight=\"bold\" fill=\"#000000\">299</tspan><tspan") &&
                has(svg, "font-size=\"12\" fill=\"#808080\">/天</tspan></text>"))
        << svg;
}

TEST_F(ScreenPictureTest, ALabelsParagraphStyleMovesItsLines) {
    // Lines of 12 with 7 between them from the top of a label as high as its text; the first is indented.
    auto label = add(std::make_shared<Label>(Rect{10, 100, 40, 31}));
    label->setFont(Font::system(10));
    label->setNumberOfLines(0);
    label->setText("一二三四五六");
    label->setParagraphStyle({.lineSpacing = 7, .firstLineHeadIndent = 10});
    const std::string svg = svgPictureOfScreen();
    // Baselines at top + (12 + 7.6) / 2: 109.8 for the first line, 19 points lower for the second.
    EXPECT_TRUE(has(svg, "<text x=\"20\" y=\"109.8\" text-anchor=\"start\"")) << svg;
    EXPECT_TRUE(has(svg, "<text x=\"10\" y=\"128.8\" text-anchor=\"start\"")) << svg;
}

TEST_F(ScreenPictureTest, ButtonsWithoutArtworkStillShowAndTheirStatesDiffer) {
    // White titles on background artwork that the bundle does not have yet.
    auto face = [&](const Rect& frame, const std::string& title) {
        auto button = add(std::make_shared<Button>(frame));
        button->setTitle(title);
        button->setTitleColor(Color::whiteColor());
        button->setBackgroundImage(imageNamed("my_savings_card_button"));
        return button;
    };
    face({0, 500, 160, 44}, "下次再说");
    face({160, 500, 160, 44}, "提交保存")->setEnabled(false);
    auto grade = face({20, 300, 60, 30}, "92#");
    grade->setTitleColor(Color::black());
    grade->setSelected(true);
    // Selected with no artwork asked for: no ring, the screen's own look.
    auto plain = add(std::make_shared<Button>(Rect{100, 300, 60, 30}));
    plain->setTitle("12");
    plain->setSelected(true);
    auto untitled = add(std::make_shared<Button>(Rect{20, 400, 80, 30}));
    untitled->setBackgroundImage(imageNamed("icon_share"));
    // A picture's name wider than its box is cut to fit.
    auto narrow = add(std::make_shared<ImageView>(Rect{200, 300, 40, 40}));
    narrow->setImage(imageNamed("order_detail_owner_head_placeholder"));
    Application::shared().layoutIfNeeded();

    const std::string svg = svgPictureOfScreen();
    // A dark tint under a light title, a light one under a dark title; the titles are drawn as ever.
    EXPECT_TRUE(has(svg, "<rect x=\"0\" y=\"500\" width=\"160\" height=\"44\" rx=\"4\" fill=\"#6f86a3\"")) << svg;
    EXPECT_TRUE(has(svg, "<rect x=\"20\" y=\"300\" width=\"60\" height=\"30\" rx=\"4\" fill=\"#dfe6ef\""));
    EXPECT_TRUE(has(svg, ">下次再说</tspan>"));
    // Disabled is dimmed; selected without its artwork is ringed.
    const auto dimmed = svg.find("<g opacity=\"0.45\">\n<rect x=\"160\" y=\"500\"");
    ASSERT_NE(dimmed, std::string::npos) << svg;
    EXPECT_LT(dimmed, svg.find(">提交保存</tspan>"));
    EXPECT_TRUE(has(svg, "<rect x=\"21\" y=\"301\" width=\"58\" height=\"28\" rx=\"4\" fill=\"none\" "
                         "stroke=\"#007aff\" stroke-width=\"2\"/>"));
    EXPECT_EQ(count(svg, "stroke=\"#007aff\""), 1u);
    // Without a title the artwork's name marks the place.
    EXPECT_TRUE(has(svg, ">icon_share</text>"));
    EXPECT_FALSE(has(svg, ">order_detail_owner_head_placeholder</text>"));
    EXPECT_TRUE(has(svg, "…</text>")) << svg;
}

TEST_F(ScreenPictureTest, PageControlsShowTheirDotsAndPatternsTheirPicture) {
    auto dots = add(std::make_shared<PageControl>(Rect{60, 100, 200, 37}));
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    dots->setPageIndicatorTintColor(Color::rgb(200, 200, 200));
    dots->setCurrentPageIndicatorTintColor(Color::rgb(0, 105, 183));
    auto field = add(std::make_shared<View>(Rect{20, 200, 280, 44}));
    field->setBackgroundColor(Color::pattern("New_coupon_1"));
    Application::shared().layoutIfNeeded();

    const std::string svg = svgPictureOfScreen();
    // Three dots 7 wide and 9 apart, centred in the control: the middle one in the current page's colour.
    EXPECT_TRUE(has(svg, "<circle cx=\"144\" cy=\"118.5\" r=\"3.5\" fill=\"#c8c8c8\"/>")) << svg;
    EXPECT_TRUE(has(svg, "<circle cx=\"160\" cy=\"118.5\" r=\"3.5\" fill=\"#0069b7\"/>"));
    EXPECT_TRUE(has(svg, "<circle cx=\"176\" cy=\"118.5\" r=\"3.5\" fill=\"#c8c8c8\"/>"));
    // A pattern tiles its bundle picture rather than a flat dimming.
    EXPECT_TRUE(has(svg, "<rect x=\"20\" y=\"200\" width=\"280\" height=\"44\" fill=\"url(#pattern1)\"/>"));
    EXPECT_TRUE(has(svg, "<pattern id=\"pattern1\" patternUnits=\"userSpaceOnUse\" x=\"20\" y=\"200\""));
}

TEST_F(ScreenPictureTest, ASearchBarsPlaceholderAndTextStandInsideItsFieldsRoundedEdge) {
    auto bar = add(std::make_shared<SearchBar>(Rect{0, 64, 320, SearchBar::kHeight}));
    bar->setPlaceholder("请输入关键字");
    Application::shared().layoutIfNeeded();
    const double fieldLeft = bar->textField()->frame().x();
    auto leftOf = [](const std::string& svg, const std::string& text) {
        for (const auto& shown : test::picture::texts(svg)) {
            if (shown.text == text) return shown.box.left;
        }
        return -1.0;
    };
    for (const std::string text : {"请输入关键字", "望京"}) {
        SCOPED_TRACE(text);
        if (text != bar->placeholder()) bar->setText(text);
        const double left = leftOf(svgPictureOfScreen(), text);
        EXPECT_GE(left, fieldLeft + 6) << "the text starts clear of the field's edge";
        EXPECT_LE(left, fieldLeft + 12);
    }
}

TEST_F(ScreenPictureTest, AFieldInEditHasTheKeyboardOverTheBottomOfTheScreenAndItsBarAboveIt) {
    auto field = add(std::make_shared<TextField>(Rect{10, 100, 300, 40}));
    field->setPlaceholder("请输入金额");
    auto bar = std::make_shared<View>(Rect{0, 0, 320, 44});
    bar->setBackgroundColor(Color::rgb(240, 240, 240));
    field->setInputAccessoryView(bar);
    auto hidden = add(std::make_shared<Label>(Rect{10, 500, 300, 30}));
    hidden->setText("确认签约");
    auto seen = add(std::make_shared<Label>(Rect{10, 200, 300, 30}));
    seen->setText("签约说明");
    const auto keys = [](const std::string& svg) {
        std::vector<std::string> labels;
        for (const auto& text : test::picture::texts(svg)) {
            if (text.box.top >= 568 - kKeyboardHeight) labels.push_back(text.text);
        }
        return labels;
    };
    EXPECT_EQ(keys(svgPictureOfScreen()), (std::vector<std::string>{"确认签约"}));

    struct Case {
        KeyboardType type;
        std::vector<std::string> someKeys;
    };
    const std::vector<Case> cases = {
        {KeyboardType::Default, {"q", "p", "a", "m", "空格", "完成"}},
        {KeyboardType::NumberPad, {"1", "5", "9", "0"}},
    };
    for (const auto& c : cases) {
        field->setKeyboardType(c.type);
        field->setReturnKeyType(ReturnKeyType::Done);
        ASSERT_TRUE(field->becomeFirstResponder());
        const std::string svg = svgPictureOfScreen();
        // The key area fills the bottom 216 points; the bar stands right above it.
        EXPECT_TRUE(has(svg, "<rect x=\"0\" y=\"352\" width=\"320\" height=\"216\" fill=\"#d1d5db\"")) << svg;
        EXPECT_EQ(bar->frame(), (Rect{0, 352 - 44, 320, 44}));
        const auto labels = keys(svg);
        for (const auto& key : c.someKeys) {
            EXPECT_NE(std::find(labels.begin(), labels.end(), key), labels.end()) << key;
        }
        // What the keyboard hides is not drawn; what lies above it is.
        EXPECT_EQ(std::find(labels.begin(), labels.end(), "确认签约"), labels.end());
        EXPECT_TRUE(test::picture::textHolding(test::picture::texts(svg), "签约说明"));
        ASSERT_TRUE(field->resignFirstResponder());
    }
    EXPECT_FALSE(has(svgPictureOfScreen(), "data-kind=\"keyboard\""));
}

// The picture draws what the field shows: while it is typed, a text too long for it with its end in sight, where
// the caret stands; at rest its start, cut at its tail.
TEST_F(ScreenPictureTest, ALongTextBeingTypedIsDrawnWithItsEndInTheField) {
    auto field = add(std::make_shared<TextField>(Rect{105, 200, 210, 44}));
    field->setFont(Font::system(15));
    field->setPlaceholder("请输入详细地址");
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->insertText("望京街10号望京SOHO塔一十层靠窗的那个位置"));
    const auto whileTyped = test::picture::texts(svgPictureOfScreen());
    const auto* typed = test::picture::textHolding(whileTyped, "那个位置");
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->text.starts_with("…") && typed->text.ends_with("靠窗的那个位置")) << typed->text;
    // Within the field.
    EXPECT_GE(typed->box.left, 105);
    EXPECT_LE(typed->box.right, 315 + 0.5);

    ASSERT_TRUE(field->resignFirstResponder());
    const auto atRest = test::picture::texts(svgPictureOfScreen());
    const auto* rest = test::picture::textHolding(atRest, "望京街");
    ASSERT_TRUE(rest);
    EXPECT_TRUE(rest->text.starts_with("望京街10号") && rest->text.ends_with("…")) << rest->text;

    // A text view typed past its bottom shows its last line, where the caret stands.
    auto notes = add(std::make_shared<TextView>(Rect{10, 300, 300, 60}));
    ASSERT_TRUE(notes->becomeFirstResponder());
    ASSERT_TRUE(notes->insertText("第一行\n第二行\n第三行\n第四行\n第五行"));
    auto lineShown = [](const std::string& line) {
        const auto drawn = test::picture::texts(svgPictureOfScreen());
        const auto* text = test::picture::textHolding(drawn, line);
        return text != nullptr && text->box.top >= 300 && text->box.bottom <= 360 + 0.5;
    };
    EXPECT_TRUE(lineShown("第五行"));
    ASSERT_TRUE(notes->resignFirstResponder());
    EXPECT_TRUE(lineShown("第一行"));
    EXPECT_FALSE(lineShown("第五行"));
}

}  // namespace
}  // namespace mulan::ui
