// SPDX-License-Identifier: MIT
#include "tools/batch/BatchRunner.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "image/tests/CameraFiles.h"
#include "image/uPhotograph.h"
#include "model/ResultColumns.h"
#include "model/uSky.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zv::batch {
namespace {

using test::ReadFile;
using test::Split;
using test::TScratchFolder;
using test::WriteFile;
using TRun = test::TToolRun;

// The table's lines, each split at its TABs.
std::vector<std::vector<std::string>> TableOf(const std::vector<std::string>& args) {
    // A failed run is only recorded, not stopped at, so the rows come back whatever the status;
    // callers assert the number of rows before they index into them.
    const TRun run = test::RunInProcess(args);
    EXPECT_EQ(run.Status, kExitOk) << run.Err;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Split(run.Out, '\n'))
        rows.push_back(Split(line, '\t'));
    return rows;
}

// A start past the end gives an empty list instead of an iterator out of range, so a row that is
// too short shows up as a mismatch in the caller's comparison.
std::vector<std::string> Tail(const std::vector<std::string>& fields, size_t from) {
    return from <= fields.size() ? std::vector<std::string>(fields.begin() + from, fields.end())
                                 : std::vector<std::string>();
}

// The record's columns follow every other column, on a JPEG that holds one,
// on a raw file's own tags, and as NA on files without a record, while the
// figures stay those of the run without them.
TEST(CameraBatch, ExifColumnsCarryTheRecordOrNA) {
    TScratchFolder photos;
    test::WriteTestJpeg(photos.File("plain.jpg"), 3, 240, 200);
    const std::string plain = ReadFile(photos.File("plain.jpg"));
    // The record is added to the bytes of plain.jpg, so the two photographs differ in their
    // metadata alone. The model holds a real TAB, which would split the row if it were written as
    // it stands.
    WriteFile(photos.File("camera.jpg"),
              zv::test::WithExif(std::vector<uint8_t>(plain.begin(), plain.end()),
                                 {{"Exif.Image.Make", "Maker"},
                                  {"Exif.Image.Model", "X\tD90"},
                                  {"Exif.Photo.DateTimeOriginal", "2024:06:21 11:58:07"},
                                  {"Exif.Photo.LensModel", "10.5 mm f/2.8"},
                                  {"Exif.GPSInfo.GPSLatitudeRef", "S"},
                                  {"Exif.GPSInfo.GPSLatitude", "42/1 2/1 30/1"},
                                  {"Exif.GPSInfo.GPSLongitudeRef", "E"},
                                  {"Exif.GPSInfo.GPSLongitude", "8/1 30/1 0/1"}}));
    test::WriteTestBmp(photos.File("b.bmp"), 4, 240, 200);
    zv::test::WriteDng(photos.File("s.dng"), 64, 48);
    const std::vector<std::string> files = {photos.File("camera.jpg"), photos.File("plain.jpg"),
                                            photos.File("b.bmp"), photos.File("s.dng")};
    // The option under test stands first so that it can be erased below, leaving the second run
    // with otherwise identical arguments.
    std::vector<std::string> args = {"--exif", "--sun", "45", "6", "21"};
    args.insert(args.end(), files.begin(), files.end());
    const auto withExif = TableOf(args);
    args.erase(args.begin());
    const auto without = TableOf(args);
    ASSERT_EQ(withExif.size(), 5u);
    ASSERT_EQ(without.size(), 5u);

    // The header of the run without the option tells where the record's columns must start, so the
    // test needs no fixed number of other columns.
    const size_t base = without[0].size();
    EXPECT_EQ(Tail(withExif[0], base),
              (std::vector<std::string>{"exif_datetime", "exif_latitude", "exif_longitude",
                                        "exif_camera", "exif_lens"}));
    const std::vector<std::string> na(5, "NA");
    // One entry for each of the files, in their order. Latitude 42/1 2/1 30/1 is 42 + 2/60 +
    // 30/3600 = 42.041667, negative because its reference is S; longitude is 8 + 30/60 = 8.5. The
    // TAB in the model comes out as a backslash and a t, which keeps the row in one piece.
    const std::vector<std::vector<std::string>> records = {
        {"2024-06-21 11:58:07", "-42.041667", "8.500000", "Maker X\\tD90", "10.5 mm f/2.8"},
        na,
        na,
        {"NA", "NA", "NA", "Zenvale2 Synthetic sensor", "NA"}};
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(files[i]);
        // Row 0 is the header, so file i is on row i + 1. Its first cells must equal the whole row
        // of the run without the record.
        EXPECT_EQ(std::vector<std::string>(withExif[i + 1].begin(),
                                           withExif[i + 1].begin() + std::ptrdiff_t(base)),
                  without[i + 1]);
        EXPECT_EQ(Tail(withExif[i + 1], base), records[i]);
    }
}

// Every worker reads raw files the way --raw says, linear blue by default:
// the figures are the core's for that reading.
TEST(CameraBatch, RawReadingReachesEveryWorker) {
    TScratchFolder photos;
    // The three files are written with the same arguments, so one expected result serves for every
    // row. There are more files than the two jobs asked for.
    for (const char* name : {"a.dng", "b.dng", "c.dng"})
        zv::test::WriteDng(photos.File(name), 120, 100);
    const std::vector<std::string> web = {"--reduction", "100", "--center", "60", "50",
                                          "--radius",    "45",  "--jobs",   "2"};
    // Gets the expected cells from the core without the batch. The reading is set before the
    // photograph is loaded, and the reduction and grid repeat the options in web; a change to one
    // needs the same change in the other.
    const auto core = [&](TRawReading reading) {
        TSky sky;
        sky.PhotographRef().SetRawReading(reading);
        sky.LoadPhotograph(photos.File("a.dng"));
        sky.SetReduction(100);
        sky.SetGridLoc({60, 50, 45, 45.0});
        TOpennessResult openness;
        sky.Evaluate(openness);
        return Split(OpennessCells(openness, 1), '\t');
    };
    const std::vector<std::string> linear = core(TRawReading::LinearBlue);
    const std::vector<std::string> developed = core(TRawReading::Developed);
    // If both readings gave the same figures, a worker that ignored --raw would pass unnoticed, so
    // the test stops here.
    ASSERT_NE(linear, developed) << "the fixture tells the readings apart";
    // No option and the named default must both give the linear figures; only the third case may
    // differ.
    for (const auto& [option, expected] :
         std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{}, linear},
             {{"--raw", "linear-blue"}, linear},
             {{"--raw", "developed"}, developed}}) {
        std::vector<std::string> args = option;
        args.insert(args.end(), web.begin(), web.end());
        // The folder itself is passed, not its files: the four lines expected are the header and
        // one for each photograph.
        args.push_back(photos.Path());
        const auto table = TableOf(args);
        ASSERT_EQ(table.size(), 4u);
        for (size_t row = 1; row < table.size(); ++row)
            EXPECT_EQ(Tail(table[row], 1), expected) << option.size() << " " << row;
    }
}

// On a 16-bit source the threshold column holds the threshold that keeps
// the level found, in as many decimals as it needs, and the figures are
// those of that threshold, not of the nearest bar position. A linear source
// takes no gamma and the run says so; a developed one takes it.
TEST(CameraBatch, AutomaticThresholdOnSixteenBitsKeepsItsLevel) {
    TScratchFolder photos;
    zv::test::WriteDng(photos.File("a.dng"), 120, 100);
    // The photograph's path closes this list, so the options of each run are put in front of it.
    // The weights leave blue as the only channel.
    const std::vector<std::string> web = {
        "--reduction", "100",       "--center", "60", "50", "--radius",
        "45",          "--weights", "0",        "0",  "1",  photos.File("a.dng")};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), web.begin(), web.end());
        return test::RunInProcess(args);
    };
    const TRun otsu = run({"--threshold", "otsu"});
    ASSERT_EQ(otsu.Status, kExitOk) << otsu.Err;
    const std::vector<std::string> found = Split(Split(otsu.Out, '\n')[1], '\t');
    // The file's name, three openness figures and the threshold, which is therefore at index 4.
    ASSERT_EQ(found.size(), 5u);
    const std::string& threshold = found[4];
    // The difference counts the point as well as the decimals: 0.123 gives 4 and fails, 0.1234
    // gives 5 and passes.
    EXPECT_GT(threshold.size() - threshold.find('.'), 4u) << threshold << ": between positions";

    TSky sky;
    sky.LoadPhotograph(photos.File("a.dng"));
    sky.SetReduction(100);
    sky.SetGridLoc({60, 50, 45, 45.0});
    TBW_Info info;
    // The threshold goes back in as the text that was printed. Had the column dropped a decimal
    // that matters, the core's figures could differ from those of the run.
    info.SetValues(StrToFloat(threshold, '.'), 0, 0, 1);
    sky.ApplyBWInfo(info);
    TOpennessResult openness;
    sky.Evaluate(openness);
    EXPECT_EQ(std::vector<std::string>(found.begin() + 1, found.begin() + 4),
              Split(OpennessCells(openness, 1), '\t'));

    const TRun linear = run({"--threshold", "otsu", "--gamma", "2.2"});
    // The output must be the same to the last character, so the gamma asked for has changed
    // neither the threshold nor the openness.
    EXPECT_EQ(linear.Out, otsu.Out);
    EXPECT_NE(linear.Err.find("a.dng: warning: a linear source takes no gamma back-correction "
                              "(gamma 1)"),
              std::string::npos)
        << linear.Err;
    const TRun developed = run({"--raw", "developed", "--threshold", "otsu", "--gamma", "2.2"});
    EXPECT_EQ(developed.Status, kExitOk) << developed.Err;
    // The word must not occur at all in the error output, so a developed source brings no warning
    // about its gamma.
    EXPECT_EQ(developed.Err.find("gamma"), std::string::npos) << developed.Err;
}

} // namespace
} // namespace zv::batch
