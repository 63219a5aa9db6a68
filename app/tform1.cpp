#include "app/tform1.h"

#include "windows/fixedwindow.h"
#include "windows/picture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace terravue {
namespace {
constexpr int kClientWidth = 213;
constexpr int kClientHeight = 315;
} // namespace

TForm1::TForm1()
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Terravue "));
    setWindowIcon(Picture(QStringLiteral(":/pictures/flag.png")));
    setFont(FixedWindow::baseFont());

    const QIcon globe = Picture(QStringLiteral(":/pictures/globe.png"));
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* conversion = MainMenu1->addMenu(QStringLiteral("Coordinate Conversion"));
    conversion->setObjectName(QStringLiteral("CoordineetSystem1"));
    const auto item = [&](const char* name, const QString& text, const QIcon& icon,
                          void (TForm1::*handler)()) {
        QAction* action = conversion->addAction(icon, text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    const auto separator = [&](const char* name) {
        conversion->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    item("Utm1", QStringLiteral("&Universal Transverse Mercator  Projection  ( Utm )"), globe,
         &TForm1::Utm1Click);
    separator("N1");
    item("Lambert1", QStringLiteral("&Lambert  Projection"), globe, &TForm1::Lambert1Click);
    separator("N2");
    item("m1", QStringLiteral("&Transverse Mercator  Projection  ( TM )"), globe, &TForm1::m1Click);
    separator("N3");
    item("Azimuth1", QStringLiteral("A&zimuth"), QIcon(), &TForm1::Azimuth1Click);
    separator("N4");
    item("Exit1", QStringLiteral("E&xit"), QIcon(), &TForm1::Exit1Click);
    QAction* about = MainMenu1->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TForm1::About1Click);

    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, kClientWidth, menuHeight);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setGeometry(0, menuHeight, kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, menuHeight + kClientHeight);

    Bevel1 = new QFrame(client_);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Raised);
    Bevel1->setGeometry(0, 0, kClientWidth, 2);
    GB0 = new QGroupBox(client_);
    GB0->setObjectName(QStringLiteral("GB0"));
    GB0->setFlat(true);
    GB0->setGeometry(6, 14, 201, 289);

    // One column of buttons whose right edges line up.
    const int right = 189;
    QPushButton* utm = button("BitBtn1", QStringLiteral("UTM     "),
                              QStringLiteral("Universal Transverse Mercator  Projection-Utm"),
                              right - 177, 12, 177, 49, "globe", &TForm1::BitBtn1Click);
    button("BitBtn2", QStringLiteral(" Lambert"), QStringLiteral("Lambert  Projection"),
           right - 161, 69, 161, 49, "globe", &TForm1::BitBtn2Click);
    button("BitBtn3", QStringLiteral("       TM "),
           QStringLiteral("Transverse Mercator  Projection-TM"), right - 129, 126, 129, 49, "globe",
           &TForm1::BitBtn3Click);
    button("BitBtn4", QStringLiteral("  Azimuth"), QStringLiteral("  Azimuth"), right - 113, 183,
           113, 49, "globe", &TForm1::BitBtn4Click);
    button("BitBtn5", QStringLiteral("   Exit"), QStringLiteral("Exit"), right - 81, 240, 81, 41,
           "book", &TForm1::BitBtn5Click);
    utm->setDefault(true);
    utm->setFocus();
    move(84, 103);
}

QPushButton* TForm1::button(const char* name, const QString& caption, const QString& hint, int x,
                            int y, int w, int h, const char* picture, void (TForm1::*onClick)()) {
    auto* b = new QPushButton(
        Picture(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(picture))), caption, GB0);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setFont(FixedWindow::boldFont());
    b->setIconSize(QSize(32, 32));
    // The picture stands to the right of a left-to-right caption; where the locale reads right
    // to left the caption is drawn right to left and the picture moves to its left.
    b->setLayoutDirection(QLocale().textDirection() == Qt::RightToLeft ? Qt::LeftToRight
                                                                       : Qt::RightToLeft);
    b->setGeometry(x, y, w, h);
    connect(b, &QPushButton::clicked, this, onClick);
    return b;
}

void TForm1::showWindow(QWidget* window) {
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit(); // the main window: closing it ends the program
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace terravue
