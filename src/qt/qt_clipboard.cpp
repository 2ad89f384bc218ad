// The Qt clipboard; see qt_clipboard.h.
#include "qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "qt/qt_text.h"

namespace q4 {

namespace {

// Translates between the clipboard interface and QMimeData. Writing and reading both build the
// type name here, so they agree; as it is lower-cased, names that differ only in case share one
// entry and the later block replaces the earlier.
QString mimeOf(const std::string& format) {
  return QStringLiteral("application/x-") + QString::fromStdString(format).toLower();
}

}  // namespace

void QtClipboard::set(const std::string& text, const Formats& formats) {
  auto* mime = new QMimeData;
  mime->setText(toQt(text));
  for (const auto& [name, bytes] : formats)
    mime->setData(mimeOf(name), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of `mime`. Each call replaces the whole content, which is why
  // text and blocks go in together.
  QGuiApplication::clipboard()->setMimeData(mime);
}

std::optional<std::vector<std::uint8_t>> QtClipboard::data(const std::string& format) const {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  // A missing format gives no value, whereas a present but empty block gives an empty vector.
  if (!mime || !mime->hasFormat(mimeOf(format))) return std::nullopt;
  QByteArray bytes = mime->data(mimeOf(format));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::string> QtClipboard::text() const {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime || !mime->hasText()) return std::nullopt;
  return fromQt(mime->text());
}

}  // namespace q4
