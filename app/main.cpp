#include "app/application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    terravue::Application windows;
    windows.launcher()->show();
    return app.exec();
}
