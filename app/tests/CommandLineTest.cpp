// SPDX-License-Identifier: MIT
// The program's command line: a photograph to load at start, --help and
// --version answered without a window.
#include "app/CommandLine.h"
#include "app/tests/WindowFixture.h"
#include "testsupport/ProgramRun.h"

#include <filesystem>

namespace zv::test {
namespace {

// Checks the command line at three depths. The parsing functions are called directly, the built
// program is run as a child process for its exit status and two output streams, and a parsed path
// is handed to a real window to load. A refusal is an ECommandLineError in the direct calls and
// status 2 with the usage text from the program. Each case of this type pairs arguments with the
// photograph expected from them.
struct TArgsCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Photo; // relative to the working directory; empty: none
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// type. Failures then show the case's name instead of the object's bytes.
void PrintTo(const TArgsCase& c, std::ostream* os) {
    *os << c.Name;
}

class CommandLinePhotoTest : public ::testing::TestWithParam<TArgsCase> {};

TEST_P(CommandLinePhotoTest, NamesThePhotographWithItsWholePath) {
    const TArgsCase& c = GetParam();
    // Joining an absolute path to the current folder yields the absolute path alone, so
    // "/data/p.bmp" needs no case of its own. An empty name does, because the join would give the
    // folder instead of nothing.
    const std::string expected =
        c.Photo.empty() ? "" : (std::filesystem::current_path() / c.Photo).string();
    EXPECT_EQ(CommandLinePhoto(c.Args), expected);
}

// After "--" a leading dash no longer marks an option, and a lone "-" is a name even without it.
// Case names become part of the test names, so they must be unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLinePhotoTest,
    ::testing::Values(TArgsCase{"None", {}, ""},
                      TArgsCase{"Relative", {"site1/img 001.jpg"}, "site1/img 001.jpg"},
                      TArgsCase{"Absolute", {"/data/p.bmp"}, "/data/p.bmp"},
                      TArgsCase{"DashNameAfterDoubleDash", {"--", "-p.jpg"}, "-p.jpg"},
                      TArgsCase{"LoneDashIsAName", {"-"}, "-"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandLineTest, OtherArgumentsAreRefused) {
    EXPECT_THROW(CommandLinePhoto({"--bogus"}), ECommandLineError);
    EXPECT_THROW(CommandLinePhoto({"a.jpg", "b.jpg"}), ECommandLineError);
    // An empty argument is refused, not treated as no photograph.
    EXPECT_THROW(CommandLinePhoto({""}), ECommandLineError);
}

TEST(CommandLineTest, HelpAndVersionAreFoundBeforeADoubleDash) {
    EXPECT_EQ(HelpOrVersionAnswer({"p.jpg", "--help"}), CommandLineHelp());
    EXPECT_EQ(HelpOrVersionAnswer({"-h"}), CommandLineHelp());
    // Help wins even when the version is asked for first.
    EXPECT_EQ(HelpOrVersionAnswer({"--version", "--help"}), CommandLineHelp());
    EXPECT_EQ(HelpOrVersionAnswer({"--version"})->rfind("zenvale2 ", 0), 0u);
    EXPECT_EQ(HelpOrVersionAnswer({"--", "--help"}), std::nullopt);
    EXPECT_EQ(HelpOrVersionAnswer({"p.jpg"}), std::nullopt);
}

// With no display at all: opening a window would fail.
TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputWithoutADisplay) {
    // An entry with a leading minus takes the variable out of the child's environment. The Qt
    // platform goes too, since an inherited offscreen setting would need no display.
    const std::vector<std::string> noDisplay = {"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};
    for (const char* option : {"--help", "-h"}) {
        const TProgramRun help = RunProgram(ZV_APP_EXE, {option}, noDisplay);
        EXPECT_EQ(help.Status, 0) << option << ": " << help.Err;
        EXPECT_EQ(help.Out, CommandLineHelp());
    }
    const TProgramRun version = RunProgram(ZV_APP_EXE, {"--version"}, noDisplay);
    EXPECT_EQ(version.Status, 0) << version.Err;
    EXPECT_EQ(version.Out.rfind("zenvale2 ", 0), 0u);
    // The first line end is also the last character, so the answer is exactly one line. The check
    // above has already ruled out empty output.
    EXPECT_EQ(version.Out.find('\n'), version.Out.size() - 1);
}

TEST(CommandLineTest, WithoutADisplayTheWindowSaysSoInsteadOfAborting) {
#ifndef __linux__
    GTEST_SKIP() << "Linux only";
#endif
    const std::vector<std::string> noDisplay = {"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};
    const TProgramRun run = RunProgram(ZV_APP_EXE, {}, noDisplay);
    // Status 1 is an orderly exit; Qt itself aborts the process when it can load no platform
    // plugin.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("zenvale2: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.", 0),
              0u)
        << run.Err;
}

TEST(CommandLineTest, UnknownOptionEndsWithStatusTwoAndTheUsage) {
    // The offscreen platform excludes a missing display as the cause of the failure.
    const TProgramRun run = RunProgram(ZV_APP_EXE, {"--bogus"}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // Qt may have noted something about the environment before.
    EXPECT_NE(run.Err.find("zenvale2: unknown option --bogus\nUsage: zenvale2 [PHOTO]"),
              std::string::npos)
        << run.Err;
}

// What the program does with the name it was given, as Load Image would.
using CommandLineLoadTest = TWindowTest;

TEST_F(CommandLineLoadTest, NamedPhotographIsLoadedAtStart) {
    WriteWhitePhoto("a.bmp");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Dir.path().toStdString());
    const std::string photo = CommandLinePhoto({"a.bmp"});
    // The old folder is back before the load, so the photograph is found only if the parser
    // already made its name absolute.
    std::filesystem::current_path(before);
    Form->LoadImageFile(photo);
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2 a.bmp");
    // The temporary folder may be reached through a symbolic link, while the current path is
    // reported resolved, hence the canonical form.
    EXPECT_EQ(Win().ImageDir(),
              std::filesystem::canonical(Dir.path().toStdString()).string() + "/");
    EXPECT_TRUE(Win().GridONOFFBtn()->isEnabled());
    EXPECT_TRUE(Dialogs.OpenRequests.empty());
    Paint();
    EXPECT_EQ(Win().ImageWidth(), 600);
}

TEST_F(CommandLineLoadTest, MissingPhotographShowsTheLoadError) {
    // The parser does not check that the file exists; the window reports that, naming the file
    // without its folder.
    Form->LoadImageFile(CommandLinePhoto({Path("gone.jpg")}));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "gone.jpg");
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "File Open Error");
    EXPECT_FALSE(Win().ImageLoaded());
}

} // namespace
} // namespace zv::test
