#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mulan::shell {

// Keeps a picture of every screen a script reaches: after each command, the screen's SVG picture goes into the
// folder as NNN.svg (numbered in order) when it differs from the last one kept. The folder is named by the
// environment variable MULAN_PICTURES; without it a script keeps no pictures.
class ScreenPictures {
public:
    static std::optional<ScreenPictures> fromEnvironment();
    explicit ScreenPictures(std::filesystem::path folder);

    // Writes the screen as it stands, unless it is the one written last; false when the file cannot be written.
    bool keep();

private:
    std::filesystem::path folder_;
    std::string last_;
    int count_ = 0;
};

}  // namespace mulan::shell
