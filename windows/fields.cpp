#include "windows/fields.h"

#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>

#include <exception>

namespace terravue {
namespace {

// Keeps the decimal separator of the regional settings, reading it again on a locale change.
class SeparatorWatch : public QObject {
public:
    SeparatorWatch() {
        refresh();
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    const QString& separator() const { return separator_; }
    const std::string& utf8() const { return utf8_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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

std::string utf8(const QLineEdit* field) {
    return field->text().toStdString();
}

} // namespace

QString decimalSeparator() {
    return watch().separator();
}

QString localizedDefault(const char* text) {
    return QString::fromLatin1(text).replace(QLatin1Char('.'), watch().separator());
}

double readNumber(const QLineEdit* field) {
    return geodesy::fp::Store(geodesy::ParseNumber(utf8(field), watch().utf8()));
}

long double readDegreesUnrounded(const DmsFields& fields) {
    return geodesy::ReadDms(utf8(fields[0]), utf8(fields[1]), utf8(fields[2]), watch().utf8());
}

double readDegrees(const DmsFields& fields) {
    return geodesy::fp::Store(readDegreesUnrounded(fields));
}

void writeText(QLineEdit* field, const QString& text) {
    field->setText(text);
    geodesy::fp::Clear();
}

void writeNumber(QLineEdit* field, double value) {
    writeText(field, QString::fromStdString(geodesy::FormatNumber(value, watch().utf8())));
}

void writeDmsTexts(const DmsFields& fields, const std::array<std::string, 3>& texts) {
    for (std::size_t i = 0; i < 3; ++i)
        writeText(fields[i], QString::fromStdString(texts[i]));
}

void writeDms(const DmsFields& fields, double degrees) {
    writeDmsTexts(fields, geodesy::WriteDms(degrees, watch().utf8()));
}

void resetPoint(const DmsFields& latitude, const DmsFields& longitude, QLineEdit* easting,
                QLineEdit* northing) {
    for (const DmsFields& angle : {latitude, longitude})
        for (QLineEdit* field : angle)
            writeText(field, QStringLiteral("00"));
    writeText(easting, QStringLiteral("0"));
    writeText(northing, QStringLiteral("0"));
}

void showError(QWidget* window, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("terravue"), message + QLatin1Char('.'),
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void runCommand(QWidget* window, const std::function<void()>& body) {
    geodesy::fp::Clear();
    QString failure;
    try {
        body();
        geodesy::fp::Check();
    } catch (const geodesy::CommandError& error) {
        failure = QString::fromStdString(error.what());
    }
    geodesy::fp::Clear();
    if (!failure.isEmpty())
        showError(window, failure);
    geodesy::fp::Clear();
}

} // namespace terravue
