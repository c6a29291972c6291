/*
 * Returns the build-time MULAN_SOURCE_DIR path, made once on the first call.
 */
#include "support/SourceTree.h"

namespace mulan::test {

const std::filesystem::path& sourceTree() {
    static const std::filesystem::path path(MULAN_SOURCE_DIR);
    return path;
}

}  // namespace mulan::test
