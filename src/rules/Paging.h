#pragma once

#include <cstddef>

namespace mulan::paging {

// Whether a paged list has come to its end after an answer of `pageRows` rows, pages being `pageSize` rows: a page
// shorter than a full one (an empty one too) is the last, and so is any answer after which the list's own rule
// allows no further page (`mayAskMore` false). The load-more footer shows its no-more state then, whatever a
// later pull-up does; a full page leaves it offering the next one.
constexpr bool listComplete(std::size_t pageRows, std::size_t pageSize, bool mayAskMore = true) {
    return !mayAskMore || pageRows < pageSize;
}

}  // namespace mulan::paging
