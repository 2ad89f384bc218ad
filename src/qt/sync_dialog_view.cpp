// The view of the sync dialog (server address, user, calendar collection) and the command's
// progress dialog: the counts of the objects going up and coming down while the run goes on.
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "qt/dialog_buttons.h"
#include "qt/dialog_views.h"
#include "qt/qt_text.h"
#include "qt/sync_dialog_view.h"
#include "sync/sync_command.h"
#include "sync/sync_texts.h"

namespace q4 {

namespace {

// The static_cast is sound only because the registration below ties this function to
// SyncDialog::kId. Edits reach `data` only after OK; on cancel the earlier values stay untouched.
int showSyncDialog(DialogData& data, QWidget* parent) {
  auto& sync = static_cast<SyncDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("syncDialog");
  dialog.setWindowTitle(toQt(kTextSyncCaption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  // The dialog owns each edit, so the returned pointers stay valid until it goes out of scope. The
  // form makes each label its edit's buddy, so "&Server:" gives the edit a keyboard shortcut.
  auto field = [&](const char* name, const char* label, const std::string& value, const char* hint) {
    auto* edit = new QLineEdit(toQt(value), &dialog);
    edit->setObjectName(name);
    edit->setPlaceholderText(QString::fromUtf8(hint));
    edit->setMinimumWidth(360);
    form->addRow(toQt(label), edit);
    return edit;
  };
  QLineEdit* server = field("server", "&Server:", sync.server, "https://dav.example.org");
  QLineEdit* user = field("user", "&Benutzer:", sync.user, "");
  QLineEdit* collection = field("collection", "&Kalender:", sync.collection, "/benutzer/kalender/");
  layout->addLayout(form);
  layout->addLayout(okCancelHelpRow(dialog));
  if (dialog.exec() != QDialog::Accepted) return kDialogCancel;
  sync.server = fromQt(server->text());
  sync.user = fromQt(user->text());
  sync.collection = fromQt(collection->text());
  return kDialogOk;
}

const DialogViewRegistration registration(SyncDialog::kId, showSyncDialog);

}  // namespace

void synchronizeWithProgress(ExchangeWindow& window, Profile& profile, QWidget* parent) {
  QProgressDialog progress(parent);
  progress.setObjectName("syncProgress");
  progress.setWindowTitle(toQt(kTextSyncCaption));
  progress.setCancelButton(nullptr);
  progress.setMinimumDuration(500);
  // Uploads may be finished while toFetch is still 0: 3 of 3 would count as complete, and the
  // dialog would reset and close in mid-run.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setRange(0, 0);
  synchronizeFile(window, profile, [&](const SyncProgress& p) {
    char line[160];
    // kTextSyncProgress must take these four values in this order; a longer line is cut at 159
    // characters.
    std::snprintf(line, sizeof line, kTextSyncProgress, p.uploaded, p.toUpload, p.fetched, p.toFetch);
    const long total = p.toUpload + p.toFetch;
    // A total of 0 keeps the range 0 to 0, which Qt shows as a busy bar.
    progress.setRange(0, static_cast<int>(total > 0 ? total : 0));
    progress.setValue(static_cast<int>(p.uploaded + p.fetched));
    progress.setLabelText(toQt(line));
    // The run blocks the event loop, so repainting happens here. Keys and clicks are held back, so
    // no command can start inside the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
}

}  // namespace q4
