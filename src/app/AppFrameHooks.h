#pragma once

namespace mulan {

// Installs the hooks through which the service layer shows things on screen (AppHooks): tips over the key window,
// platform alerts answering with the pressed button's index, a new stack over the login screen as the root of the
// application window, and that window for the loading overlay; and what the home screen needs of the application
// (HomeFrame: its side menu, the Spotlight index, the push message kept for it). The application delegate calls it
// at launch.
void installAppFrameHooks();

}  // namespace mulan
