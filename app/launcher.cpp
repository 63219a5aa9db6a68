#include "app/launcher.h"

#include "app/placement.h"
#include "kit/board.h"
#include "kit/picture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace terravue {
namespace {
constexpr int kClientWidth = 213;
constexpr int kClientHeight = 315;

// Once the window manager has put its frame around a window placed for the first time (the frame
// of a resizable window may be larger than the launcher's, by a handle at its foot), brings
// what the frame made stick out of the screen back onto it: up, and if need be less tall.
class KeepOnScreen : public QObject {
public:
    explicit KeepOnScreen(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ ||
            (event->type() != QEvent::Move && event->type() != QEvent::Resize))
            return false;
        const QRect frame = window_->frameGeometry();
        const QScreen* screen = window_->screen();
        if (frame == window_->geometry() || screen == nullptr)
            return false; // no frame yet
        const QRect available = screen->availableGeometry();
        const int over = frame.bottom() - available.bottom();
        if (over > 0) {
            const int up = std::min(over, frame.top() - available.top());
            if (over > up)
                window_->resize(window_->width(), window_->height() - (over - up));
            if (up > 0)
                window_->move(window_->pos() - QPoint(0, up));
        }
        deleteLater();
        window_->removeEventFilter(this);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

Launcher::Launcher()
    : FixedWindow("Form1", QStringLiteral("Terravue "), kClientWidth, kClientHeight) {
    const QIcon globe = picture(QStringLiteral(":/pictures/globe.png"));
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* conversion = menuBar->addMenu(QStringLiteral("&Coordinate Conversion"));
    conversion->setObjectName(QStringLiteral("CoordineetSystem1"));
    const auto item = [&](const char* name, const QString& text, const QIcon& icon,
                          void (Launcher::*handler)(), const QKeySequence& shortcut = {}) {
        QAction* action = conversion->addAction(icon, text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
    };
    const auto separator = [&](const char* name) {
        conversion->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    item("Utm1", QStringLiteral("&Universal Transverse Mercator  Projection  ( Utm )"), globe,
         &Launcher::showUtmWindow);
    separator("N1");
    item("Lambert1", QStringLiteral("&Lambert  Projection"), globe, &Launcher::showLambertWindow);
    separator("N2");
    item("m1", QStringLiteral("&Transverse Mercator  Projection  ( TM )"), globe,
         &Launcher::showTmWindow);
    separator("N3");
    item("Azimuth1", QStringLiteral("A&zimuth"), QIcon(), &Launcher::showAzimuthWindow);
    // The windows added to the calculator open from the keyboard too.
    item("Geodesic1", QStringLiteral("&Geodesic Line"), QIcon(), &Launcher::showGeodesicWindow,
         QKeySequence(Qt::CTRL | Qt::Key_G));
    item("PointList1", QStringLiteral("&Point List"), QIcon(), &Launcher::showPointListWindow,
         QKeySequence(Qt::CTRL | Qt::Key_L));
    item("GridReference1", QStringLiteral("UTM / UPS / &MGRS"), QIcon(),
         &Launcher::showGridReferenceWindow, QKeySequence(Qt::CTRL | Qt::Key_M));
    item("Datum1", QStringLiteral("Coor&dinate Transformation"), QIcon(),
         &Launcher::showDatumWindow, QKeySequence(Qt::CTRL | Qt::Key_D));
    item("Map1", QStringLiteral("M&ap"), QIcon(), &Launcher::showMapWindow,
         QKeySequence(Qt::CTRL | Qt::Key_E));
    item("Area1", QStringLiteral("A&rea"), QIcon(), &Launcher::showAreaWindow,
         QKeySequence(Qt::CTRL | Qt::Key_R));
    separator("N4");
    item("Exit1", QStringLiteral("E&xit"), QIcon(), &Launcher::exitProgram);
    QAction* about = menuBar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &Launcher::showAboutWindow);

    // The client area below the menu bar keeps its size; the window grows by the menu bar.
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, kClientWidth, menuHeight);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setGeometry(0, menuHeight, kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, menuHeight + kClientHeight);

    board::bevel(client_, "Bevel1", QRect(0, 0, kClientWidth, 2));
    QGroupBox* column = board::group(client_, "GB0", QString(), QRect(6, 14, 201, 289));
    column->setFlat(true);

    // One column of buttons whose right edges line up. The picture stands to the right of a
    // left-to-right caption; where the locale reads right to left the caption is drawn right to
    // left and the picture moves to its left.
    const bool rightToLeft = QLocale().textDirection() == Qt::RightToLeft;
    const auto button = [&](const char* name, const char* caption, const char* hint, int y, int w,
                            int h, const char* picture, void (Launcher::*onClick)()) {
        constexpr int right = 189;
        QPushButton* b = board::pictureButton(column, {.name = name,
                                                       .caption = QString::fromLatin1(caption),
                                                       .picture = picture,
                                                       .geometry = QRect(right - w, y, w, h),
                                                       .iconSize = 32,
                                                       .bold = true,
                                                       .pictureRight = !rightToLeft});
        if (rightToLeft)
            b->setLayoutDirection(Qt::LeftToRight);
        b->setToolTip(QString::fromLatin1(hint));
        connect(b, &QPushButton::clicked, this, onClick);
        return b;
    };
    QPushButton* utm =
        button("BitBtn1", "UTM     ", "Universal Transverse Mercator  Projection-Utm", 12, 177, 49,
               "globe", &Launcher::showUtmWindow);
    button("BitBtn2", " Lambert", "Lambert  Projection", 69, 161, 49, "globe",
           &Launcher::showLambertWindow);
    button("BitBtn3", "       TM ", "Transverse Mercator  Projection-TM", 126, 129, 49, "globe",
           &Launcher::showTmWindow);
    button("BitBtn4", "  Azimuth", "  Azimuth", 183, 113, 49, "globe",
           &Launcher::showAzimuthWindow);
    button("BitBtn5", "   Exit", "Exit", 240, 81, 41, "book", &Launcher::exitProgram);
    utm->setDefault(true);
    utm->setFocus();
    move(84, 103);
    restorePosition(this);
    rememberPosition(this);
}

void Launcher::showGeodesicWindow() {
    showBuilt(windows_.geodesic, geodesic_);
}

void Launcher::showPointListWindow() {
    showBuilt(windows_.pointList, pointList_);
}

void Launcher::showGridReferenceWindow() {
    showBuilt(windows_.gridReference, gridReference_);
}

void Launcher::showDatumWindow() {
    showBuilt(windows_.datum, datum_);
}

void Launcher::showMapWindow() {
    showBuilt(windows_.map, map_);
}

void Launcher::showAreaWindow() {
    showBuilt(windows_.area, area_);
}

void Launcher::showBuilt(const std::function<QWidget*()>& make, QWidget*& window) {
    if (window == nullptr && make)
        window = make();
    bringToFront(window);
}

void Launcher::bringToFront(QWidget* window) {
    if (window == nullptr)
        return;
    // The About window centres itself the first time.
    // Where the user left it, in this run or an earlier one; the first time to the launcher's
    // right.
    if (window != windows_.about && !placed_.contains(window)) {
        rememberPosition(window);
        if (restorePosition(window)) {
            placed_ << window;
        } else {
            placeBeside(window);
            new KeepOnScreen(window);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void Launcher::placeBeside(QWidget* window) {
    // The height of a title bar: the window system's frame above the launcher's client area,
    // or the style's measure before the launcher has a frame.
    int titleBar = geometry().top() - frameGeometry().top();
    if (titleBar <= 0)
        titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int cascade = static_cast<int>(placed_.size());
    placed_ << window;

    window->ensurePolished();
    // A window laid out by the toolkit and never resized takes its natural size when first
    // shown; take it now, so that the size placed is the size shown.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect launcher = frameGeometry();
    const QSize frameExtra(launcher.width() - width(), launcher.height() - height());
    const QScreen* screen = this->screen();
    // Wholly on the screen: a window larger than the room there (the Point List at a scale
    // factor of 2) opens only as large as fits, down to its minimum size.
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size() - frameExtra;
        if (window->width() > room.width() || window->height() > room.height())
            window->resize(window->size().boundedTo(room));
    }
    QRect frame(QPoint(launcher.right() + 1, launcher.top() + cascade * titleBar),
                window->size() + frameExtra);
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        // No room to the right: to the left of the launcher, then anywhere on the screen.
        if (frame.right() > available.right())
            frame.moveRight(launcher.left() - 1);
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    window->move(frame.topLeft());
}

void Launcher::closeEvent(QCloseEvent* event) {
    if (windows_.mayQuit && !windows_.mayQuit()) {
        event->ignore();
        return;
    }
    FixedWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit(); // the main window: closing it ends the program
}

} // namespace terravue
