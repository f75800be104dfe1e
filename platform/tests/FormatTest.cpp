// SPDX-License-Identifier: MIT
#include "platform/Format.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct FixedCase {
    double Value;
    int Decimals;
    const char* Expected;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.Value << " with " << c.Decimals << " decimals";
}

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, RoundsExactBinaryValueHalfAwayFromZero) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.Value, c.Decimals, '.'), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatFixedTest,
                         testing::ValuesIn(std::vector<FixedCase>{
                             {5.625, 2, "5.63"}, // exact tie: away from zero, unlike printf
                             {0.125, 2, "0.13"},
                             {-0.125, 2, "-0.13"},
                             {2.675, 2, "2.67"}, // binary value lies below the tie
                             {1.005, 2, "1.00"}, // likewise
                             {0.5, 0, "1"},
                             {45.0, 1, "45.0"},
                             {99.995, 2, "100.00"}, // binary value lies above the tie; carries
                             {9.96, 1, "10.0"},
                             {0.0, 2, "0.00"},
                             {-0.004, 2, "0.00"}, // rounds to zero: no sign
                             {-0.0, 1, "0.0"},
                             {123456789.5, 0, "123456790"},
                             {1e20, 1, "100000000000000000000.0"},
                             {4.28, 2, "4.28"},
                             {-179.99999, 2, "-180.00"},
                         }));

TEST(FormatTest, SpecifiersAndLocaleSeparator) {
    const char saved = FormatSettings().DecimalSeparator;
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(Format("Center (%d, %d)", 300, -5), "Center (300, -5)");
    EXPECT_EQ(Format("%4d|%d%%", 7, 100), "   7|100%");
    EXPECT_EQ(Format("%.2f%s%.2f", 4.28, "\t", 45.0), "4.28\t45.00");
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(Format("North %.1f", 45.0), "North 45,0");
    FormatSettings().DecimalSeparator = saved;
}

TEST(FormatTest, MismatchedArgumentsThrow) {
    EXPECT_THROW(Format("%d", 1.5), EConvertError);
    EXPECT_THROW(Format("%.1f", 3), EConvertError);
    EXPECT_THROW(Format("%d %d", 3), EConvertError);
    EXPECT_THROW(Format("%x", 3), EConvertError);
}

TEST(ConvertTest, StrToIntAcceptsIntegersAndQuotesBadText) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt(" -17 "), -17);
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    for (const char* bad : {"", "abc", "1.5", "2147483648", "12x", "-"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

// A NUL byte or a line end in the text would cut the message short or break
// its line: they are written out.
TEST(ConvertTest, BadTextIsQuotedWithItsControlCharactersEscaped) {
    const std::string withNul("8\0x\n", 4);
    try {
        StrToInt(withNul);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'8\\x00x\\n' is not a valid integer value");
    }
    try {
        StrToFloat(withNul, '.');
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'8\\x00x\\n' is not a valid floating point value");
    }
}

TEST(ConvertTest, StrToFloatUsesTheGivenSeparator) {
    EXPECT_DOUBLE_EQ(StrToFloat("35.5", '.'), 35.5);
    EXPECT_DOUBLE_EQ(StrToFloat("35,5", ','), 35.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -1e3 ", '.'), -1000.0);
    EXPECT_DOUBLE_EQ(StrToFloat("5.", '.'), 5.0);
    EXPECT_DOUBLE_EQ(StrToFloat(".5", '.'), 0.5);
    EXPECT_EQ(StrToFloat("1e-400", '.'), 0.0);
    for (const char* bad : {"", "abc", "35,5", "1e", "nan", "inf", "1e999", "--1", "1.2.3"}) {
        try {
            StrToFloat(bad, '.');
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }
}

} // namespace
} // namespace zv
