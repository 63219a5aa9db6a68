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
    terravue::TForm1* launcher = windows.Form1();
    launcher->show();
    const struct {
        QWidget* window;
        const char* file;
    } shots[] = {{launcher, "launcher.png"},       {launcher->Form2, "utm.png"},
                 {launcher->Form3, "lambert.png"}, {launcher->Form4, "tm.png"},
                 {launcher->Form6, "azimuth.png"}, {launcher->AboutBox, "about.png"}};
    for (const auto& shot : shots) {
        shot.window->show();
        if (!QTest::qWaitForWindowExposed(shot.window))
            return 1;
        QTest::qWait(300);
        shot.window->grab().save(out.filePath(QString::fromLatin1(shot.file)));
    }
    return 0;
}
