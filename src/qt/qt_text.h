// Texts across the Qt boundary: the program keeps Windows-1252 bytes, Qt speaks Unicode.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace q4 {

inline QString toQt(std::string_view ansi) { return QString::fromStdString(ansiToUtf8(ansi)); }

// Characters without a Windows-1252 form become '?'; `lost` (if given) counts them.
inline std::string fromQt(const QString& text, int* lost = nullptr) {
  return utf8ToAnsi(text.toStdString(), lost);
}
// A file name from a dialog or the command line: every character kept (utf8ToAnsiName).
inline std::string nameFromQt(const QString& name) { return utf8ToAnsiName(name.toStdString()); }

}  // namespace q4
