#include "widgettest.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace terravue::test {

QStringList boxesDuring(const std::function<void()>& action) {
    QStringList seen;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        const bool proper = box->icon() == QMessageBox::Critical &&
                            box->windowTitle() == QLatin1String("terravue") &&
                            box->buttons().size() == 1 && box->standardButtons() == QMessageBox::Ok;
        seen << (proper ? box->text() : QStringLiteral("unexpected box: ") + box->text());
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
    action();
    return seen;
}

QStringList texts(const QWidget* window, std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* name : names)
        out << child<QLineEdit>(window, name)->text();
    return out;
}

} // namespace terravue::test
