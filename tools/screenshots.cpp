// Saves a picture of every window as the user sees it, into the folder given (docs/). Build it
// and run it under a real display, for instance Xvfb:
//   cmake --build build --target screenshots
//   Xvfb :97 -screen 0 1024x768x24 & DISPLAY=:97 ./build/tools/screenshots docs
#include "app/application.h"
#include "windows/datumwindow.h"
#include "windows/mapview.h"
#include "windows/mapwindow.h"
#include "windows/pointlistwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Named as the program names itself; run it with XDG_CONFIG_HOME set to a scratch folder to
    // keep the remembered settings out of the pictures and the user's settings.
    QApplication::setOrganizationName(QStringLiteral("terravue"));
    QApplication::setApplicationName(QStringLiteral("terravue"));
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    terravue::Application windows;
    terravue::Launcher* launcher = windows.launcher();
    launcher->show();
    launcher->showWindow(QStringLiteral("GeodesicWindow")); // built when first shown
    const auto shown = [&](const char* name) {
        return launcher->window(QString::fromLatin1(name));
    };
    const struct {
        QWidget* window;
        const char* file;
    } shots[] = {{launcher, "launcher.png"},      {shown("Form2"), "utm.png"},
                 {shown("Form3"), "lambert.png"}, {shown("Form4"), "tm.png"},
                 {shown("Form6"), "azimuth.png"}, {shown("GeodesicWindow"), "geodesic.png"},
                 {shown("AboutBox"), "about.png"}};
    for (const auto& shot : shots) {
        shot.window->show();
        if (!QTest::qWaitForWindowExposed(shot.window))
            return 1;
        QTest::qWait(300);
        shot.window->grab().save(out.filePath(QString::fromLatin1(shot.file)));
    }

    // The Coordinate Transformation window: London from WGS 84 to British National Grid, where
    // the operation PROJ applies says which grid a more accurate one needs.
    launcher->showWindow(QStringLiteral("DatumWindow"));
    auto* datum =
        qobject_cast<terravue::DatumWindow*>(launcher->window(QStringLiteral("DatumWindow")));
    datum->findChild<QComboBox*>(QStringLiteral("SourceCrs"))
        ->setEditText(QStringLiteral("WGS 84 (EPSG:4326)"));
    datum->findChild<QComboBox*>(QStringLiteral("TargetCrs"))
        ->setEditText(QStringLiteral("OSGB36 / British National Grid (EPSG:27700)"));
    const std::pair<const char*, const char*> point[] = {
        {"LatDeg", "51"}, {"LatMin", "30"},     {"LatSec", "26.64"}, {"LonDeg", "-0"},
        {"LonMin", "-7"}, {"LonSec", "-40.08"}, {"Height", "0"}};
    for (const auto& [name, text] : point)
        datum->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    datum->transform();
    if (!QTest::qWaitForWindowExposed(datum))
        return 1;
    QTest::qWait(300);
    datum->grab().save(out.filePath(QStringLiteral("datum.png")));

    // The Point List window with a converted list, one row of it bad.
    launcher->showWindow(QStringLiteral("PointListWindow"));
    auto* list = qobject_cast<terravue::PointListWindow*>(
        launcher->window(QStringLiteral("PointListWindow")));
    list->openText("name,lat,lon\n"
                   "P1,35 40 37,51 22 49\n"
                   "P2,35°40'37\"N,51d22m49sE\n"
                   "P3,4O,51\n"
                   "Tehran,35.6892,51.3890\n"
                   "Isfahan,32 39 15.6,51 40 4.8\n"
                   "Shiraz,29.5918,52.5837\n"
                   "Tabriz,38.0800,46.2919\n"
                   "Mashhad,36.2605,59.6168\n"
                   "Bandar Abbas,27.1832,56.2666\n"
                   "Kerman,30.2839,57.0834\n");
    bool ended = false;
    QObject::connect(list, &terravue::PointListWindow::runEnded, [&] { ended = true; });
    list->convert();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    list->resize(980, 560);
    if (!QTest::qWaitForWindowExposed(list))
        return 1;
    QTest::qWait(300);
    list->grab().save(out.filePath(QStringLiteral("pointlist.png")));

    // The UTM / UPS / MGRS window with its default point on the grid.
    launcher->showWindow(QStringLiteral("GridReferenceWindow"));
    QWidget* grid = launcher->window(QStringLiteral("GridReferenceWindow"));
    if (!QTest::qWaitForWindowExposed(grid))
        return 1;
    QTest::qWait(300);
    grid->grab().save(out.filePath(QStringLiteral("gridreference.png")));

    // The Map: the Point List's rows, Rio typed in the UTM window with the sign on its degrees
    // only (shown where it reads, 21°05'35"S), and the geodesic from Tehran to Rio.
    const auto type = [](QWidget* window,
                         std::initializer_list<std::pair<const char*, const char*>> texts) {
        for (const auto& [name, text] : texts)
            window->findChild<QLineEdit*>(QString::fromLatin1(name))
                ->setText(QString::fromUtf8(text));
    };
    type(shown("Form2"), {{"Ed1", "-22"},
                          {"Ed2", "54"},
                          {"Ed3", "25"},
                          {"Ed4", "-43"},
                          {"Ed5", "-10"},
                          {"Ed6", "-22"}});
    shown("Form2")->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
    QWidget* geodesic = launcher->window(QStringLiteral("GeodesicWindow"));
    type(geodesic, {{"Lat1Deg", "35"},
                    {"Lat1Min", "41"},
                    {"Lat1Sec", "21"},
                    {"Lon1Deg", "51"},
                    {"Lon1Min", "23"},
                    {"Lon1Sec", "20"},
                    {"Lat2Deg", "-22"},
                    {"Lat2Min", "-54"},
                    {"Lat2Sec", "-24"},
                    {"Lon2Deg", "-43"},
                    {"Lon2Min", "-10"},
                    {"Lon2Sec", "-22"}});
    geodesic->findChild<QPushButton*>(QStringLiteral("InverseButton"))->click();
    launcher->showWindow(QStringLiteral("MapWindow"));
    auto* map = qobject_cast<terravue::MapWindow*>(launcher->window(QStringLiteral("MapWindow")));
    map->resize(1000, 560);
    if (!QTest::qWaitForWindowExposed(map))
        return 1;
    terravue::MapView* view = map->view();
    view->readShorelines();
    while (view->dataState() == terravue::MapView::DataState::Reading)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    view->fitShown();
    QTest::qWait(300);
    map->grab().save(out.filePath(QStringLiteral("map.png")));
    return 0;
}
