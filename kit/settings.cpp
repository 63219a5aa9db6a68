/*
 * Reads and writes single values in one per-user INI file, opening a new QSettings object for each
 * call.
 */
#include "kit/settings.h"

#include <QSettings>
#include <QWidget>

namespace terravue {
namespace {

QSettings store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Terravue"),
                     QStringLiteral("terravue"));
}

} // namespace

QVariant remembered(const QString& key, const QVariant& fallback) {
    // windowKey() returns an empty key for an unnamed window, so both functions stop here before
    // QSettings sees it.
    if (key.isEmpty())
        return fallback;
    return store().value(key, fallback);
}

void remember(const QString& key, const QVariant& value) {
    if (key.isEmpty())
        return;
    QSettings settings = store();
    settings.setValue(key, value);
    settings.sync();
}

QString windowKey(const QWidget* window, const char* name) {
    if (window->objectName().isEmpty())
        return {};
    return window->objectName() + QLatin1Char('/') + QLatin1String(name);
}

} // namespace terravue
