#include "windows/fields.h"

#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>

#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>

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

// The field whose text the running command failed to read, if any.
QPointer<QLineEdit>& failedField() {
    static QPointer<QLineEdit> field;
    return field;
}

// Runs a reader of field texts; when it fails, remembers which of the fields failed: the first
// whose text is not a number, read in order as the readers do, or else (an overflow of the
// store) the first field.
template <class Read>
auto remembering(std::initializer_list<const QLineEdit*> fields, const Read& read) {
    try {
        return read();
    } catch (const geodesy::CommandError&) {
        const QLineEdit* culprit = *fields.begin();
        for (const QLineEdit* field : fields) {
            try {
                const long double value = geodesy::ParseNumber(utf8(field), watch().utf8());
                if (std::fabs(value) > std::numeric_limits<double>::max()) {
                    culprit = field;
                    break;
                }
            } catch (const geodesy::CommandError&) {
                culprit = field;
                break;
            }
        }
        failedField() = const_cast<QLineEdit*>(culprit);
        throw;
    }
}

} // namespace

QString decimalSeparator() {
    return watch().separator();
}

QString localizedDefault(const char* text) {
    return QString::fromLatin1(text).replace(QLatin1Char('.'), watch().separator());
}

double readNumber(const QLineEdit* field) {
    return remembering({field}, [&] {
        return geodesy::fp::Store(geodesy::ParseNumber(utf8(field), watch().utf8()));
    });
}

long double readDegreesUnrounded(const DmsFields& fields) {
    return remembering({fields[0], fields[1], fields[2]}, [&] {
        return geodesy::ReadDms(utf8(fields[0]), utf8(fields[1]), utf8(fields[2]), watch().utf8());
    });
}

double readDegrees(const DmsFields& fields) {
    return remembering({fields[0], fields[1], fields[2]},
                       [&] { return geodesy::fp::Store(readDegreesUnrounded(fields)); });
}

void writeText(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0); // the start of the text in view, not its end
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

namespace {

// A field's text as written, trimmed, with the point as decimal separator.
QString plainNumberText(const QString& text) {
    QString plain = text.trimmed();
    if (watch().separator() != QLatin1String("."))
        plain.replace(watch().separator(), QStringLiteral("."));
    return plain;
}

} // namespace

QString numberForCopy(const QLineEdit* field) {
    readNumber(field);
    return plainNumberText(field->text());
}

QString angleForCopy(const DmsFields& fields, AngleKind kind) {
    const double degrees = readDegrees(fields);
    std::array<QString, 3> parts;
    bool negative = false;
    bool positive = false;
    std::array<long double, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const long double value = geodesy::ParseNumber(utf8(fields[i]), watch().utf8());
        values[i] = value;
        negative = negative || value < 0;
        positive = positive || value > 0;
        parts[i] = plainNumberText(fields[i]->text());
    }
    // The last part that is not zero, and whether a part before it has a fraction.
    std::size_t last = 0;
    bool fractionBefore = false;
    for (std::size_t i = 0; i < 3; ++i)
        if (values[i] != 0)
            last = i;
    for (std::size_t i = 0; i < last; ++i)
        fractionBefore = fractionBefore || values[i] != std::trunc(values[i]);
    if ((negative && positive) || fractionBefore) {
        // Mixed signs, or a fraction before the last part: the angle they stand for, every
        // part with the same sign and only the seconds with a fraction.
        const auto texts = geodesy::WriteDms(degrees, ".");
        for (std::size_t i = 0; i < 3; ++i)
            parts[i] = QString::fromStdString(texts[i]);
        positive = degrees > 0;
        negative = degrees < 0;
        last = 2;
    }
    for (QString& part : parts)
        if (part.startsWith(QLatin1Char('-')) || part.startsWith(QLatin1Char('+')))
            part.remove(0, 1);
    // Zero parts after the last one are left out: "51.380278°E", "35°40'N".
    static const char* const marks[] = {"\u00B0", "'", "\""};
    QString text;
    for (std::size_t i = 0; i <= last; ++i)
        text += parts[i] + QString::fromUtf8(marks[i]);
    switch (kind) {
    case AngleKind::Latitude:
        return text + QLatin1Char(negative ? 'S' : 'N');
    case AngleKind::Longitude:
        return text + QLatin1Char(negative ? 'W' : 'E');
    case AngleKind::Other:
        break;
    }
    return negative ? QLatin1Char('-') + text : text;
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
    failedField() = nullptr;
    QString failure;
    try {
        body();
        geodesy::fp::Check();
    } catch (const geodesy::CommandError& error) {
        failure = QString::fromStdString(error.what());
    }
    geodesy::fp::Clear();
    if (!failure.isEmpty()) {
        const QPointer<QLineEdit> field = failedField();
        failedField() = nullptr;
        showError(window, failure);
        if (field != nullptr) {
            // The focus comes back to the window from the box, to the field at fault; with this
            // reason, handlers that act on the focus entering a field leave it alone.
            field->setFocus(Qt::ActiveWindowFocusReason);
            field->selectAll();
        }
    }
    geodesy::fp::Clear();
}

} // namespace terravue
