// The decimal separator of the user's regional settings (QLocale), with which every number in a
// field is read and written. It is read when first needed and again whenever the application
// hears that the regional settings changed.
#pragma once

#include <QString>

#include <string>

namespace terravue {

QString decimalSeparator();
std::string decimalSeparatorUtf8();

// A default number text ("534412.851982185") with the user's separator, so the program accepts
// its own initial texts whatever the regional settings.
QString localizedDefault(const char* text);

} // namespace terravue
