// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "platform/Format.h"
#include "web/uCells.h"

#include <fstream>

namespace zv::test {
namespace {

// Checks the text file of cell openness that the sky model saves: a header with the cell count,
// then a line per cell with zenith, azimuth and openness in percent. The tests load a fully open
// picture or none, save to the scratch folder and compare lines. The decimal separator is a global
// setting, so each test holds a guard object that sets it and puts the old one back.
const TGridLoc kWeb{100, 100, 90, 30.0};

// Sets the locale's decimal separator for one test.
class TDecimalSeparator {
public:
    // The initializer reads the old separator before the body overwrites it. The destructor
    // restores it even when an ASSERT leaves the test early.
    explicit TDecimalSeparator(char separator) : Saved(FormatSettings().DecimalSeparator) {
        FormatSettings().DecimalSeparator = separator;
    }
    ~TDecimalSeparator() { FormatSettings().DecimalSeparator = Saved; }

private:
    char Saved;
};

TEST_F(SkyTest, CellFileOfAnOpenSkyHasOneLinePerCell) {
    TDecimalSeparator point('.');
    LoadCellPattern(kWeb, [](int) { return true; });
    TOpennessResult result;
    Sky.Evaluate(result);
    const std::string path = PathOf("open.zvl");
    Sky.SaveCellOpenness(path);
    const std::string bytes = ReadFile(path);
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = CrLfLines(bytes);
    // One header and 360 cells. An ASSERT, because the indices below reach 360 and would run past
    // a shorter list.
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[0], "360\tDIR");
    EXPECT_EQ(lines[1], "4.28\t45.00\t100.00");
    // Cell 3, the last of the four in ring 0: 45 + 3 * 90 = 315.
    EXPECT_EQ(lines[4], "4.28\t315.00\t100.00");
    // Cell 56, the first of ring 4: azimuth 5.625 rounds half away from zero.
    EXPECT_EQ(lines[57], "36.66\t5.63\t100.00");
    EXPECT_EQ(lines[360], "85.84\t356.54\t100.00");
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(lines[i].size() - 7), "\t100.00") << i;
}

TEST_F(SkyTest, CellFileUsesTheLocalesDecimalSeparator) {
    TDecimalSeparator comma(',');
    LoadCellPattern(kWeb, [](int) { return true; });
    TOpennessResult result;
    Sky.Evaluate(result);
    const std::string path = PathOf("comma.zvl");
    Sky.SaveCellOpenness(path);
    const std::vector<std::string> lines = CrLfLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[0], "360\tDIR");
    EXPECT_EQ(lines[1], "4,28\t45,00\t100,00");
    EXPECT_EQ(lines[57], "36,66\t5,63\t100,00");
}

TEST_F(SkyTest, CellFileReplacesAnExistingFileAndWritesCellsWithoutPixelsAsZero) {
    TDecimalSeparator point('.');
    const std::string path = PathOf("old.zvl");
    // Longer than the new file of 361 short lines, so a tail of x would remain if saving did not
    // truncate. The temporary stream closes at the end of this statement, before the save starts.
    std::ofstream(path, std::ios::binary) << std::string(20000, 'x');
    Sky.SaveCellOpenness(path); // never evaluated: every cell is 0
    const std::vector<std::string> lines = CrLfLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[1], "4.28\t45.00\t0.00");
    EXPECT_EQ(lines[360], "85.84\t356.54\t0.00");
}

} // namespace
} // namespace zv::test
