#pragma once

#include "mulan/CommandLine.h"
#include "mulan/Interpreter.h"

namespace mulan::shell {

// `map LAT LON`: moves the map on screen so that the position comes to its centre, as a drag does.
Reply mapCommand(const CommandLine& line, const Interpreter::Hooks& hooks);
// `pin TEXT`: taps the pin whose index or title is TEXT, even one under another pin.
Reply pinCommand(const CommandLine& line, const Interpreter::Hooks& hooks);
// `enter`: presses the return key of the field or text view being edited.
Reply enterCommand(const CommandLine& line, const Interpreter::Hooks& hooks);

}  // namespace mulan::shell
