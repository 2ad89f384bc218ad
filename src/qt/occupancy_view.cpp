/*
 * Asks for a month and shows its taken times as black strokes, one row per day and one pixel per
 * minute. The outer view owns the marks and draws the hour and day labels; the inner scroll area
 * borrows the marks and draws the strokes. Scrolling runs from the inner widget to the outer one
 * through a callback, so that the labels follow, and changes of the marks trigger a repaint the
 * same way. The menu command at the end ties this to the active appointment window's file.
 */
#include "qt/occupancy_view.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "appointments/appointment_file.h"
#include "calwin/parse_date.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/dialog_views.h"
#include "qt/main_frame.h"
#include "qt/qt_text.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

// Returns false without a main calendar or when the user cancels; the two results are written only
// on success.
bool askOccupancyMonth(Ui& ui, CalendarList& calendars, DayNumber& firstDay, int& dayCount) {
  CalendarDefinition* main = calendars.mainCalendar();
  if (!main) return false;
  const CalendarDate today = main->currentDate();
  OccupancyMonthDialog dialog;
  dialog.month = std::to_string(today.month);
  dialog.year = std::to_string(today.year);
  // The dialog object lives outside the loop, so after a refused entry the user finds the typed
  // text again.
  for (;;) {
    if (ui.showDialog(dialog) != kDialogOk) return false;
    // parseDate() delivers its result as the calendar's current day. That day is therefore saved,
    // read after parsing and put back at once, even after a failure, so that asking for a month
    // does not move the calendar. Month 5 and year 2024 are parsed as "1.5.2024".
    const DayNumber before = main->currentDayNumber();
    const bool parsed = parseDate(ui, "1." + dialog.month + "." + dialog.year, *main);
    const DayNumber picked = main->currentDayNumber();
    main->setCurrentDayNumber(before);
    if (!parsed) continue;
    // Month and year are taken from the parsed day, not from the typed text, so the length belongs
    // to the month that parsing settled on.
    const CalendarDate date = main->fromDayNumber(picked);
    firstDay = picked;
    dayCount = main->daysInMonth(date.month, date.year);
    return true;
  }
}

// ---- The grid. ----

OccupancyGridWidget::OccupancyGridWidget(OccupancyGrid& marks, int rowHeight, QWidget* parent)
    : QAbstractScrollArea(parent), marks_(marks), rowHeight_(rowHeight) {
  setObjectName("occupancyGrid");
  setFrameShape(QFrame::NoFrame);
  // With the bars always shown, the viewport's size does not depend on the ranges, so computing
  // the ranges cannot change the size they are computed from.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A line is one hour across and one day down.
  horizontalScrollBar()->setSingleStep(60);
  verticalScrollBar()->setSingleStep(rowHeight_);
  updateRanges();
}

// The bars move in whole hours across and whole days down (a line is one unit, a page the
// units that fit), and the grid is drawn from the first visible hour and row, so that the
// strokes stay under the hour labels and beside the day labels of the outer window whatever
// the bar was dragged to. The end of each range shows the last minute and the last day.
void OccupancyGridWidget::updateRanges() {
  const QSize view = viewport()->size();
  // Rounds the last start up to a whole unit so that the end stays reachable. For 1440 minutes in
  // a view 700 wide, 740 are left over, which becomes 780; from there the remaining 660 fit. When
  // everything fits, the result is 0.
  const auto lastStart = [](int total, int visible, int unit) {
    return unit > 0 ? std::max(0, (total - visible + unit - 1) / unit) * unit : 0;
  };
  // Whole units that fit, but at least one, so paging also moves in a tiny view: 700 pixels give
  // 11 hours, a step of 660.
  const auto page = [](int visible, int unit) { return unit > 0 ? std::max(1, visible / unit) * unit : 1; };
  horizontalScrollBar()->setPageStep(page(view.width(), 60));
  horizontalScrollBar()->setRange(0, lastStart(kMinutesPerDay, view.width(), 60));
  verticalScrollBar()->setPageStep(page(view.height(), rowHeight_));
  verticalScrollBar()->setRange(0, lastStart(rowHeight_ * marks_.dayCount(), view.height(), rowHeight_));
}

// Dragging can leave the bar between two hours; the division rounds down, so a value of 130 shows
// the grid from hour 2.
int OccupancyGridWidget::firstVisibleHour() const { return horizontalScrollBar()->value() / 60; }
int OccupancyGridWidget::firstVisibleRow() const {
  return rowHeight_ > 0 ? verticalScrollBar()->value() / rowHeight_ : 0;
}

void OccupancyGridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateRanges();
}

void OccupancyGridWidget::scrollContentsBy(int, int) {
  // The distances are ignored and the whole viewport is repainted, because painting snaps to whole
  // hours and rows and may not move by the same amount as the bar.
  viewport()->update();
  if (onScrolled) onScrolled();
}

void OccupancyGridWidget::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), Qt::white);
  const int dx = 60 * firstVisibleHour(), dy = rowHeight_ * firstVisibleRow();
  // From here on x is the minute of the day and y the row times its height, whatever is scrolled
  // into view.
  p.translate(-dx, -dy);
  const int bottom = rowHeight_ * marks_.dayCount() - 1;
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  // One dotted line per quarter of an hour; the 96th lies at 1440, the end of the day.
  for (int i = 1; i <= 96; ++i) p.drawLine(15 * i, 0, 15 * i, bottom);
  // Strokes leave one pixel free above and below, so a lower row has no room for them. This also
  // keeps the divisions below away from zero.
  if (rowHeight_ < 3) return;
  // Only what the paint asks for: its rows and minutes, each run of taken minutes one
  // rectangle of strokes.
  const QRect area = event->rect().translated(dx, dy);
  const int firstRow = std::max(0, area.top() / rowHeight_);
  const int lastRow = std::min(kOccupancyRows - 1, area.bottom() / rowHeight_);
  // The area is clipped to existing minutes and rows before the marks are asked; QRect's right and
  // bottom are inclusive, hence the <= in the loops.
  const int firstMinute = std::max(0, area.left()), lastMinute = std::min(kMinutesPerDay - 1, area.right());
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int m = firstMinute; m <= lastMinute; ++m) {
      if (!marks_.taken(r, m)) continue;
      int end = m;
      while (end < lastMinute && marks_.taken(r, end + 1)) ++end;
      // Minutes 540 to 599 become one rectangle 60 wide at x 540, and the search resumes behind
      // the run.
      p.fillRect(m, r * rowHeight_ + 1, end - m + 1, rowHeight_ - 2, Qt::black);
      m = end;
    }
  }
}

// ---- The outer window. ----

OccupancyView::OccupancyView(AppointmentStore& store, const CalendarList& calendars,
                             const FilePath& fileName, DayNumber firstDay, int dayCount, QWidget* parent)
    : QWidget(parent), calendars_(calendars) {
  setObjectName("occupancyView");
  setFocusPolicy(Qt::StrongFocus);
  const QFontMetrics fm = fontMetrics();
  dayColumnWidth_ = fm.horizontalAdvance(QStringLiteral("88.")) + 1;
  yearColumn_ = 2 * dayColumnWidth_;
  labelWidth_ = fm.horizontalAdvance(QStringLiteral("-8888")) + 2 * dayColumnWidth_;
  rowHeight_ = fm.height();
  // The marks must exist before the grid widget, which keeps a reference to them.
  marks_ = std::make_unique<OccupancyGrid>(store, fileName, firstDay, dayCount);
  grid_ = new OccupancyGridWidget(*marks_, rowHeight_, this);
  // Keyboard focus given to the grid ends up here, where keyPressEvent() moves its bars.
  grid_->setFocusProxy(this);
  // Only the hour strip on top and the day column on the left are refreshed; the grid repaints
  // itself.
  grid_->onScrolled = [this] {
    update(0, 0, width(), rowHeight_);
    update(0, rowHeight_, labelWidth_, height() - rowHeight_);
  };
  marks_->onMarksChanged = [this] { grid_->viewport()->update(); };
  marks_->onRenamed = [this] { setWindowTitle(toQt(marks_->title())); };
  setWindowTitle(toQt(marks_->title()));
  resize(sizeHint());
  // Qt holds back the resize event of a hidden widget until it is shown, so the grid is placed by
  // hand here.
  placeGrid();
}

// Half a day across and ten days down to begin with.
QSize OccupancyView::sizeHint() const { return {labelWidth_ + kMinutesPerDay / 2, rowHeight_ * 12}; }

void OccupancyView::placeGrid() {
  // In a window smaller than the label area the grid shrinks to zero instead of getting a negative
  // size.
  grid_->setGeometry(labelWidth_, rowHeight_, std::max(0, width() - labelWidth_), std::max(0, height() - rowHeight_));
}

OccupancyView::~OccupancyView() = default;

void OccupancyView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeGrid();
}

void OccupancyView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  const QFontMetrics fm = fontMetrics();
  const int ascent = fm.ascent();
  // Day labels, in three tabbed columns.
  const int lastDay = marks_->firstDay() + marks_->dayCount() - 1;
  int y = rowHeight_;
  // Starts at the grid's first visible row so that each label stands beside its strokes: with nine
  // rows scrolled away, the tenth day is at the top.
  for (DayNumber d = marks_->firstDay() + grid_->firstVisibleRow(); d <= lastDay; ++d, y += rowHeight_) {
    const std::string label = occupancyDayLabel(calendars_.mainCalendar(), d);
    const int stops[] = {0, dayColumnWidth_, yearColumn_};
    std::size_t start = 0;
    for (int column = 0; column < 3 && start <= label.size(); ++column) {
      std::size_t tab = label.find('\t', start);
      // The third column, or a part without a following tab, takes the rest of the label, so
      // labels with fewer tabs end early.
      const bool last = column == 2 || tab == std::string::npos;
      const std::string part = label.substr(start, last ? std::string::npos : tab - start);
      p.drawText(stops[column], y + ascent, toQt(part));
      if (last) break;
      start = tab + 1;
    }
  }
  // Passed to occupancyHourLabels() so that label widths are measured in this widget's font.
  const auto width = [&fm](const std::string& text) { return fm.horizontalAdvance(toQt(text)); };
  for (const HourLabel& label : occupancyHourLabels(grid_->firstVisibleHour(), labelWidth_, width))
    p.drawText(label.left, ascent, toQt(label.text));
}

void OccupancyView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = grid_->horizontalScrollBar();
  QScrollBar* v = grid_->verticalScrollBar();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  auto step = [ctrl](QScrollBar* bar, int sign) {
    // With Ctrl a key moves by a page instead of a line; setValue() keeps the result within the
    // bar's range.
    bar->setValue(bar->value() + sign * (ctrl ? bar->pageStep() : bar->singleStep()));
  };
  switch (event->key()) {
    case Qt::Key_Home: h->setValue(0); v->setValue(0); break;
    case Qt::Key_End: h->setValue(h->maximum()); v->setValue(v->maximum()); break;
    case Qt::Key_Left: step(h, -1); break;
    case Qt::Key_Right: step(h, 1); break;
    case Qt::Key_Up: step(v, -1); break;
    case Qt::Key_Down: step(v, 1); break;
    // Other keys go to the base class, which leaves them for the parent widgets.
    default: QWidget::keyPressEvent(event); return;
  }
}

// Returns null, with no window created, when no month was chosen. Otherwise the frame owns the
// view, which is deleted when its window closes.
OccupancyView* showOccupancyOverview(MainFrame& frame, AppointmentStore& store, CalendarList& calendars,
                                     const FilePath& fileName) {
  DayNumber firstDay = 0;
  int dayCount = 0;
  if (!askOccupancyMonth(store.ui, calendars, firstDay, dayCount)) return nullptr;
  auto* view = new OccupancyView(store, calendars, fileName, firstDay, dayCount);
  QMdiSubWindow* sub = frame.addChildWindow(view);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(view, &QWidget::windowTitleChanged, sub, &QMdiSubWindow::setWindowTitle);
  // The view set its title in its constructor, before the connection existed, so the first title
  // is copied by hand.
  sub->setWindowTitle(view->windowTitle());
  sub->show();
  view->setFocus();
  return view;
}

namespace {

// Only collects the two texts; whether they form a date is decided by askOccupancyMonth(), which
// shows the dialog again if not.
int showMonthDialog(DialogData& data, QWidget* parent) {
  auto& d = static_cast<OccupancyMonthDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("occupancyMonthDialog");
  // The literal is split after \x9C because the following "b" is a hex digit and would be read as
  // part of the escape.
  dialog.setWindowTitle(QString::fromUtf8("\xC3\x9C" "bersicht f\xC3\xBCr . . ."));
  auto* month = new QLineEdit(toQt(d.month), &dialog);
  month->setObjectName("edit101");
  month->setMaxLength(2);
  auto* year = new QLineEdit(toQt(d.year), &dialog);
  year->setObjectName("edit102");
  year->setMaxLength(5);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Monat:"), month);
  form->addRow(QStringLiteral("&Jahr:"), year);
  auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  if (dialog.exec() != QDialog::Accepted) return kDialogCancel;
  d.month = fromQt(month->text());
  d.year = fromQt(year->text());
  return kDialogOk;
}

const DialogViewRegistration monthDialog(OccupancyMonthDialog::kId, showMonthDialog);

// The desks are looked up when the command runs: they come from other set-ups, in any order.
const FrameSetupRegistration registration([](MainFrame& frame) {
  frame.model().setHandler(cmd::entryOverview, [&frame] {
    AppointmentDesk* desk = appointmentDeskOf(frame);
    CalendarDesk* calendars = calendarDeskOf(frame);
    // Without an active appointment window there is no file to show, so the command does nothing.
    if (!desk || !calendars || !desk->activeView()) return;
    // A copy, so the name does not depend on the appointment window while the month dialog is
    // open.
    const FilePath name = desk->activeView()->model().list().fileName();
    if (OccupancyView* view = showOccupancyOverview(frame, desk->store(), calendars->calendars(), name))
      desk->adoptWindow(view);
  });
});

}  // namespace

}  // namespace q4
