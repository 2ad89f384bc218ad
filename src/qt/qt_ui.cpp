#include "qt/qt_ui.h"

#include "qt/caption_width.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QValidator>
#include <QVBoxLayout>
#include <QtGlobal>

#include "platform/dos_path.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"
#include "shell/main_window_model.h"

namespace q4 {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::exclamation: return QMessageBox::Warning;
    case MessageIcon::question: return QMessageBox::Question;
    case MessageIcon::stop: return QMessageBox::Critical;
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::none: break;
  }
  return QMessageBox::NoIcon;
}

// The dialog's list as the program shows it: sizes and dates in the dialog's language (Qt's
// own model writes them in the system's, which is often the C locale), and, where the request
// has a test of its own, without the files it refuses (files of another kind behind the same
// pattern).
class FileListProxy : public QSortFilterProxyModel {
 public:
  FileListProxy(std::function<bool(const FilePath&)> accept, const QLocale& locale, QObject* parent)
      : QSortFilterProxyModel(parent), accept_(std::move(accept)), locale_(locale) {}

  QVariant data(const QModelIndex& index, int role) const override {
    auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
    if (model && role == Qt::DisplayRole && (index.column() == kSizeColumn || index.column() == kDateColumn)) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == kDateColumn)
        return locale_.toString(model->lastModified(source), QLocale::ShortFormat);
      if (!model->isDir(source)) return locale_.formattedDataSize(model->size(source));
    }
    return QSortFilterProxyModel::data(index, role);
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!model || !accept_) return true;
    const QModelIndex index = model->index(row, 0, parent);
    if (model->isDir(index)) return true;
    return accept_(pathFromQt(model->filePath(index)));
  }

 private:
  // The columns of QFileSystemModel: name, size, kind, date.
  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;
  std::function<bool(const FilePath&)> accept_;
  QLocale locale_;
};

// Qt's filter syntax: "description (pattern pattern)". Descriptions often carry their
// patterns already; the pattern field is the one that counts, so any "(...)" of the
// description is replaced by it. Windows lists patterns with ';', Qt with spaces.
QString qtFilter(const std::pair<std::string, std::string>& filter) {
  QString description = toQt(filter.first).trimmed();
  qsizetype open = description.lastIndexOf('(');
  if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
  QString patterns = toQt(filter.second).replace(';', ' ').simplified();
  return description + " (" + patterns + ")";
}

// Accepts only what Windows-1252 can hold, so that no typed character turns into '?'.
class AnsiValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    int lost = 0;
    fromQt(input, &lost);
    return lost == 0 ? Acceptable : Invalid;
  }
};

}  // namespace

std::string messageCaption(const MessageBoxSpec& request) {
  if (!request.caption.empty()) return request.caption;
  if (request.icon == MessageIcon::question) return "Achtung!";
  return kProgramTitle;
}

QtUi::QtUi(QWidget* parent) : parent_(parent) { installCaptionFitting(); }

QWidget* QtUi::parentWidget() const {
  if (parent_) return parent_;
  return QApplication::activeWindow();
}

MessageAnswer QtUi::messageBox(const MessageBoxSpec& request) {
  QMessageBox box(parentWidget());
  box.setWindowTitle(toQt(messageCaption(request)));
  // Appointment texts may contain '<' and '&': never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(messageTextUtf8(request)));
  box.setIcon(qtIcon(request.icon));

  struct Choice {
    QMessageBox::StandardButton button;
    const char* text;
    MessageAnswer answer;
  };
  std::vector<Choice> choices;
  switch (request.buttons) {
    case MessageButtons::ok:
      choices = {{QMessageBox::Ok, "O&k", MessageAnswer::ok}};
      break;
    case MessageButtons::okCancel:
      choices = {{QMessageBox::Ok, "O&k", MessageAnswer::ok},
                 {QMessageBox::Cancel, "Abbrechen", MessageAnswer::cancel}};
      break;
    case MessageButtons::yesNo:
      choices = {{QMessageBox::Yes, "&Ja", MessageAnswer::yes},
                 {QMessageBox::No, "&Nein", MessageAnswer::no}};
      break;
    case MessageButtons::yesNoCancel:
      choices = {{QMessageBox::Yes, "&Ja", MessageAnswer::yes},
                 {QMessageBox::No, "&Nein", MessageAnswer::no},
                 {QMessageBox::Cancel, "Abbrechen", MessageAnswer::cancel}};
      break;
  }
  for (const Choice& c : choices) box.addButton(c.button)->setText(QString::fromUtf8(c.text));
  // The first button is the default, as in the message boxes the program grew up with.
  box.setDefaultButton(choices.front().button);
  QPushButton* help = nullptr;
  if (request.helpContext != 0) {
    help = box.addButton(QStringLiteral("&Hilfe"), QMessageBox::HelpRole);
    help->setObjectName(QStringLiteral("button998"));
  }

  fitCaption(box);
  // Every button closes a QMessageBox; "&Hilfe" shows its topic and opens the box again.
  box.exec();
  while (help && box.clickedButton() == help) {
    showHelpContext(request.helpContext);
    box.exec();
  }
  QAbstractButton* clicked = box.clickedButton();
  for (const Choice& c : choices)
    if (clicked == box.button(c.button)) return c.answer;
  // Closed some other way (the title bar): the most cautious answer the box offers.
  return choices.back().answer;
}

namespace {

// The extension of a filter of one pattern "*.EXT", or empty.
std::string filterExtension(const std::string& pattern) {
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  if (pattern.find_first_of("*?; ", 2) != std::string::npos) return {};
  return pattern.substr(1);
}

// The detail list's size, kind and date columns take the width of their contents (Qt's fixed
// widths cut "624 Bytes" and "146,2 KiB"); the name column takes what is left.
void widenDetailColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace

std::optional<FilePath> QtUi::fileName(const FileDialogSpec& request, bool save) {
  // A proposed full name is split into the folder shown and the name in the field: given whole,
  // the field would show the path without its leading '/'.
  const FilePath proposalDirectory = request.initialName.directory();
  const bool wholeProposal = proposalDirectory.isAbsolute();
  const FilePath directory = wholeProposal ? proposalDirectory : request.initialDirectory;
  QFileDialog dialog(parentWidget(), toQt(request.title), toQt(directory));
  // Qt's own dialog: its name filters ignore letter case, so "*.TQ4" finds "termine.tq4".
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The program asks its own overwrite question where it needs one.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Also when opening, a name that is not there is handed back: typed without extension it
  // gets the filter's, and the program reports a file that is missing in its own words.
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const auto& f : request.filters) filters << qtFilter(f);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setLocale(QLocale(QLocale::German, QLocale::Germany));
  dialog.setProxyModel(new FileListProxy(request.accept, dialog.locale(), &dialog));
  const FilePath initialFile = request.initialName.fileName();
  if (!initialFile.empty()) dialog.selectFile(toQt(wholeProposal ? initialFile : request.initialName));
  widenDetailColumns(dialog);
  // The proposal is marked when the dialog shows, so that a name typed at once takes its place.
  if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
  // These two labels are plain texts: a mnemonic would show its '&'.
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept,
                      save ? QStringLiteral("&Speichern") : QStringLiteral("\u00d6&ffnen"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Every character of the name is kept, also beyond Windows-1252.
  FilePath name = pathFromQt(dialog.selectedFiles().front());
  const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
  if (filter >= 0) {
    const std::string extension = filterExtension(request.filters[static_cast<std::size_t>(filter)].second);
    if (!extension.empty() && !QFileInfo::exists(dialog.selectedFiles().front()))
      name = name.withDefaultExtension(upperAscii(extension));
  }
  return name;
}

std::optional<FilePath> QtUi::openFileName(const FileDialogSpec& request) {
  return fileName(request, false);
}

std::optional<FilePath> QtUi::saveFileName(const FileDialogSpec& request) {
  return fileName(request, true);
}

bool QtUi::inputLine(const InputLineSpec& request, std::string& value) {
  QDialog dialog(parentWidget());
  dialog.setWindowTitle(toQt(request.caption.empty() ? kProgramTitle : request.caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* prompt = new QLabel(toQt(request.prompt), &dialog);
  prompt->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(toQt(value), &dialog);
  edit->setMaxLength(request.maxLength > 0 ? request.maxLength : 32767);
  edit->setValidator(new AnsiValidator(edit));
  if (request.password) edit->setEchoMode(QLineEdit::Password);
  prompt->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("O&k"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(prompt);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->selectAll();
  edit->setFocus();

  if (dialog.exec() != QDialog::Accepted) return false;
  value = fromQt(edit->text());
  return true;
}

int QtUi::showDialog(DialogData& dialog) {
  const DialogView* view = findDialogView(dialog.dialogId());
  if (!view) {
    // A model asked for a dialog nobody built a view for: a programming error, answered as
    // cancelled so that no command goes on with unfilled values.
    qWarning("q4: no view registered for dialog %d", dialog.dialogId());
    return kDialogCancel;
  }
  return (*view)(dialog, parentWidget());
}

void QtUi::beep() { QApplication::beep(); }

Pointer QtUi::setPointer(Pointer pointer) {
  Pointer previous = pointer_;
  if (pointer == pointer_) return previous;
  if (pointer == Pointer::hourglass)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
  pointer_ = pointer;
  return previous;
}

}  // namespace q4
