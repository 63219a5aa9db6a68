// Saves a picture of every window as the user sees it, into the folder given (docs/). Build it
// and run it under a real display, for instance Xvfb:
//   cmake --build build --target screenshots
//   Xvfb :97 -screen 0 1024x768x24 & DISPLAY=:97 ./build/tools/screenshots docs
#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    terravue::Application windows;
    terravue::Launcher* launcher = windows.launcher();
    launcher->show();
    const terravue::Launcher::Windows& shown = launcher->windows();
    launcher->showGeodesicWindow(); // built when first shown
    const struct {
        QWidget* window;
        const char* file;
    } shots[] = {{launcher, "launcher.png"},     {shown.utm, "utm.png"},
                 {shown.lambert, "lambert.png"}, {shown.tm, "tm.png"},
                 {shown.azimuth, "azimuth.png"}, {launcher->geodesicWindow(), "geodesic.png"},
                 {shown.about, "about.png"}};
    for (const auto& shot : shots) {
        shot.window->show();
        if (!QTest::qWaitForWindowExposed(shot.window))
            return 1;
        QTest::qWait(300);
        shot.window->grab().save(out.filePath(QString::fromLatin1(shot.file)));
    }
    return 0;
}
