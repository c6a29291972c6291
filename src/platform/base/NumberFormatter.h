#pragma once

#include <string>

namespace mulan::platform {

// Writes numbers as the phone's number formatter does, for the two styles the client uses: plain (no grouping)
// and decimal (groups of three digits with ","). Fractions are rounded half to even to maximumFractionDigits
// (0 for the plain style unless changed), trailing zeros dropped down to minimumFractionDigits. A value that is
// not below 0 carries the positive prefix and suffix, a negative one "-" and the negative suffix.
class NumberFormatter {
public:
    enum class Style { None, Decimal };

    NumberFormatter() = default;
    explicit NumberFormatter(Style style) { setNumberStyle(style); }

    Style numberStyle() const { return style_; }
    // The decimal style allows three fraction digits and groups the integer digits; the plain one neither.
    void setNumberStyle(Style style);
    int maximumFractionDigits() const { return maxFraction_; }
    void setMaximumFractionDigits(int digits) { maxFraction_ = digits < 0 ? 0 : digits; }
    int minimumFractionDigits() const { return minFraction_; }
    void setMinimumFractionDigits(int digits) { minFraction_ = digits < 0 ? 0 : digits; }
    bool usesGroupingSeparator() const { return grouping_; }
    void setUsesGroupingSeparator(bool uses) { grouping_ = uses; }
    const std::string& positivePrefix() const { return positivePrefix_; }
    void setPositivePrefix(std::string prefix) { positivePrefix_ = std::move(prefix); }
    const std::string& positiveSuffix() const { return positiveSuffix_; }
    void setPositiveSuffix(std::string suffix) { positiveSuffix_ = std::move(suffix); }
    const std::string& negativeSuffix() const { return negativeSuffix_; }
    void setNegativeSuffix(std::string suffix) { negativeSuffix_ = std::move(suffix); }

    std::string stringFromNumber(double value) const;

private:
    Style style_ = Style::None;
    int maxFraction_ = 0;
    int minFraction_ = 0;
    bool grouping_ = false;
    std::string positivePrefix_;
    std::string positiveSuffix_;
    std::string negativeSuffix_;
};

}  // namespace mulan::platform
