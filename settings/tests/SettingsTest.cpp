// SPDX-License-Identifier: MIT
// The settings file without a window: reading rule, line format, the save and
// the model of Resume setting.
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/SettingsFile.h"
#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <thread>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// Follows the settings from text to window state and back. Table-driven tests pin how text is
// split into lines and lines into fields, and others what a formatted line looks like. The save
// tests run in a temporary folder and compare the file's bytes, its permissions and what is left
// beside it, also with several threads, processes and users at work. The last group feeds split
// lines to ApplySettingsFields() and checks bar positions, values and the order of the reported
// steps. The decimal separator is shared state, so a test that changes it must put the full stop
// back for the tests after it.
struct TSplitCase {
    std::string Name;
    std::string Input;
    Lines Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the struct's bytes.
void PrintTo(const TSplitCase& c, std::ostream* os) {
    *os << c.Name;
}

class SettingsTextTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SettingsTextTest, SkipsControlCharactersBeforeEachLine) {
    EXPECT_EQ(SplitSettingsText(GetParam().Input), GetParam().Expected);
}

// The skip before a line ends at its first character above code 32. In LeadingBlanksAndTabsVanish
// it takes four characters up to the "a"; the later TAB and the trailing blank belong to the line
// and stay. The last argument turns Name into part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reading, SettingsTextTest,
    ::testing::Values(TSplitCase{"CrLfLines", "a\tb\r\nc\r\n", {"a\tb", "c"}},
                      TSplitCase{"EmptyLinesVanish", "\r\n\r\na\r\n\r\n\r\nb", {"a", "b"}},
                      TSplitCase{"LeadingBlanksAndTabsVanish", "  \t a\tb \r\n", {"a\tb "}},
                      TSplitCase{"LoneCrOrLfEndLines", "a\rb\nc", {"a", "b", "c"}},
                      TSplitCase{"OnlyBlanks", " \r\n\t\x01 ", {}}),
    [](const auto& info) { return info.param.Name; });

class SettingsFieldsTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SettingsFieldsTest, SplitsAtEveryTabButTheLast) {
    EXPECT_EQ(SplitSettingsFields(GetParam().Input), GetParam().Expected);
}

// In "a\t\t" the first TAB ends "a" and the second ends an empty field; nothing follows it, so
// there are two fields and not three.
INSTANTIATE_TEST_SUITE_P(
    Splitting, SettingsFieldsTest,
    ::testing::Values(TSplitCase{"OneField", "a", {"a"}},
                      TSplitCase{"TwoTabsGiveEmptyField", "a\t\tb", {"a", "", "b"}},
                      TSplitCase{"TrailingTabAddsNoField", "a\tb\t", {"a", "b"}},
                      TSplitCase{"TwoTrailingTabs", "a\t\t", {"a", ""}},
                      TSplitCase{"BlanksStayInFields", "a b\t c", {"a b", " c"}}),
    [](const auto& info) { return info.param.Name; });

TEST(SettingsLineTest, FindsFirstLineOfExactName) {
    const Lines lines = {"IMG1.JPG\t1", "img1.jpg\t2", "img1.jpg\t3"};
    EXPECT_EQ(FindSettingsLine(lines, "img1.jpg"), "img1.jpg\t2");
    EXPECT_EQ(FindSettingsLine(lines, "IMG1.JPG"), "IMG1.JPG\t1");
    // The whole first field is compared: "img1" begins two of the names and still finds nothing.
    EXPECT_FALSE(FindSettingsLine(lines, "img1"));
}

TEST(SettingsLineTest, FormatsAllTwelveFields) {
    // A default TBW_Info supplies the 0.500 and the three weights of 1.000 in the expected line.
    TBW_Info info;
    TGridLoc loc{512, 384, 350, 12.5};
    EXPECT_EQ(FormatSettingsLine("P1.JPG", info, loc, 50, 1, 180.0),
              "P1.JPG\t0.500\t1.000\t1.000\t1.000\t512\t384\t350\t12.500\t50\t1\t180.00");
}

TEST(SettingsLineTest, UsesTheLocaleDecimalSeparator) {
    FormatSettings().DecimalSeparator = ',';
    TBW_Info info;
    info.SetValues(0.25, 0.5, 0.75, 1.0);
    const std::string line = FormatSettingsLine("a.jpg", info, TGridLoc{}, 35, 0, 150.0);
    // Put back before anything else runs, because later tests write and parse numbers with a full
    // stop.
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(line, "a.jpg\t0,250\t0,500\t0,750\t1,000\t300\t300\t200\t45,000\t35\t0\t150,00");
}

// ---- Saving ----

class SettingsSaveTest : public ::testing::Test {
protected:
    // Ends with the separator that SaveSettingsLine() expects, since file names are appended to it
    // directly.
    std::string Dir() const { return TempDir.path().toStdString() + "/"; }
    std::string Ini() const { return Dir() + "zvl.ini"; }
    std::string Content() const { return test::ReadFile(Ini()); }
    void Write(const std::string& content) const { test::WriteFile(Ini(), content); }
    QTemporaryDir TempDir;
};

TEST_F(SettingsSaveTest, FirstSaveCreatesFileWithOneLine) {
    SaveSettingsLine(Dir(), "a.jpg", "a.jpg\t1");
    EXPECT_EQ(Content(), "a.jpg\t1\r\n");
    // Only the lock file is left beside it, no scratch copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_TRUE(FileExists(Dir() + "zvl.ini.lock"));
}

TEST_F(SettingsSaveTest, SavedLineMovesToTheEndAndReplacesEveryOldOne) {
    // Covers the rewriting rules at once: two lines of a.jpg that must both go, an empty line, a
    // line behind blanks, and A.JPG, which differs in case only and so is another photograph's.
    Write("a.jpg\told1\r\n\r\n   b.jpg\tb\r\na.jpg\told2\r\nA.JPG\tcase\r\n");
    SaveSettingsLine(Dir(), "a.jpg", "a.jpg\tnew");
    EXPECT_EQ(Content(), "b.jpg\tb\r\nA.JPG\tcase\r\na.jpg\tnew\r\n");
}

TEST_F(SettingsSaveTest, FailureLeavesTheOldFileWhole) {
    Write("a.jpg\t1\r\nb.jpg\t2\r\n");
    // A folder in the lock file's place: the save cannot begin.
    std::filesystem::create_directory(Dir() + "zvl.ini.lock");
    EXPECT_THROW(SaveSettingsLine(Dir(), "c.jpg", "c.jpg\t3"), EInOutError);
    EXPECT_EQ(Content(), "a.jpg\t1\r\nb.jpg\t2\r\n");
}

TEST_F(SettingsSaveTest, OldScratchCopyIsLeftAlone) {
    // The temporary stream is closed at the end of the statement, so the content is in the file
    // before the save starts.
    std::ofstream(Dir() + "zvl.bak", std::ios::binary) << "c.jpg\t3\r\n";
    Write("b.jpg\t2\r\n");
    SaveSettingsLine(Dir(), "a.jpg", "a.jpg\t1");
    // The line of c.jpg must not turn up here: the save takes its lines from "zvl.ini" alone.
    EXPECT_EQ(Content(), "b.jpg\t2\r\na.jpg\t1\r\n");
    EXPECT_TRUE(FileExists(Dir() + "zvl.bak"));
}

TEST_F(SettingsSaveTest, KeepsPermissionsAndReplacesTheFileALinkPointsTo) {
#ifdef _WIN32
    GTEST_SKIP() << "needs POSIX permission bits and a symbolic link";
#else
    const std::string real = TempDir.filePath("shared.ini").toStdString();
    std::ofstream(real, std::ios::binary) << "b.jpg\t2\r\n";
    // Set after the file is created, because the mode of a new file is cut down by the process's
    // umask.
    chmod(real.c_str(), 0664);
    std::filesystem::create_symlink(real, Ini());
    SaveSettingsLine(Dir(), "a.jpg", "a.jpg\t1");
    // Renaming over the link itself would have put a plain file here and left shared.ini with its
    // old content, cutting off other folders that link to it.
    EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
    EXPECT_EQ(Content(), "b.jpg\t2\r\na.jpg\t1\r\n");
    struct stat info {};
    stat(real.c_str(), &info);
    // The mask strips the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0664u);
#endif
}

// A TAB or line break in the name would let it write lines or fields of its
// choosing, a leading blank the line of b.jpg; the save is refused before any
// file is touched.
class UnstorableNameTest : public SettingsSaveTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(UnstorableNameTest, IsRefusedAndTheFileStaysAsItWas) {
    Write("b.jpg\t2\r\n");
    const std::string name = GetParam();
    EXPECT_FALSE(SettingsCanStoreName(name));
    // The line is well formed for its name, so the refusal can only come from the name.
    EXPECT_THROW(SaveSettingsLine(Dir(), name, name + "\t0.5"), EInOutError);
    EXPECT_EQ(Content(), "b.jpg\t2\r\n");
}

// Stored as it is, the first name would be read back as three lines: x, B.bmp with a threshold of
// 0.010, and z.bmp. The last name is written as two literals because a hex escape takes in every
// hex digit that follows, and "\x01b" would swallow the "b".
INSTANTIATE_TEST_SUITE_P(Names, UnstorableNameTest,
                         ::testing::Values("x\nB.bmp\t0.010\nz.bmp", "a\rb.jpg", "a\tb.jpg",
                                           " b.jpg",
                                           "\x01"
                                           "b.jpg"));

#ifndef _WIN32
// Neither read nor replaced: a folder, or a device a link leads to (a pipe
// would hold the read or the save forever).
class OddSettingsFileTest : public SettingsSaveTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses the kind: true for a folder, false for a link to a device.
TEST_P(OddSettingsFileTest, IsRefusedWithItsKind) {
    if (GetParam())
        std::filesystem::create_directory(Ini());
    else
        std::filesystem::create_symlink("/dev/null", Ini());
    const std::string kind = GetParam() ? "a folder" : "not a regular file";
    // rfind(kind, 0) looks at position 0 only, so a result of 0 means that the text starts with
    // kind.
    EXPECT_EQ(SettingsFileOddity(Ini()).rfind(kind, 0), 0u);
    // Both ways in are tried, because a save has to read the other lines before it can rewrite the
    // file.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { ReadSettingsLines(Ini()); },
             [&] { SaveSettingsLine(Dir(), "a.jpg", "a.jpg\t1"); }}) {
        try {
            attempt();
            ADD_FAILURE() << "not refused";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Reason().rfind(kind, 0), 0u) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFileTest, ::testing::Bool());
#endif

TEST_F(SettingsSaveTest, ASettingsFileBeyondAnyCampaignIsNotRead) {
    // The file starts with a valid line and is then stretched to 67,108,865 bytes, one more than
    // the limit, so only its size can be the reason for refusing it.
    Write("a.jpg\t1\r\n");
    // Sparse: its size costs no disk.
    std::filesystem::resize_file(Ini(), kMaxSettingsFileBytes + 1);
    try {
        ReadSettingsLines(Ini());
        ADD_FAILURE() << "read";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Reason().find("64 MiB"), std::string::npos) << e.what();
    }
    // A save that ignored the refused read would write a file with b.jpg alone. The unchanged size
    // shows that the old file was not replaced.
    EXPECT_THROW(SaveSettingsLine(Dir(), "b.jpg", "b.jpg\t2"), EInOutError);
    EXPECT_EQ(std::filesystem::file_size(Ini()), kMaxSettingsFileBytes + 1);
}

// Several windows saving their photographs' lines into one folder at once:
// each save must keep every line the others wrote.
TEST_F(SettingsSaveTest, ConcurrentSaversKeepEveryLine) {
    // 4 savers with 25 photographs each, every one saved twice, make 200 rewrites of one file that
    // must end with 100 lines.
    constexpr int kSavers = 4;
    constexpr int kPhotosEach = 25;
    std::vector<std::thread> savers;
    for (int s = 0; s < kSavers; ++s)
        savers.emplace_back([this, s] {
            for (int i = 0; i < kPhotosEach; ++i) {
                const std::string name = "s" + std::to_string(s) + "_" + std::to_string(i) + ".jpg";
                // Each photograph twice, as a window saves on every load and close.
                for (int again = 0; again < 2; ++again)
                    SaveSettingsLine(Dir(), name, name + "\t" + std::to_string(again));
            }
        });
    for (std::thread& t : savers)
        t.join();
    const std::vector<std::string> lines = SplitSettingsText(Content());
    std::set<std::string> unique(lines.begin(), lines.end());
    // The count catches lost lines, the set catches a repeated line that makes up for a lost one,
    // and the loop catches a first save's "\t0" that its second save did not replace.
    EXPECT_EQ(lines.size(), size_t(kSavers * kPhotosEach));
    EXPECT_EQ(unique.size(), lines.size());
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(line.size() - 2), "\t1") << line;
}

#ifndef _WIN32
// Two folders whose "zvl.ini" link to one file: their savers take turns on
// the linked file's lock, so none drops another's line.
TEST_F(SettingsSaveTest, FoldersLinkingToOneFileKeepEveryLine) {
    // The linked file lies outside both folders, so a lock taken beside each link would be two
    // different locks and would not keep the savers apart.
    const std::string shared = Dir() + "shared.ini";
    std::ofstream(shared, std::ios::binary) << "first.jpg\t1\r\n";
    for (const char* folder : {"one", "two"}) {
        std::filesystem::create_directory(Dir() + folder);
        std::filesystem::create_symlink(shared, Dir() + folder + "/zvl.ini");
    }
    constexpr int kPhotosEach = 25;
    std::vector<std::thread> savers;
    for (int s = 0; s < 4; ++s)
        savers.emplace_back([this, s] {
            // Odd savers go through "one" and even ones through "two", so two threads compete in
            // each folder as well as across the folders.
            const std::string folder = Dir() + (s % 2 ? "one/" : "two/");
            for (int i = 0; i < kPhotosEach; ++i) {
                const std::string name = "s" + std::to_string(s) + "_" + std::to_string(i) + ".jpg";
                SaveSettingsLine(folder, name, name + "\t1");
            }
        });
    for (std::thread& t : savers)
        t.join();
    // 4 x 25 saved lines and the first.jpg line that was there before make 101.
    EXPECT_EQ(SplitSettingsText(test::ReadFile(shared)).size(), size_t(4 * kPhotosEach + 1));
    EXPECT_TRUE(FileExists(shared + ".lock"));
}

// Scratch files of savers that were killed go on the next save; anything
// else that looks alike stays: a live process's, another file's, a link.
TEST_F(SettingsSaveTest, ScratchFilesOfGoneSaversAreRemoved) {
    // A child that exits at once leaves a process id that has just gone out of use. It must be
    // waited for, since an exited child holds its id until then.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // These names have every part of the scratch pattern: the leading dot, the settings file's
    // name, the id of a process that is gone, two numbers and ".tmp".
    const std::vector<std::string> stale = {".zvl.ini." + dead + ".0.0.tmp",
                                            ".zvl.ini." + dead + ".17.3.tmp"};
    // Each of these misses the pattern in one point: the process still runs (init, or this test
    // itself), something follows ".tmp", the name belongs to another file, or the leading dot is
    // missing.
    const std::vector<std::string> kept = {
        ".zvl.ini.1.0.0.tmp", // init runs
        ".zvl.ini." + std::to_string(getpid()) + ".0.0.tmp",
        ".zvl.ini." + dead + ".0.0.tmp.keep",
        ".other.ini." + dead + ".0.0.tmp",
        "zvl.ini." + dead + ".0.0.tmp",
    };
    for (const std::string& name : stale)
        std::ofstream(Dir() + name) << "half";
    for (const std::string& name : kept)
        std::ofstream(Dir() + name) << "mine";
    const std::string linked = ".zvl.ini." + dead + ".1.0.tmp";
    // By its name alone this would be stale; only its being a link keeps it.
    std::filesystem::create_symlink(Dir() + kept[0], Dir() + linked);
    SaveSettingsLine(Dir(), "a.jpg", "a.jpg\t1");
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(Dir() + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(FileExists(Dir() + name)) << name;
    // is_symlink() looks at the link itself, where exists() would follow it to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(Dir() + linked));
    EXPECT_EQ(Content(), "a.jpg\t1\r\n");
}

// Users of one group sharing a folder: the first one's lock file does not
// lock out the second, and the file keeps its group and mode when the
// second replaces it. Run by users made up for the test (root only).
TEST_F(SettingsSaveTest, AnotherUserOfTheGroupCanSaveToo) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    constexpr uid_t kFirst = 47001, kSecond = 47002;
    constexpr gid_t kShared = 47000, kOwnGroup = 47003;
    // The group needs write access to the folder itself, because a save creates files in it and
    // renames one of them over "zvl.ini".
    chmod(TempDir.path().toLocal8Bit().constData(), 0775);
    ASSERT_EQ(chown(TempDir.path().toLocal8Bit().constData(), kFirst, kShared), 0);
    // Saves a line as the user; the exit status tells whether it worked.
    const auto saveAs = [&](uid_t user, gid_t group, const std::string& name) {
        // The switch to another user cannot be undone by the process that makes it, so each save
        // runs in a child and the test stays root.
        const pid_t child = fork();
        if (child == 0) {
            const gid_t groups[] = {group, kShared};
            umask(022);
            // The order matters: groups and group id are changed while the process is still root,
            // because after setuid() it may no longer change them. Status 2 tells a failed switch
            // from a failed save, which gives 1.
            if (setgroups(2, groups) != 0 || setgid(group) != 0 || setuid(user) != 0)
                _exit(2);
            try {
                SaveSettingsLine(Dir(), name, name + "\t1");
            } catch (const EInOutError& e) {
                fprintf(stderr, "%s\n", e.what());
                _exit(1);
            }
            _exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit status and counts as -1, which matches no expected
        // result.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(saveAs(kFirst, kShared, "a.jpg"), 0);
    // The first user lets the group write the settings, as a shared folder needs.
    ASSERT_EQ(chmod(Ini().c_str(), 0664), 0);
    // For the second user kShared is only a supplementary group. A file this user creates would
    // normally belong to kOwnGroup, so the save has to carry the old file's group over.
    EXPECT_EQ(saveAs(kSecond, kOwnGroup, "b.jpg"), 0);
    EXPECT_EQ(saveAs(kFirst, kShared, "c.jpg"), 0);
    EXPECT_EQ(Content(), "a.jpg\t1\r\nb.jpg\t1\r\nc.jpg\t1\r\n");
    struct stat info {};
    // The rename puts a file made by the saver under the name, so the owner changes with each
    // saver while mode and group must stay.
    ASSERT_EQ(stat(Ini().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(info.st_gid, kShared);
    EXPECT_EQ(info.st_uid, kFirst); // the last saver's
}
#endif

// ---- Resume model ----

std::vector<std::string> Fields(const std::string& line) {
    return SplitSettingsFields(line);
}

TEST(ResumeModelTest, FreshWindowHoldsTheDefaults) {
    const TWindowSettings s = FreshWindowSettings();
    EXPECT_EQ(s.ThresholdPos, 500);
    EXPECT_EQ(s.RedPos, 255);
    EXPECT_EQ(s.BluePos, 255);
    // Exact comparison works here, because 500 / 1000 and 255 / 255 give exactly 0.5 and 1.
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.5);
    EXPECT_EQ(s.BWInfo.GetGreenWeight(), 1.0);
    EXPECT_EQ(s.GridLoc.CenterX, 300);
    EXPECT_EQ(s.ReductionPercent, 50);
    EXPECT_EQ(s.ReductionPosition, 10);
    EXPECT_EQ(s.LensType, 0);
    EXPECT_EQ(s.ViewAngle, 180.0);
}

TEST(ResumeModelTest, FullLineRestoresEverything) {
    TWindowSettings s = FreshWindowSettings();
    ApplySettingsFields(Fields("a.jpg\t0.600\t1.000\t0.500\t1.000\t512\t384\t350\t12.500\t35\t2\t"
                               "150.00"),
                        s);
    EXPECT_EQ(s.ThresholdPos, 600);
    EXPECT_EQ(s.GreenPos, 127); // 0.5 x 255 = 127.5, truncated
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.6);
    // The stored 0.5 is not kept: bars moved, so all four values are read back from their
    // positions and green becomes 127 / 255, about 0.498.
    EXPECT_EQ(s.BWInfo.GetGreenWeight(), 127.0 / 255);
    EXPECT_EQ(s.GridLoc.CenterX, 512);
    EXPECT_EQ(s.GridLoc.CenterY, 384);
    EXPECT_EQ(s.GridLoc.Radius, 350);
    EXPECT_EQ(s.GridLoc.North, 12.5);
    EXPECT_EQ(s.ReductionPercent, 35);
    // 35 div 5 = 7 moves the bar from 10, and 7 x 5 gives the same 35 percent again.
    EXPECT_EQ(s.ReductionPosition, 7);
    EXPECT_EQ(s.LensType, 2);
    EXPECT_EQ(s.ViewAngle, 150.0);
}

// Threshold and Red are the values expected in BWInfo afterwards, which differ from the stored
// ones when a bar moved.
struct TExposureCase {
    std::string Name;
    std::string Values; // fields 2 to 5
    int ThresholdPos, RedPos;
    double Threshold, Red;
};

void PrintTo(const TExposureCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResumeExposureTest : public ::testing::TestWithParam<TExposureCase> {};

TEST_P(ResumeExposureTest, BarsTruncateAndAMovedBarRereadsAllFour) {
    const TExposureCase& c = GetParam();
    // The fresh positions 500, 255, 255, 255 decide what counts as a moved bar in each case.
    TWindowSettings s = FreshWindowSettings();
    ApplySettingsFields(Fields("a.jpg\t" + c.Values + "\t300\t300\t200\t45\t50"), s);
    EXPECT_EQ(s.ThresholdPos, c.ThresholdPos);
    EXPECT_EQ(s.RedPos, c.RedPos);
    EXPECT_EQ(s.BWInfo.GetThreshold(), c.Threshold);
    EXPECT_EQ(s.BWInfo.GetRedWeight(), c.Red);
}

// 0.03 x 255 = 7.65 is 0.35 away from 8, more than the allowed 0.1275, so it truncates to 7.
// 0.9876 x 255 = 251.84 is 0.16 away from 252 and becomes 251. 0.5004 x 1000 = 500.4 truncates to
// 500, where the bar already stands, so nothing moves and 0.5004 stays. 1.2 would be position
// 1200; the bar stops at 1000 and the threshold becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Exposure, ResumeExposureTest,
    ::testing::Values(
        TExposureCase{"RedWeightTruncatedToBar", "0.5\t0.03\t1\t1", 500, 7, 0.5, 7.0 / 255},
        // 252 is stored as 0.988; 0.988 x 255 = 251.94 lies within half a
        // stored digit of 252.
        TExposureCase{"StoredWeightRestoresItsBar", "0.5\t0.988\t1\t1", 500, 252, 0.5, 252.0 / 255},
        TExposureCase{"JustOutsideHalfADigitTruncates", "0.5\t0.9876\t1\t1", 500, 251, 0.5,
                      251.0 / 255},
        // No bar moves: the stored values stay, finer than the bars.
        TExposureCase{"NoBarMovedKeepsStoredValues", "0.5004\t1\t1\t1", 500, 255, 0.5004, 1.0},
        TExposureCase{"ThresholdAboveOneClamps", "1.2\t1\t1\t1", 1000, 255, 1.0, 1.0},
        TExposureCase{"NegativeThresholdClamps", "-0.1\t1\t1\t1", 0, 255, 0.0, 1.0}),
    [](const auto& info) { return info.param.Name; });

// StartPosition is where the bar stands before the line is applied; Position and Percent are
// expected after it.
struct TReductionCase {
    std::string Name;
    int StartPosition;
    std::string Stored;
    int Position, Percent;
};

void PrintTo(const TReductionCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResumeReductionTest : public ::testing::TestWithParam<TReductionCase> {};

TEST_P(ResumeReductionTest, BarMovesOnlyInItsSteps) {
    const TReductionCase& c = GetParam();
    TWindowSettings s = FreshWindowSettings();
    s.ReductionPosition = c.StartPosition;
    s.ReductionPercent = c.StartPosition * 5;
    ApplySettingsFields(Fields("a.jpg\t0.5\t1\t1\t1\t300\t300\t200\t45\t" + c.Stored), s);
    EXPECT_EQ(s.ReductionPosition, c.Position);
    EXPECT_EQ(s.ReductionPercent, c.Percent);
}

// 52 div 5 = 10. A bar already at 10 stays and the percent remains 52; a bar coming from 8 moves,
// and the percent becomes 10 x 5 = 50. A stored 5 gives position 1, clamped to 2 and so 10
// percent; 400 gives 80, clamped to 20 and so 100 percent.
INSTANTIATE_TEST_SUITE_P(
    Reduction, ResumeReductionTest,
    ::testing::Values(TReductionCase{"OffStepKeptWhenBarStays", 10, "52", 10, 52},
                      TReductionCase{"OffStepSnapsWhenBarMoves", 8, "52", 10, 50},
                      TReductionCase{"TooSmallClampsToTenPercent", 10, "5", 2, 10},
                      TReductionCase{"TooLargeClampsToHundred", 10, "400", 20, 100},
                      TReductionCase{"NegativeClampsToTenPercent", 10, "-35", 2, 10}),
    [](const auto& info) { return info.param.Name; });

// What the window stores of any bar position, in either decimal separator,
// restores that position: Resume followed by a save changes nothing.
TEST(ResumeModelTest, EveryBarPositionSurvivesSaveAndResume) {
    // The pointer to member lets one loop set and check any of the four bars.
    struct TBar {
        const char* Name;
        int Maximum;
        int TWindowSettings::*Position;
    };
    const TBar bars[] = {{"threshold", 1000, &TWindowSettings::ThresholdPos},
                         {"red", 255, &TWindowSettings::RedPos},
                         {"green", 255, &TWindowSettings::GreenPos},
                         {"blue", 255, &TWindowSettings::BluePos}};
    for (const char separator : {'.', ','}) {
        // Writing and reading both use this separator, so a line must be formatted and applied
        // under the same one.
        FormatSettings().DecimalSeparator = separator;
        for (const TBar& bar : bars) {
            for (int position = 0; position <= bar.Maximum; ++position) {
                TWindowSettings shown = FreshWindowSettings();
                // Only the bar under test leaves its default, so a mismatch can be put down to
                // that bar.
                shown.*bar.Position = position;
                shown.BWInfo = ExposureFromBars(shown.ThresholdPos, shown.RedPos, shown.GreenPos,
                                                shown.BluePos);
                const std::string line =
                    FormatSettingsLine("a.jpg", shown.BWInfo, shown.GridLoc, 50, 0, 180.0);
                TWindowSettings resumed = FreshWindowSettings();
                ApplySettingsFields(Fields(line), resumed);
                // Red at 100 is 0.39216 and stored as 0.392; 0.392 x 255 = 99.96 would truncate to
                // 99, but lies within 0.1275 of 100 and gives 100 again.
                EXPECT_EQ(resumed.*bar.Position, position) << bar.Name << " " << line;
                // Formatting the resumed values must give the same text, so repeated resuming and
                // saving cannot drift.
                EXPECT_EQ(
                    FormatSettingsLine("a.jpg", resumed.BWInfo, resumed.GridLoc, 50, 0, 180.0),
                    line);
            }
        }
    }
    FormatSettings().DecimalSeparator = '.';
}

TEST(ResumeModelTest, TenFieldLineKeepsLensTypeAndViewAngle) {
    TWindowSettings s = FreshWindowSettings();
    // Neither value is the default (0 and 180), so a reset to the defaults would show as well as a
    // wrong read.
    s.LensType = 1;
    s.ViewAngle = 160.0;
    ApplySettingsFields(Fields("a.jpg\t0.5\t1\t1\t1\t10\t20\t30\t45\t50"), s);
    EXPECT_EQ(s.GridLoc.CenterX, 10);
    EXPECT_EQ(s.LensType, 1);
    EXPECT_EQ(s.ViewAngle, 160.0);
}

// Records which steps were reported, in order.
class TStepLog : public TSettingsSteps {
public:
    void ExposureApplied(const TWindowSettings&) override { Log += "E"; }
    void GridLocApplied(const TWindowSettings&) override { Log += "G"; }
    // Logs the percent as read from the line, not the one in force, so a stored 52 appears as
    // "R52" even when the bar snaps to 50.
    void ReductionApplied(int stored, const TWindowSettings&) override {
        Log += "R" + std::to_string(stored);
    }
    void LensTypeApplied(const TWindowSettings&) override { Log += "L"; }
    void ViewAngleApplied(const TWindowSettings&) override { Log += "V"; }
    std::string Log;
};

TEST(ResumeModelTest, BadFieldStopsAfterTheStepsBeforeIt) {
    TWindowSettings s = FreshWindowSettings();
    TStepLog steps;
    // Centre y is malformed, while centre x before it is a valid 10.
    EXPECT_THROW(ApplySettingsFields(Fields("a.jpg\t0.6\t1\t1\t1\t10\tx20\t30\t45\t50"), s, &steps),
                 EConvertError);
    EXPECT_EQ(steps.Log, "E");
    EXPECT_EQ(s.ThresholdPos, 600);
    // The valid centre x was not stored either: the web location changes as a whole or not at all.
    EXPECT_EQ(s.GridLoc.CenterX, 300);
}

TEST(ResumeModelTest, ShortLineFailsAtTheFirstMissingField) {
    TWindowSettings s = FreshWindowSettings();
    TStepLog steps;
    // Nine fields only: the reduction is missing, so exposure and web location are applied before
    // the failure.
    EXPECT_THROW(ApplySettingsFields(Fields("a.jpg\t0.6\t1\t1\t1\t10\t20\t30\t45"), s, &steps),
                 EConvertError);
    EXPECT_EQ(steps.Log, "EG");
}

TEST(ResumeModelTest, CommaFileInFullStopLocaleAppliesNothing) {
    TWindowSettings s = FreshWindowSettings();
    TStepLog steps;
    // "0,600" is no number while the separator is a full stop, so the first step already fails and
    // the state stays as it was.
    EXPECT_THROW(ApplySettingsFields(
                     Fields("a.jpg\t0,600\t1,000\t1,000\t1,000\t1\t2\t3\t4,000\t50"), s, &steps),
                 EConvertError);
    EXPECT_EQ(steps.Log, "");
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.5);
}

TEST(ResumeModelTest, StepsAreReportedInOrder) {
    TWindowSettings s = FreshWindowSettings();
    TStepLog steps;
    // All twelve fields are present, so each of the five steps reports once. Numbers without
    // decimals, such as the view angle 90, are read too.
    ApplySettingsFields(Fields("a.jpg\t0.5\t1\t1\t1\t1\t2\t3\t4\t52\t1\t90"), s, &steps);
    EXPECT_EQ(steps.Log, "EGR52LV");
}

} // namespace
} // namespace zv
