// The PDF module of q4; see pdf_module.h.
#include "qt/pdf_module.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "qt/qt_print_device.h"

namespace q4 {
namespace {

class QtPdfSession : public PdfSession {
 public:
  QtPdfSession() : app_(argc_, argv_) {}

  std::unique_ptr<PrintDevice> pdfFile(const FilePath& fileName) override {
    auto device = QtPrintDevice::pdfFile(QFile::decodeName(QByteArray::fromStdString(fileName.native())), nullptr);
    device->setShowAbortDialog(false);
    return device;
  }

 private:
  int argc_ = 1;
  char name_[3] = {'q', '4', '\0'};
  char* argv_[2] = {name_, nullptr};
  QApplication app_;
};

}  // namespace
}  // namespace q4

extern "C" __attribute__((visibility("default"))) q4::PdfSession* q4OpenPdfSession() {
  // Qt draws the fonts; no window is ever shown, and Qt's own diagnostics (about a missing
  // runtime directory and the like) would only disturb scripts reading standard error.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  return new q4::QtPdfSession;
}

// The entry point has the type q4 looks it up as.
[[maybe_unused]] static constexpr q4::OpenPdfSession kEntryType = &q4OpenPdfSession;
