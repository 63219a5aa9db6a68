/*
 * Caches the locale's decimal separator as a QString and as UTF-8, for use wherever numbers are
 * formatted. The first call to any of the public functions creates the single watcher, which reads
 * the separator and filters the application's events. A locale change refreshes both forms
 * together.
 */
#include "kit/separator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace terravue {
namespace {

// Keeps the decimal separator of the regional settings, reading it again on a locale change.
class SeparatorWatch : public QObject {
public:
    SeparatorWatch() {
        refresh();
        // The application object must exist by the first call, or later locale changes go
        // unnoticed.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    const QString& separator() const { return separator_; }
    const std::string& utf8() const { return utf8_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application sees other objects' events too, hence the test of watched.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            refresh();
        return false;
    }

private:
    void refresh() {
        separator_ = QLocale().decimalPoint();
        if (separator_.isEmpty())
            separator_ = QStringLiteral(".");
        utf8_ = separator_.toStdString();
    }
    QString separator_;
    std::string utf8_;
};

SeparatorWatch& watch() {
    static SeparatorWatch* instance = new SeparatorWatch; // lives as long as the application
    return *instance;
}

} // namespace

QString decimalSeparator() {
    return watch().separator();
}

std::string decimalSeparatorUtf8() {
    return watch().utf8();
}

QString localizedDefault(const char* text) {
    return QString::fromLatin1(text).replace(QLatin1Char('.'), watch().separator());
}

} // namespace terravue
