#include "app/placement.h"

#include "kit/settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace terravue {
namespace {

// Writes a window's position whenever it moves while it is shown.
class PositionWatch : public QObject {
public:
    explicit PositionWatch(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Move && window_->isVisible())
            remember(positionKey(window_), window_->geometry().topLeft());
        return false;
    }

private:
    QWidget* window_;
};

// What the window system adds around a window's client area: what it added when the window was
// last shown, or else a title bar of the style's height and a thin border.
QMargins frameAround(const QWidget* window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    const int border = 4;
    return {border,
            window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border,
            border, border};
}

} // namespace

QString positionKey(const QWidget* window) {
    const QString key = windowKey(window, "position");
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (key.isEmpty() || screen == nullptr)
        return key;
    const QSize desktop = screen->virtualGeometry().size();
    return key + QStringLiteral("-%1x%2").arg(desktop.width()).arg(desktop.height());
}

void rememberPosition(QWidget* window) {
    new PositionWatch(window);
}

bool restorePosition(QWidget* window) {
    const QVariant position = remembered(positionKey(window));
    if (position.typeId() != QMetaType::QPoint)
        return false;
    // No screen lies farther out than the largest size a window may have: a position beyond it
    // (a damaged setting's -2147483648) is no place a window was left, and the rectangles
    // around it would overflow.
    const QPoint at = position.toPoint();
    if (at.x() < -QWIDGETSIZE_MAX || at.x() > QWIDGETSIZE_MAX || at.y() < -QWIDGETSIZE_MAX ||
        at.y() > QWIDGETSIZE_MAX)
        return false;
    // At the size it opens at, frame and all, wholly on a screen there is now.
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect client(at, window->size());
    const QRect frame = client.marginsAdded(frameAround(window));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame)) {
            // The client area where it was: the window system puts its frame around it, so the
            // window comes back where it was left, not a title bar higher each time.
            window->setGeometry(client);
            return true;
        }
    return false;
}

} // namespace terravue
