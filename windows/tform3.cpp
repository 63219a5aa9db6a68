/*
 * Lays out the Lambert window and converts one point between latitude and longitude and plane
 * coordinates. Small lambdas in the constructor build the repeated rows of degrees, minutes and
 * seconds, and the resulting field pointers are kept in members. Both conversions go through
 * readConeFields, which gathers the ellipsoid, the origin and the two parallels as numbers, and
 * through ConeFields::cone, which turns them into the geodesy object. No cone is kept between
 * commands, so each conversion uses what the fields hold at that moment. Angles are in radians
 * inside the commands and in degrees, minutes and seconds on the window.
 */
#include "windows/tform3.h"

#include "geodesy/fpfault.h"
#include "geodesy/lambert.h"
#include "geodesy/numbertext.h"
#include "windows/picture.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace terravue {
namespace {

// The columns of a degrees, minutes and seconds row, in the coordinates of its group box.
constexpr int kFieldWidth = 41;
// Distance between the left edges of neighbouring fields: 41 for the field and 7 for the gap, so a
// row at x = 58 has its fields at 58, 106 and 154.
constexpr int kFieldStep = 48;

// The digits of X and Y get equal width. The style hint and the fixed pitch steer Qt to another
// monospaced font if the system's fixed font cannot be matched.
QFont resultFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

} // namespace

TForm3::TForm3() : FixedWindow("Form3", QStringLiteral("Lambert  Projection"), 474, 310) {
    // Here x is the left edge of the row's first field, the same value that is given to row, so
    // the two calls must change together. With x = 58 the marks stand at 74, 124 and 171, near the
    // middle of each field.
    const auto marks = [&](QWidget* box, const char* deg, const char* min, const char* sec, int x) {
        label(box, deg, QStringLiteral("o"), x + 16, 14);
        label(box, min, QStringLiteral("'"), x + kFieldStep + 18, 14);
        label(box, sec, QStringLiteral("\""), x + 2 * kFieldStep + 17, 14);
    };
    // A bold 10-point caption.
    const auto bigLabel = [&](QWidget* box, const char* name, const QString& text, int x, int y) {
        QLabel* l = label(box, name, text, x, y);
        l->setFont(boldFont(13));
        // The label does not grow by itself when its font changes, so it is resized to keep the
        // larger text from being cut off.
        l->adjustSize();
    };
    // Makes a caption and three fields and returns the fields as degrees, minutes, seconds. The
    // members take them in that order, and the triples later given to radians rely on it.
    const auto row = [&](QWidget* box, const char* caption, const QString& text, bool bold,
                         std::array<const char*, 3> names, std::array<const char*, 3> defaults,
                         int x, int y) {
        // The caption sits 3 pixels below the top of the fields so that its text lines up with
        // theirs.
        label(box, caption, text, 8, y + 3, bold);
        std::array<QLineEdit*, 3> fields{};
        for (int i = 0; i < 3; ++i)
            fields[i] = edit(box, names[i], QString::fromLatin1(defaults[i]), x + i * kFieldStep, y,
                             kFieldWidth);
        return fields;
    };

    // The point and its plane coordinates.
    Gb1 = group(this, "Gb1", QStringLiteral("LAMBERT"), 8, 8, 209, 289);
    marks(Gb1, "Label3", "Label4", "Label5", 58);
    const auto phi = row(Gb1, "Label1", QStringLiteral("Phi :"), true, {"E1", "E2", "E3"},
                         {"35", "40", "37"}, 58, 32);
    E1 = phi[0], E2 = phi[1], E3 = phi[2];
    const auto lan = row(Gb1, "Label2", QStringLiteral("Lan :"), true, {"E4", "E5", "E6"},
                         {"51", "22", "49"}, 58, 60);
    E4 = lan[0], E5 = lan[1], E6 = lan[2];

    BitBtn1 = new QPushButton(Picture(QStringLiteral(":/pictures/arrow-down-left.png")),
                              QStringLiteral("( Phi , Lan )  TO  ( X , Y )"), Gb1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(boldFont());
    BitBtn1->setGeometry(8, 90, 193, 32);
    BitBtn1->setDefault(true);

    bigLabel(Gb1, "Label6", QStringLiteral("X :"), 8, 135);
    // The starting X is negative because the starting point, at 51 degrees 22 minutes, lies west
    // of the origin meridian of 54 degrees; Y is positive because latitude 35 lies north of the
    // origin latitude of 24.
    XL1 = edit(Gb1, "XL1", localizedDefault("-237072.200769969"), 30, 132, 142, 23);
    XL1->setFont(resultFont());
    label(Gb1, "Label24", QStringLiteral("( M )"), 175, 137);
    bigLabel(Gb1, "Label7", QStringLiteral("Y :"), 8, 164);
    YL1 = edit(Gb1, "YL1", localizedDefault("1299725.29346395"), 30, 161, 142, 23);
    YL1->setFont(resultFont());
    label(Gb1, "Label25", QStringLiteral("( M )"), 175, 166);

    BitBtn2 = new QPushButton(Picture(QStringLiteral(":/pictures/arrow-up-right.png")),
                              QStringLiteral("( X , Y )  TO  ( Phi, Lan )"), Gb1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setFont(boldFont());
    BitBtn2->setLayoutDirection(Qt::RightToLeft); // the picture right of the caption
    BitBtn2->setGeometry(8, 194, 193, 32);

    BitBtn3 = retryButton(Gb1, "BitBtn3", 8, 242, 193, 32);

    // The cone and the ellipsoid.
    Gb2 = group(this, "Gb2", QStringLiteral("Lambert Parameters"), 224, 8, 241, 289);
    // GroupBox3 and GroupBox4 are children of Gb2, so their positions count from Gb2. Their rows
    // start at x = 72, and the last field ends at 72 + 2 * 48 + 41 = 209, inside the width of 225.
    GroupBox3 = group(Gb2, "GroupBox3", QStringLiteral(" Origin "), 8, 16, 225, 88);
    marks(GroupBox3, "Label12", "Label13", "Label14", 72);
    const auto phi0 = row(GroupBox3, "Label8", QStringLiteral("Phi 0 :"), false, {"E7", "E8", "E9"},
                          {"24", "00", "00"}, 72, 32);
    E7 = phi0[0], E8 = phi0[1], E9 = phi0[2];
    const auto lan0 = row(GroupBox3, "Label9", QStringLiteral("Lan 0 :"), false,
                          {"E10", "E11", "E12"}, {"54", "00", "00"}, 72, 58);
    E10 = lan0[0], E11 = lan0[1], E12 = lan0[2];

    GroupBox4 = group(Gb2, "GroupBox4", QStringLiteral("Parallel Circuite"), 8, 108, 225, 88);
    marks(GroupBox4, "Label15", "Label16", "Label17", 72);
    const auto phi1 = row(GroupBox4, "Label10", QStringLiteral("Phi 1 :"), false,
                          {"E13", "E14", "E15"}, {"30", "00", "00"}, 72, 32);
    E13 = phi1[0], E14 = phi1[1], E15 = phi1[2];
    const auto phi2 = row(GroupBox4, "Label11", QStringLiteral("Phi 2 :"), false,
                          {"E16", "E17", "E18"}, {"36", "00", "00"}, 72, 58);
    E16 = phi2[0], E17 = phi2[1], E18 = phi2[2];

    bigLabel(Gb2, "Label18", QStringLiteral("Ellipsoid :"), 8, 207);
    // The selector brings its own combo box, labels and edit fields; the window only places them,
    // and must create the selector before the tab order names them.
    selector_ = new EllipsoidSelector(this, Gb2, EllipsoidSelector::kLambert);
    selector_->ComboBox1->setGeometry(96, 204, 137, 22);
    selector_->Label33->setGeometry(8, 236, 80, 18);
    selector_->Edit5->setGeometry(96, 234, 137, 21);
    selector_->Label34->setGeometry(8, 262, 80, 18);
    selector_->Edit6->setGeometry(96, 260, 137, 21);

    // Tab order: the point, its commands, then the cone and the ellipsoid.
    tabOrder({E1,
              E2,
              E3,
              E4,
              E5,
              E6,
              BitBtn1,
              XL1,
              YL1,
              BitBtn2,
              BitBtn3,
              E7,
              E8,
              E9,
              E10,
              E11,
              E12,
              E13,
              E14,
              E15,
              E16,
              E17,
              E18,
              selector_->ComboBox1,
              selector_->Edit5,
              selector_->Edit6});

    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm3::BitBtn3Click);
    E1->setFocus();
}

// Joins the three fields into decimal degrees and then converts: 35, 40, 37 gives 35 + 40/60 +
// 37/3600, about 35.67694 degrees, before the step to radians. The inverse command goes the other
// way through LambertDegrees.
double TForm3::radians(const DmsFields& fields) {
    return geodesy::LambertRadians(readDms(fields));
}

// Returns plain numbers rather than a cone, so that a caller can read further fields before the
// cone is made. The order of the reads also decides which of several bad inputs is met first.
TForm3::ConeFields TForm3::readConeFields() {
    ConeFields c{};
    const auto [a, f] = selector_->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
    c.a = a;
    // The cone takes the eccentricity, not the flattening, so f is converted here and is not kept.
    c.e = geodesy::LambertEccentricity(f);
    c.phi0 = radians({E7, E8, E9});
    c.lan0 = radians({E10, E11, E12});
    c.phi1 = radians({E13, E14, E15});
    c.phi2 = radians({E16, E17, E18});
    return c;
}

geodesy::LambertCone TForm3::ConeFields::cone() const {
    return geodesy::LambertCone(a, e, phi0, lan0, phi1, phi2);
}

// Runs the forward conversion. X and Y are written only after both have been computed, so a
// failure on the way leaves the old pair in place.
void TForm3::BitBtn1Click() {
    runCommand(this, [&] {
        // Every field is read before the cone is made.
        const ConeFields fields = readConeFields();
        const double phi = radians({E1, E2, E3});
        const double lan = radians({E4, E5, E6});
        const geodesy::LambertCone cone = fields.cone();
        const geodesy::LambertXY xy = geodesy::LambertForward(cone, phi, lan);
        writeNumber(XL1, xy.x);
        writeNumber(YL1, xy.y);
    });
}

void TForm3::BitBtn2Click() {
    runCommand(this, [&] {
        // Unlike the forward command, this one makes the cone before it reads XL1 and YL1, so an
        // error in making the cone comes ahead of one in the coordinates.
        const geodesy::LambertCone cone = readConeFields().cone();
        const double x = geodesy::fp::Store(readNumber(XL1));
        const double y = geodesy::fp::Store(readNumber(YL1));
        const geodesy::LatLonRadians point = geodesy::LambertInverse(cone, x, y);
        // Both angles are turned into text before the first field is written.
        const auto phiTexts = geodesy::WriteDmsWholeSeconds(geodesy::LambertDegrees(point.lat));
        const auto lanTexts = geodesy::WriteDmsWholeSeconds(geodesy::LambertDegrees(point.lon));
        // The first three entries are Phi and the last three Lan, hence the offset of 3 in the
        // second loop. The texts carry whole seconds only, and one second of latitude is about 31
        // metres on the ground, so a forward run on them need not give back the same X and Y.
        QLineEdit* const fields[] = {E1, E2, E3, E4, E5, E6};
        for (int i = 0; i < 3; ++i)
            writeText(fields[i], QString::fromStdString(phiTexts[i]));
        for (int i = 0; i < 3; ++i)
            writeText(fields[3 + i], QString::fromStdString(lanTexts[i]));
    });
}

// Nothing is read or computed here, so the reset does not go through runCommand.
void TForm3::BitBtn3Click() {
    for (QLineEdit* field : {E1, E2, E3, E4, E5, E6})
        writeText(field, QStringLiteral("00"));
    writeText(XL1, QStringLiteral("0"));
    writeText(YL1, QStringLiteral("0"));
}

} // namespace terravue
