#include "geodesy/angletext.h"
#include "geodesy/numbertext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace geodesy;

namespace {

struct Expected {
    const char* deg;
    const char* min;
    const char* sec;
    char hemisphere;
};

void expectParts(const std::optional<AngleParts>& parts, const Expected& e) {
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->texts[0], e.deg);
    EXPECT_EQ(parts->texts[1], e.min);
    EXPECT_EQ(parts->texts[2], e.sec);
    EXPECT_EQ(parts->hemisphere, e.hemisphere);
}

} // namespace

TEST(SplitAngle, ReadsTheWrittenForms) {
    const struct {
        const char* text;
        Expected parts;
    } cases[] = {
        {"35\u00b040'37.5\"N", {"35", "40", "37.5", 'N'}},
        {"35\u00b040\u203237.5\u2033N", {"35", "40", "37.5", 'N'}},
        {"35 40 37.5", {"35", "40", "37.5", 0}},
        {"  35 40 37.5\t", {"35", "40", "37.5", 0}},
        {"35:40:37.5", {"35", "40", "37.5", 0}},
        {"-35.677083", {"-35.677083", "0", "0", 0}},
        {"+35.677083", {"35.677083", "0", "0", 0}},
        {"\u221235.5", {"-35.5", "0", "0", 0}},
        {"35\u00b040.625'", {"35", "40.625", "0", 0}},
        {"51d22m49sE", {"51", "22", "49", 'E'}},
        {"51d 22m 49s E", {"51", "22", "49", 'E'}},
        {"51D22M49S", {"51", "22", "49", 0}}, // after the letter m, S is the seconds
        {"51d22m49sS", {"-51", "-22", "-49", 'S'}},
        {"S51d22m49s", {"-51", "-22", "-49", 'S'}},
        {"35 40 37.5S", {"-35", "-40", "-37.5", 'S'}}, // elsewhere S is the south
        {"N35 40 37.5", {"35", "40", "37.5", 'N'}},
        {"w 51 22 49", {"-51", "-22", "-49", 'W'}},
        {"35.5e", {"35.5", "0", "0", 'E'}},
        {"-35 40 37.5", {"-35", "-40", "-37.5", 0}},
        {"35\u00b0 40' 37.5'' N", {"35", "40", "37.5", 'N'}},
        {"35\u00ba40\u201937\"", {"35", "40", "37", 0}},
        {"40'", {"0", "40", "0", 0}},               // a missing part is "0"
        {"35\u00b037.5\"", {"35", "0", "37.5", 0}}, // marks place the parts
        {"35 40", {"35", "40", "0", 0}},
        {".5", {".5", "0", "0", 0}},
        {"35.", {"35.", "0", "0", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectParts(SplitAngle(c.text, "."), c.parts);
    }
}

TEST(SplitAngle, RefusesWhatIsNotOneAngle) {
    const char* cases[] = {
        "",
        "   ",
        "N",
        "-",
        "abc",
        "35x",
        "-35 N",
        "N -35",
        "N35 40S",
        "35 40 37 12",
        "35.5 30",
        "35 40.5 12",
        "40' 35\u00b0",
        "35\u00b0 40\u00b0",

        "35 N 40",
        "1.2.3",
        "35..5",
        "35,5",
        "1e3",
        "35 - 40",
        "35\u00b0:40",
        "- 35",
        "35 40 37.5 51 22 49",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SplitAngle(text, ".").has_value());
    }
}

TEST(SplitAngle, TurnsThePointIntoTheUsersSeparator) {
    expectParts(SplitAngle("35 40 37.5", ","), {"35", "40", "37,5", 0});
    expectParts(SplitAngle("35 40 37,5 S", ","), {"-35", "-40", "-37,5", 'S'});
    expectParts(SplitAngle("-35,677083", ","), {"-35,677083", "0", "0", 0});
    expectParts(SplitAngle("12\u066b5", "\u066b"), {"12\u066b5", "0", "0", 0});
    EXPECT_FALSE(SplitAngle("35,5", ".").has_value());
}

// The parts are never re-formatted, so reading them gives the very long double that reading the
// window's three fields gives.
TEST(SplitAngle, ReadsToTheSameBitsAsTheFields) {
    const struct {
        const char* text;
        const char* separator;
        const char* deg;
        const char* min;
        const char* sec;
    } cases[] = {
        {"35.677083", ".", "35.677083", "0", "0"},
        {"35.677083", ",", "35,677083", "0", "0"},
        {"-35.677083", ".", "-35.677083", "0", "0"},
        {"35 40 37", ".", "35", "40", "37"},
        {"21\u00b024'59.042525\"", ".", "21", "24", "59.042525"},
        {"39:50:01.347236", ".", "39", "50", "01.347236"},
        {"0.1234567890123456789012", ".", "0.1234567890123456789012", "0", "0"},
        {"35 40 37.5 S", ".", "-35", "-40", "-37.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parts = SplitAngle(c.text, c.separator);
        ASSERT_TRUE(parts.has_value());
        const long double split =
            ReadDms(parts->texts[0], parts->texts[1], parts->texts[2], c.separator);
        const long double fields = ReadDms(c.deg, c.min, c.sec, c.separator);
        EXPECT_EQ(std::memcmp(&split, &fields, 10), 0) << "the 80 bits differ";
    }
}

TEST(SplitCoordinate, FindsTheLatitudeAndTheLongitude) {
    const struct {
        const char* text;
        const char* separator;
        Expected lat, lon;
    } cases[] = {
        {"35\u00b040\u203237.5\u2033N 51\u00b022\u203249\u2033E",
         ".",
         {"35", "40", "37.5", 'N'},
         {"51", "22", "49", 'E'}},
        {"35.677083, 51.380278", ".", {"35.677083", "0", "0", 0}, {"51.380278", "0", "0", 0}},
        {"35.677083 51.380278", ".", {"35.677083", "0", "0", 0}, {"51.380278", "0", "0", 0}},
        {"35.677083;51.380278", ".", {"35.677083", "0", "0", 0}, {"51.380278", "0", "0", 0}},
        {"N35 40 37.5 E51 22 49", ".", {"35", "40", "37.5", 'N'}, {"51", "22", "49", 'E'}},
        {"35 40 37.5 51 22 49", ".", {"35", "40", "37.5", 0}, {"51", "22", "49", 0}},
        {"51 22 49 E 35 40 37.5 S", ".", {"-35", "-40", "-37.5", 'S'}, {"51", "22", "49", 'E'}},
        {"51.38W 35.68", ".", {"35.68", "0", "0", 0}, {"-51.38", "0", "0", 'W'}},
        {"35.5N51.2E", ".", {"35.5", "0", "0", 'N'}, {"51.2", "0", "0", 'E'}},
        {"-33.9 -70.6", ".", {"-33.9", "0", "0", 0}, {"-70.6", "0", "0", 0}},
        {"35,5 51,2", ",", {"35,5", "0", "0", 0}, {"51,2", "0", "0", 0}},
        {"35,5; 51,2", ",", {"35,5", "0", "0", 0}, {"51,2", "0", "0", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parts = SplitCoordinate(c.text, c.separator);
        ASSERT_TRUE(parts.has_value());
        expectParts(parts->lat, c.lat);
        expectParts(parts->lon, c.lon);
    }
}

TEST(SplitCoordinate, RefusesWhatIsNotExactlyTwoAngles) {
    const struct {
        const char* text;
        const char* separator;
    } cases[] = {
        {"35.5", "."},           {"", "."},
        {"35.5 51.2 12.1", "."}, {"35 40 51", "."}, // 35 | 40 51 or 35 40 | 51
        {"35N 51S", "."},                           // two latitudes
        {"35E, 51W", "."},                          // two longitudes
        {"35.5, 51.2, 3", "."},  {"35.5; 51.2; 3", "."},
        {"35,5, 51,2", ","}, // a comma separator never splits a pair
        {"35.5, abc", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(SplitCoordinate(c.text, c.separator).has_value());
    }
}
