#include "mulan/Console.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mulan/CommandLine.h"
#include "mulan/Feedback.h"
#include "mulan/Interpreter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Animation.h"

namespace mulan::shell {

namespace {

std::atomic<bool> stopRequested{false};

constexpr double kPollSeconds = 0.05;   // how often the prompt looks for a new line while the client runs
constexpr double kQuietSeconds = 0.3;   // a screen unchanged this long has settled
constexpr double kSettleSeconds = 2.0;  // the longest wait for it

void print(std::ostream& stream, const std::string& text) {
    if (text.empty()) return;
    stream << text;
    if (text.back() != '\n') stream << '\n';
    stream.flush();
}

void printLines(std::ostream& stream, const std::vector<std::string>& lines) {
    for (const auto& line : lines) print(stream, line);
}

// Lines read from standard input by a thread of their own, so that the client keeps running while the user types.
struct Inbox {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;

    bool ready() {
        std::lock_guard lock(mutex);
        return !lines.empty() || ended;
    }
};

void readLines(const std::shared_ptr<Inbox>& inbox) {
    std::thread([inbox] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard lock(inbox->mutex);
            inbox->lines.push_back(line);
        }
        std::lock_guard lock(inbox->mutex);
        inbox->ended = true;
    }).detach();
}

// Lets the client run until its screen has not changed for a moment (answers) and no transition or animation is
// under way, within a limit.
std::string settle() {
    auto& loop = platform::RunLoop::main();
    std::string last = Interpreter::display();
    for (double waited = 0, quiet = 0; waited < kSettleSeconds && quiet < kQuietSeconds; waited += 0.1) {
        loop.waitFor([] { return false; }, 0.1);
        std::string now = Interpreter::display();
        quiet = now == last && !ui::isAnimating() ? quiet + 0.1 : 0;
        last = std::move(now);
    }
    return last;
}

}  // namespace

void requestStop() { stopRequested = true; }

int runScript(Interpreter& interpreter, const std::filesystem::path& script, std::ostream& out, std::ostream& err) {
    std::ifstream in(script);
    if (!in) {
        err << "mulan: cannot read the script " << script.string() << "\n";
        return 2;
    }
    // Read and checked whole: a mistake on a late line stops the run before its first line does anything.
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto error = Interpreter::check(lines[i]); !error.empty()) {
            err << script.string() << ":" << i + 1 << ": " << error << "\n";
            err.flush();
            return 1;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    Feedback feedback;
    int commands = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (stopRequested) return 130;
        std::string unused;
        if (auto parsed = CommandLine::parse(lines[i], unused); parsed && !parsed->isEmpty()) ++commands;
        Reply reply = interpreter.execute(lines[i]);
        print(out, reply.output);
        printLines(out, feedback.phoneNews());
        printLines(out, feedback.tipNews());
        if (!reply.error.empty()) {
            err << script.string() << ":" << i + 1 << ": " << reply.error << "\n";
            print(err, reply.hint);
            return 1;
        }
        if (reply.quit) break;
        platform::RunLoop::main().runUntilIdle();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    char summary[96];
    std::snprintf(summary, sizeof summary, "%s: %d command%s in %.1f s", script.filename().c_str(), commands,
                  commands == 1 ? "" : "s", took.count());
    print(out, summary);
    return 0;
}

int runPrompt(Interpreter& interpreter, std::ostream& out, std::ostream& err) {
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    auto inbox = std::make_shared<Inbox>();
    readLines(inbox);
    Feedback feedback;
    std::string shown = settle();
    printLines(out, feedback.phoneNews());
    print(out, shown);
    feedback.tipNews();  // the screen just printed shows them
    feedback.screensPrinted();
    const char* prompt = terminal ? "mulan> " : "";
    for (;;) {
        out << prompt;
        out.flush();
        while (!inbox->ready() && !stopRequested) {
            platform::RunLoop::main().waitFor([&] { return inbox->ready() || stopRequested; }, kPollSeconds);
            // What the phone is asked, and another screen that came up (the guide after the launch screen), while the
            // person types is told at once.
            if (auto news = feedback.unprompted(settle, shown); !news.empty()) {
                out << (terminal ? "\n" : "");
                print(out, news);
                out << prompt;
                out.flush();
            }
        }
        if (stopRequested) break;
        std::string line;
        {
            std::lock_guard lock(inbox->mutex);
            if (inbox->lines.empty()) break;  // the input ended
            line = std::move(inbox->lines.front());
            inbox->lines.pop_front();
        }
        Reply reply = interpreter.execute(line);
        print(out, reply.output);
        if (!reply.error.empty()) {
            print(err, "error: " + reply.error);
            print(err, reply.hint);
        }
        if (reply.quit) break;
        print(out, feedback.afterCommand(reply, settle(), shown));
    }
    if (terminal) out << "\n";
    return 0;
}

}  // namespace mulan::shell
