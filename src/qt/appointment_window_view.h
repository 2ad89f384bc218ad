// The appointment part of the frame: every frame gets an AppointmentDesk (the appointment
// store over the real disk, the clipboard, the loading commands of "&Datei" and the
// appointment windows' command target), and every list the loading commands open becomes an
// AppointmentWindowView, an MDI child with the three-line status area above a list box of the
// list lines (AppointmentListBox over AppointmentLinesModel, which answers only for the rows shown).
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "appointments/appointment_store.h"
#include "appwin/appointment_window.h"
#include "appwin/loading.h"
#include "platform/posix_file_system.h"
#include "qt/qt_clipboard.h"

class QItemSelection;

namespace q4 {

class MainFrame;
class AppointmentWindowView;
class AppointmentLinesModel;
class AppointmentListBox;

// Paints the status texts of the focused entry.
class StatusAreaWidget : public QWidget {
  Q_OBJECT
 public:
  explicit StatusAreaWidget(AppointmentWindow& model, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AppointmentWindow& model_;
};

class AppointmentWindowView : public QWidget {
  Q_OBJECT
 public:
  AppointmentWindowView(std::unique_ptr<AppointmentWindow> model, QWidget* parent = nullptr);
  ~AppointmentWindowView() override;

  AppointmentWindow& model() const { return *model_; }
  AppointmentListBox* listBox() const { return list_; }
  AppointmentLinesModel* lines() const { return lines_; }
  StatusAreaWidget* statusArea() const { return status_; }
  // Shows the model's selection and focus again (the rows follow the model by themselves).
  void refresh();
  // Called after the selection or the focus changed (the desk updates the menu).
  std::function<void()> onStateChanged;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void takeSelection(const QItemSelection& selected, const QItemSelection& deselected);
  // Widens the rows for lines that came and are longer than the widest so far.
  void widenFor(int first, int count);

  std::unique_ptr<AppointmentWindow> model_;
  AppointmentLinesModel* lines_ = nullptr;
  AppointmentListBox* list_ = nullptr;
  StatusAreaWidget* status_ = nullptr;
  bool refreshing_ = false;
};

class AppointmentDesk : public QObject {
  Q_OBJECT
 public:
  explicit AppointmentDesk(MainFrame& frame);
  ~AppointmentDesk() override;

  AppointmentStore& store() { return *store_; }
  // The whole file in a window, as "&Laden..." does after its file dialog.
  void openFile(const FilePath& name);
  AppointmentWindowView* activeView() const { return active_; }
  // A list made elsewhere (a restored desktop) in a window of its own; null without calendars.
  AppointmentWindowView* showList(std::unique_ptr<AppointmentList> list);
  // What the loading commands run on, for the start-up's today lists and the run settings;
  // null while the frame has no calendar desk.
  LoadingContext* loadingContext() { return ready() ? loading_.get() : nullptr; }
  // Another window over this desk's store (an overview of a file): deleted with the views at
  // the frame's teardown, before the store goes.
  void adoptWindow(QWidget* window) { companions_.emplace_back(window); }

 private:
  bool ready();  // the calendars come from the calendar desk, made by another set-up
  void installCommands();
  void openWindow(std::unique_ptr<AppointmentList> list);
  void activate(AppointmentWindowView* view);
  void updateMenu();
  std::optional<DayNumber> askDate(const std::string& caption, DayNumber preset);

  MainFrame& frame_;
  PosixFileSystem fs_;
  SystemClock clock_;
  QtClipboard clipboard_;
  std::unique_ptr<Storage> storage_;
  EventBus events_;
  std::unique_ptr<AppointmentStore> store_;
  std::unique_ptr<LoadingContext> loading_;
  std::unique_ptr<AppointmentWindowServices> services_;
  AppointmentWindowView* active_ = nullptr;
  std::vector<QPointer<AppointmentWindowView>> views_;
  std::vector<QPointer<QWidget>> companions_;
};

AppointmentDesk* appointmentDeskOf(MainFrame& frame);
// Single-file mode of the command line: the file in a window of its own.
bool openAppointmentFileWindow(MainFrame& frame, const FilePath& name);

}  // namespace q4
