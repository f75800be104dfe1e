// SPDX-License-Identifier: MIT
// The tables as the readers that users run read them with their defaults:
// Python's csv module, pandas and R. Each skips where its reader is not
// installed (the Debian interpreters are asked, not a private one on PATH).
#include "tools/batch/TableLines.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

namespace zv::batch {
namespace {

using test::TScratchFolder;

struct TCsvCase {
    const char* What;
    std::string Name;
    std::string Field;
};

void PrintTo(const TCsvCase& c, std::ostream* os) {
    *os << c.What;
}

class CsvNameTest : public testing::TestWithParam<TCsvCase> {};

TEST_P(CsvNameTest, NameIsQuotedOnlyWhereItMustBe) {
    const TCsvCase& c = GetParam();
    EXPECT_EQ(CsvLine(c.Name, "escaped\t75.0\t61.2\t65.1\tNA"), c.Field + ",75.0,61.2,65.1,NA");
}

INSTANTIATE_TEST_SUITE_P(Names, CsvNameTest,
                         testing::ValuesIn(std::vector<TCsvCase>{
                             {"plain", "IMG_0001.JPG", "IMG_0001.JPG"},
                             {"spaces, tab and backslash as they are", " a\tb\\c.jpg",
                              " a\tb\\c.jpg"},
                             {"comma", "a,b.jpg", "\"a,b.jpg\""},
                             {"quote doubled", "say \"hi\".jpg", "\"say \"\"hi\"\".jpg\""},
                             {"line feed", "a\nb.jpg", "\"a\nb.jpg\""},
                             {"carriage return", "a\rb.jpg", "\"a\rb.jpg\""},
                             {"not UTF-8", "Gr\xfcn.jpg", "Gr\\xFCn.jpg"},
                             {"UTF-8", "Gr\xc3\xbcn.jpg", "Gr\xc3\xbcn.jpg"},
                         }));

TEST(CsvHeaderTest, ColumnsAreSeparatedByCommas) {
    EXPECT_EQ(CsvHeader("file\topenness\tdaylength_-35.5_9_20"),
              "file,openness,daylength_-35.5_9_20");
}

std::string Hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kHex[static_cast<unsigned char>(c) >> 4];
        hex += kHex[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// Names that trip simple writers, each a photograph; in byte order, as the
// folder lists them. kLatin1 is not UTF-8.
const std::string kLatin1 = "Gr\xfcn.jpg";
const std::vector<std::string> kNames = {" spaced .jpg",    "#hash.jpg",    "'single'.jpg",
                                         "Gr\xc3\xbcn.jpg", kLatin1,        "a,b.jpg",
                                         "back\\slash.jpg", "cr\rhere.jpg", "line\nend.jpg",
                                         "q\"uote.jpg",     "tab\there.jpg"};

class TableReaders : public testing::Test {
protected:
    void SetUp() override {
        for (const std::string& name : kNames)
            test::WriteTestJpeg(Photos.File(name), 1, 300, 200);
        for (const auto& [format, file] : {std::pair{"csv", &Csv}, {"tsv", &Tsv}}) {
            *file = Results.File(std::string("table.") + format);
            const test::TToolRun run = test::RunInProcess(
                {Photos.Path(), "--sun", "-35.5", "9", "20", "--format", format, "-q"});
            ASSERT_EQ(run.Status, 0) << run.Err;
            test::WriteFile(*file, run.Out);
        }
    }

    // Each name as a CSV reader gives it, in hexadecimal UTF-8.
    static std::vector<std::string> Expected() {
        std::vector<std::string> lines;
        for (const std::string& name : kNames)
            lines.push_back(Hex(name == kLatin1 ? "Gr\\xFCn.jpg" : name));
        return lines;
    }

    // Runs a reader with a clean PATH so that Debian's own interpreter and
    // packages are used.
    test::TToolRun Read(const std::string& program, const std::vector<std::string>& args) const {
        return zv::test::RunHostProgram(program, args, {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"});
    }

    TScratchFolder Photos;
    TScratchFolder Results;
    std::string Csv, Tsv;
};

const char* const kPython = R"(
import csv, sys
kind, path = sys.argv[1], sys.argv[2]
if kind == "csv":
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    names, header = [r[0] for r in rows[1:]], rows[0]
    types = "str"
else:
    import pandas
    frame = pandas.read_csv(path) if kind == "pandas-csv" else pandas.read_csv(path, sep="\t")
    names, header = list(frame["file"]), list(frame.columns)
    types = " ".join(str(t) for t in frame.dtypes[1:])
for name in names:
    print(name.encode("utf-8").hex())
print(",".join(header))
print(types)
)";

std::vector<std::string> Lines(const std::string& text) {
    return test::Split(text, '\n');
}

const std::string kHeader = "file,openness,soc,uoc,daylength_-35.5_9_20,penetration_-35.5_9_20";

TEST_F(TableReaders, PythonCsvModuleAndPandasGiveEveryNameBack) {
    if (zv::test::RunHostProgram("/bin/sh", {"-c", "command -v python3"}, {"PATH=/usr/bin:/bin"})
            .Status != 0)
        GTEST_SKIP() << "no python3";
    std::vector<std::string> expected = Expected();
    expected.push_back(kHeader);
    expected.push_back("str");
    const test::TToolRun stdlib = Read("python3", {"-c", kPython, "csv", Csv});
    EXPECT_EQ(Lines(stdlib.Out), expected) << stdlib.Err;

    if (Read("python3", {"-c", "import pandas"}).Status != 0)
        GTEST_SKIP() << "no pandas for Debian's python3";
    expected.back() = "float64 float64 float64 int64 int64";
    const test::TToolRun csv = Read("python3", {"-c", kPython, "pandas-csv", Csv});
    EXPECT_EQ(Lines(csv.Out), expected) << csv.Err;
    // The TAB-separated table too, which pandas refused whole for a name
    // that is not UTF-8; the other names are escaped there.
    const test::TToolRun tsv = Read("python3", {"-c", kPython, "pandas-tsv", Tsv});
    ASSERT_EQ(tsv.Status, 0) << tsv.Err;
    EXPECT_EQ(Lines(tsv.Out).at(4), Expected().at(4));
}

const char* const kR = R"(
args <- commandArgs(trailingOnly = TRUE)
frame <- read.csv(args[1])
for (name in frame$file) cat(paste(as.character(charToRaw(name)), collapse = ""), "\n", sep = "")
cat(paste(names(read.csv(args[1], check.names = FALSE)), collapse = ","), "\n", sep = "")
cat(paste(sapply(frame[-1], class), collapse = " "), "\n", sep = "")
cat(paste(names(frame), collapse = ","), "\n", sep = "")
)";

TEST_F(TableReaders, RReadCsvGivesEveryNameBack) {
    if (zv::test::RunHostProgram("/bin/sh", {"-c", "command -v Rscript"}, {"PATH=/usr/bin:/bin"})
            .Status != 0)
        GTEST_SKIP() << "no R";
    std::vector<std::string> expected = Expected();
    // R's reader gives a carriage return inside quotes back as a line feed,
    // whatever the file holds; the only name it cannot give back.
    expected.at(7) = Hex("cr\nhere.jpg");
    expected.push_back(kHeader);
    expected.push_back("numeric numeric numeric integer integer");
    // Without check.names = FALSE R makes the minus of a southern latitude a dot.
    expected.push_back("file,openness,soc,uoc,daylength_.35.5_9_20,penetration_.35.5_9_20");
    const test::TToolRun run = Read("Rscript", {"-e", kR, Csv});
    EXPECT_EQ(Lines(run.Out), expected) << run.Err;
}

} // namespace
} // namespace zv::batch
