#pragma once

#include <filesystem>
#include <iosfwd>

namespace mulan::shell {

class Interpreter;

// Runs the commands of a script, one a line, on the main thread; blank lines and comments are skipped. The script is
// checked whole first: a line that would not run (an unknown command, a bad argument) ends it before any line runs.
// The first command that fails ends the run: its message names the file and the line, the texts on screen nearest
// to what it looked for follow on `err`, and the result is 1. A script that cannot be read gives 2; one that ends or
// quits, 0.
int runScript(Interpreter& interpreter, const std::filesystem::path& script, std::ostream& out, std::ostream& err);

// The prompt: reads commands from standard input while the client keeps running, prints each reply, and shows the
// screen again after each command that changed it, and when another screen comes up while nobody types. Ends with quit, at the end of the input or on a stop signal.
int runPrompt(Interpreter& interpreter, std::ostream& out, std::ostream& err);

// Asks a running prompt or script to end after the command at hand, from any thread (a stop signal).
void requestStop();

}  // namespace mulan::shell
