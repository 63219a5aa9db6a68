/*
 * Builds the UTM window on top of TmWindow, which supplies the position and grid fields, the
 * ellipsoid selector and two command buttons, and converts points both ways. The forward command,
 * the inverse command and the zone tracking run inside runCommand: they read fields, compute
 * through the geodesy functions and write the results back. The central meridian and the zone are
 * shared state kept as text. Forward reads the meridian and rewrites the zone, inverse reads the
 * zone and rewrites the meridian, and focus entering a position field derives both from the
 * longitude.
 */
#include "windows/tform2.h"

#include "geodesy/fpfault.h"
#include "geodesy/transversemercator.h"
#include "geodesy/utm.h"
#include "windows/ellipsoidselector.h"
#include "windows/picture.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace terravue {

using geodesy::fp::Store;
using ld = long double;

TForm2::TForm2()
    : TmWindow("Form2", QStringLiteral("Universal Transverse Mercator  Projection  ( Utm )"), 476,
               240, 232,
               {"UTM :  ( Phi , Lan )  TO  ( X , Y )", " ( X , Y )  TO  ( Phi, Lan )",
                "534412.851982185"}) {
    QWidget* g = GroupBox1;
    label(g, "Label5", QStringLiteral("Zone  :"), 244, 151);
    Edit4 = edit(g, "Edit4", localizedDefault("39"), 312, 148, 48);

    BitBtn8 = retryButton(g, "BitBtn8", 8, 172, 90, 25);

    // Bottom row: the central meridian and its zone, and the four zones of Iran.
    label(g, "Label2", QStringLiteral("Lan 0 :"), 8, 211);
    // The starting meridian and zone belong together: UTM zone 39 is centred on 6 * 39 - 183 = 51
    // degrees.
    Edit2 = edit(g, "Edit2", localizedDefault("51"), 56, 207, 44);
    label(g, "Label3", QStringLiteral("Iran : 45 ,  51 , 57 , 63"), 108, 211);
    label(g, "Label1", QStringLiteral("Zone  :"), 244, 211);
    Edit3 = edit(g, "Edit3", localizedDefault("39"), 290, 207, 40);
    // Edit3 only shows the zone; the inverse command takes its zone from Edit4.
    disableResultField(Edit3);
    Edit3->setAccessibleName(QStringLiteral("Zone of Lan 0"));
    label(g, "Label4", QStringLiteral("Iran : 38 , 39 , 40 , 41"), 338, 211);

    tabOrder({Ed1, Ed2, Ed3, Ed4, Ed5, Ed6, Selector->ComboBox1, Edit2, BitBtn4, BitBtn8, Ed7, Ed8,
              Edit4, BitBtn5, Edit1, Edit3, Selector->Edit5, Selector->Edit6});

    connect(BitBtn4, &QPushButton::clicked, this, &TForm2::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm2::BitBtn5Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm2::BitBtn8Click);
    // Edit2 and Edit4 are left out, so entering them to type a value does not recompute it.
    for (QLineEdit* field : {Ed1, Ed2, Ed3, Ed4, Ed5, Ed6})
        field->installEventFilter(this);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The focus moving into a position field from elsewhere in the window; not the window
    // itself becoming active again (after an error box, for one).
    if (event->type() == QEvent::FocusIn) {
        // The cast holds because a FocusIn event is a QFocusEvent. A closing popup also hands the
        // focus back, and that must not replace a meridian or zone the user typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == Ed1)
                Ed1Enter();
            else if (watched == Ed2)
                Ed2Enter();
            else if (watched == Ed3)
                Ed3Enter();
            else if (watched == Ed4)
                Ed4Enter();
            else if (watched == Ed5)
                Ed5Enter();
            else if (watched == Ed6)
                Ed6Enter();
        }
    }
    // Tracking never swallows the event; the base gets it in every case.
    return TmWindow::eventFilter(watched, event);
}

void TForm2::BitBtn4Click() {
    runCommand(this, [this] {
        const auto [a, f] = Selector->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
        const geodesy::Shape shape = geodesy::ShapeOf(a, f);
        const double Phi = Store(readDms(phiFields()));
        const double Lan = Store(readDms(lanFields()));
        // The meridian comes from Edit2, not from the point's longitude, so a value typed after
        // the last visit to a position field is the one used.
        const double Lan0 = Store(readNumber(Edit2));
        const double Zone = geodesy::UtmZoneOf(Lan0);
        writeNumber(Edit3, Zone);
        writeNumber(Edit4, Zone);
        const geodesy::TmGrid grid = geodesy::UtmForward(shape, Lan0, Phi, Lan);
        writeNumber(Ed7, grid.x);
        writeNumber(Ed8, grid.y);
        writeNumber(Edit1, grid.k);
    });
}

void TForm2::BitBtn5Click() {
    runCommand(this, [this] {
        const auto [a, f] = Selector->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
        // Only the zone counts here; whatever stands in Edit2 is replaced by the zone's own
        // meridian.
        const double Zone = Store(readNumber(Edit4));
        const double Lan0 = geodesy::UtmCentralMeridian(Zone);
        // The zone and its meridian are shown before the grid coordinates are read.
        writeNumber(Edit3, Zone);
        writeNumber(Edit2, Lan0);
        const double X = Store(readNumber(Ed7));
        const double Y = Store(readNumber(Ed8));
        const geodesy::LatLon p = geodesy::UtmInverse(a, f, Lan0, X, Y);
        writeDms(phiFields(), p.lat);
        writeDms(lanFields(), p.lon);
    });
}

void TForm2::BitBtn8Click() {
    resetPositionAndGrid();
    // 0.9996 is UTM's scale factor on the central meridian. The meridian and zone fields are not
    // written here.
    writeText(Edit1, localizedDefault("0.9996"));
}

void TForm2::trackZone() {
    runCommand(this, [this] {
        const double Lan = Store(readDms(lanFields()));
        // A longitude for which the table gives no meridian is passed to UtmZoneOf itself.
        const double meridian = geodesy::CentralMeridianTable(Lan).value_or(Lan);
        const double Zone = geodesy::UtmZoneOf(meridian);
        writeNumber(Edit3, Zone);
        writeNumber(Edit4, Zone);
        // The meridian is worked out from the zone text just written to Edit4, so this line must
        // follow that write. Edit2 thus gets the zone's meridian, not the table value or the raw
        // longitude.
        writeNumber(Edit2, geodesy::UtmCentralMeridian(Store(readNumber(Edit4))));
    });
}

} // namespace terravue
