#include "windows/fixedwindow.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace terravue {

FixedWindow::FixedWindow(const char* objectName, const QString& caption, int clientWidth,
                         int clientHeight)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/flag.png")));
    setFont(baseFont());
    setFixedSize(clientWidth, clientHeight);
    setModal(false);
    setSizeGripEnabled(false);
}

QFont FixedWindow::baseFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

QFont FixedWindow::boldFont(int pixelSize) {
    QFont font = baseFont();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // no Cancel button: Esc does nothing
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel* FixedWindow::label(QWidget* parent, const char* name, const QString& text, int x, int y,
                           bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (bold)
        l->setFont(boldFont());
    l->adjustSize();
    l->move(x, y);
    return l;
}

QLineEdit* FixedWindow::edit(QWidget* parent, const char* name, const QString& text, int x, int y,
                             int w, int h) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, h);
    e->setCursorPosition(0);
    return e;
}

QGroupBox* FixedWindow::group(QWidget* parent, const char* name, const QString& title, int x, int y,
                              int w, int h) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(x, y, w, h);
    return g;
}

QFrame* FixedWindow::bevel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(w <= 2 ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Raised);
    f->setGeometry(x, y, w, h);
    return f;
}

QPushButton* FixedWindow::retryButton(QWidget* parent, const char* name, int x, int y, int w,
                                      int h) {
    auto* b = new QPushButton(QIcon(QStringLiteral(":/pictures/retry.png")),
                              QStringLiteral("&Retry"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    return b;
}

} // namespace terravue
