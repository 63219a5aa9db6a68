#include "app/application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    terravue::Application windows;
    windows.Form1()->show();
    return app.exec();
}
