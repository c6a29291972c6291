#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mulan {

// Where the price slider's seven marks and its handles stand in a slider `width` points wide: the track runs from
// 15 to width − 15, handles are 22 wide, and a handle rests on mark i when its left edge is 11 before the mark's
// centre.
struct SliderMarks {
    static constexpr std::array<std::string_view, 7> kTitles{"0", "100", "200", "300", "400", "500", "不限"};
    static constexpr std::size_t kLast = kTitles.size() - 1;
    static constexpr double kHandleWidth = 22, kHalfHandle = 11, kMargin = 15;

    double width = 0;

    double track() const { return width - 2 * kMargin; }
    double centre(std::size_t mark) const {
        return 26 + static_cast<double>(mark) * (track() - kHandleWidth) / static_cast<double>(kLast);
    }
    // The left edge of a handle resting on the mark.
    double restingEdge(std::size_t mark) const { return centre(mark) - kHalfHandle; }
    double minX() const { return kMargin; }
    double maxX() const { return kMargin + track() - kHandleWidth; }

    // The mark a handle with its left edge at x comes to rest on: the nearer of the two marks around x, the lower
    // one when x lies exactly halfway.
    std::size_t nearest(double x) const {
        for (std::size_t i = 0; i < kLast; ++i) {
            const double low = restingEdge(i), high = restingEdge(i + 1);
            if (x >= low && x <= high) return high - x < x - low ? i + 1 : i;
        }
        return x < restingEdge(0) ? 0 : kLast;
    }
};

}  // namespace mulan
