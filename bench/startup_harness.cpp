// Start-up as users get it: the application built exactly as main.cpp builds it, the launcher
// shown, and the event loop entered; a zero timer quits at the loop's first turn.
#include "app/application.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    terravue::Application windows;
    windows.launcher()->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
