/*
 * Pins the ellipsoid table by exact equality, with no tolerance. One test fixes the order of
 * names, the next looks up twelve of them with FindEllipsoid and compares axis and flattening to
 * the last bit. The others fix which texts are refused and show that one typed quotient gives the
 * flattening of a catalogue entry.
 */
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"

#include <gtest/gtest.h>

using namespace geodesy;

TEST(EllipsoidCatalogue, ThirteenNamesInSelectorOrder) {
    ASSERT_EQ(EllipsoidCatalogue.size(), 13u);
    EXPECT_EQ(EllipsoidCatalogue[0], "Hayford");
    EXPECT_EQ(EllipsoidCatalogue[7], "Airy     1849");
    EXPECT_EQ(EllipsoidCatalogue[9], "Bessel 1841");
    EXPECT_EQ(EllipsoidCatalogue[10], "GRS 80");
    EXPECT_EQ(EllipsoidCatalogue[11], "WGS 84 (298.257223563)");
    EXPECT_EQ(EllipsoidCatalogue[12], "Other Ellipsoid");
}

TEST(EllipsoidCatalogue, FlatteningIsTheDoubleNearestTheExactQuotient) {
    // 1/f and the quotient 1/(1/f) to more digits than a double holds.
    const struct {
        const char* name;
        double a;
        long double exact;
    } cases[] = {
        {"Hayford", 6378388, 1.0L / 297},
        {"WGS 84", 6378137, 0.003352779454167504861530209L},
        {"WGS 72", 6378135, 0.003352779454167504861530209L},
        {"Australian", 6378180, 0.003352891869237217099748533L},
        {"Krasovsky", 6378245, 0.003352329869259135098893731L},
        {"Clarke 1880", 6378249.1, 0.003407619437061268997478362L},
        {"Clarke 1866", 6378206.4, 0.003390060343074106719099600L},
        {"Airy     1849", 6377563.4, 0.003340906053721769343846051L},
        {"Everest 1830", 6377276.3, 0.003324468085106382978723404L},
        {"Bessel 1841", 6377397.2, 0.003342804613070366037105131L},
        {"GRS 80", 6378137, 0.003352810681182318935434146L},
        {"WGS 84 (298.257223563)", 6378137, 0.003352810664747480719845528L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = FindEllipsoid(c.name);
        // Ends the test on a failed lookup, because the next lines dereference the result.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->a, c.a);
        // The long double quotient is narrowed to double once, here, so a flattening that was
        // rounded twice on its way can miss it by one bit.
        EXPECT_EQ(e->f, static_cast<double>(c.exact));
    }
    // For the two Clarke ellipsoids and the defining WGS 84, dividing 1 by the double 1/f is one
    // bit off.
    EXPECT_NE(FindEllipsoid("Clarke 1866")->f, 1.0 / 294.98);
    EXPECT_NE(FindEllipsoid("Clarke 1880")->f, 1.0 / 293.46);
    EXPECT_NE(FindEllipsoid("WGS 84 (298.257223563)")->f, 1.0 / 298.257223563);
}

TEST(EllipsoidCatalogue, NamesMatchOnlyExactly) {
    // The table spells Airy with five blanks, so one blank finds nothing. Other Ellipsoid is the
    // catalogue's last name, yet has no entry to return.
    for (const char* text : {"wgs 84", "WGS 84 ", " WGS 84", "Airy 1849", "Other Ellipsoid", ""})
        EXPECT_FALSE(FindEllipsoid(text)) << text;
    EXPECT_EQ(NotAKnownEllipsoid("wgs"), "'wgs' is not a known ellipsoid");
}

TEST(EllipsoidCatalogue, OtherEllipsoidWithTheDefaultTextsIsWgs84) {
    fp::Clear();
    // Only the division runs in long double; 298.26 is a double literal and already rounded.
    const double f = fp::Store(1.0L / 298.26);
    EXPECT_EQ(f, FindEllipsoid("WGS 84")->f);
}
