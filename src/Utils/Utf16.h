#pragma once

// The UTF-16 helpers live in the platform, which counts text in UTF-16 units too (text fields, text metrics);
// application code keeps including them from here.
#include "platform/base/Utf16.h"
