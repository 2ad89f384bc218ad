// Texts across the Qt boundary: the program keeps Windows-1252 bytes, Qt speaks Unicode.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/file_path.h"

namespace q4 {

inline QString toQt(std::string_view ansi) { return QString::fromStdString(ansiToUtf8(ansi)); }

// Characters without a Windows-1252 form become '?'; `lost` (if given) counts them.
inline std::string fromQt(const QString& text, int* lost = nullptr) {
  return utf8ToAnsi(text.toStdString(), lost);
}
// A path across the Qt boundary: Qt's names are the system's, read in its encoding.
inline QString toQt(const FilePath& path) { return QString::fromStdString(path.display()); }
inline FilePath pathFromQt(const QString& name) { return FilePath::fromNative(QFile::encodeName(name).toStdString()); }

}  // namespace q4
