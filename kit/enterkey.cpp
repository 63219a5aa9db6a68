#include "kit/enterkey.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace terravue {
namespace {

// Sees every key event as the application delivers it: first to the widget with the focus, then,
// while no one accepts it, to each parent in turn. A Return or Enter on its way up from a field
// is handed to the field's window at the first container (a group box, checkable or not, or a
// widget that never takes the focus: a frame, a plain widget) instead. A control with the field
// inside (an editable drop-down list) still sees it first.
class EnterPassage : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        // The first widget an event reaches is where it was sent; the same event reaching one
        // of that widget's parents next is on its way up.
        if (event != event_ || origin_ == nullptr || !widget->isAncestorOf(origin_)) {
            event_ = event;
            origin_ = widget;
            return false;
        }
        if (widget->isWindow() ||
            (widget->focusPolicy() != Qt::NoFocus && qobject_cast<QGroupBox*>(widget) == nullptr))
            return false;
        QWidget* window = widget->window();
        event_ = nullptr;
        QCoreApplication::sendEvent(window, event);
        // The window was the last the event would have reached.
        event->accept();
        return true;
    }

private:
    const QEvent* event_ = nullptr;
    QPointer<QWidget> origin_;
};

} // namespace

void passEnterToWindows() {
    static QPointer<EnterPassage> passage;
    if (passage == nullptr) {
        passage = new EnterPassage;
        passage->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(passage);
    }
}

EnterKey::EnterKey(QWidget* window) : QObject(window), window_(window) {
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

EnterKey::~EnterKey() {
    disconnect(focusWatch_);
}

void EnterKey::setDefault(QPushButton* button) {
    default_ = button;
    button->setDefault(true);
}

void EnterKey::route(QPushButton* button, const QList<QWidget*>& fields) {
    for (const QWidget* field : fields)
        routes_.insert(field, button);
}

void EnterKey::onFocusChanged(QWidget* now) {
    // A push button taking the focus is the default while it has it; the toolkit sees to that.
    if (default_ == nullptr || now == nullptr || now->window() != window_ ||
        qobject_cast<QPushButton*>(now) != nullptr)
        return;
    QPushButton* button = routes_.value(now, default_);
    if (!button->isDefault())
        button->setDefault(true);
}

} // namespace terravue
