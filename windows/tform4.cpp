/*
 * Adds the fields of a user-defined origin to the common TmWindow and converts points to and from
 * Transverse Mercator coordinates. Both commands start with readOrigin, which collects the
 * ellipsoid, the central scale factor and the origin in a fixed order, and then read their own
 * input fields. Forward hands the scale factor to the projection, while inverse divides it out of
 * the coordinates beforehand. Nothing is cached between commands; the fields are the only state.
 */
#include "windows/tform4.h"

#include "geodesy/fpfault.h"
#include "geodesy/transversemercator.h"
#include "windows/ellipsoidselector.h"
#include "windows/picture.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace terravue {

using geodesy::fp::Store;
using ld = long double;

// The starting figure 34412.85 is the UTM window's 534412.85 without UTM's false easting of
// 500000. The scale of 0.9996 and the meridian of 51 set below match UTM zone 39.
TForm4::TForm4()
    : TmWindow("Form4", QStringLiteral("Transverse Mercator  Projection  ( TM )"), 491, 303, 240,
               {"TM :  ( Phi , Lan )  TO  ( X , Y )", "TM :  ( X , Y )  TO  ( Phi, Lan )",
                "34412.8519821852"}) {
    QWidget* g = GroupBox1;

    // The origin group: K.0, then Phi 0 and Lan 0 as degrees, minutes, seconds.
    label(g, "Label11", QStringLiteral("K.0 (scale) : "), 8, 213, true);
    Edit13 = edit(g, "Edit13", localizedDefault("0.9996000000000"), 96, 209, 120);
    label(g, "Label8", QStringLiteral("o"), 76, 236);
    label(g, "Label9", QStringLiteral("'"), 116, 236);
    label(g, "Label10", QStringLiteral("\""), 166, 236);
    label(g, "Label6", QStringLiteral("Phi0  :"), 8, 253, true);
    Edit7 = edit(g, "Edit7", localizedDefault("00"), 60, 250, 40);
    Edit8 = edit(g, "Edit8", localizedDefault("00"), 104, 250, 32);
    Edit9 = edit(g, "Edit9", localizedDefault("00"), 140, 250, 92);
    label(g, "Label7", QStringLiteral("Lan0 :"), 8, 275, true);
    Edit10 = edit(g, "Edit10", localizedDefault("51"), 60, 272, 40);
    Edit11 = edit(g, "Edit11", localizedDefault("00"), 104, 272, 32);
    Edit12 = edit(g, "Edit12", localizedDefault("00"), 140, 272, 92);

    BitBtn8 = retryButton(g, "BitBtn8", 386, 264, 90, 25);

    // The ellipsoid and origin fields come before BitBtn4, so tabbing passes the forward command's
    // inputs before reaching its button.
    tabOrder({Ed1,
              Ed2,
              Ed3,
              Ed4,
              Ed5,
              Ed6,
              Selector->ComboBox1,
              Selector->Edit5,
              Selector->Edit6,
              Edit13,
              Edit7,
              Edit8,
              Edit9,
              Edit10,
              Edit11,
              Edit12,
              BitBtn4,
              BitBtn8,
              Ed7,
              Ed8,
              BitBtn5,
              Edit1});

    connect(BitBtn4, &QPushButton::clicked, this, &TForm4::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm4::BitBtn5Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm4::BitBtn8Click);
}

// With formEccentricity true, shape must point to a valid object, which is filled in; with false
// it is never dereferenced and may be null.
TForm4::Origin TForm4::readOrigin(bool formEccentricity, geodesy::Shape* shape) {
    Origin o{};
    const auto [a, f] = Selector->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
    o.a = a;
    o.f = f;
    // The scale factor is read before the shape is formed, so an unreadable K.0 is met ahead of an
    // unusable ellipsoid.
    o.k0 = Store(readNumber(Edit13));
    if (formEccentricity) {
        // Formed before any angle is read, so an unusable ellipsoid is reported here.
        *shape = geodesy::ShapeOf(a, f);
    }
    o.Phi0 = Store(readDms({Edit7, Edit8, Edit9}));
    o.Lan0 = Store(readDms({Edit10, Edit11, Edit12}));
    return o;
}

void TForm4::BitBtn4Click() {
    runCommand(this, [this] {
        // Filled by readOrigin, and needed only by the forward projection.
        geodesy::Shape shape{};
        const Origin o = readOrigin(true, &shape);
        const double Phi = Store(readDms(phiFields()));
        const double Lan = Store(readDms(lanFields()));
        // No false easting; the northing counts from the origin latitude.
        const geodesy::TmGrid grid = geodesy::TmForward(shape, o.k0, o.Lan0, Phi, Lan, o.Phi0);
        writeNumber(Ed7, grid.x);
        writeNumber(Ed8, grid.y);
        writeNumber(Edit1, grid.k);
    });
}

void TForm4::BitBtn5Click() {
    runCommand(this, [this] {
        // No shape is requested because TmInverse takes a and f directly.
        const Origin o = readOrigin(false, nullptr);
        const double X = Store(readNumber(Ed7));
        const double Y = Store(readNumber(Ed8));
        // TmInverse has no scale parameter, so the central scale is removed here: with k0 =
        // 0.9996, X = 34412.852 becomes about 34426.623. The division is done in long double and
        // Store brings the quotient to double. Both coordinates need the same treatment.
        const double xr = Store(static_cast<ld>(X) / o.k0);
        const double yr = Store(static_cast<ld>(Y) / o.k0);
        const geodesy::LatLon p = geodesy::TmInverse(o.a, o.f, o.Lan0, xr, yr, o.Phi0);
        writeDms(phiFields(), p.lat);
        writeDms(lanFields(), p.lon);
    });
}

void TForm4::BitBtn8Click() {
    // The origin fields and K.0 are not written here.
    resetPositionAndGrid();
}

} // namespace terravue
