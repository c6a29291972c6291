#pragma once

namespace mulan::ui {

// Makes image views load named images from the bundle (platform::imageNamed) and remote images through the image
// downloader of the installed platform services (memory and disk cache). Called once per run of the client, after
// the services are installed; tests that show real pictures call it too.
void installImageLoaders();

}  // namespace mulan::ui
