#include <gtest/gtest.h>

#include <regex>

#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TextMetrics.h"

namespace mulan::ui {
namespace {

TEST(TextMetricsTest, WidthsFollowTheFixedApproximation) {
    const Font f15 = Font::system(15);
    struct Case {
        const char* text;
        double width;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 22.5},             // half the size each
        {"租车", 30},              // one size each
        {"￥199/天", 15 + 3 * 7.5 + 7.5 + 15},  // full-width yen sign, digits, slash, CJK
        {"\xF0\x9F\x98\x80", 15},  // an emoji is wide
        {"e\xCC\x81", 7.5},        // a combining accent takes no room
        {"ab\nabcd", 30},          // the widest line
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(text::width(c.text, f15), c.width) << c.text;
    EXPECT_DOUBLE_EQ(text::lineHeight(f15), 18);
    EXPECT_DOUBLE_EQ(text::width("abc", Font::boldSystem(15)), 22.5);
}

TEST(TextMetricsTest, WrapsWordsAndCjkAndCountsWholeLines) {
    const Font f10 = Font::system(10);
    TextLayoutOptions options;
    options.maxWidth = 40;  // 8 narrow or 4 wide characters
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        LineBreak mode = LineBreak::WordWrap;
    };
    const std::vector<Case> cases = {
        {"hello world", {"hello ", "world"}},
        {"abcdefghijk", {"abcdefgh", "ijk"}},          // a long word is cut between characters
        {"我们去租一辆车", {"我们去租", "一辆车"}},      // CJK breaks anywhere
        {"ab 我们去租车", {"ab 我们", "去租车"}},
        {"a\n\nb", {"a", "", "b"}},
        // No line begins with closing punctuation nor ends with an opening one: the character before goes down.
        {"我们去租！", {"我们去", "租！"}},
        {"一二三四，五六", {"一二三", "四，五六"}},
        {"一二三四。」五", {"一二三", "四。」五"}},   // two closing marks in a row
        {"一二三「四五」", {"一二三", "「四五」"}},   // an opening quote goes down
        {"一二三（四）", {"一二三", "（四）"}},
        {"abcdefgh,ij", {"abcdefg", "h,ij"}, LineBreak::CharWrap},
        {"！！！！！！", {"！！！！", "！！"}},       // nowhere else to break: cut where full
    };
    for (const auto& c : cases) {
        options.lineBreak = c.mode;
        auto layout = text::layout(c.text, f10, options);
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_DOUBLE_EQ(layout.size.height, 12.0 * c.lines.size()) << c.text;
    }
    options.lineBreak = LineBreak::WordWrap;
    EXPECT_DOUBLE_EQ(text::layout("hello world", f10, options).size.width, 25);  // the trailing space is not counted

    options.maxHeight = 30;  // two whole lines of 12
    EXPECT_EQ(text::layout("我们去租一辆车我们去租", f10, options).lines.size(), 2u);
    EXPECT_EQ(text::measure("我们去租一辆车", f10, {40, 30}), (Size{40, 24}));
}

TEST(TextMetricsTest, TruncatesTheLastAllowedLine) {
    const Font f10 = Font::system(10);
    TextLayoutOptions options;
    options.maxWidth = 40;
    options.maxLines = 1;
    options.lineBreak = LineBreak::TruncateTail;
    EXPECT_EQ(text::layout("我们去租一辆车", f10, options).lines.at(0).text, "我们去…");
    options.lineBreak = LineBreak::TruncateHead;
    EXPECT_EQ(text::layout("我们去租一辆车", f10, options).lines.at(0).text, "…一辆车");
    options.lineBreak = LineBreak::WordWrap;
    EXPECT_EQ(text::layout("我们去租一辆车", f10, options).lines.at(0).text, "我们去租");
}

TEST(TextMetricsTest, LabelsSizeThemselvesWithTheirRunsAndLineLimit) {
    Label label;
    label.setFont(Font::system(16));
    label.setText("返回");
    EXPECT_EQ(label.sizeThatFits({}), (Size{32, 19.2}));

    // "199/天": the amount in 20 points, the suffix in 12; the line is as high as its largest font.
    label.setAttributedText({{"199", Font::boldSystem(20), Color::rgb(255, 0, 0)}, {"/天", Font::system(12), std::nullopt}});
    EXPECT_EQ(label.text(), "199/天");
    EXPECT_EQ(label.sizeThatFits({}), (Size{30 + 6 + 12, 24}));

    label.setText("一二三四五六七八九十");
    label.setFont(Font::system(10));
    label.setNumberOfLines(0);
    EXPECT_EQ(label.sizeThatFits({40, 0}), (Size{40, 36}));
    label.setNumberOfLines(2);
    EXPECT_EQ(label.sizeThatFits({40, 0}), (Size{40, 24}));
}

TEST(TextMetricsTest, AParagraphStyleSpacesLinesAndIndentsEachParagraphsFirstLine) {
    // Width 40 at size 10: four wide characters, three on a first line indented by 10.
    Label label;
    label.setFont(Font::system(10));
    label.setNumberOfLines(0);
    label.setText("一二三四五六七\n八九");
    label.setParagraphStyle({.lineSpacing = 7, .firstLineHeadIndent = 10});
    label.setFrame({0, 0, 40, 200});
    const TextLayout layout = label.textLayout();
    struct Line {
        std::string text;
        double indent, top;
    };
    const std::vector<Line> expected = {{"一二三", 10, 0}, {"四五六七", 0, 19}, {"八九", 10, 38}};
    ASSERT_EQ(layout.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layout.lines[i].text, expected[i].text) << i;
        EXPECT_DOUBLE_EQ(layout.lines[i].indent, expected[i].indent) << i;
        EXPECT_DOUBLE_EQ(layout.lines[i].top, expected[i].top) << i;
    }
    // Three lines of 12 and two spaces of 7 between them; the size counts them.
    EXPECT_EQ(label.sizeThatFits({40, 0}), (Size{40, 50}));
    // A height limit counts the spaces too: 31 holds two lines (12 + 7 + 12), not three.
    label.setFrame({0, 0, 40, 31});
    EXPECT_EQ(label.textLayout().lines.size(), 2u);
}

TEST(TextMetricsTest, ALabelDrawsAndMeasuresTheSameLinesWithoutPunctuationAtALinesStart) {
    // Ten wide characters a line: the "！" would stand alone on the second line.
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 40});
    label->setFont(Font::system(10));
    label->setNumberOfLines(0);
    label->setText("请把您的需求告诉车主！");
    const std::string svg = svgPicture(*label);
    std::vector<std::string> drawn;
    const std::regex span("<tspan[^>]*>([^<]*)</tspan>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), span); it != std::sregex_iterator(); ++it) {
        drawn.push_back((*it)[1]);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"请把您的需求告诉车", "主！"}));
    EXPECT_EQ(label->sizeThatFits({100, 0}), (Size{90, 24}));
}

}  // namespace
}  // namespace mulan::ui
