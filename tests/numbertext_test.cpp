#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace geodesy;

namespace {

std::string Message(void (*f)()) {
    try {
        f();
    } catch (const CommandError& e) {
        return e.what();
    }
    return "";
}

long double Parse(const std::string& text) {
    return ParseNumber(text, ".");
}
std::string Format(long double v) {
    return FormatNumber(v, ".");
}

} // namespace

TEST(ParseNumber, AcceptsTheNumberSyntax) {
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"  12.5  ", 12.5L},
        {"+7", 7},
        {".5", 0.5L},
        {"5.", 5},
        {".", 0},
        {"1e3", 1000},
        {"1E", 1},
        {"1E+", 1},
        {"-2.5e-2", -0.025L},
        {"0007", 7},
        {"-0", 0},
        {"12345678901234567890", 12345678901234567890.0L},
        {"0.000000000000000000000000001", 1e-27L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text), c.value);
    }
    EXPECT_TRUE(std::signbit(Parse("-0")));
    // Beyond 10^27 the power of ten itself is rounded to 64 bits of mantissa.
    EXPECT_NEAR(Parse("1E499") / 1e499L, 1, 1e-17);
    EXPECT_NEAR(Parse("0.000000000000000000000000000001") / 1e-30L, 1, 1e-18);
}

TEST(ParseNumber, RejectsEverythingElseNamingTheWholeText) {
    const char* cases[] = {"1,000", "12.5.3", "\t1", "-",      "+",    "",
                           " ",     "x",      "1 2", "1E5000", "1e3x", "e3",
                           "--1",   "1E--2",  "١٢",  "1.0.",   "0x10", "1e5000000"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            Parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(ParseNumber, ValuesBeyondTheExtendedRangeAreInvalid) {
    EXPECT_THROW(Parse(std::string(5000, '9')), CommandError);
    EXPECT_THROW(Parse("1" + std::string(4940, '0')), CommandError);
    // A tiny value underflows silently to zero.
    EXPECT_EQ(Parse("0." + std::string(5000, '0') + "1"), 0);
}

TEST(ParseNumber, TheStoreOfAValueBeyondTheDoubleRangeOverflows) {
    fp::Clear();
    const long double big = Parse("1E499");
    EXPECT_EQ(Message([] { fp::Store(ParseNumber("1E499", ".")); }), kOverflow);
    EXPECT_GT(big, 1e498L);
    EXPECT_EQ(fp::Store(Parse("1.5E308")), 1.5e308);
}

TEST(ParseNumber, UsesTheGivenSeparatorOnly) {
    EXPECT_EQ(ParseNumber("12,5", ","), 12.5L);
    EXPECT_THROW(ParseNumber("12.5", ","), CommandError);
    EXPECT_EQ(ParseNumber("-0\u066b25", "\u066b"), -0.25L);
}

TEST(ParseNumber, LeavesTheFlagsAsTheyWere) {
    fp::Clear();
    Parse("0." + std::string(6000, '0') + "1");
    Parse("1E499");
    EXPECT_NO_THROW(fp::Check());
}

TEST(FormatNumber, GeneralFormatWithFifteenDigits) {
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000015, "1.5E-5"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e15, "1E15"},
        {999999999999999.5, "1E15"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-0.5, "-0.5"},
        {100, "100"},
        {0.0, "0"},
        {-0.0, "0"},
        {534412.851982185, "534412.851982185"},
        {3948184.64318727, "3948184.64318727"},
        {0.999614592693803, "0.999614592693803"},
        {-237072.200769969, "-237072.200769969"},
        {0.9996, "0.9996"},
        {1e100, "1E100"},
        {-1.5e-300, "-1.5E-300"},
        {9.9999999999999999e-5, "0.0001"},
        {1e-4 * 0.99, "9.9E-5"},
        {19.999999999999999, "20"},
        {123.456, "123.456"},
        {1e14, "100000000000000"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {4.9406564584124654e-324, "4.94065645841247E-324"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Format(c.value), c.text);
    }
    EXPECT_EQ(FormatNumber(-12.25, ","), "-12,25");
}

TEST(FormatNumber, RoundsEighteenDigitsThenFifteen) {
    // ...3444999|6 rounds to 18 digits as ...344500, whose 16th digit 5 then rounds up; a
    // single rounding to 15 digits would have kept ...344.
    EXPECT_EQ(Format(0.12345678901234449996L), "0.123456789012345");
    EXPECT_EQ(Format(0.1234567890123444L), "0.123456789012344");
}

TEST(Dms, ReadsEachFieldWithItsOwnSign) {
    EXPECT_EQ(Format(fp::Store(ReadDms("-35", "40", "37", "."))), "-34.3230555555556");
    EXPECT_EQ(Format(fp::Store(ReadDms("-35", "-40", "-37", "."))), "-35.6769444444444");
    EXPECT_EQ(ReadDms("35", "90", "0", "."), 36.5L);
}

TEST(Dms, ReportsTheFirstBadFieldInReadingOrder) {
    try {
        ReadDms("1E499", "x", "y", ".");
        FAIL();
    } catch (const CommandError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
    }
}

TEST(Dms, WritesTruncatedDegreesAndMinutesAndUnroundedSeconds) {
    const struct {
        double degrees;
        std::array<std::string, 3> texts;
    } cases[] = {
        {-0.5, {"0", "-30", "0"}},
        {35.5, {"35", "30", "0"}},
        {fp::Store(ReadDms("35", "40", "37", ".")), {"35", "40", "37.0000000000005"}},
        {60.00000000000001, {"60", "0", "2.55795384873636E-11"}},
        {-35.5, {"-35", "-30", "0"}},
        {0.0, {"0", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(WriteDms(c.degrees, "."), c.texts);
    }
    EXPECT_EQ(WriteDms(35.5, ",")[1], "30");
}

TEST(Dms, TruncatingBeyondTheIntegerRangeIsAnInvalidOperation) {
    EXPECT_EQ(Message([] { WriteDms(1e19, "."); }), kInvalidOperation);
    EXPECT_EQ(WriteDms(9e18, ".")[0], "9E18");
}

TEST(Angles, UseTheExtendedPi) {
    EXPECT_EQ(Format(kPi), "3.14159265358979");
    EXPECT_LT(kPi, 3.14159265358979323846264338327950288L);
    EXPECT_EQ(static_cast<double>(kPi), 3.141592653589793);
    EXPECT_EQ(static_cast<double>(DegToRad(180)), 3.141592653589793);
    EXPECT_EQ(static_cast<double>(RadToDeg(kPi)), 180.0);
    EXPECT_EQ(DegToRad(0), 0);
    EXPECT_EQ(static_cast<double>(RadToDeg(DegToRad(35.5L))), 35.5);
}

TEST(Faults, TheFirstFaultOfAStepNamesTheFailure) {
    EXPECT_EQ(Message([] {
                  fp::Clear();
                  volatile long double zero = 0;
                  fp::Store(1 / zero);
              }),
              kDivisionByZero);
    EXPECT_EQ(Message([] {
                  fp::Clear();
                  volatile long double zero = 0;
                  fp::Store(zero / zero);
              }),
              kInvalidOperation);
    EXPECT_EQ(Message([] {
                  fp::Clear();
                  volatile long double big = 1e300L;
                  fp::Store(big * big);
              }),
              kOverflow);
    EXPECT_EQ(Message([] {
                  fp::Clear();
                  volatile long double tiny = 1e-300L;
                  fp::Store(tiny * tiny);
              }),
              "");
}
