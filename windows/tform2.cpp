#include "windows/tform2.h"

#include "geodesy/fpfault.h"
#include "geodesy/transversemercator.h"
#include "geodesy/utmzone.h"
#include "windows/ellipsoidselector.h"
#include "windows/picture.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace terravue {

using geodesy::fp::Store;
using ld = long double;

TForm2::TForm2()
    : FixedWindow("Form2", QStringLiteral("Universal Transverse Mercator  Projection  ( Utm )"),
                  476, 240) {
    GroupBox1 = group(this, "GroupBox1", QString(), 4, 2, 468, 234);
    QWidget* g = GroupBox1;
    Bevel1 = bevel(g, "Bevel1", 232, 8, 2, 188);
    Bevel2 = bevel(g, "Bevel2", 4, 200, 460, 2);

    // Geographic half: Phi and Lan as degrees, minutes, seconds.
    label(g, "Label28", QStringLiteral("o"), 76, 8);
    label(g, "Label29", QStringLiteral("'"), 116, 8);
    label(g, "Label30", QStringLiteral("\""), 166, 8);
    label(g, "Label19", QStringLiteral("Phi  :"), 8, 27, true);
    Ed1 = edit(g, "Ed1", localizedDefault("35"), 60, 24, 40);
    Ed2 = edit(g, "Ed2", localizedDefault("40"), 104, 24, 32);
    Ed3 = edit(g, "Ed3", localizedDefault("37"), 140, 24, 84);
    label(g, "Label20", QStringLiteral("Lan :"), 8, 53, true);
    Ed4 = edit(g, "Ed4", localizedDefault("51"), 60, 50, 40);
    Ed5 = edit(g, "Ed5", localizedDefault("22"), 104, 50, 32);
    Ed6 = edit(g, "Ed6", localizedDefault("49"), 140, 50, 84);

    // Grid half: X and Y in metres.
    label(g, "Label21", QStringLiteral("X :"), 244, 27, true);
    Ed7 = edit(g, "Ed7", localizedDefault("534412.851982185"), 272, 24, 136);
    label(g, "Label26", QStringLiteral("( M )"), 414, 27);
    label(g, "Label22", QStringLiteral("Y :"), 244, 53, true);
    Ed8 = edit(g, "Ed8", localizedDefault("3948184.64318727"), 272, 50, 136);
    label(g, "Label27", QStringLiteral("( M )"), 414, 53);

    // The two commands side by side.
    BitBtn4 = new QPushButton(Picture(QStringLiteral(":/pictures/grid.png")),
                              QStringLiteral("UTM :  ( Phi , Lan )  TO  ( X , Y )"), g);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setGeometry(8, 80, 216, 32);
    BitBtn5 = new QPushButton(Picture(QStringLiteral(":/pictures/globe.png")),
                              QStringLiteral(" ( X , Y )  TO  ( Phi, Lan )"), g);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setGeometry(244, 80, 216, 32);
    for (QPushButton* b : {BitBtn4, BitBtn5})
        b->setIconSize(QSize(20, 20));

    // Ellipsoid row with K; below it the "Other Ellipsoid" fields and, on the right, the zone.
    label(g, "Label18", QStringLiteral("Ellipsoid :"), 8, 125);
    Selector = new EllipsoidSelector(this, g, EllipsoidSelector::kTransverseMercator);
    Selector->ComboBox1->setGeometry(72, 121, 152, 22);
    Selector->Label33->setGeometry(8, 149, 30, 18);
    Selector->Edit5->setGeometry(38, 148, 74, 21);
    Selector->Label34->setGeometry(116, 149, 44, 18);
    Selector->Edit6->setGeometry(160, 148, 64, 21);
    label(g, "Label23", QStringLiteral("K (scale) : "), 244, 125);
    Edit1 = edit(g, "Edit1", localizedDefault("0.999614592693803"), 312, 121, 148);
    Edit1->setEnabled(false);
    label(g, "Label5", QStringLiteral("Zone  :"), 244, 151);
    Edit4 = edit(g, "Edit4", localizedDefault("39"), 312, 148, 48);

    BitBtn8 = retryButton(g, "BitBtn8", 8, 172, 90, 25);

    // Bottom row: the central meridian and its zone, and the four zones of Iran.
    label(g, "Label2", QStringLiteral("Lan 0 :"), 8, 211);
    Edit2 = edit(g, "Edit2", localizedDefault("51"), 56, 207, 44);
    label(g, "Label3", QStringLiteral("Iran : 45 ,  51 , 57 , 63"), 108, 211);
    label(g, "Label1", QStringLiteral("Zone  :"), 244, 211);
    Edit3 = edit(g, "Edit3", localizedDefault("39"), 290, 207, 40);
    Edit3->setEnabled(false);
    Edit3->setAccessibleName(QStringLiteral("Zone of Lan 0"));
    label(g, "Label4", QStringLiteral("Iran : 38 , 39 , 40 , 41"), 338, 211);

    QWidget* order[] = {Ed1,
                        Ed2,
                        Ed3,
                        Ed4,
                        Ed5,
                        Ed6,
                        Selector->ComboBox1,
                        Edit2,
                        BitBtn4,
                        BitBtn8,
                        Ed7,
                        Ed8,
                        Edit4,
                        BitBtn5,
                        Edit1,
                        Edit3,
                        Selector->Edit5,
                        Selector->Edit6};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    BitBtn4->setDefault(true);
    Ed1->setFocus();

    connect(BitBtn4, &QPushButton::clicked, this, &TForm2::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm2::BitBtn5Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm2::BitBtn8Click);
    for (QLineEdit* field : {Ed1, Ed2, Ed3, Ed4, Ed5, Ed6})
        field->installEventFilter(this);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The focus moving into a position field from elsewhere in the window; not the window
    // itself becoming active again (after an error box, for one).
    if (event->type() == QEvent::FocusIn) {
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
    return FixedWindow::eventFilter(watched, event);
}

void TForm2::BitBtn4Click() {
    runCommand(this, [this] {
        const auto [a, f] = Selector->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
        const double k0 = geodesy::kUtmScale;
        const double e2 = Store(2 * static_cast<ld>(f) - static_cast<ld>(f) * f);
        const double e = Store(std::sqrt(static_cast<ld>(e2)));
        const double Phi = Store(readDms(phiFields()));
        const double Lan = Store(readDms(lanFields()));
        const double Lan0 = Store(readNumber(Edit2));
        const double Zone = geodesy::UtmZoneOf(Lan0);
        writeNumber(Edit3, Zone);
        writeNumber(Edit4, Zone);
        const geodesy::TmGrid grid = geodesy::TmForward(a, e2, e, k0, Lan0, Phi, Lan);
        // The false easting applies east of Greenwich and on it.
        const double X =
            Lan0 >= 0 ? Store(grid.E + static_cast<ld>(geodesy::kUtmFalseEasting)) : grid.E;
        writeNumber(Ed7, X);
        writeNumber(Ed8, grid.Y);
        writeNumber(Edit1, grid.K);
    });
}

void TForm2::BitBtn5Click() {
    runCommand(this, [this] {
        const auto [a, f] = Selector->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
        const double Zone = Store(readNumber(Edit4));
        const double Lan0 = geodesy::UtmCentralMeridian(Zone);
        // The zone and its meridian are shown before the grid coordinates are read.
        writeNumber(Edit3, Zone);
        writeNumber(Edit2, Lan0);
        const double X = Store(readNumber(Ed7));
        const double Y = Store(readNumber(Ed8));
        const double k0 = geodesy::kUtmScale;
        const double xr = Lan0 >= 0 ? Store((X - static_cast<ld>(geodesy::kUtmFalseEasting)) / k0)
                                    : Store(static_cast<ld>(X) / k0);
        const double yr = Store(static_cast<ld>(Y) / k0);
        const geodesy::TmPosition p = geodesy::TmInverse(a, f, Lan0, xr, yr);
        writeDms(phiFields(), p.Phi);
        writeDms(lanFields(), p.Lan);
    });
}

void TForm2::BitBtn8Click() {
    for (QLineEdit* field : {Ed1, Ed2, Ed3, Ed4, Ed5, Ed6})
        writeText(field, localizedDefault("00"));
    writeText(Ed7, localizedDefault("0"));
    writeText(Ed8, localizedDefault("0"));
    writeText(Edit1, localizedDefault("0.9996"));
}

void TForm2::trackZone() {
    runCommand(this, [this] {
        const double Lan = Store(readDms(lanFields()));
        const double meridian = geodesy::CentralMeridianTable(Lan).value_or(Lan);
        const double Zone = geodesy::UtmZoneOf(meridian);
        writeNumber(Edit3, Zone);
        writeNumber(Edit4, Zone);
        writeNumber(Edit2, geodesy::UtmCentralMeridian(Store(readNumber(Edit4))));
    });
}

} // namespace terravue
