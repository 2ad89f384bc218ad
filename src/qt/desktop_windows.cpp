// The child windows of the frame in the desktop file: each view gives its window record and
// the own fields of its kind, and each kind is brought back through the desk that makes such
// windows. See desktop_view.h.
//
// Own fields (little-endian):
//   117 appointment window: help context (4), the file's full name (length byte and at most
//       255 characters), status area height (2), then the list's settings (appwin/list_settings).
//   101, 103, 104 calendar, info and calculation window: the calendar window fields
//       (calwin/calendar_window_record), then the definition's full name (length byte and
//       characters); a month window has its grid as child, kind 102.
//   118 overview window: help context (4), day column width and year column (2 + 2), label
//       width (2), row height (2), first day (4), day count (2), first visible row (2), first
//       visible hour (2), file name (80), then the full name (length byte and characters); its
//       occupancy chart is the child, kind 119: file name (80), first day (4), day count (2),
//       row height (2).
// The fixed name fields hold 79 characters; the full names after them are what a restore
// uses, so that a window on a long path comes back too.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "appwin/list_settings.h"
#include "calwin/calendar_window_record.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/calendar_controls.h"
#include "qt/calendar_window_view.h"
#include "qt/desktop_view.h"
#include "qt/main_frame.h"
#include "qt/occupancy_view.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

constexpr std::size_t kOverviewFixedSize = 4 + 4 + 2 + 2 + 4 + 2 + 2 + 2 + kRecordFileNameSize;
constexpr std::size_t kOccupancyGridSize = kRecordFileNameSize + 4 + 2 + 2;

WindowRecord subWindowRecord(QMdiSubWindow* sub, int order) {
  WindowRecord r;
  r.creationOrder = static_cast<std::int16_t>(order);
  r.title = fromQt(sub->windowTitle());
  const QRect g = sub->geometry();
  r.x = static_cast<std::int16_t>(g.x());
  r.y = static_cast<std::int16_t>(g.y());
  r.width = static_cast<std::int16_t>(g.width());
  r.height = static_cast<std::int16_t>(g.height());
  if (sub->isMinimized()) r.style |= kStyleMinimized;
  if (sub->isMaximized()) r.style |= kStyleMaximized;
  return r;
}

void placeSubWindow(QWidget* view, const WindowRecord& r) {
  auto* sub = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
  if (!sub) return;
  if (r.width > 0 && r.height > 0) sub->setGeometry(r.x, r.y, r.width, r.height);
  if (r.minimized())
    sub->showMinimized();
  else if (r.maximized())
    sub->showMaximized();
}

std::vector<std::uint8_t> fixedName(const std::string& name) {
  std::vector<std::uint8_t> field(kRecordFileNameSize, 0);
  putPString(field.data(), kRecordFileNameSize, name);
  return field;
}

// The full name after the fixed fields, or the fixed field's name when there is none.
std::string fullNameAfter(DesktopReader& in, const std::string& fixed) {
  if (in.atEnd()) return fixed;
  std::string full = in.string8();
  return in.ok() && !full.empty() ? full : fixed;
}

// The same for a calendar window: its definition's name is kept in Windows-1252, as in the
// desktop's calendar list.
FilePath calendarNameAfter(DesktopReader& in, const FilePath& fixed) {
  if (in.atEnd()) return fixed;
  std::string full = in.string8();
  return in.ok() && !full.empty() ? FilePath::fromAnsi(full) : fixed;
}

// ---- Appointment windows. ----

ObjectRecord appointmentRecord(AppointmentWindowView& view, WindowRecord window) {
  DesktopWriter out;
  ListSettings settings = settingsOf(view.model().list());
  out.i32(0);  // the window has no help context of its own
  out.string8(settings.fileName.heldName());
  out.i16(static_cast<std::int16_t>(view.statusArea()->height()));
  std::string list;
  writeListSettings(settings, list);
  out.raw(std::vector<std::uint8_t>(list.begin(), list.end()));
  return {desktop_kind::appointmentWindow, std::move(window), out.take(), settings.fileName};
}

QWidget* restoreAppointmentWindow(MainFrame& frame, const ObjectRecord& record) {
  AppointmentDesk* desk = appointmentDeskOf(frame);
  CalendarDesk* calendars = calendarDeskOf(frame);
  if (!desk || !calendars) return nullptr;
  DesktopReader in(record.fields);
  in.i32();
  const std::string fileName = in.string8();
  in.i16();
  if (!in.ok()) return nullptr;
  const std::string rest(record.fields.begin() + static_cast<std::ptrdiff_t>(in.position()), record.fields.end());
  std::size_t pos = 0;
  ListSettings settings;
  if (!readListSettings(rest, pos, settings)) return nullptr;
  if (!fileName.empty()) settings.fileName = FilePath::fromHeldName(fileName);
  SystemClock clock;
  std::unique_ptr<AppointmentList> list = restoreList(desk->store(), settings, calendars->calendars(), clock);
  if (!list) return nullptr;
  return desk->showList(std::move(list));
}

// ---- Calendar windows. ----

std::int16_t calendarKindId(CalendarWindowKind kind) {
  switch (kind) {
    case CalendarWindowKind::month: return desktop_kind::monthWindow;
    case CalendarWindowKind::info: return desktop_kind::infoWindow;
    case CalendarWindowKind::calculations: return desktop_kind::calculationWindow;
  }
  return desktop_kind::none;
}

ObjectRecord calendarRecord(CalendarWindowView& view, CalendarWindowList& windows, WindowRecord window) {
  CalendarWindow& model = *view.model();
  CalendarWindowRecord r = recordOf(model, windows);
  const QRect paint = view.rect();
  r.paintRect = {static_cast<std::int16_t>(paint.left()), static_cast<std::int16_t>(paint.top()),
                 static_cast<std::int16_t>(paint.right() + 1), static_cast<std::int16_t>(paint.bottom() + 1)};
  DesktopWriter out;
  out.raw(encodeCalendarWindowRecord(model.kind(), r));
  out.string8(model.definition().fileName().toAnsi().value_or(std::string()));
  if (MonthGridWidget* grid = view.grid()) {
    MonthGridRecord g;
    g.fileName = r.fileName;
    g.current = r.current;
    g.columnWidth = static_cast<std::int16_t>(grid->columnWidth());
    g.rowHeight = static_cast<std::int16_t>(grid->rowHeight());
    g.focused = grid->hasFocus();
    WindowRecord gridWindow;
    gridWindow.menuOrId = 101;
    gridWindow.width = static_cast<std::int16_t>(grid->width());
    gridWindow.height = static_cast<std::int16_t>(grid->height());
    window.children.push_back({desktop_kind::monthGrid, gridWindow, encodeMonthGridRecord(g)});
  }
  return {calendarKindId(model.kind()), std::move(window), out.take(), model.definition().fileName()};
}

QWidget* restoreCalendarWindowView(MainFrame& frame, CalendarWindowKind kind, const ObjectRecord& record) {
  CalendarDesk* desk = calendarDeskOf(frame);
  if (!desk) return nullptr;
  const bool calc = kind == CalendarWindowKind::calculations;
  const std::size_t fixed = calc ? kCalculationWindowFieldsSize : kCalendarWindowFieldsSize;
  std::optional<CalendarWindowRecord> r =
      decodeCalendarWindowRecord(kind, record.fields.data(), record.fields.size());
  if (!r) return nullptr;
  DesktopReader in(record.fields.data() + fixed, record.fields.size() - fixed);
  r->fileName = calendarNameAfter(in, r->fileName);
  // The desktop keeps every window's calendar in its list; one that did not come back was
  // named when the list was restored, and its windows are left out without a second message.
  if (!desk->calendars().findByFileName(r->fileName)) return nullptr;
  SystemClock clock;
  CalendarWindow* window = restoreCalendarWindow(kind, *r, desk->commands(), desk->calendars(), desk->windows(),
                                                 desktopProfileOf(frame), clock);
  if (!window) return nullptr;
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
    if (auto* view = qobject_cast<CalendarWindowView*>(sub->widget()); view && view->model() == window) return view;
  return nullptr;
}

// ---- Overview windows. ----

ObjectRecord overviewRecord(OccupancyView& view, WindowRecord window) {
  OccupancyGrid& marks = view.marks();
  DesktopWriter out;
  out.i32(view.helpContext());
  out.i16(0);  // the day column width and the year column follow from the font at opening
  out.i16(0);
  out.i16(static_cast<std::int16_t>(view.labelWidth()));
  out.i16(static_cast<std::int16_t>(view.rowHeight()));
  out.i32(marks.firstDay());
  out.i16(static_cast<std::int16_t>(marks.dayCount()));
  out.i16(static_cast<std::int16_t>(view.grid()->firstVisibleRow()));
  out.i16(static_cast<std::int16_t>(view.grid()->firstVisibleHour()));
  out.raw(fixedName(marks.fileName().heldName()));
  out.string8(marks.fileName().heldName());

  DesktopWriter grid;
  grid.raw(fixedName(marks.fileName().heldName()));
  grid.i32(marks.firstDay());
  grid.i16(static_cast<std::int16_t>(marks.dayCount()));
  grid.i16(static_cast<std::int16_t>(view.rowHeight()));
  window.children.push_back({desktop_kind::occupancyGrid, WindowRecord{}, grid.take()});
  return {desktop_kind::overviewWindow, std::move(window), out.take(), marks.fileName()};
}

QWidget* restoreOverviewWindow(MainFrame& frame, const ObjectRecord& record) {
  AppointmentDesk* desk = appointmentDeskOf(frame);
  CalendarDesk* calendars = calendarDeskOf(frame);
  if (!desk || !calendars || record.fields.size() < kOverviewFixedSize) return nullptr;
  DesktopReader in(record.fields);
  in.i32();
  in.i16(), in.i16(), in.i16(), in.i16();
  const std::int32_t firstDay = in.i32();
  const int dayCount = in.i16();
  const int firstRow = in.i16();
  const int firstHour = in.i16();
  const std::string fileName = fullNameAfter(in, in.fixedString(kRecordFileNameSize));
  if (!in.ok() || dayCount <= 0 || dayCount > kOccupancyRows || fileName.empty()) return nullptr;
  auto* view = new OccupancyView(desk->store(), calendars->calendars(), FilePath::fromHeldName(fileName), firstDay, dayCount);
  QMdiSubWindow* sub = frame.addChildWindow(view);
  QObject::connect(view, &QWidget::windowTitleChanged, sub, &QMdiSubWindow::setWindowTitle);
  sub->setWindowTitle(view->windowTitle());
  desk->adoptWindow(view);
  view->grid()->updateRanges();
  view->grid()->horizontalScrollBar()->setValue(firstHour * 60);
  view->grid()->verticalScrollBar()->setValue(firstRow * view->rowHeight());
  return view;
}

}  // namespace

std::vector<ObjectRecord> childWindowRecords(MainFrame& frame) {
  std::vector<ObjectRecord> records;
  CalendarDesk* calendars = calendarDeskOf(frame);
  int order = 0;
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
    WindowRecord window = subWindowRecord(sub, order);
    QWidget* widget = sub->widget();
    if (auto* a = qobject_cast<AppointmentWindowView*>(widget)) {
      records.push_back(appointmentRecord(*a, std::move(window)));
    } else if (auto* c = qobject_cast<CalendarWindowView*>(widget); c && c->model() && calendars) {
      records.push_back(calendarRecord(*c, calendars->windows(), std::move(window)));
    } else if (auto* o = qobject_cast<OccupancyView*>(widget)) {
      records.push_back(overviewRecord(*o, std::move(window)));
    } else {
      continue;  // a window the desktop does not keep
    }
    ++order;
  }
  return records;
}

int restoreChildWindows(MainFrame& frame, const std::vector<ObjectRecord>& records) {
  int restored = 0;
  for (const ObjectRecord& record : records) {
    QWidget* view = nullptr;
    switch (record.kind) {
      case desktop_kind::appointmentWindow: view = restoreAppointmentWindow(frame, record); break;
      case desktop_kind::monthWindow: view = restoreCalendarWindowView(frame, CalendarWindowKind::month, record); break;
      case desktop_kind::infoWindow: view = restoreCalendarWindowView(frame, CalendarWindowKind::info, record); break;
      case desktop_kind::calculationWindow:
        view = restoreCalendarWindowView(frame, CalendarWindowKind::calculations, record);
        break;
      case desktop_kind::overviewWindow: view = restoreOverviewWindow(frame, record); break;
      default: break;
    }
    if (!view) continue;
    if (record.window) placeSubWindow(view, *record.window);
    ++restored;
  }
  return restored;
}

}  // namespace q4
