#include "windows/geodesicwindow.h"

#include "geodesy/geodesic.h"
#include "geodesy/numbertext.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>
#include <tuple>
#include <utility>

namespace terravue {
namespace {

// The columns of a degrees, minutes, seconds triple; the seconds are wide enough for the
// unrounded seconds the commands write.
constexpr int kDegreesWidth = 32;
constexpr int kMinutesWidth = 30;
constexpr int kSecondsWidth = 128;
constexpr int kFieldHeight = 21;

// The two points side by side, and the rows of the window, in client coordinates of the group
// box.
constexpr int kPoint1X = 8;
constexpr int kPoint2X = 290;
constexpr int kPointTripleOffset = 50;
constexpr int kMarksRow = 10;
constexpr int kLatitudeRow = 26;
constexpr int kLongitudeRow = 52;
constexpr int kEllipsoidRow = 86;
constexpr int kBevelRow = 118;
constexpr int kResultMarksRow = 128;
constexpr int kLineRows[3] = {148, 200, 226}; // the distance between the first two
constexpr int kDistanceRow = 174;
constexpr int kLineTripleX = 186;
constexpr int kButtonsX = 398;

// The texts of a triple as one, for a message: "95 30 00".
std::string dmsText(const DmsFields& fields) {
    return QStringLiteral("%1 %2 %3")
        .arg(fields[0]->text(), fields[1]->text(), fields[2]->text())
        .toStdString();
}

// A latitude: read as every angle is, then refused beyond the poles, naming its texts.
double readLatitude(const DmsFields& fields) {
    const double latitude = readDegrees(fields);
    geodesy::CheckLatitude(latitude, dmsText(fields));
    return latitude;
}

} // namespace

GeodesicWindow::GeodesicWindow()
    : FixedWindow("GeodesicWindow", QStringLiteral("Geodesic Line"), 570, 266) {
    QGroupBox* box = group(this, "GeodesicGroup", QString(), 4, 0, 562, 262);
    box->setFont(boldFont());

    const auto triple = [&](std::array<const char*, 3> names, std::array<const char*, 3> texts,
                            int x, int y, const char* accessibleName,
                            std::array<const char*, 3> marks = {}, int marksY = 0) {
        return dmsRow(box, {.names = names,
                            .texts = texts,
                            .x = x,
                            .y = y,
                            .widths = {kDegreesWidth, kMinutesWidth, kSecondsWidth},
                            .gap = 2,
                            .height = kFieldHeight,
                            .marks = marks,
                            .marksY = marksY,
                            .accessibleName = accessibleName});
    };

    // The two points, each a latitude and a longitude row under the column marks; the defaults
    // are the Azimuth window's two points.
    struct Point {
        int x;
        const char *latLabel, *latCaption, *lonLabel, *lonCaption;
        std::array<const char*, 3> marks, latNames, latTexts, lonNames, lonTexts;
        const char *latName, *lonName;
    };
    const auto point = [&](const Point& p) {
        label(box, p.latLabel, QString::fromLatin1(p.latCaption), p.x, kLatitudeRow + 3);
        label(box, p.lonLabel, QString::fromLatin1(p.lonCaption), p.x, kLongitudeRow + 3);
        const int x = p.x + kPointTripleOffset;
        return std::pair{
            triple(p.latNames, p.latTexts, x, kLatitudeRow, p.latName, p.marks, kMarksRow),
            triple(p.lonNames, p.lonTexts, x, kLongitudeRow, p.lonName)};
    };
    // clang-format off
    const Point points[] = {
        {kPoint1X, "Lat1Label", "Lat 1  :", "Lon1Label", "Lon 1  :",
         {"Lat1DegMark", "Lat1MinMark", "Lat1SecMark"},
         {"Lat1Deg", "Lat1Min", "Lat1Sec"}, {"35", "35", "00"},
         {"Lon1Deg", "Lon1Min", "Lon1Sec"}, {"51", "26", "00"},
         "point 1 latitude", "point 1 longitude"},
        {kPoint2X, "Lat2Label", "Lat 2  :", "Lon2Label", "Lon 2  :",
         {"Lat2DegMark", "Lat2MinMark", "Lat2SecMark"},
         {"Lat2Deg", "Lat2Min", "Lat2Sec"}, {"21", "24", "59.042525"},
         {"Lon2Deg", "Lon2Min", "Lon2Sec"}, {"39", "50", "01.347236"},
         "point 2 latitude", "point 2 longitude"}};
    // clang-format on
    std::tie(latitude1_, longitude1_) = point(points[0]);
    std::tie(latitude2_, longitude2_) = point(points[1]);

    // The ellipsoid row; the a and 1/f fields of "Other Ellipsoid" stand to its right.
    label(box, "EllipsoidLabel", QStringLiteral("Ellipsoid  :"), 8, kEllipsoidRow + 3);
    selector_ = new EllipsoidSelector(this, box, EllipsoidSelector::kAzimuth);
    selector_->place(QRect(72, kEllipsoidRow, 150, kFieldHeight),
                     QRect(238, kEllipsoidRow + 2, 28, 18), QRect(268, kEllipsoidRow, 78, 21),
                     QRect(352, kEllipsoidRow + 2, 44, 18), QRect(398, kEllipsoidRow, 56, 21));

    bevel(box, "GeodesicBevel", 6, kBevelRow, 550, 2);

    // The line: the azimuth at 1 and the distance, which both problems share, then the two
    // azimuths at 2, which only the commands write.
    const struct {
        const char* label;
        const char* caption;
        std::array<const char*, 3> names;
        const char* accessibleName;
        const char* toolTip;
    } rows[] = {
        {"Azi1Label",
         "Azimuth at 1 (towards 2)  :",
         {"Azi1Deg", "Azi1Min", "Azi1Sec"},
         "azimuth at 1 towards 2",
         "The azimuth of the line at point 1, clockwise from north, towards point 2"},
        {"Azi2Label",
         "Azimuth at 2 (onwards)  :",
         {"Azi2Deg", "Azi2Min", "Azi2Sec"},
         "azimuth at 2 onwards",
         "The azimuth of the line at point 2 as it goes on beyond point 2, away from point 1"},
        {"BackAziLabel",
         "Back azimuth (2 to 1)  :",
         {"BackAziDeg", "BackAziMin", "BackAziSec"},
         "back azimuth from 2 to 1",
         "The azimuth at point 2 back towards point 1: the azimuth at 2 plus or minus 180"},
    };
    std::array<DmsFields, 3> line;
    for (std::size_t i = 0; i < 3; ++i) {
        label(box, rows[i].label, QString::fromLatin1(rows[i].caption), 8, kLineRows[i] + 3);
        line[i] = triple(
            rows[i].names, {"0", "0", "0"}, kLineTripleX, kLineRows[i], rows[i].accessibleName,
            i == 0 ? std::array<const char*, 3>{"AziDegMark", "AziMinMark", "AziSecMark"}
                   : std::array<const char*, 3>{},
            kResultMarksRow);
        for (QLineEdit* field : line[i])
            field->setToolTip(QString::fromLatin1(rows[i].toolTip));
    }
    azimuth1_ = line[0];
    azimuth2_ = line[1];
    backAzimuth_ = line[2];
    for (const DmsFields& result : {azimuth2_, backAzimuth_})
        for (QLineEdit* field : result)
            disableResultField(field);

    label(box, "DistanceLabel", QStringLiteral("Distance (m)  :"), 8, kDistanceRow + 3);
    distance_ = numberField(box, "Distance", "0", kLineTripleX, kDistanceRow,
                            kDegreesWidth + kMinutesWidth + kSecondsWidth + 4);
    distance_->setAccessibleName(QStringLiteral("distance in metres"));
    distance_->setToolTip(
        QStringLiteral("The length of the geodesic in metres. In the direct problem a negative "
                       "distance runs the line backwards from point 1, against the azimuth at 1"));

    inverseButton_ = pictureButton(box, {.name = "InverseButton",
                                         .caption = QStringLiteral("Inverse"),
                                         .picture = "globe",
                                         .geometry = QRect(kButtonsX, kLineRows[0], 154, 44),
                                         .iconSize = 24,
                                         .bold = true});
    inverseButton_->setToolTip(
        QStringLiteral("From the two points: the distance and the three azimuths"));
    inverseButton_->setDefault(true);
    connect(inverseButton_, &QPushButton::clicked, this, &GeodesicWindow::computeInverse);
    directButton_ = pictureButton(box, {.name = "DirectButton",
                                        .caption = QStringLiteral("Direct"),
                                        .picture = "arrow-up-right",
                                        .geometry = QRect(kButtonsX, kLineRows[1] + 2, 154, 44),
                                        .iconSize = 24,
                                        .bold = true});
    directButton_->setToolTip(QStringLiteral(
        "From point 1, the azimuth at 1 and the distance: point 2 and the two azimuths at 2"));
    connect(directButton_, &QPushButton::clicked, this, &GeodesicWindow::computeDirect);

    QList<QWidget*> order{selector_->selectorField()};
    for (const DmsFields& angle : {latitude1_, longitude1_, latitude2_, longitude2_, azimuth1_})
        order << angle[0] << angle[1] << angle[2];
    order << distance_ << inverseButton_ << directButton_ << selector_->semiMajorAxisField()
          << selector_->inverseFlatteningField();
    for (const DmsFields& angle : {azimuth2_, backAzimuth_})
        order << angle[0] << angle[1] << angle[2];
    tabOrder(order);

    // The defaults' results, as the inverse writes them.
    computeInverse();
}

void GeodesicWindow::computeInverse() {
    runCommand(this, [this] {
        const auto [a, f] = selector_->resolve(EllipsoidSelector::Mode::Command);
        const double lat1 = readLatitude(latitude1_);
        const double lon1 = readDegrees(longitude1_);
        const double lat2 = readLatitude(latitude2_);
        const double lon2 = readDegrees(longitude2_);
        const geodesy::GeodesicLine line = geodesy::GeodesicInverse(a, f, lat1, lon1, lat2, lon2);

        // Every text is formed before any is written, so a failure leaves them all alone.
        const std::string separator = decimalSeparator().toStdString();
        const auto azimuth1 = geodesy::WriteDms(line.azimuth1, separator);
        const std::string distance = geodesy::FormatNumber(line.distance, separator);
        const auto azimuth2 = geodesy::WriteDms(line.azimuth2, separator);
        const auto backAzimuth = geodesy::WriteDms(line.backAzimuth, separator);
        writeDmsTexts(azimuth1_, azimuth1);
        writeText(distance_, QString::fromStdString(distance));
        writeDmsTexts(azimuth2_, azimuth2);
        writeDmsTexts(backAzimuth_, backAzimuth);
    });
}

void GeodesicWindow::computeDirect() {
    runCommand(this, [this] {
        const auto [a, f] = selector_->resolve(EllipsoidSelector::Mode::Command);
        const double lat1 = readLatitude(latitude1_);
        const double lon1 = readDegrees(longitude1_);
        const double azimuth1 = readDegrees(azimuth1_);
        const double distance = readNumber(distance_);
        const geodesy::GeodesicEnd end =
            geodesy::GeodesicDirect(a, f, lat1, lon1, azimuth1, distance);

        const std::string separator = decimalSeparator().toStdString();
        const auto lat2 = geodesy::WriteDms(end.lat2, separator);
        const auto lon2 = geodesy::WriteDms(end.lon2, separator);
        const auto azimuth2 = geodesy::WriteDms(end.azimuth2, separator);
        const auto backAzimuth = geodesy::WriteDms(end.backAzimuth, separator);
        writeDmsTexts(latitude2_, lat2);
        writeDmsTexts(longitude2_, lon2);
        writeDmsTexts(azimuth2_, azimuth2);
        writeDmsTexts(backAzimuth_, backAzimuth);
    });
}

} // namespace terravue
