// The desktop of a frame and its closing; see desktop_view.h.
#include "qt/desktop_view.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <optional>

#include "calendar/calendar_list_desktop.h"
#include "platform/posix_file_system.h"
#include "platform/profile.h"
#include "print/printer_settings.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "shell/closing.h"
#include "shell/closing_files.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"
#include "shell/run_settings.h"

namespace q4 {

namespace {

// What a frame holds for its desktop: the profile, the show state and the closing.
class DesktopDesk : public QObject {
 public:
  explicit DesktopDesk(MainFrame& frame);
  ~DesktopDesk() override;

  // The profile given, else one in memory only.
  Profile& profile() { return profile_ ? *profile_ : scratch_; }
  // With the profile the closing sequence takes over the frame's closing.
  void setProfile(Profile& profile, const RunSettings* settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool close();

  MainFrame& frame_;
  PosixFileSystem fs_;
  // Not owned, and null until setProfile(); the profile must outlive the desk's use of it, since
  // close() reads it only when the frame closes.
  Profile* profile_ = nullptr;
  const RunSettings* settings_ = nullptr;
  MemoryProfile scratch_;
};

// DesktopDesk has no Q_OBJECT, so the lookup rests on the object name: no other descendant of the
// frame may be called "desktopDesk". Null for a frame built without the set-up.
DesktopDesk* desktopDeskOf(MainFrame& frame) { return frame.findChild<DesktopDesk*>("desktopDesk"); }

// Minimized child windows in rows along the bottom of the client area, left to right.
void arrangeIcons(QMdiArea& area) {
  const int width = area.viewport()->width();
  int x = 0;
  int bottom = area.viewport()->height();
  // With a viewport of 400 x 300 and icons of 160 x 30, the first two land at (0, 270) and (160,
  // 270); the third would end at 480, so it starts a new row at (0, 240). The test x > 0 keeps an
  // icon wider than the area from opening an empty row first.
  for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) continue;
    const QSize size = sub->size();
    if (x > 0 && x + size.width() > width) {
      x = 0;
      bottom -= size.height();
    }
    sub->move(x, bottom - size.height());
    x += size.width();
  }
}

DesktopDesk::DesktopDesk(MainFrame& frame) : QObject(&frame), frame_(frame) {
  setObjectName("desktopDesk");
  MainWindowModel& model = frame.model();
  // The appointment desk is looked up when the command runs, not here, so the order of the frame
  // set-ups does not matter.
  model.setHandler(cmd::fileSaveAll, [this] {
    if (AppointmentDesk* desk = appointmentDeskOf(frame_)) saveAllAppointmentFiles(desk->store());
  });
  model.setHandler(cmd::windowArrangeIcons, [this] { arrangeIcons(*frame_.mdiArea()); });
  frame.installEventFilter(this);
}

// The callbacks given to the model capture this desk; emptying them keeps the model from calling
// into a deleted object.
DesktopDesk::~DesktopDesk() {
  MainWindowModel& model = frame_.model();
  model.setClosingSequence({});
  model.setHandler(cmd::fileSaveAll, {});
  model.setHandler(cmd::windowArrangeIcons, {});
}

void DesktopDesk::setProfile(Profile& profile, const RunSettings* settings) {
  profile_ = &profile;
  settings_ = settings;
  frame_.model().setClosingSequence([this] { return close(); });
}

bool DesktopDesk::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &frame_) {
    MainWindowModel& model = frame_.model();
    if (event->type() == QEvent::WindowStateChange) {
      const Qt::WindowStates state = frame_.windowState();
      // Qt's window states are flags that can be set together, so minimized is tested first: a
      // maximized frame that is then minimized counts as 1, not 2.
      model.recordShowState(state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0);
    } else if (event->type() == QEvent::WindowActivate && model.isRestored()) {
      // Minimizing waits for the next turn of the event loop, because the activation is still
      // being delivered here. With the frame as context, the timer is dropped if the frame goes
      // first.
      if (model.takeRestoredActivation()) QTimer::singleShot(0, &frame_, [frame = &frame_] { frame->showMinimized(); });
    }
  }
  return QObject::eventFilter(watched, event);
}

// Supplies the steps and leaves their sequence to runClosing(). The steps capture locals by
// reference, so they must not be kept beyond this call. The answer tells whether the frame may
// close.
bool DesktopDesk::close() {
  MainWindowModel& model = frame_.model();
  Ui& ui = model.ui();
  AppointmentDesk* appointments = appointmentDeskOf(frame_);
  CalendarDesk* calendars = calendarDeskOf(frame_);
  std::optional<PendingFileAnswers> files;
  // Lives outside the steps because offer() and commit() must work on the same answers.
  if (appointments) files.emplace(appointments->store());

  ClosingSteps steps;
  // A frame without the desk has nothing to offer, which counts as consent; the calendar step does
  // the same.
  steps.offerAppointmentFiles = [&] { return !files || files->offer(); };
  steps.offerCalendars = [&] {
    return !calendars || saveModifiedDefinitions(FileContext{fs_, ui}, calendars->calendars());
  };
  steps.saveDesktop = [this] { q4::saveDesktop(frame_); };
  steps.commit = [&] {
    if (files) files->commit();
  };
  steps.closeChildren = [this] {
    // Every child window is asked in turn; one that stays open refuses the closing.
    frame_.mdiArea()->closeAllSubWindows();
    return frame_.mdiArea()->subWindowList().isEmpty();
  };
  bool flag = model.saveDesktopFlag();
  const bool mayClose = runClosing(ui, profile(), flag, steps, settings_ && settings_->desktopAutoStore);
  model.setSaveDesktopFlag(flag);
  return mayClose;
}

// The desk is not leaked: its constructor makes the frame its parent, which deletes it.
const FrameSetupRegistration registration([](MainFrame& frame) { new DesktopDesk(frame); });

// Creates the per-user directory and the directories above it as far as they are missing.
void makeDirectories(FileSystem& fs, const FilePath& directory) {
  const std::string& native = directory.native();
  // Makes each prefix that ends before a '/', parents first: "/a/b/" gives "/a", then "/a/b". The
  // search starts at 1 to skip the root, and text after the last '/' is not made.
  for (std::size_t at = native.find('/', 1); at != std::string::npos; at = native.find('/', at + 1)) {
    const FilePath above = FilePath::fromNative(native.substr(0, at));
    if (!fs.exists(above)) fs.makeDirectory(above);
  }
}

}  // namespace

Profile& desktopProfileOf(MainFrame& frame) {
  if (DesktopDesk* desk = desktopDeskOf(frame)) return desk->profile();
  static MemoryProfile none;  // a frame built without the desktop set-up
  return none;
}

void setDesktopProfile(MainFrame& frame, Profile& profile, const RunSettings* settings) {
  if (DesktopDesk* desk = desktopDeskOf(frame)) desk->setProfile(profile, settings);
}

bool saveDesktop(MainFrame& frame, const FilePath& path) {
  MainWindowModel& model = frame.model();
  DesktopImage image;
  if (CalendarDesk* calendars = calendarDeskOf(frame)) putDesktopCalendars(calendars->calendars(), image);
  WindowRecord& main = image.mainWindow;
  main.title = kProgramTitle;
  // A minimized or maximized frame is stored with its normal geometry, so that it has a usable
  // size to return to; the style bits below carry the state.
  const QRect g = frame.isMinimized() || frame.isMaximized() ? frame.normalGeometry() : frame.geometry();
  main.x = static_cast<std::int16_t>(g.x());
  main.y = static_cast<std::int16_t>(g.y());
  main.width = static_cast<std::int16_t>(g.width());
  main.height = static_cast<std::int16_t>(g.height());
  if (frame.isMinimized()) main.style |= kStyleMinimized;
  if (frame.isMaximized()) main.style |= kStyleMaximized;
  main.children = childWindowRecords(frame);
  image.saveDesktop = model.saveDesktopFlag();
  image.showState = static_cast<std::int16_t>(model.showState());
  if (PrinterSettingsCommands* printer = printerSettingsCommandsOf(frame))
    image.printerSettingsName = printer->printerSettingsName();

  PosixFileSystem fs;
  // Has to follow the collecting of calendars and child windows, as it removes entries from the
  // finished image.
  leaveOutUnwritten(FileContext{fs, model.ui()}, image);
  if (path.directory().native().size() > 1) makeDirectories(fs, path.directory());
  return writeDesktopFile(FileContext{fs, model.ui()}, path, image);
}

bool restoreDesktop(MainFrame& frame, const FilePath& path, RunSettings& settings) {
  MainWindowModel& model = frame.model();
  Ui& ui = model.ui();
  PosixFileSystem fs;
  const FileContext ctx{fs, ui};
  DesktopRead read = readDesktopFile(ctx, path);
  // Nothing in the frame has been touched up to here, so a failed read leaves it fresh.
  if (read.result != DesktopReadResult::read) return false;

  WaitCursor wait(ui);
  SystemClock clock;
  // Calendars come before the child windows: a calendar window is restored only if its file name
  // is found in this list.
  if (CalendarDesk* calendars = calendarDeskOf(frame))
    restoreDesktopCalendars(ctx, clock, read.image, calendars->calendars());
  const WindowRecord& main = read.image.mainWindow;
  // A record without a positive size leaves the frame where it is.
  if (main.width > 0 && main.height > 0) frame.setGeometry(main.x, main.y, main.width, main.height);
  model.setSaveDesktopFlag(read.image.saveDesktop);
  // The stored show state decides, whatever the style bits say; the start-up maximizes a
  // frame in state 2 and the first activation minimizes one in state 1.
  model.recordShowState(read.image.showState);
  // The event filter looks at this flag on activation; without it a frame in state 1 would not be
  // minimized.
  model.setRestored(true);
  // An empty name clears the setting, so that an earlier value does not survive the restore.
  if (read.image.printerSettingsName.empty())
    settings.printerSettingsName.reset();
  else
    settings.printerSettingsName = read.image.printerSettingsName;
  restoreChildWindows(frame, main.children);
  return true;
}

}  // namespace q4
