// JQW's way of showing an appointment file, as one whole program for bench/large_files.sh: the
// frame built and shown with the default calendar, then the file in its appointment window
// (what "JQW FILE" and "&Laden..." do), until the list has painted; with --edits then, on the
// shown list, an edit, a deletion and a paste, each until the list has painted again, and the
// deletion of a thousand selected neighbours (its question answered Ja). Prints
// the times in ms and the resident memory; without a file only the frame's start (the peer of
// the showing). The file is closed as it was found.
//
//   bench_jqw_show [--edits] [FILE.TQ4]      (QT_QPA_PLATFORM=offscreen without a display)
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "appointments/appointment_file.h"
#include "qt/appointment_lines.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/qt_ui.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace {

using namespace q4;
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// The resident memory now and at its peak, and of it now what the program allocated (anonymous)
// and what it maps of files (libraries, fonts), in MB.
struct Resident {
  double now = 0, peak = 0, anonymous = 0, files = 0;
};
Resident residentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  Resident r;
  double kb = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> kb) r.now = kb / 1024;
    if (key == "VmHWM:" && status >> kb) r.peak = kb / 1024;
    if (key == "RssAnon:" && status >> kb) r.anonymous = kb / 1024;
    if (key == "RssFile:" && status >> kb) r.files = kb / 1024;
  }
  return r;
}

// Runs the events until the widget has painted (again).
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  // The widget is asked to paint as well: a change may have been painted already by an event
  // loop run inside the step, and Qt folds the requests into one paint.
  void waitForPaint() {
    const int before = paints_;
    widget_->update();
    const auto start = Steady::now();
    while (paints_ == before) {
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
      if (msSince(start) > 60000) {
        std::fprintf(stderr, "no paint within a minute\n");
        std::_Exit(1);
      }
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) {
      // Counted after the paint itself.
      widget_->removeEventFilter(this);
      QApplication::sendEvent(widget_, event);
      widget_->installEventFilter(this);
      ++paints_;
      return true;
    }
    return false;
  }

 private:
  QWidget* widget_;
  int paints_ = 0;
};

// One step on the shown list, timed until the list has painted it.
template <class Step>
double timed(PaintWatch& watch, Step step) {
  const auto start = Steady::now();
  step();
  watch.waitForPaint();
  return msSince(start);
}

// An edit, a deletion, a paste and a deletion of a thousand lines in the middle of the list.
void runEdits(AppointmentWindow& window, QAbstractItemView& list, PaintWatch& watch) {
  // The middle line, as a click would choose it.
  const std::size_t middle = window.lineCount() / 2;
  auto choose = [&](std::size_t row) {
    list.selectionModel()->setCurrentIndex(list.model()->index(static_cast<int>(row), 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.scrollTo(list.currentIndex());
    watch.waitForPaint();
  };
  choose(middle);
  // The appointment dialog's O&k on a changed text: the entry written back through the store.
  const double editMs = timed(watch, [&] {
    ListEntry entry = *window.focusedEntry();
    entry.record.text += " (verlegt)";
    entry.state = kEntryOtherChanged;
    saveEntry(entry, window.file());
    window.changed();
  });
  choose(middle);
  const double deleteMs = timed(watch, [&] { window.command(cmd::entryDelete); });
  // A line without time, whose copy collides with nothing.
  std::size_t untimed = middle;
  while (untimed + 1 < window.lineCount() && window.list().at(untimed).record.key.hasTime()) ++untimed;
  choose(untimed);
  window.command(cmd::entryCopy);
  const double pasteMs = timed(watch, [&] { window.command(cmd::entryPaste); });

  std::printf("edit_ms %.1f\ndelete_ms %.1f\npaste_ms %.1f\n", editMs, deleteMs, pasteMs);
  // A thousand neighbours selected at once and deleted, the question before it answered Ja.
  list.selectionModel()->select(QItemSelection(list.model()->index(1000, 0), list.model()->index(1999, 0)),
                                QItemSelectionModel::ClearAndSelect);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
  });
  answer.start(1);
  std::printf("delete1000_ms %.1f\n", timed(watch, [&] { window.command(cmd::entryDelete); }));
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = Steady::now();
  QApplication app(argc, argv);
  QtUi ui;
  MainWindowModel model(ui);
  MainFrame frame(model);
  ui.setParentWidget(&frame);
  CalendarDesk* calendars = calendarDeskOf(frame);
  if (!calendars || !calendars->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3"))) {
    std::fprintf(stderr, "no default calendar in %s\n", Q4_BIN_DIR);
    return 1;
  }
  frame.show();
  {
    PaintWatch framePaint(&frame);
    framePaint.waitForPaint();
  }
  const double frameMs = msSince(start);
  const bool edits = argc > 1 && std::string(argv[1]) == "--edits";
  const char* name = argc > (edits ? 2 : 1) ? argv[edits ? 2 : 1] : nullptr;
  if (!name) {
    const Resident frameRss = residentMb();
    std::printf("frame_ms %.1f\nrss_mb %.1f\npeak_rss_mb %.1f\nrss_anon_mb %.1f\nrss_file_mb %.1f\n", frameMs,
                frameRss.now, frameRss.peak, frameRss.anonymous, frameRss.files);
    std::fflush(stdout);
    std::_Exit(0);
  }

  const auto opening = Steady::now();
  if (!openAppointmentFileWindow(frame, FilePath::fromNative(name))) {
    std::fprintf(stderr, "%s not shown\n", name);
    return 1;
  }
  AppointmentWindowView* view = appointmentDeskOf(frame)->activeView();
  QAbstractItemView* list = view->listBox();
  PaintWatch watch(list->viewport());
  watch.waitForPaint();
  const double openMs = msSince(opening), shownMs = msSince(start);
  const Resident rss = residentMb();
  AppointmentWindow& window = view->model();
  std::printf("frame_ms %.1f\nopen_ms %.1f\nshown_ms %.1f\nlines %zu\nrss_mb %.1f\npeak_rss_mb %.1f\n"
              "rss_anon_mb %.1f\nrss_file_mb %.1f\n",
              frameMs, openMs, shownMs, window.lineCount(), rss.now, rss.peak, rss.anonymous, rss.files);
  if (edits) runEdits(window, *list, watch);
  // Closed without saving, as "Nein" to the save question: the file is as it was for the next
  // run. The rest of the teardown is no part of the showing.
  closeAppointmentFileAnswered(window.file(), MessageAnswer::no);
  std::fflush(stdout);
  std::_Exit(0);
}

