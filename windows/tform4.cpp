#include "windows/tform4.h"

#include "geodesy/fpfault.h"
#include "geodesy/transversemercator.h"
#include "windows/ellipsoidselector.h"
#include "windows/picture.h"

#include <QComboBox>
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

TForm4::TForm4()
    : FixedWindow("Form4", QStringLiteral("Transverse Mercator  Projection  ( TM )"), 491, 303) {
    GroupBox1 = group(this, "GroupBox1", QString(), 4, 2, 483, 297);
    QWidget* g = GroupBox1;
    Bevel1 = bevel(g, "Bevel1", 240, 8, 2, 188);
    Bevel2 = bevel(g, "Bevel2", 4, 200, 475, 2);

    // Geographic half: Phi and Lan as degrees, minutes, seconds.
    label(g, "Label28", QStringLiteral("o"), 76, 8);
    label(g, "Label29", QStringLiteral("'"), 116, 8);
    label(g, "Label30", QStringLiteral("\""), 166, 8);
    label(g, "Label19", QStringLiteral("Phi  :"), 8, 27, true);
    Ed1 = edit(g, "Ed1", localizedDefault("35"), 60, 24, 40);
    Ed2 = edit(g, "Ed2", localizedDefault("40"), 104, 24, 32);
    Ed3 = edit(g, "Ed3", localizedDefault("37"), 140, 24, 92);
    label(g, "Label20", QStringLiteral("Lan :"), 8, 53, true);
    Ed4 = edit(g, "Ed4", localizedDefault("51"), 60, 50, 40);
    Ed5 = edit(g, "Ed5", localizedDefault("22"), 104, 50, 32);
    Ed6 = edit(g, "Ed6", localizedDefault("49"), 140, 50, 92);

    // Grid half: X and Y in metres.
    label(g, "Label21", QStringLiteral("X :"), 252, 27, true);
    Ed7 = edit(g, "Ed7", localizedDefault("34412.8519821852"), 280, 24, 140);
    label(g, "Label26", QStringLiteral("( M )"), 428, 27);
    label(g, "Label22", QStringLiteral("Y :"), 252, 53, true);
    Ed8 = edit(g, "Ed8", localizedDefault("3948184.64318727"), 280, 50, 140);
    label(g, "Label27", QStringLiteral("( M )"), 428, 53);

    // The two commands.
    BitBtn4 = new QPushButton(Picture(QStringLiteral(":/pictures/grid.png")),
                              QStringLiteral("TM :  ( Phi , Lan )  TO  ( X , Y )"), g);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setGeometry(8, 80, 224, 32);
    BitBtn5 = new QPushButton(Picture(QStringLiteral(":/pictures/globe.png")),
                              QStringLiteral("TM :  ( X , Y )  TO  ( Phi, Lan )"), g);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setGeometry(252, 80, 224, 32);
    for (QPushButton* b : {BitBtn4, BitBtn5})
        b->setIconSize(QSize(20, 20));

    // Ellipsoid row with K; below the selector the "Other Ellipsoid" fields.
    label(g, "Label18", QStringLiteral("Ellipsoid :"), 8, 125);
    Selector = new EllipsoidSelector(this, g, EllipsoidSelector::kTransverseMercator);
    Selector->ComboBox1->setGeometry(72, 121, 160, 22);
    Selector->Label33->setGeometry(8, 153, 30, 18);
    Selector->Edit5->setGeometry(38, 152, 78, 21);
    Selector->Label34->setGeometry(122, 153, 44, 18);
    Selector->Edit6->setGeometry(166, 152, 66, 21);
    label(g, "Label23", QStringLiteral("K (scale) : "), 252, 125);
    Edit1 = edit(g, "Edit1", localizedDefault("0.999614592693803"), 320, 121, 156);
    Edit1->setEnabled(false);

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

    QWidget* order[] = {Ed1,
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
                        Edit1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    BitBtn4->setDefault(true);
    Ed1->setFocus();

    connect(BitBtn4, &QPushButton::clicked, this, &TForm4::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm4::BitBtn5Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm4::BitBtn8Click);
}

TForm4::Origin TForm4::readOrigin(bool formEccentricity, double* e2, double* e) {
    Origin o{};
    const auto [a, f] = Selector->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
    o.a = a;
    o.f = f;
    o.k0 = Store(readNumber(Edit13));
    if (formEccentricity) {
        // Formed before any angle is read, so an unusable ellipsoid is reported here.
        *e2 = Store(2 * static_cast<ld>(f) - static_cast<ld>(f) * f);
        *e = Store(std::sqrt(static_cast<ld>(*e2)));
    }
    o.Phi0 = Store(readDms({Edit7, Edit8, Edit9}));
    o.Lan0 = Store(readDms({Edit10, Edit11, Edit12}));
    return o;
}

void TForm4::BitBtn4Click() {
    runCommand(this, [this] {
        double e2 = 0;
        double e = 0;
        const Origin o = readOrigin(true, &e2, &e);
        const double Phi = Store(readDms(phiFields()));
        const double Lan = Store(readDms(lanFields()));
        // No false easting; the northing counts from the origin latitude.
        const geodesy::TmGrid grid = geodesy::TmForward(o.a, e2, e, o.k0, o.Lan0, Phi, Lan, o.Phi0);
        writeNumber(Ed7, grid.E);
        writeNumber(Ed8, grid.Y);
        writeNumber(Edit1, grid.K);
    });
}

void TForm4::BitBtn5Click() {
    runCommand(this, [this] {
        const Origin o = readOrigin(false, nullptr, nullptr);
        const double X = Store(readNumber(Ed7));
        const double Y = Store(readNumber(Ed8));
        const double xr = Store(static_cast<ld>(X) / o.k0);
        const double yr = Store(static_cast<ld>(Y) / o.k0);
        const geodesy::TmPosition p = geodesy::TmInverse(o.a, o.f, o.Lan0, xr, yr, o.Phi0);
        writeDms(phiFields(), p.Phi);
        writeDms(lanFields(), p.Lan);
    });
}

void TForm4::BitBtn8Click() {
    for (QLineEdit* field : {Ed1, Ed2, Ed3, Ed4, Ed5, Ed6})
        writeText(field, localizedDefault("00"));
    writeText(Ed7, localizedDefault("0"));
    writeText(Ed8, localizedDefault("0"));
}

} // namespace terravue
