// SPDX-License-Identifier: MIT
// A photograph's stored settings line while other settings are shown: the
// notice over the image, and the question before the line is replaced.
#include "app/tests/WindowFixture.h"

#include <QLabel>
#include <QPushButton>

namespace zv::test {
namespace {

// A fitted, blue-only line at 100 %, far from what another photograph hands on.
const std::string kStoredA =
    "A.bmp\t0.695\t0.000\t0.000\t1.000\t500\t375\t360\t45.000\t100\t0\t180.00";
// What A shows with before Resume, moved one pixel right by the arrow key.
const std::string kInheritedA =
    "A.bmp\t0.500\t1.000\t1.000\t1.000\t301\t300\t200\t45.000\t50\t0\t180.00";
const char* kNoticeText = "Stored settings not applied \u2014 Resume to use them";
const char* kQuestion = "Replace the stored settings of A.bmp with the current ones?";

class StoredLineTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        WriteFile(Path("zvl.ini"), kStoredA + "\r\n");
        A = WriteWhitePhoto("A.bmp");
        B = WriteWhitePhoto("B.bmp");
    }
    // Clicks the image, away from the web's handles, and presses Right.
    void NudgeWithTheKeyboard() {
        Paint();
        Press(Qt::LeftButton, 260, 380);
        Release(Qt::LeftButton, 260, 380);
        KeyOnImage(Qt::Key_Right);
    }
    std::string Ini() { return ReadFile(Path("zvl.ini")); }
    bool NoticeShown() { return Win().StoredLineNotice()->isVisible(); }
    bool ResumeHighlighted() { return Win().ResumeSetBtn()->font().bold(); }
    std::string A, B;
};

// The steps that lost a stored line: the line survives unless Yes is chosen,
// whether the next photograph is loaded or the window is closed.
struct TLeaveCase {
    const char* Name;
    bool CloseWindow;                 // else load B
    std::optional<TMsgResult> Answer; // nothing: unscripted, as Escape
    bool Replaced;
};

void PrintTo(const TLeaveCase& c, std::ostream* os) {
    *os << c.Name;
}

class StoredLineLeaveTest : public StoredLineTest,
                            public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(StoredLineLeaveTest, StoredLineSurvivesUnlessYes) {
    Load(A);
    NudgeWithTheKeyboard();
    ASSERT_EQ(GridLoc().CenterX, 301);
    if (GetParam().Answer)
        Dialogs.BoxAnswers.push_back(*GetParam().Answer);
    if (GetParam().CloseWindow)
        Form->close();
    else
        Load(B);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, kQuestion);
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::YesNoDefaultNo);
    // B is written only when it is left in turn.
    EXPECT_EQ(Ini(), (GetParam().Replaced ? kInheritedA : kStoredA) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Leaving, StoredLineLeaveTest,
                         ::testing::Values(TLeaveCase{"LoadEscape", false, std::nullopt, false},
                                           TLeaveCase{"LoadNo", false, TMsgResult::No, false},
                                           TLeaveCase{"LoadYes", false, TMsgResult::Yes, true},
                                           TLeaveCase{"CloseNo", true, TMsgResult::No, false},
                                           TLeaveCase{"CloseYes", true, TMsgResult::Yes, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StoredLineTest, NoticeAndHighlightLastUntilResume) {
    Load(A);
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(Win().StoredLineNotice()->text().toStdString(), kNoticeText);
    EXPECT_TRUE(ResumeHighlighted());
    // Over the image, where the eye is: within the painted 600 x 400 pixels.
    Paint();
    const QRect image(TMainForm::kImageLeft, TMainForm::kImageTop, kPhotoWidth / 2,
                      kPhotoHeight / 2);
    EXPECT_TRUE(image.contains(Win().StoredLineNotice()->geometry().topLeft()))
        << Win().StoredLineNotice()->geometry().y();
    EXPECT_TRUE(image.contains(Win().StoredLineNotice()->geometry().bottomLeft()));

    Click(Win().ResumeSetBtn());
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(ResumeHighlighted());
    // Resumed and then changed: saved without a question, as ever.
    NudgeWithTheKeyboard();
    Load(B);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Ini().rfind("A.bmp\t0.695\t0.000\t0.000\t1.000\t501\t375\t360\t", 0), 0u) << Ini();
    // B has no line: no notice.
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(ResumeHighlighted());
}

// A line that equals what the photograph is shown with is in force already.
TEST_F(StoredLineTest, LineEqualToTheShownSettingsNeedsNoNotice) {
    WriteFile(Path("zvl.ini"), kInheritedA.substr(0, kInheritedA.find("\t301")) +
                                   "\t300\t300\t200\t45.000\t50\t0\t180.00\r\n");
    Load(A);
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(ResumeHighlighted());
    NudgeWithTheKeyboard();
    Load(B);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Ini().rfind(kInheritedA + "\r\n", 0), 0u) << Ini();
}

} // namespace
} // namespace zv::test
