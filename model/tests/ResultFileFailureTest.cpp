// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "platform/Errors.h"
#include "sun/uSunInfo.h"
#include "web/uCells.h"

#include <ostream>

namespace zv::test {
namespace {

// Saves results to targets that cannot be written and checks both the error and the state left
// behind. Each test runs once per target: it fills the model, resolves the path with Target and
// passes the save to ExpectFailure, which demands an EInOutError with that path and the system's
// reason. Afterwards the cells or the sun list must be as they were before the save.
const TGridLoc kWeb{100, 100, 90, 30.0};

struct TBadTarget {
    const char* Name;
    const char* Path; // relative to the scratch folder unless absolute
    // The operating system's own message, compared word for word.
    const char* Reason;
};

void PrintTo(const TBadTarget& t, std::ostream* os) {
    *os << t.Name;
}

class SkyUnwritableTarget : public SkyTest, public testing::WithParamInterface<TBadTarget> {
protected:
    std::string Target() const {
        const std::string p = GetParam().Path;
        // A device path must not be joined to the scratch folder, so an absolute path goes through
        // unchanged.
        return p[0] == '/' ? p : PathOf(p);
    }
    // Runs save, which must fail naming target and giving the system's reason.
    template <typename TSave> void ExpectFailure(const std::string& target, TSave save) {
        try {
            save();
            // Without this a save that returned normally would pass unnoticed. An exception of
            // another type leaves this function and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Path(), target);
            EXPECT_EQ(e.Reason(), GetParam().Reason);
        }
    }
};

TEST_P(SkyUnwritableTarget, CellFileFailureGivesPathAndReasonAndChangesNothingElse) {
    // Only the four cells of ring 0 are open, so a reset of the cells to one common value would
    // show below.
    LoadCellPattern(kWeb, [](int cell) { return cell < 4; });
    TOpennessResult result;
    Sky.Evaluate(result);
    const std::string target = Target();
    ExpectFailure(target, [&] { Sky.SaveCellOpenness(target); });
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(Sky.CellsRef().GetCell(i).GetOpenness(), i < 4 ? 1.0 : 0.0);
}

TEST_P(SkyUnwritableTarget, SunFileFailureGivesPathAndReasonAndKeepsTheList) {
    auto info = std::make_unique<TSunInfo>();
    info->Month = 9;
    info->Day = 20;
    info->Latitude = 35.5;
    Sky.AddSunTrack(std::move(info));
    const std::string target = Target();
    ExpectFailure(target, [&] { Sky.SaveSunPenetration(target); });
    ASSERT_EQ(Sky.SunTracksRef().size(), 1u);
    EXPECT_EQ(Sky.SunTracksRef()[0]->Latitude, 35.5);
}

// The two targets fail at different stages: the missing folder when the file is opened, /dev/full
// only when bytes are written, which with buffered output may be as late as the flush or close.
INSTANTIATE_TEST_SUITE_P(
    Targets, SkyUnwritableTarget,
    testing::Values(TBadTarget{"MissingFolder", "no such folder/result.txt",
                               "No such file or directory"},
                    TBadTarget{"FullDisk", "/dev/full", "No space left on device"}),
    [](const testing::TestParamInfo<TBadTarget>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv::test
