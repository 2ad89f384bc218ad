// The view of dialog 103 "Konfigurationsdatei" and menu command 169, which edits a
// configuration file through it. The radio buttons switch the shown list here; the file
// buttons and "O&k" close the view with their ids and the command shows it again.
#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/posix_file_system.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/main_frame.h"
#include "qt/qt_text.h"
#include "shell/config_dialog.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

namespace {

// Rebuilds the list box from the list that `data` currently shows and matches the delete button to
// it. It runs once before the dialog opens and again after each switch of the radio buttons. A
// wanted row outside the new list becomes -1, no selection: with row 4 wanted and three entries, 4
// < 3 fails and -1 is stored.
void fillList(QListWidget* box, QPushButton* remove, ConfigDialog& data) {
  // Emptying the box reports "no current row" back into the struct: keep the wanted one.
  const int wanted = data.selected;
  // Clearing fires currentRowChanged with -1 if a row was current, and the handler connected in
  // showConfigDialog writes that into data.selected. Without the copy taken above, the selection
  // would be lost here.
  box->clear();
  for (const FilePath& entry : data.entries()) box->addItem(toQt(entry));
  data.selected = wanted >= 0 && wanted < box->count() ? wanted : -1;
  // When this changes the current row, the same handler fires again and stores the value
  // data.selected already has, so the two stay equal.
  box->setCurrentRow(data.selected);
  remove->setVisible(data.deleteVisible());
}

// Builds the dialog from the struct, runs it modally and answers the id of the button that closed
// it. The struct carries everything else: the radio and list handlers change it while the dialog
// is open, and `finish` copies the remaining fields on a button press. The cast relies on this
// view being registered for the configuration dialog's id alone.
int showConfigDialog(DialogData& d, QWidget* parent) {
  auto& data = static_cast<ConfigDialog&>(d);
  QDialog dialog(parent);
  dialog.setObjectName("configDialog");
  dialog.setWindowTitle(toQt(data.caption));

  auto* files = new QGroupBox(QStringLiteral("Dateien laden"), &dialog);
  auto* radios = new QButtonGroup(&dialog);
  auto* filesLayout = new QGridLayout(files);
  // The ids double as list numbers: each is compared with data.shownList and handed to selectList
  // on a click. The text goes through toQt as one-byte characters, where \xFC is "ü".
  const std::pair<int, const char*> radioTexts[] = {{kConfigTodayRadio, "Termine f\xFCr &Heute"},
                                                    {kConfigWholeRadio, "&Gesamte Termindatei"},
                                                    {kConfigShownRadio, "Kalender an&zeigen"},
                                                    {kConfigLoadedRadio, "Kalender &laden"}};
  int row = 0;
  for (auto [id, text] : radioTexts) {
    auto* radio = new QRadioButton(toQt(text), files);
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    // Setting the state in code does not emit idClicked, so the list is not filled from here; the
    // explicit fillList before exec() does that.
    radio->setChecked(id == data.shownList);
    radios->addButton(radio, id);
    filesLayout->addWidget(radio, row++, 0);
  }
  auto* listLabel = new QLabel(QStringLiteral("&Dateien"), files);
  auto* list = new QListWidget(files);
  list->setObjectName("files");
  listLabel->setBuddy(list);
  filesLayout->addWidget(listLabel, 0, 1);
  // The list starts under its label in row 1 and spans four rows, while the radio buttons take
  // rows 0 to 3 of the column to its left.
  filesLayout->addWidget(list, 1, 1, 4, 1);
  auto* add = new QPushButton(QStringLiteral("Datei h&inzuf\u00fcgen"), files);
  add->setObjectName("add");
  auto* remove = new QPushButton(QStringLiteral("Datei l&\u00f6schen"), files);
  remove->setObjectName("remove");
  filesLayout->addWidget(add, 0, 2);
  filesLayout->addWidget(remove, 1, 2);

  auto* printer = new QPushButton(QStringLiteral("Drucker-&Einstellungen"), &dialog);
  printer->setObjectName("printer");
  auto* printerLabel = new QLabel(toQt(data.printerLabel), &dialog);
  printerLabel->setObjectName("printerLabel");

  auto* advanceLabel = new QLabel(QStringLiteral("&Voranzeige aller Termine"), &dialog);
  auto* advance = new QLineEdit(toQt(data.advanceText), &dialog);
  advance->setObjectName("advance");
  // A file may hold a longer value than the field takes: show it whole rather than cut it
  // down to another number, and let "O&k" refuse it.
  advance->setMaxLength(std::max(kConfigAdvanceMaxLength, static_cast<int>(data.advanceText.size())));
  advanceLabel->setBuddy(advance);
  auto* days = new QLabel(QStringLiteral("Tage"), &dialog);

  auto* transfer = new QCheckBox(QStringLiteral("Automatisch &\u00fcbertragen"), &dialog);
  transfer->setObjectName("autoTransfer");
  transfer->setChecked(data.autoTransfer);
  auto* past = new QCheckBox(QStringLiteral("Zur\u00fcckliegende &melden"), &dialog);
  past->setObjectName("askPast");
  past->setChecked(data.askPast);
  auto* desktop = new QCheckBox(QStringLiteral("&Oberfl\u00e4che speichern"), &dialog);
  desktop->setObjectName("desktopAutoStore");
  desktop->setChecked(data.desktopAutoStore);
  auto* login = new QCheckBox(QStringLiteral("Beim Anmelden s&tarten"), &dialog);
  login->setObjectName("startAtLogin");
  login->setToolTip(QStringLiteral("Zeigt nach dem Anmelden die Termine f\u00fcr heute aus dieser Konfiguration"));
  login->setChecked(data.startAtLogin);

  int result = kDialogCancel;
  // Every button of this view except help ends here. The fields are copied for "Abbruch" too, so
  // the caller has to go by the answer and not by whether the struct changed. Closing with Escape
  // or from the title bar bypasses this: the texts and check marks in the struct then stay as they
  // were and the answer remains kDialogCancel.
  auto finish = [&](int id) {
    data.selected = list->currentRow();
    data.advanceText = fromQt(advance->text());
    data.autoTransfer = transfer->isChecked();
    data.askPast = past->isChecked();
    data.desktopAutoStore = desktop->isChecked();
    data.startAtLogin = login->isChecked();
    result = id;
    // Ends exec(). Its accepted or rejected code cannot tell the buttons apart, which is why the
    // id travels in `result`.
    dialog.done(id == kDialogCancel ? QDialog::Rejected : QDialog::Accepted);
  };
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] { finish(kConfigAddButton); });
  QObject::connect(remove, &QPushButton::clicked, &dialog, [&] { finish(kConfigDeleteButton); });
  QObject::connect(printer, &QPushButton::clicked, &dialog, [&] { finish(kConfigPrinterButton); });
  // The model has to switch first, because fillList reads the entries, the selection and the
  // delete button's visibility from it. idClicked reports clicks, not changes made in code.
  QObject::connect(radios, &QButtonGroup::idClicked, &dialog, [&](int id) {
    data.selectList(id);
    fillList(list, remove, data);
  });
  // The selection stays in the struct, so that showing the dialog again keeps it.
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int r) { data.selected = r; });

  auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog);
  ok->setObjectName("ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), &dialog);
  cancel->setObjectName("cancel");
  QPushButton* help = makeHelpButton(&dialog, kConfigHelpContext);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { finish(kDialogOk); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] { finish(kDialogCancel); });

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(files);
  auto* printerRow = new QHBoxLayout;
  printerRow->addWidget(printer);
  printerRow->addWidget(printerLabel, 1);
  layout->addLayout(printerRow);
  auto* advanceRow = new QHBoxLayout;
  advanceRow->addWidget(advanceLabel);
  advanceRow->addWidget(advance);
  advanceRow->addWidget(days);
  advanceRow->addStretch();
  layout->addLayout(advanceRow);
  layout->addWidget(transfer);
  layout->addWidget(past);
  layout->addWidget(desktop);
  layout->addWidget(login);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  // Comes after the handlers are connected, so the row set here already passes through them.
  fillList(list, remove, data);
  dialog.exec();
  return result;
}

// Nothing else in this file refers to showConfigDialog: constructing this object during static
// initialisation is what ties the function to its dialog id.
const DialogViewRegistration viewRegistration(kConfigDialogId, showConfigDialog);

// Command 169 lives for the frame's lifetime and edits files only, never the running settings.
class ConfigCommand : public QObject {
 public:
  // Becomes a child of the frame, which therefore deletes it. The handler asks the model for its
  // Ui on each run instead of keeping one from set-up time.
  explicit ConfigCommand(MainFrame& frame) : QObject(&frame), frame_(frame) {
    MainWindowModel& model = frame.model();
    model.setHandler(cmd::editConfiguration,
                     [this] { editConfigurationFile(FileContext{fs_, frame_.model().ui()}); });
    model.setEnabled(cmd::editConfiguration, true);
  }
  // The handler captured `this`, so it is replaced by an empty one before the object is gone.
  ~ConfigCommand() override { frame_.model().setHandler(cmd::editConfiguration, {}); }

 private:
  MainFrame& frame_;
  // A member rather than a local of the handler, so one file system object serves every run of the
  // command.
  PosixFileSystem fs_;
};

// Runs for a frame being set up. The bare `new` has no matching delete here because the
// constructor passes the frame on as the QObject parent.
const FrameSetupRegistration frameRegistration([](MainFrame& frame) { new ConfigCommand(frame); });

}  // namespace

}  // namespace q4
