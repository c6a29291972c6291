/*
 * Checks the two parsers of the shell: CommandLine::parse, which splits a shell line into a
 * command name, its arguments and the raw rest, and parseOptions, which turns the program's
 * arguments into Options or an error text. Each test runs tables of inputs against expected words
 * or messages. OptionsTest changes environment variables through setEnv and puts them back when it
 * is destroyed, so the home folder defaults can be tried without leaking into other tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "mulan/CommandLine.h"
#include "mulan/Options.h"

namespace mulan::shell {
namespace {

TEST(CommandLineTest, SplitsWordsKeepsQuotedTextsAndDropsComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;  // the command first
        std::string rest;                // rest(0)
    };
    // rest(0) is the raw text after the command with the end blanks trimmed, except when it is one
    // quoted word: then it is that word unquoted and unescaped. A quote opens only at the start of
    // a word, and text right after the closing quote joins the same word, which is how the push
    // line ends in the one word "a #1 b}}". A word beginning with # does not always start a
    // comment: "#2" and "#3" stay arguments, while "#1000" and a leading "#1" drop the rest of the
    // line.
    const std::vector<Case> cases = {
        {"", {}, ""},
        {"   # a comment", {}, ""},
        {"screen", {"screen"}, ""},
        {"  tap   登录  ", {"tap", "登录"}, "登录"},
        {"tap 立即 体验", {"tap", "立即", "体验"}, "立即 体验"},
        {"tap \"立即 体验\"", {"tap", "立即 体验"}, "立即 体验"},
        {"tap \"say \\\"hi\\\" \\\\ \"", {"tap", "say \"hi\" \\ "}, "say \"hi\" \\ "},
        {"expect 确定 # then press it", {"expect", "确定"}, "确定"},
        {"expect 第#1", {"expect", "第#1"}, "第#1"},
        {"type #2 350 #3", {"type", "#2", "350", "#3"}, "#2 350 #3"},
        {"type #2 #1000", {"type", "#2"}, "#2"},
        {"#1 a comment", {}, ""},
        {"type \"手机 号\" 138 0000", {"type", "手机 号", "138", "0000"}, "\"手机 号\" 138 0000"},
        {"push {\"aps\": {\"alert\": \"a #1 b\"}}", {"push", "{\"aps\":", "{\"alert\":", "a #1 b}}"},
         "{\"aps\": {\"alert\": \"a #1 b\"}}"},
        {"\ttap\t@10,20\r", {"tap", "@10,20"}, "@10,20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // parse returns an empty optional only on error and then fills error; an empty or
        // comment-only line parses to an empty command.
        auto parsed = CommandLine::parse(c.line, error);
        ASSERT_TRUE(parsed) << error;
        std::vector<std::string> words;
        // An empty command has no name, so name() is read only when isEmpty() is false.
        if (!parsed->isEmpty()) words.push_back(parsed->name());
        for (std::size_t i = 0; i < parsed->argumentCount(); ++i) words.push_back(parsed->argument(i));
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(parsed->rest(), c.rest);
    }

    std::string error;
    // rest(N) starts at argument N: rest(1) skips the quoted first word and trims the trailing
    // blanks, and an index past the last argument gives an empty text.
    auto typed = CommandLine::parse("type \"手机 号\"  138 0000  ", error);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->rest(1), "138 0000");
    EXPECT_TRUE(typed->isQuoted(0));
    EXPECT_FALSE(typed->isQuoted(1));
    EXPECT_EQ(typed->rest(3), "");

    // An unclosed quote is the one failing input here, and error carries its message.
    EXPECT_FALSE(CommandLine::parse("tap \"登录", error));
    EXPECT_EQ(error, "a quote is not closed");
}

class OptionsTest : public ::testing::Test {
protected:
    // Sets an environment variable for the test (none: unset), restoring it afterwards.
    void setEnv(const char* name, const char* value) {
        // Every call saves the value it finds, so a variable set twice is saved twice; the
        // destructor's reverse walk writes the earliest value last.
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Walks the saved values newest first, so each variable ends with the value it had before the
    // test, not one set in between.
    ~OptionsTest() override {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(OptionsTest, ReadsEveryOptionAndRefusesBadOnes) {
    std::string error;
    // Every option that takes a value is given once; forceUpdate stays false because
    // --force-update is absent.
    auto options = parseOptions({"--home", "/tmp/h", "--api-host", "api.example.com:8443", "--web-host",
                                 "127.0.0.1:9000", "--ca-file", "/etc/ca.pem", "--screen", "320x568", "--script",
                                 "first.txt"},
                                error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->home, "/tmp/h");
    EXPECT_EQ(options->apiHost, "api.example.com:8443");
    EXPECT_EQ(options->webHost, "127.0.0.1:9000");
    EXPECT_EQ(options->caFile, "/etc/ca.pem");
    EXPECT_EQ(options->screen, (ui::Size{320, 568}));
    EXPECT_EQ(options->script, "first.txt");
    EXPECT_FALSE(options->forceUpdate);

    // The table pins the rules: --screen is WxH with both parts in range and at least 320x480
    // points, so 320x479 fails on its height alone; a host is host:port with no scheme and a port
    // no higher than 65535, as h:70000 shows; --ca-file and --web-host need --api-host, and
    // --force-update refuses it; a bare word is an unknown option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--home"}, "--home needs a value"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{"first.txt"}, "unknown option first.txt"},
        {{"--screen", "375"}, "bad value for --screen: \"375\""},
        {{"--screen", "0x667"}, "bad value for --screen: \"0x667\""},
        {{"--screen", "375x99999"}, "bad value for --screen: \"375x99999\""},
        {{"--screen", "10x10"}, "--screen 10x10 is too small: the screen must be at least 320x480 points"},
        {{"--screen", "320x479"}, "--screen 320x479 is too small: the screen must be at least 320x480 points"},
        {{"--api-host", "api.example.com"}, "bad value for --api-host: \"api.example.com\""},
        {{"--api-host", "https://api.example.com:443"}, "bad value for --api-host: \"https://api.example.com:443\""},
        {{"--web-host", "h:70000"}, "bad value for --web-host: \"h:70000\""},
        {{"--ca-file", "ca.pem"}, "--ca-file goes with --api-host (the sandbox serves both hosts with its own CA)"},
        {{"--web-host", "h:443"}, "--web-host goes with --api-host (the sandbox serves both hosts with its own CA)"},
        {{"--force-update", "--api-host", "h:443"}, "--force-update sets up the sandbox, which --api-host replaces"},
    };
    for (const auto& [arguments, message] : bad) {
        SCOPED_TRACE(message);
        // A failing parse returns an empty optional and overwrites error, which is compared case
        // by case.
        EXPECT_FALSE(parseOptions(arguments, error));
        EXPECT_EQ(error, message);
    }
    // --help wins over a bad --screen before it and an unknown option after it: the parse still
    // succeeds, with help set.
    auto help = parseOptions({"--screen", "1x1", "--help", "--bogus"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
}

TEST_F(OptionsTest, TheHomeDefaultsToTheUsersDataFolder) {
    // An absolute XDG_DATA_HOME gives its mulan folder; a relative one is ignored in favour of
    // HOME/.local/share/mulan; with neither set, only --home gives a home.
    setEnv("XDG_DATA_HOME", "/data/me");
    setEnv("HOME", "/home/me");
    std::string error;
    EXPECT_EQ(parseOptions({}, error)->home, "/data/me/mulan");
    setEnv("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(parseOptions({}, error)->home, "/home/me/.local/share/mulan");
    setEnv("XDG_DATA_HOME", nullptr);
    setEnv("HOME", nullptr);
    EXPECT_FALSE(parseOptions({}, error));
    EXPECT_EQ(error, "no home folder: give --home DIR (neither XDG_DATA_HOME nor HOME is set)");
    EXPECT_EQ(parseOptions({"--home", "/tmp/h"}, error)->home, "/tmp/h");
}

}  // namespace
}  // namespace mulan::shell
