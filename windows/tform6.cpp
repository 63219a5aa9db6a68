/*
 * Lays out the Azimuth window and computes two azimuths for the line from point i to point j. The
 * constructor is driven by tables: one entry for each point holds its names, positions, starting
 * texts and the addresses of the members that receive the fields. The single command resolves the
 * ellipsoid, reads both points in decimal degrees, calls GeodeticAzimuths and turns the answers
 * into degrees, minutes and seconds. All result text is ready before any field changes, so the two
 * rows always come from the same run.
 */
#include "windows/tform6.h"

#include "geodesy/azimuth.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"
#include "windows/ellipsoidselector.h"
#include "windows/fields.h"
#include "windows/picture.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>

namespace terravue {
namespace {

// Columns of a degrees, minutes, seconds triple and the rows of the window, in client
// coordinates of the group box.
constexpr int kDegreesWidth = 32;
// The degrees and minutes widths are shared by input and result rows; only the seconds width
// varies by row, and it is passed in.
constexpr int kMinutesWidth = 30;
constexpr int kFieldHeight = 21;
constexpr int kMarksRow = 10;
constexpr int kPhiRow = 26;
constexpr int kLanRow = 52;
constexpr int kEllipsoidRow = 86;
constexpr int kResultMarksRow = 128;
constexpr int kFirstResultRow = 148;
constexpr int kSecondResultRow = 184;

// A result field: flat, disabled, written only by the command.
void makeResult(QLineEdit* field) {
    // The native frame is turned off so that the thin style sheet border is the only outline.
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"));
    FixedWindow::disableResultField(field);
}

} // namespace

TForm6::TForm6() : FixedWindow("Form6", QStringLiteral("Azimuth"), 473, 237) {
    GB3 = group(this, "GB3", QString(), 4, 0, 465, 233);
    GB3->setFont(boldFont());

    // Point i on the left, point j on the right: a Phi row and a Lan row of three fields each.
    const auto triple = [&](const char* const names[3], const char* const texts[3], int x, int y,
                            int secondsWidth) {
        // Each call sets only the width of the seconds column, which must hold the decimals.
        const int widths[3] = {kDegreesWidth, kMinutesWidth, secondsWidth};
        std::array<QLineEdit*, 3> fields{};
        for (int k = 0; k < 3; ++k) {
            fields[k] =
                edit(GB3, names[k], localizedDefault(texts[k]), x, y, widths[k], kFieldHeight);
            // A gap of 2 pixels follows each field. For point i, with x = 72 and a seconds width
            // of 84, the fields start at 72, 106 and 138 and end at 222, just left of point j's
            // labels at 238.
            x += widths[k] + 2;
        }
        return fields;
    };
    // Centres a mark over each column, less 2 or 3 pixels for half the character. The 2 and 4
    // added here repeat the gaps that triple leaves, so both lambdas must change together. For
    // point i the marks stand at 85, 119 and 177.
    const auto marks = [&](const char* const names[3], int x, int y, int secondsWidth) {
        label(GB3, names[0], QStringLiteral("o"), x + kDegreesWidth / 2 - 3, y);
        label(GB3, names[1], QStringLiteral("'"), x + kDegreesWidth + 2 + kMinutesWidth / 2 - 2, y);
        label(GB3, names[2], QStringLiteral("\""),
              x + kDegreesWidth + kMinutesWidth + 4 + secondsWidth / 2 - 3, y);
    };

    // Point i at the left, point j at the right: its label, the column marks, a Phi and a Lan row.
    const struct {
        // The entries below are filled by position, so the order of these members must match the
        // order of the values.
        const char *name, *nameText, *phiLabel, *lanLabel;
        int labelX, fieldsX, secondsWidth;
        const char* marks[3];
        const char* phi[3];
        const char* phiText[3];
        const char* lan[3];
        const char* lanText[3];
        // Addresses of the member pointers, not the pointers themselves, which have no value yet.
        // The loop stores the new fields through them: entries 0 to 2 are Phi and 3 to 5 are Lan.
        std::array<QLineEdit**, 6> fields;
    } points[] = {
        {"Label6",
         "i  :",
         "Label15",
         "Label17",
         8,
         72,
         84,
         {"Label7", "Label8", "Label9"},
         {"d1", "d2", "d3"},
         {"35", "35", "00"},
         {"d4", "d5", "d6"},
         {"51", "26", "00"},
         {&d1, &d2, &d3, &d4, &d5, &d6}},
        {"Label10",
         "j  :",
         "Label16",
         "Label24",
         238,
         302,
         90,
         {"Label13", "Label12", "Label11"},
         {"d7", "d8", "d9"},
         {"21", "24", "59.042525"},
         {"d10", "d11", "d12"},
         {"39", "50", "01.347236"},
         {&d7, &d8, &d9, &d10, &d11, &d12}},
    };
    for (const auto& point : points) {
        label(GB3, point.name, QString::fromLatin1(point.nameText), point.labelX, 42);
        label(GB3, point.phiLabel, QStringLiteral("Phi  :"), point.labelX + 22, kPhiRow + 3);
        label(GB3, point.lanLabel, QStringLiteral("Lan :"), point.labelX + 22, kLanRow + 3);
        marks(point.marks, point.fieldsX, kMarksRow, point.secondsWidth);
        const auto phi =
            triple(point.phi, point.phiText, point.fieldsX, kPhiRow, point.secondsWidth);
        const auto lan =
            triple(point.lan, point.lanText, point.fieldsX, kLanRow, point.secondsWidth);
        for (int k = 0; k < 3; ++k) {
            *point.fields[k] = phi[k];
            *point.fields[k + 3] = lan[k];
        }
    }

    // The ellipsoid row; the a and 1/f fields of "Other Ellipsoid" stand to its right.
    label(GB3, "Label18", QStringLiteral("Ellipsoid  :"), 8, kEllipsoidRow + 3);
    selector_ = new EllipsoidSelector(this, GB3, EllipsoidSelector::kAzimuth);
    // The combo box lines up with point i's fields, so it moves with them.
    selector_->ComboBox1->setGeometry(points[0].fieldsX, kEllipsoidRow, 150, kFieldHeight);
    selector_->Label33->setGeometry(238, kEllipsoidRow + 2, 28, 18);
    selector_->Edit5->setGeometry(268, kEllipsoidRow, 78, kFieldHeight);
    selector_->Label34->setGeometry(352, kEllipsoidRow + 2, 44, 18);
    selector_->Edit6->setGeometry(398, kEllipsoidRow, 56, kFieldHeight);

    Bevel4 = bevel(GB3, "Bevel4", 6, 118, 453, 2);

    BitBtn1 = new QPushButton(Picture(QStringLiteral(":/pictures/globe.png")),
                              QStringLiteral("Azimuth"), GB3);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(boldFont());
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setLayoutDirection(Qt::RightToLeft); // the picture to the right of the caption
    BitBtn1->setGeometry(20, 152, 116, 45);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm6::BitBtn1Click);

    // The two result rows under their column marks.
    const int results = 254;
    // The result seconds are wider than the input seconds to fit texts such as 49.2432290736178.
    // The three columns start at 254, 288 and 320 and end at 448, inside the group's 465.
    const int resultSeconds = 128;
    {
        const char* markNames[3] = {"Label25", "Label31", "Label32"};
        marks(markNames, results, kResultMarksRow, resultSeconds);
    }
    const auto large = [&](const char* name, int y) {
        QLabel* l = label(GB3, name, QStringLiteral("Aij  :"), 170, y);
        l->setFont(boldFont(16));
        l->adjustSize();
    };
    large("Label14", kFirstResultRow);
    large("Label36", kSecondResultRow);
    // A small letter raised 8 pixels above the first result row; the second row has none.
    QLabel* east = label(GB3, "Label35", QStringLiteral("E"), 186, kFirstResultRow - 8);
    east->setFont(boldFont(9));
    east->adjustSize();
    {
        const char* first[3] = {"d13", "d14", "d15"};
        // Starting texts, not computed here. Point j lies south and west of point i, so both
        // azimuths fall between 180 and 270 degrees.
        const char* firstText[3] = {"222", "52", "49.2432290736178"};
        const auto r = triple(first, firstText, results, kFirstResultRow, resultSeconds);
        d13 = r[0], d14 = r[1], d15 = r[2];
        const char* second[3] = {"Edit7", "Edit8", "Edit9"};
        const char* secondText[3] = {"218", "49", "11.0328218714903"};
        const auto s = triple(second, secondText, results, kSecondResultRow, resultSeconds);
        Edit7 = s[0], Edit8 = s[1], Edit9 = s[2];
        for (QLineEdit* field : {d13, d14, d15, Edit7, Edit8, Edit9})
            makeResult(field);
    }

    // The tab order.
    QWidget* const combo = selector_->ComboBox1;
    QWidget* const edit5 = selector_->Edit5;
    QWidget* const edit6 = selector_->Edit6;
    // The two points' rows carry the same labels; the names say which point and which azimuth.
    const char* parts[3] = {"degrees", "minutes", "seconds"};
    const struct {
        std::array<QLineEdit*, 3> fields;
        const char* name;
    } rows[] = {{{d1, d2, d3}, "i Phi"},
                {{d4, d5, d6}, "i Lan"},
                {{d7, d8, d9}, "j Phi"},
                {{d10, d11, d12}, "j Lan"},
                {{d13, d14, d15}, "first azimuth Aij"},
                {{Edit7, Edit8, Edit9}, "second azimuth Aij"}};
    // Joins the row name and the part: the third row's second field becomes "j Phi minutes". The
    // names follow the order of the fields in each triple.
    for (const auto& row : rows)
        for (int i = 0; i < 3; ++i)
            row.fields[i]->setAccessibleName(QStringLiteral("%1 %2").arg(row.name, parts[i]));

    // Qt passes over disabled widgets when tabbing, so the result fields listed here are not stops
    // while they are disabled. This call must come after all the fields and the button exist.
    tabOrder({combo, d1,  d2,      d3,  d4,  d5,  d6,    d7,    d8,    d9,    d10,
              d11,   d12, BitBtn1, d13, d14, d15, edit5, edit6, Edit7, Edit8, Edit9});
}

void TForm6::BitBtn1Click() {
    runCommand(this, [&] {
        using geodesy::fp::Store;
        // The ellipsoid comes first, so a problem with it is met before one in the points.
        const auto [a, f] = selector_->ResolveEllipsoid(EllipsoidSelector::Mode::Command);
        // e2, formed here as well: an f too large for it fails before any point is read.
        geodesy::SquaredEccentricity(f);

        // The angles stay in decimal degrees; unlike the Lambert window, this one does no
        // conversion to radians itself.
        const double phiIDeg = Store(readDms({d1, d2, d3}));
        const double lambdaIDeg = Store(readDms({d4, d5, d6}));
        const double phiJDeg = Store(readDms({d7, d8, d9}));
        const double lambdaJDeg = Store(readDms({d10, d11, d12}));
        const geodesy::Azimuths az =
            geodesy::GeodeticAzimuths(a, f, phiIDeg, lambdaIDeg, phiJDeg, lambdaJDeg);

        // Both rows are formed before either is written, so a failure leaves them both alone.
        const std::string separator = decimalSeparator().toStdString();
        // The seconds carry decimals, so the user's separator is passed in: with a comma, 49.24 is
        // shown as 49,24. Each result holds three texts in the order degrees, minutes, seconds.
        const auto first = geodesy::WriteDms(az.first, separator);
        const auto second = geodesy::WriteDms(az.second, separator);
        // The fields are listed in the same order as the texts, so one index serves both.
        const DmsFields firstFields{d13, d14, d15};
        const DmsFields secondFields{Edit7, Edit8, Edit9};
        for (std::size_t k = 0; k < 3; ++k)
            writeText(firstFields[k], QString::fromStdString(first[k]));
        for (std::size_t k = 0; k < 3; ++k)
            writeText(secondFields[k], QString::fromStdString(second[k]));
    });
}

} // namespace terravue
