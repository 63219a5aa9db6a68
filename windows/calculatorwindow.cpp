#include "windows/calculatorwindow.h"

#include "windows/enterkey.h"
#include "windows/picture.h"

#include <QKeyEvent>

namespace terravue {

CalculatorWindow::CalculatorWindow(const char* objectName, const QString& caption,
                                   const QString& icon, Qt::WindowFlags buttons)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | buttons) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setWindowIcon(picture(icon));
    setModal(false);
    passEnterToWindows();
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // no Cancel button: Esc does nothing
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace terravue
