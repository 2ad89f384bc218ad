// QtPrintDevice; see qt_print_device.h.
#include "qt/qt_print_device.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "print/print_job.h"
#include "qt/print_dialog_setup.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// Prints text, lines and points through a QPainter on a QPrinter. The factory picks the printer
// and applies the set-up; startDocument then creates `painter_`, the drawing calls pass through
// beginDrawing, and endDocument or abortDocument removes the painter again. `record_` holds the
// current font, and the QFont is built from it anew for measuring as well as drawing, so both
// agree. While the abort dialog is open the owner window is disabled, and closeAbortDialog
// restores it.
constexpr int kDotsPerInch = 300;
constexpr double kDefaultPointSize = 10.0;

QFont fontOf(const LogicalFont& record) {
  QFont font;
  if (record.faceName.empty()) {
    // The overviews are laid out for the shipped fixed-pitch font; whatever else the system
    // prefers for fixed pitch (other packages bring their own) would change where pages break.
    static const bool shipped = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"));
    font = shipped ? QFont(QStringLiteral("DejaVu Sans Mono")) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
  } else {
    font.setFamily(toQt(record.faceName));
  }
  font.setStyleHint(record.faceName.empty() ? QFont::TypeWriter : QFont::AnyStyle);
  // A negative height is the characters' own height, a positive one the height of the whole
  // cell (ascent and descent), as font records have it: that one is scaled to fit.
  const int height = std::max(1, std::abs(static_cast<int>(record.height)));
  // Qt accepts only pixel sizes above zero, so a height of 0 becomes 1.
  font.setPixelSize(height);
  // With a height of 42 and a measured cell of 49 pixels, the size becomes 42 * 42 / 49 = 36,
  // which brings the cell to about 42.
  if (record.height > 0) {
    const int cell = QFontMetrics(font).ascent() + QFontMetrics(font).descent();
    if (cell > 0 && cell != height)
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(1.0 * height * height / cell))));
  }
  // Only two weights are used: 600 and above is bold, anything lower is normal.
  font.setWeight(record.weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(record.italic != 0);
  font.setUnderline(record.underline != 0);
  font.setStrikeOut(record.strikeOut != 0);
  return font;
}

// An unset paper size, like a value outside the enumeration, ends up as A4.
QPageSize::PageSizeId pageSizeOf(PaperSize paper) {
  switch (paper) {
    case PaperSize::letter: return QPageSize::Letter;
    case PaperSize::a3: return QPageSize::A3;
    case PaperSize::a5: return QPageSize::A5;
    case PaperSize::legal: return QPageSize::Legal;
    case PaperSize::a4:
    case PaperSize::unset: break;
  }
  return QPageSize::A4;
}

}  // namespace

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, QWidget* owner)
    : printer_(std::move(printer)), owner_(owner) {
  // The resolution must be set before the font is selected, because the default font's height is
  // computed from it.
  printer_->setResolution(kDotsPerInch);
  selectFont(LogicalFont{});
}

// Closing the dialog also enables the owner again if a job was left midway. The painter has to end
// while the printer it paints on still exists.
QtPrintDevice::~QtPrintDevice() {
  closeAbortDialog();
  if (painter_ && painter_->isActive()) painter_->end();
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::defaultPrinter(QWidget* owner) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<QtPrintDevice>(new QtPrintDevice(std::move(printer), owner));
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::namedPrinter(const QString& name, QWidget* owner) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  return std::unique_ptr<QtPrintDevice>(new QtPrintDevice(std::move(printer), owner));
}

// The pointer is kept, not a copy, so `setup` must outlive the device or be replaced by null. Null
// leaves the printer's present paper and orientation alone.
void QtPrintDevice::useSetup(PrinterSetup* setup) {
  setup_ = setup;
  if (setup_) applySetup(*setup_);
}

void QtPrintDevice::applySetup(const PrinterSetup& setup) {
  printer_->setPageSize(QPageSize(pageSizeOf(setup.paper)));
  printer_->setPageOrientation(setup.orientation == PaperOrientation::landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
  printer_->setCopyCount(std::max<int>(1, setup.copies));
  // The font's pixels follow the resolution, which the page does not change.
  selectFont(record_);
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::pdfFile(const QString& fileName, QWidget* owner,
                                                      std::function<QString()> chooseFile) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  // The overviews keep margins of their own.
  printer->setFullPage(true);
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  if (!fileName.isEmpty()) printer->setOutputFileName(fileName);
  auto device = std::unique_ptr<QtPrintDevice>(new QtPrintDevice(std::move(printer), owner));
  device->chooseFile_ = std::move(chooseFile);
  return device;
}

// QPrinter reports the printable area here, or the whole sheet in the full-page mode that pdfFile
// sets. A4 upright at 300 dpi is about 2480 by 3508 pixels.
int QtPrintDevice::horizontalResolution() const { return printer_->width(); }
int QtPrintDevice::verticalResolution() const { return printer_->height(); }
int QtPrintDevice::horizontalSizeMm() const { return printer_->widthMM(); }
int QtPrintDevice::verticalSizeMm() const { return printer_->heightMM(); }

void QtPrintDevice::selectFont(const LogicalFont& font) {
  record_ = font;
  if (!record_.isSet()) {
    // The device's own font: monospaced, so that right-aligned numbers line up.
    record_ = LogicalFont{};
    // 10 points at 300 dpi are 10 * 300 / 72 = 41.67, so the height is -42; the minus sign marks
    // it as character height.
    record_.height = static_cast<std::int16_t>(-std::lround(kDefaultPointSize * printer_->resolution() / 72.0));
    record_.weight = 400;
    record_.pitchAndFamily = 0x31;  // fixed pitch, modern family
    // fontOf sees an empty face name here and picks the fixed-pitch font. The family found is
    // stored, so currentFont names a real font and later calls ask for it by name.
    record_.faceName = fromQt(QFontInfo(fontOf(record_)).family());
  }
  // Without a running job only the record changes; startDocument hands the font to the new
  // painter.
  if (painter_ && painter_->isActive()) painter_->setFont(fontOf(record_));
}

TextMetrics QtPrintDevice::metrics() const {
  // Measuring against the printer gives widths and heights in printer pixels instead of screen
  // pixels.
  const QFontMetrics fm(fontOf(record_), printer_.get());
  TextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = fm.ascent() + fm.descent();
  m.externalLeading = std::max(0, fm.leading());
  // For a record height of -42 and a cell of 49 this is 7. A positive height already means the
  // cell, so little or nothing remains.
  m.internalLeading = std::max(0, m.height - std::abs(static_cast<int>(record_.height)));
  m.averageCharWidth = fm.averageCharWidth();
  return m;
}

int QtPrintDevice::textWidth(const std::string& text) const {
  return QFontMetrics(fontOf(record_), printer_.get()).horizontalAdvance(toQt(text));
}

// Starts a page only when something is drawn on it. Draw, newPage, draw, newPage, endDocument
// gives two pages and a single page change on the printer. Several newPage calls in a row also
// make one change, so no blank page comes out between. If the printer refuses the new page,
// `pageEnded_` stays set and the next drawing call tries again.
bool QtPrintDevice::beginDrawing() {
  if (!painter_ || !painter_->isActive()) return false;
  if (pageEnded_) {
    if (!printer_->newPage()) return false;
    pageEnded_ = false;
    pageUsed_ = false;
  }
  if (!pageUsed_) {
    pageUsed_ = true;
    ++pages_;
  }
  return true;
}

bool QtPrintDevice::textOut(int x, int y, const std::string& text) {
  if (!beginDrawing()) return false;
  painter_->setFont(fontOf(record_));
  painter_->setPen(Qt::black);
  // `y` is the top of the text cell, while drawText expects the baseline, so the ascent is added.
  painter_->drawText(x, y + QFontMetrics(painter_->font(), printer_.get()).ascent(), toQt(text));
  return true;
}

bool QtPrintDevice::drawLine(int x1, int y1, int x2, int y2) {
  if (!beginDrawing()) return false;
  painter_->setPen(QPen(Qt::black, 0));  // one device pixel, whatever the transformation
  painter_->drawLine(x1, y1, x2, y2);
  return true;
}

bool QtPrintDevice::setPixel(int x, int y) {
  if (!beginDrawing()) return false;
  painter_->setPen(QPen(Qt::black, 0));
  painter_->drawPoint(x, y);
  return true;
}

// Returns 1 on success, -3 when no PDF file name was given and -1 when the painter cannot begin. A
// chosen name stays on the printer, so a second document of this device does not ask again.
int QtPrintDevice::startDocument(const std::string& title) {
  if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
    const QString name = chooseFile_ ? chooseFile_() : QString();
    if (name.isEmpty()) return -3;
    printer_->setOutputFileName(name);
  }
  printer_->setDocName(toQt(title));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    // With the painter gone, later drawing calls return false and newPage and endDocument return
    // -1.
    painter_.reset();
    return -1;
  }
  painter_->setFont(fontOf(record_));
  pageEnded_ = false;
  pageUsed_ = false;
  // The count starts over with each document and stays readable after its end.
  pages_ = 0;
  return 1;
}

int QtPrintDevice::newPage() {
  if (!painter_ || !painter_->isActive()) return -1;
  // The page is ended here; the next one begins with the next drawing, so that the final
  // page change of a job leaves no empty page.
  pageEnded_ = true;
  return 1;
}

int QtPrintDevice::endDocument() {
  if (!painter_ || !painter_->isActive()) return -1;
  const bool ok = painter_->end();
  painter_.reset();
  return ok ? 1 : -1;
}

int QtPrintDevice::abortDocument() {
  if (!painter_) return -1;
  // The printer is told to abort before the painter ends, since ending it first would complete the
  // job.
  printer_->abort();
  if (painter_->isActive()) painter_->end();
  painter_.reset();
  return 1;
}

bool QtPrintDevice::openAbortDialog(const std::string& title, std::function<void()> onAbort) {
  // With the dialog switched off this still counts as success, so the job goes on.
  if (!showAbortDialog_) return true;
  auto* dialog = new QDialog(owner_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(toQt(kAbortDialogCaption));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel(toQt(title), dialog));
  progress_ = new QLabel(toQt(kAbortDialogWaitText), dialog);
  layout->addWidget(progress_);
  auto* button = new QPushButton(toQt(kAbortButtonText), dialog);
  layout->addWidget(button);
  QObject::connect(button, &QPushButton::clicked, dialog, [onAbort] { onAbort(); });
  abortDialog_ = dialog;
  // No second print command while this one runs.
  if (owner_) {
    // The states are read while the owner is still enabled, because disabling it also switches off
    // its menus' actions.
    menuStates_.clear();
    for (QMenu* menu : owner_->findChildren<QMenu*>())
      menuStates_.emplace_back(menu->menuAction(), menu->menuAction()->isEnabled());
    owner_->setEnabled(false);
  }
  // Disabling the owner disables its children, this dialog included. As a window of its own it can
  // be enabled again while the owner stays disabled; without this its button could not be clicked.
  dialog->setEnabled(true);
  // show does not block, so printing continues, and a click on the button is handled when
  // pumpMessages processes events.
  dialog->show();
  return true;
}

void QtPrintDevice::setProgressText(const std::string& text) {
  // `progress_` is a plain pointer, so `abortDialog_` is tested first: it turns null when the
  // dialog is deleted, and the label goes with it.
  if (abortDialog_ && progress_) progress_->setText(toQt(text));
}

// May be called without an open dialog or more than once, as the destructor does after a normal
// end. The owner is enabled first and the saved menu states are put back afterwards, since
// enabling it would overwrite them. Actions deleted meanwhile are null and are skipped.
void QtPrintDevice::closeAbortDialog() {
  if (owner_) owner_->setEnabled(true);
  for (const auto& [action, enabled] : menuStates_)
    if (action) action->setEnabled(enabled);
  menuStates_.clear();
  if (abortDialog_) abortDialog_->close();
  abortDialog_ = nullptr;
  progress_ = nullptr;
}

void QtPrintDevice::pumpMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Lets the person choose a font, starting from `font`, or from the current one when `font` is not
// set. Only `font` is written, and only on acceptance; the device goes on with its own font until
// selectFont is called.
bool QtPrintDevice::chooseFont(LogicalFont& font) {
  // The dialog speaks points; the record keeps printer pixels.
  const double pixelsPerPoint = printer_->resolution() / 72.0;
  QFont initial = fontOf(font.isSet() ? font : record_);
  initial.setPointSizeF(std::abs(font.isSet() ? font.height : record_.height) / pixelsPerPoint);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, owner_);
  if (!ok) return false;
  LogicalFont record;
  // A font given in pixels has no point size and reports -1, so its size is converted from pixels.
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() / pixelsPerPoint;
  // 12 points at 300 dpi become 12 * 300 / 72 = 50, stored as -50.
  record.height = static_cast<std::int16_t>(-std::lround(points * pixelsPerPoint));
  record.weight = static_cast<std::int16_t>(chosen.bold() ? 700 : 400);
  record.italic = chosen.italic() ? 1 : 0;
  record.underline = chosen.underline() ? 1 : 0;
  record.strikeOut = chosen.strikeOut() ? 1 : 0;
  // The name is cut to leave room for one more character within kFaceNameSize.
  record.faceName = fromQt(chosen.family()).substr(0, kFaceNameSize - 1);
  font = record;
  return true;
}

// The dialog works on a copy, so cancelling changes nothing. Paper, orientation and copies apply
// to this device at once; another printer name takes effect with the next device the factory
// makes, because `printer_` is not exchanged here.
bool QtPrintDevice::setupDialog() {
  PrinterSetup choice = setup_ ? *setup_ : PrinterSetup{};
  if (!showPrinterSetupDialog(choice, QPrinterInfo::availablePrinterNames(), owner_)) return false;
  if (setup_) *setup_ = choice;
  applySetup(choice);
  return true;
}

QString printedPdfName(const QString& name) {
  // "plan" becomes "plan.pdf", while "plan.txt" stays as it is. An empty name must stay empty,
  // because startDocument takes it as a cancelled choice.
  if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + QStringLiteral(".pdf");
}

PrintDeviceFactory qtPrintDeviceFactory(QWidget* owner, PrinterSetup* setup,
                                        std::function<QString()> chooseFile) {
  // The guarded pointer turns null if the owner is destroyed before the returned function is
  // called. `setup` is a plain pointer and must outlive both that function and its devices.
  QPointer<QWidget> parent(owner);
  if (!chooseFile) {
    chooseFile = [parent] {
      return QFileDialog::getSaveFileName(parent, QStringLiteral("Drucken in PDF-Datei"), QString(),
                                          QStringLiteral("PDF (*.pdf)"));
    };
  }
  return [parent, setup, chooseFile]() -> std::unique_ptr<PrintDevice> {
    // The set-up is read at each call, so a printer chosen in one job is used for the next device.
    const std::string printer = setup ? setup->printer : std::string();
    std::unique_ptr<QtPrintDevice> device;
    if (printer != kPdfPrinterName) {
      if (!printer.empty()) device = QtPrintDevice::namedPrinter(toQt(printer), parent);
      // A named printer that is gone falls back to the default one, and without a default printer
      // the PDF device below is used. The PDF entry skips both steps.
      if (!device) device = QtPrintDevice::defaultPrinter(parent);
    }
    if (!device) {
      device = QtPrintDevice::pdfFile(QString(), parent, [chooseFile] { return printedPdfName(chooseFile()); });
    }
    device->useSetup(setup);
    return device;
  };
}

}  // namespace q4
