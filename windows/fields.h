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

// A designed default number text ("534412.851982185") with the user's separator, so the program
// accepts its own initial texts whatever the regional settings.
QString localizedDefault(const char* designed);

// The text of a field as a number (80 bits: the caller rounds it where it stores it). Throws
// the conversion error naming the field's text.
long double readNumber(const QLineEdit* field);

// An angle in degrees from a degrees, minutes and seconds triple, read in that order.
using DmsFields = std::array<QLineEdit*, 3>;
long double readDms(const DmsFields& fields);

// Writes a number in the general 15-digit format, or an angle as degrees, minutes and unrounded
// seconds. The toolkit's own floating-point flags raised while a field repaints are dropped.
void writeNumber(QLineEdit* field, double value);
void writeDms(const DmsFields& fields, double degrees);
void writeText(QLineEdit* field, const QString& text);

// Runs one command: clears the floating-point flags left by the toolkit, runs the body, and on
// the first failure shows one modal error box (title "terravue", critical icon, a single OK
// button, the message with a full stop) before returning. Flags are clear again afterwards.
void runCommand(QWidget* window, const std::function<void()>& body);

// The modal error box of a failed command.
void showError(QWidget* window, const QString& message);

} // namespace terravue
