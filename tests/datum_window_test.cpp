// The Datum Transformation window as the user drives it: opened from the launcher, published
// worked examples typed in, the operation it reports, the failures that write nothing, Swap,
// and the systems remembered between runs.
#include "app/application.h"
#include "geodesy/datum.h"
#include "widgettest.h"
#include "windows/datumwindow.h"
#include "kit/dmstriple.h"
#include "kit/fieldtext.h"
#include "kit/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <limits>

using namespace terravue;
using terravue::test::boxesDuring;
using terravue::test::child;
using terravue::test::setTexts;
using terravue::test::showActive;
using terravue::test::texts;

namespace {

// The fields a transformation writes.
const std::initializer_list<const char*> kResults{"ResultLatDeg", "ResultLatMin", "ResultLatSec",
                                                  "ResultLonDeg", "ResultLonMin", "ResultLonSec",
                                                  "ResultHeight", "Operation"};

double Dms(double degrees, double minutes, double seconds) {
    return degrees + minutes / 60 + seconds / 3600;
}

QComboBox* sourceBox(const QWidget& form) {
    return child<QComboBox>(&form, "SourceCrs");
}
QComboBox* targetBox(const QWidget& form) {
    return child<QComboBox>(&form, "TargetCrs");
}

void setSystems(const QWidget& form, const QString& source, const QString& target) {
    sourceBox(form)->setEditText(source);
    targetBox(form)->setEditText(target);
}

// The point as the user types it: degrees, minutes, seconds of each angle, and the height.
void setPoint(const QWidget& form, const QStringList& latitude, const QStringList& longitude,
              const QString& height) {
    const char* lat[] = {"LatDeg", "LatMin", "LatSec"};
    const char* lon[] = {"LonDeg", "LonMin", "LonSec"};
    for (int i = 0; i < 3; ++i) {
        child(&form, lat[i])->setText(latitude[i]);
        child(&form, lon[i])->setText(longitude[i]);
    }
    child(&form, "Height")->setText(height);
}

QStringList press(QWidget& form, const char* button) {
    return boxesDuring([&] { child<QPushButton>(&form, button)->click(); });
}

// The angle a row shows, read as the window reads it.
double degrees(const QWidget& form, const char* row) {
    return DmsTriple::of(child(&form, qPrintable(QString::fromLatin1(row) + "Deg")))->read();
}

// EPSG Guidance Note 7-2's ED50, in three dimensions and bound to WGS 84 by the shift of its
// geocentric translations example (reversed: from ED50).
const char* const kEd50NorthSea3D =
    R"w(BOUNDCRS[SOURCECRS[GEOGCRS["ED50 3D",DATUM["European Datum 1950",)w"
    R"w(ELLIPSOID["International 1924",6378388,297]],CS[ellipsoidal,3],)w"
    R"w(AXIS["latitude",north,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["longitude",east,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["ellipsoidal height",up,LENGTHUNIT["metre",1]]]],)w"
    R"w(TARGETCRS[GEOGCRS["WGS 84",DATUM["World Geodetic System 1984",)w"
    R"w(ELLIPSOID["WGS 84",6378137,298.257223563]],CS[ellipsoidal,3],)w"
    R"w(AXIS["latitude",north,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["longitude",east,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["ellipsoidal height",up,LENGTHUNIT["metre",1]]]],)w"
    R"w(ABRIDGEDTRANSFORMATION["ED50 to WGS 84, North Sea",)w"
    R"w(METHOD["Geocentric translations (geog3D domain)",ID["EPSG",1035]],)w"
    R"w(PARAMETER["X-axis translation",-84.87,LENGTHUNIT["metre",1]],)w"
    R"w(PARAMETER["Y-axis translation",-96.49,LENGTHUNIT["metre",1]],)w"
    R"w(PARAMETER["Z-axis translation",-116.95,LENGTHUNIT["metre",1]]]])w";

} // namespace

class DatumWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void openedFromTheMenu();
    void publishedExamples_data();
    void publishedExamples();
    void operationShown();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void swapTransformsTheResultBack();
    void secondsWithoutExponent();
    void systemsAreRemembered();
};

void DatumWindowTest::initTestCase() {}

// Each test starts from no remembered systems.
void DatumWindowTest::init() {
    test::forgetSettings();
}

void DatumWindowTest::openedFromTheMenu() {
    Application application;
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("DatumWindow")); // not built at start-up
    Launcher* launcher = application.launcher();
    child<QAction>(launcher, "Datum1")->trigger();
    auto* form = qobject_cast<DatumWindow*>(test::window("DatumWindow"));
    QVERIFY(form != nullptr);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Datum Transformation"));
    child<QAction>(launcher, "Datum1")->trigger();
    QCOMPARE(launcher->datumWindow(), form); // one instance

    // Both boxes list the common systems with their codes, and take any text.
    for (QComboBox* box : {sourceBox(*form), targetBox(*form)}) {
        QVERIFY(box->isEditable());
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        for (const char* system :
             {"WGS 84 (EPSG:4326)", "ETRS89 (EPSG:4258)", "ED50 (EPSG:4230)", "NAD27 (EPSG:4267)",
              "NAD83 (EPSG:4269)", "OSGB 1936 (EPSG:4277)", "Pulkovo 1942 (EPSG:4284)",
              "SAD69 (EPSG:4618)", "SIRGAS 2000 (EPSG:4674)", "Tokyo (EPSG:4301)",
              "GDA94 (EPSG:4283)", "AGD66 (EPSG:4202)", "DHDN (EPSG:4314)", "NTF (EPSG:4275)",
              "RGF93 (EPSG:4171)"})
            QVERIFY2(items.contains(QString::fromLatin1(system)), system);
    }
    QCOMPARE(sourceBox(*form)->currentText(), QStringLiteral("WGS 84 (EPSG:4326)"));
    QCOMPARE(targetBox(*form)->currentText(), QStringLiteral("ED50 (EPSG:4230)"));
    QCOMPARE(child(form, "Height")->text(), QStringLiteral("0"));
    for (const char* name : kResults) {
        QVERIFY2(child(form, name)->isReadOnly(), name);
        QVERIFY2(child(form, name)->text().isEmpty(), name);
    }

    // Laid out to its contents, and whole on a 1920 x 1080 screen at a scale factor of 2.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY2(form->width() <= 960 && form->height() <= 540,
             qPrintable(QStringLiteral("%1 x %2").arg(form->width()).arg(form->height())));

    // Enter transforms: the note's North Sea point from WGS 84 to ED50, by the operation cs2cs
    // applies there (ED50 to WGS 84 (2), in reverse; cs2cs gives the same point).
    showActive(form);
    child(form, "LatSec")->setFocus();
    QCOMPARE(boxesDuring([&] { QTest::keyClick(child(form, "LatSec"), Qt::Key_Return); }),
             QStringList());
    QCOMPARE(texts(form, {"ResultLatDeg", "ResultLatMin", "ResultLonDeg", "ResultLonMin"}),
             (QStringList{"53", "48", "2", "7"}));
    // Neither system has heights: the height is not carried over as if it were one.
    QCOMPARE(child(form, "ResultHeight")->text(), QStringLiteral("not transformed"));
    QCOMPARE(child(form, "Operation")->text(),
             QStringLiteral("Inverse of ED50 to WGS 84 (2) (EPSG:1134), accuracy 6 m"));
    QCOMPARE(child(form, "Operation")->toolTip(), child(form, "Operation")->text());

    // Enter in a system box transforms too.
    child(form, "ResultLatSec")->clear();
    targetBox(*form)->setFocus();
    QCOMPARE(boxesDuring([&] { QTest::keyClick(targetBox(*form), Qt::Key_Return); }),
             QStringList());
    QVERIFY(!child(form, "ResultLatSec")->text().isEmpty());
}

// Published worked examples:
// - EPSG Guidance Note 7-2 (IOGP Publication 373-7-2), geocentric translations (EPSG methods
//   1031 and 9603): 53°48'33.82"N 2°07'46.38"E, 73.00 m in WGS 84 gives 53°48'36.565"N
//   2°07'51.477"E, 28.02 m in ED50 with the shift dX = +84.87, dY = +96.49, dZ = +116.95 m
//   (not an EPSG record: ED50 is typed in as a definition carrying it). Printed to 0.001" and
//   0.01 m.
// - Land Information New Zealand's NZGD1949 to NZGD2000 check points (linz.govt.nz, geodetic
//   datum conversions) by the national distortion grid nzgd2kgrid0005 (EPSG:1568, in Debian's
//   proj-data), printed to 0.00001".
constexpr double kNoHeight = std::numeric_limits<double>::quiet_NaN();

void DatumWindowTest::publishedExamples_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("latitude");
    QTest::addColumn<QStringList>("longitude");
    QTest::addColumn<QString>("height");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("h");       // kNoHeight: not transformed (NZGD2000 has none)
    QTest::addColumn<double>("seconds"); // tolerance of the angles
    QTest::addColumn<QString>("operation");

    QTest::newRow("Guidance Note 7-2, geocentric translations")
        << "EPSG:4979" << QString::fromLatin1(kEd50NorthSea3D) << QStringList{"53", "48", "33.82"}
        << QStringList{"2", "07", "46.38"} << "73.00" << Dms(53, 48, 36.565) << Dms(2, 7, 51.477)
        << 28.02 << 0.0005 << "Inverse of ED50 to WGS 84, North Sea, accuracy unknown";
    const QString nz = "NZGD49 to NZGD2000 (3) (EPSG:1568), accuracy 0.2 m";
    QTest::newRow("LINZ, 36 30 S")
        << "NZGD49"
        << "NZGD2000 (EPSG:4167)" << QStringList{"-36", "-30", "0"} << QStringList{"175", "0", "0"}
        << "0" << -Dms(36, 29, 53.48482) << Dms(175, 0, 0.69469) << kNoHeight << 0.5e-5 << nz;
    QTest::newRow("LINZ, 41 15 S")
        << "EPSG:4272"
        << "EPSG:4167" << QStringList{"-41", "-15", "0"} << QStringList{"174", "45", "0"} << "0"
        << -Dms(41, 14, 53.78522) << Dms(174, 45, 0.68926) << kNoHeight << 0.5e-5 << nz;
    QTest::newRow("LINZ, 45 S") << "4272"
                                << "4167" << QStringList{"-45", "0", "0"}
                                << QStringList{"170", "30", "0"} << "0" << -Dms(44, 59, 54.10356)
                                << Dms(170, 30, 0.32652) << kNoHeight << 0.5e-5 << nz;
}

void DatumWindowTest::publishedExamples() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, latitude);
    QFETCH(QStringList, longitude);
    QFETCH(QString, height);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, h);
    QFETCH(double, seconds);
    QFETCH(QString, operation);

    DatumWindow form;
    setSystems(form, source, target);
    setPoint(form, latitude, longitude, height);
    QCOMPARE(press(form, "TransformButton"), QStringList());
    QVERIFY(std::fabs(degrees(form, "ResultLat") - lat) * 3600 <= seconds);
    QVERIFY(std::fabs(degrees(form, "ResultLon") - lon) * 3600 <= seconds);
    if (std::isnan(h))
        QCOMPARE(child(&form, "ResultHeight")->text(), QStringLiteral("not transformed"));
    else
        QVERIFY(std::fabs(readNumber(child(&form, "ResultHeight")) - h) <= 0.005);
    QCOMPARE(child(&form, "Operation")->text(), operation);
}

// The operation: a ballpark offset has no known accuracy; NAD27 to NAD83 in the conterminous
// United States would be NADCON's grid, which Debian's proj-data does not carry, so a chain
// through WGS 84 is applied and the missing grid is named.
void DatumWindowTest::operationShown() {
    DatumWindow form;
    setSystems(form, "WGS 84", "ED50");
    setPoint(form, {"10", "0", "0"}, {"100", "0", "0"}, "0");
    QCOMPARE(press(form, "TransformButton"), QStringList());
    QCOMPARE(child(&form, "Operation")->text(),
             QStringLiteral("Ballpark geographic offset from WGS 84 to ED50, accuracy unknown"));

    setSystems(form, "NAD27 (EPSG:4267)", "NAD83 (EPSG:4269)");
    setPoint(form, {"40", "0", "0"}, {"-100", "0", "0"}, "0");
    QCOMPARE(press(form, "TransformButton"), QStringList());
    const QString text = child(&form, "Operation")->text();
    if (text.contains(QLatin1String("EPSG:1241")))
        QSKIP("NADCON's grid is installed here");
    // The missing grid named with the folder where PROJ would find it.
    QCOMPARE(text, QStringLiteral("NAD27 to WGS 84 (6) + Inverse of NAD83 to WGS 84 (1) "
                                  "(EPSG:1175 + EPSG:1188), accuracy 11 m; more accurate with "
                                  "the grid us_noaa_conus.tif, not installed (put it in ") +
                       QString::fromStdString(geodesy::GridFolder()) + QLatin1Char(')'));
}

// Each failure: one box with its message, the focus on the field at fault, nothing written
// (the fields keep the results of the transformation before).
void DatumWindowTest::failuresWriteNothing_data() {
    QTest::addColumn<QStringList>("settings"); // name=text
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("unknown code") << QStringList{"SourceCrs=EPSG:99999"}
                                  << "'EPSG:99999' is not a known coordinate system."
                                  << "SourceCrs";
    QTest::newRow("no system") << QStringList{"TargetCrs= "} << "No coordinate system given."
                               << "TargetCrs";
    QTest::newRow("projected system")
        << QStringList{"TargetCrs=EPSG:32631"}
        << "'EPSG:32631' (WGS 84 / UTM zone 31N) is a projected system, not a geographic one."
        << "TargetCrs";
    QTest::newRow("geocentric system")
        << QStringList{"SourceCrs=EPSG:4978"}
        << "'EPSG:4978' (WGS 84) is a geocentric system, not a geographic one."
        << "SourceCrs";
    QTest::newRow("outside every operation's area")
        << QStringList{"SourceCrs=DHDN (EPSG:4314)",
                       "TargetCrs=ETRS89",
                       "LatDeg=48",
                       "LatMin=51",
                       "LonDeg=2",
                       "LonMin=21"}
        << "The point lies outside the area of use of every transformation from DHDN to "
           "ETRS89."
        << "LatDeg";
    QTest::newRow("malformed minutes")
        << QStringList{"LonMin=2O"} << "'2O' is not a valid floating point value."
        << "LonMin";
    QTest::newRow("malformed height")
        << QStringList{"Height=7 m"} << "'7 m' is not a valid floating point value."
        << "Height";
    QTest::newRow("beyond the pole")
        << QStringList{"LatDeg=90", "LatMin=30"}
        << "'90 30 33.82' is not a latitude: it must lie between -90 and 90 degrees."
        << "LatDeg";
}

void DatumWindowTest::failuresWriteNothing() {
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    DatumWindow form;
    showActive(&form);
    QCOMPARE(press(form, "TransformButton"), QStringList());
    const QStringList before = texts(&form, kResults);
    QVERIFY(!before.first().isEmpty());
    for (const QString& setting : settings) {
        const QString name = setting.section('=', 0, 0), text = setting.section('=', 1);
        if (auto* box = form.findChild<QComboBox*>(name))
            box->setEditText(text);
        else
            child(&form, qPrintable(name))->setText(text);
    }
    QCOMPARE(press(form, "TransformButton"), QStringList{message});
    QCOMPARE(texts(&form, kResults), before);
    QWidget* focused = form.focusWidget(); // once the window is active again
    QVERIFY(focused != nullptr);
    QCOMPARE(focused->objectName(), focus);
}

// Swap: the systems change places and the result, transformed back, gives the point again.
// Before any result, only the systems change places. The results copy out as a position.
void DatumWindowTest::swapTransformsTheResultBack() {
    DatumWindow fresh;
    QCOMPARE(press(fresh, "SwapButton"), QStringList());
    QCOMPARE(sourceBox(fresh)->currentText(), QStringLiteral("ED50 (EPSG:4230)"));
    QCOMPARE(targetBox(fresh)->currentText(), QStringLiteral("WGS 84 (EPSG:4326)"));
    QCOMPARE(texts(&fresh, {"LatDeg", "LatMin", "LatSec"}), (QStringList{"53", "48", "33.82"}));
    QVERIFY(child(&fresh, "ResultLatDeg")->text().isEmpty());

    DatumWindow form;
    setSystems(form, "OSGB 1936 (EPSG:4277)", "WGS 84 (EPSG:4326)");
    setPoint(form, {"52", "39", "27.2531"}, {"1", "43", "4.5177"}, "25");
    QCOMPARE(press(form, "TransformButton"), QStringList());
    const QStringList result =
        texts(&form, {"ResultLatDeg", "ResultLatMin", "ResultLatSec", "ResultLonDeg",
                      "ResultLonMin", "ResultLonSec", "ResultHeight"});
    QCOMPARE(press(form, "SwapButton"), QStringList());
    QCOMPARE(sourceBox(form)->currentText(), QStringLiteral("WGS 84 (EPSG:4326)"));
    QCOMPARE(targetBox(form)->currentText(), QStringLiteral("OSGB 1936 (EPSG:4277)"));
    QCOMPARE(texts(&form, {"LatDeg", "LatMin", "LatSec", "LonDeg", "LonMin", "LonSec", "Height"}),
             result);
    // A seven-parameter Helmert shift there and back (back with its parameters' signs changed,
    // as the EPSG dataset reverses it): the same point to a few millimetres (1e-4").
    QVERIFY(std::fabs(degrees(form, "ResultLat") - Dms(52, 39, 27.2531)) * 3600 < 1e-4);
    QVERIFY(std::fabs(degrees(form, "ResultLon") - Dms(1, 43, 4.5177)) * 3600 < 1e-4);
    QCOMPARE(child(&form, "ResultHeight")->text(), QStringLiteral("not transformed"));

    const QString position = DmsTriple::of(child(&form, "ResultLatDeg"))->copyPosition();
    QVERIFY2(position.startsWith(QStringLiteral("52\u00b039'27.253")), qPrintable(position));
    QVERIFY2(position.contains(QStringLiteral("1\u00b043'4.517")), qPrintable(position));
}

// The issue's case: ED50 to WGS 84 at 40°24' -3°41' h 650, then Swap: the seconds of the point
// back in ED50 come within a millisecond of 0 (the height is not carried back: neither
// system has one), and are written out as a plain decimal
// that reads as the number it is, not "4.86...E-5" cut to "4.86".
void DatumWindowTest::secondsWithoutExponent() {
    DatumWindow form;
    setSystems(form, "ED50 (EPSG:4230)", "WGS 84 (EPSG:4326)");
    setPoint(form, {"40", "24", "0"}, {"-3", "-41", "0"}, "650");
    QCOMPARE(press(form, "TransformButton"), QStringList());
    QCOMPARE(press(form, "SwapButton"), QStringList());
    for (const char* name : {"ResultLatSec", "ResultLonSec"}) {
        const QString seconds = child(&form, name)->text();
        QVERIFY2(!seconds.contains(QLatin1Char('E')), qPrintable(seconds));
        QVERIFY2(std::fabs(seconds.toDouble()) < 1e-3 ||
                     std::fabs(std::fabs(seconds.toDouble()) - 60) < 1e-3,
                 qPrintable(seconds));
    }
    // The minutes are whole there, so the seconds are what is left of them.
    const QString latitude = child(&form, "ResultLatSec")->text();
    QVERIFY2(latitude.startsWith(QStringLiteral("0.000")) ||
                 latitude.startsWith(QStringLiteral("59.999")),
             qPrintable(latitude));
}

// The two systems are remembered as they are chosen, typed or picked from the list, and the
// next window opens with them; nothing else is kept under the window's group.
void DatumWindowTest::systemsAreRemembered() {
    {
        DatumWindow form;
        showActive(&form);
        QComboBox* source = sourceBox(form);
        source->setFocus();
        source->lineEdit()->selectAll();
        QTest::keyClicks(source->lineEdit(), QStringLiteral("EPSG:4267"));
        QTest::keyClick(source->lineEdit(), Qt::Key_Tab); // leaves the box
        QComboBox* target = targetBox(form);
        target->setFocus();
        target->setCurrentIndex(target->findText(QStringLiteral("NAD83 (EPSG:4269)")) - 1);
        QTest::keyClick(target, Qt::Key_Down); // picks the next entry
        QCOMPARE(target->currentText(), QStringLiteral("NAD83 (EPSG:4269)"));
    }
    QCOMPARE(remembered(QStringLiteral("DatumWindow/source")).toString(),
             QStringLiteral("EPSG:4267"));
    QCOMPARE(remembered(QStringLiteral("DatumWindow/target")).toString(),
             QStringLiteral("NAD83 (EPSG:4269)"));

    DatumWindow next;
    QCOMPARE(sourceBox(next)->currentText(), QStringLiteral("EPSG:4267"));
    QCOMPARE(targetBox(next)->currentText(), QStringLiteral("NAD83 (EPSG:4269)"));
}

QTEST_MAIN(DatumWindowTest)
#include "datum_window_test.moc"
