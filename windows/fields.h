// Reading and writing the windows' fields, and running a command.
//
// Every number in a field is text with the decimal separator of the user's regional settings
// (QLocale); the separator is read when first needed and again whenever the application hears
// that the regional settings changed.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <string>

class QLineEdit;
class QWidget;

namespace terravue {

// The decimal separator of the user's regional settings.
QString decimalSeparator();

// A default number text ("534412.851982185") with the user's separator, so the program accepts
// its own initial texts whatever the regional settings.
QString localizedDefault(const char* text);

// The text of a field as a number, rounded to the double it is stored as. Throws the conversion
// error naming the field's text, or the overflow error of the store.
double readNumber(const QLineEdit* field);

// A degrees, minutes and seconds triple of one angle.
using DmsFields = std::array<QLineEdit*, 3>;

// The angle of a triple in degrees, read in that order as (deg + min/60) + sec/3600 and rounded
// to the double it is stored as.
double readDegrees(const DmsFields& fields);

// The same angle before it is rounded, for the Lambert window, which turns it into radians
// first (geodesy::LambertRadians).
long double readDegreesUnrounded(const DmsFields& fields);

// Writes a number in the general 15-digit format, or an angle as degrees, minutes and unrounded
// seconds, each shown from the start of its text. The toolkit's own floating-point flags raised
// while a field repaints are dropped.
void writeNumber(QLineEdit* field, double value);
void writeDms(const DmsFields& fields, double degrees);
// Writes the three texts of an angle already turned into text.
void writeDmsTexts(const DmsFields& fields, const std::array<std::string, 3>& texts);
void writeText(QLineEdit* field, const QString& text);

// The plain forms the windows copy out, which other programs read back: the point as decimal
// separator whatever the regional settings, ASCII marks. An angle is written as its three texts
// ("35°40'37.5\"") with a hemisphere letter for a latitude (N, S) or a longitude (E, W), or a
// leading minus for any other negative angle; every part keeps its digits as typed. A triple
// whose parts carry different signs ("-2", "17", "40") is first written out as the angle it
// stands for. A number is its text as typed, trimmed. Both read the fields first and throw the
// error of a bad text as a command would.
enum class AngleKind { Latitude, Longitude, Other };
QString angleForCopy(const DmsFields& fields, AngleKind kind);
QString numberForCopy(const QLineEdit* field);

// The reset of a point: its latitude and longitude fields to "00", its easting and northing to
// "0".
void resetPoint(const DmsFields& latitude, const DmsFields& longitude, QLineEdit* easting,
                QLineEdit* northing);

// Runs one command: clears the floating-point flags left by the toolkit, runs the body, and on
// the first failure shows one modal error box (title "terravue", critical icon, a single OK
// button, the message with a full stop) before returning. Flags are clear again afterwards.
// When the failure was a field's text (read by readNumber or readDegrees), the focus then goes
// to that field with its text selected.
void runCommand(QWidget* window, const std::function<void()>& body);

// The modal error box of a failed command.
void showError(QWidget* window, const QString& message);

} // namespace terravue
