// The appointment windows in the frame; see appointment_window_view.h.
#include "qt/appointment_window_view.h"

#include "platform/profile.h"

#include <QAbstractEventDispatcher>
#include <array>
#include <QThread>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "calwin/date_dialogs.h"
#include "notes/note_editor.h"
#include "qt/appointment_lines.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/qt_alarm_channel.h"
#include "qt/qt_text.h"
#include "qt/sync_dialog_view.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

// ---- Status area. ----

StatusAreaWidget::StatusAreaWidget(AppointmentWindow& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("statusArea");
}

namespace {

// Where each text of the status area goes: its left end and line.
struct Placed {
  int x;
  int line;
  const std::string* text;
};

std::array<Placed, 6> place(const StatusTexts& s, const QFontMetrics& fm) {
  const int u = fm.horizontalAdvance(QLatin1Char('8'));
  return {{{1, 0, &s.line1},
           {1, 1, &s.line2},
           {10 * u + fm.horizontalAdvance(toQt(s.line2)), 1, &s.line2Right},
           {1, 2, &s.move},
           {21 * u, 2, &s.notice},
           {42 * u, 2, &s.weekday}}};
}

}  // namespace

QSize StatusAreaWidget::sizeHint() const {
  QFontMetrics fm(font());
  // Wide enough for the file's widest status, so that a window with a time grid and alarm marks
  // shows its whole second line at its default width.
  int width = fm.horizontalAdvance(QLatin1Char('8')) * 60;
  const StatusTexts widest = model_.widestStatusTexts();
  for (const Placed& t : place(widest, fm)) width = std::max(width, t.x + fm.horizontalAdvance(toQt(*t.text)) + 4);
  return {width, 3 * fm.lineSpacing() + 1};
}

void StatusAreaWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  QFontMetrics fm(font());
  const int h = fm.lineSpacing();
  const StatusTexts s = model_.statusTexts();
  for (const Placed& t : place(s, fm)) p.drawText(t.x, t.line * h + 1 + fm.ascent(), toQt(*t.text));
}

// ---- The window. ----

AppointmentWindowView::AppointmentWindowView(std::unique_ptr<AppointmentWindow> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  setObjectName("appointmentWindow");
  setWindowTitle(toQt(model_->title()));
  status_ = new StatusAreaWidget(*model_, this);
  status_->setFixedHeight(status_->sizeHint().height());
  lines_ = new AppointmentLinesModel(*model_);
  list_ = new AppointmentListBox(lines_, this);
  list_->setObjectName("appointmentList");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(status_);
  layout->addWidget(list_);
  setFocusProxy(list_);

  // While Qt hears of a change its selection and current row move on their own: that is no
  // person's choice, and the model's own selection and focus come after it in refresh.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AppointmentWindowView::takeSelection);
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (refreshing_ || lines_->changing()) return;
    model_->setFocusIndex(current.isValid() ? current.row() : -1);
    status_->update();
    if (onStateChanged) onStateChanged();
  });
  // A double click is the mouse's Enter: without a main calendar it only beeps as well.
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] { model_->key(ListKey::enter); });
  // New and rewritten lines may be wider than the widest so far.
  lines_->onRowsChanged = [this](int first, int count) { widenFor(first, count); };
  model_->onChanged = [this] { refresh(); };
  model_->onTitleChanged = [this] { setWindowTitle(toQt(model_->title())); };
  refresh();
  // The widest line by its length, measured alone.
  if (model_->lineCount() > 0)
    list_->widenRows(
        ListLineDelegate::lineWidth(toQt(model_->line(model_->longestLine())), QFontMetrics(list_->font())));
  resize(std::max(list_->delegate()->rowWidth() + 40, status_->sizeHint().width()), 300);
}

void AppointmentWindowView::widenFor(int first, int count) {
  QFontMetrics fm(list_->font());
  int widest = 0;
  for (int row = first; row < first + count; ++row)
    widest = std::max(widest, ListLineDelegate::lineWidth(toQt(model_->line(static_cast<std::size_t>(row))), fm));
  list_->widenRows(widest);
}

AppointmentWindowView::~AppointmentWindowView() {
  // The list box and its rows go while the window model they look at is still there.
  delete list_;
  model_->onChanged = nullptr;
  model_->onTitleChanged = nullptr;
}

void AppointmentWindowView::refresh() {
  refreshing_ = true;
  // The selection as runs of neighbouring lines: a handful of ranges however long the list.
  QItemSelection selection;
  const std::vector<std::size_t> selected = model_->selectedIndexes();
  for (std::size_t i = 0; i < selected.size();) {
    std::size_t j = i + 1;
    while (j < selected.size() && selected[j] == selected[j - 1] + 1) ++j;
    selection.select(lines_->index(static_cast<int>(selected[i])), lines_->index(static_cast<int>(selected[j - 1])));
    i = j;
  }
  QItemSelectionModel* selectionModel = list_->selectionModel();
  selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
  const QModelIndex focus = model_->focusIndex() >= 0 ? lines_->index(static_cast<int>(model_->focusIndex())) : QModelIndex();
  if (focus != selectionModel->currentIndex()) selectionModel->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
  refreshing_ = false;
  status_->update();
  // A time grid set meanwhile lengthens the status: the window grows to show it whole.
  const int missing = status_->sizeHint().width() - status_->width();
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (missing > 0 && sub && !sub->isMaximized() && !sub->isMinimized())
    sub->resize(sub->width() + missing, sub->height());
  if (onStateChanged) onStateChanged();
}

void AppointmentWindowView::takeSelection(const QItemSelection& selected, const QItemSelection& deselected) {
  if (refreshing_ || lines_->changing()) return;
  for (auto [ranges, on] : {std::pair{&deselected, false}, std::pair{&selected, true}})
    for (const QItemSelectionRange& range : *ranges)
      for (int row = range.top(); row <= range.bottom(); ++row) model_->setSelected(static_cast<std::size_t>(row), on);
  status_->update();
  if (onStateChanged) onStateChanged();
}

bool AppointmentWindowView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::FocusIn) {
    model_->setInputFocus(true);
    if (onStateChanged) onStateChanged();
  }
  // A modal dialog of the window's own commands takes the focus only for a while: what its
  // command writes afterwards still counts as written where the person works. The menu (opened
  // by the mouse or through the menu bar's keys) is where the commands are chosen, so it does
  // not count as leaving the list either. Any other loss (the window minimized, say) turns the
  // appointment commands off until the list has the focus again.
  if (watched == list_ && event->type() == QEvent::FocusOut) {
    Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
      model_->setInputFocus(false);
      if (onStateChanged) onStateChanged();
    }
  }
  if (watched != list_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // A key of the frame's accelerators reaches the list only while its command is greyed; then it
  // does nothing, rather than what Qt's list makes of it (Ctrl+A would select every line).
  if (isFrameAccelerator(*key)) return true;
  Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  std::optional<ListKey> k;
  switch (key->key()) {
    case Qt::Key_Delete:
      if (mods == Qt::NoModifier) k = ListKey::del;
      if (mods == Qt::ShiftModifier) k = ListKey::shiftDel;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (mods == Qt::NoModifier || mods == Qt::KeypadModifier) k = ListKey::enter;
      break;
    case Qt::Key_Backspace:
      if (mods == Qt::AltModifier) k = ListKey::altBackspace;
      break;
    case Qt::Key_Insert:
      if (mods == Qt::NoModifier) k = ListKey::insert;
      if (mods == Qt::ControlModifier) k = ListKey::ctrlInsert;
      if (mods == Qt::ShiftModifier) k = ListKey::shiftInsert;
      break;
    default:
      break;
  }
  if (!k) return QWidget::eventFilter(watched, event);
  model_->key(*k);
  return true;
}

void AppointmentWindowView::closeEvent(QCloseEvent* event) {
  if (!model_->mayClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

// ---- The desk. ----

AppointmentDesk::AppointmentDesk(MainFrame& frame) : QObject(&frame), frame_(frame) {
  setObjectName("appointmentDesk");
  storage_ = initStorage(fs_, &frame.model().ui());
  store_ = std::make_unique<AppointmentStore>(fs_, frame.model().ui(), *storage_, events_);
  // The files this program shows are its own until their windows close; other programs may read
  // them whenever the program waits for the person, which is when everything is on disk and
  // the access locks are let go.
  store_->access = AccessMode::hold;
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (QThread::currentThread()->loopLevel() > 1) return;
      finishAccess(*store_);
      // What the person does next is a step of its own for "Rückgängig".
      beginUndoStep(*store_);
    });
  installCommands();
  frame.model().setPasteProbe([this] {
    return clipboard_.data(kClipboardFormatV2) || clipboard_.data(kClipboardFormatV1) || clipboard_.text();
  });
  connect(frame.mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    activate(sub ? qobject_cast<AppointmentWindowView*>(sub->widget()) : nullptr);
  });
  frame.model().addCloseCheck([this] {
    for (QMdiSubWindow* sub : frame_.mdiArea()->subWindowList())
      if (auto* view = qobject_cast<AppointmentWindowView*>(sub->widget()))
        if (!view->model().mayClose()) return false;
    return true;
  });
}

AppointmentDesk::~AppointmentDesk() {
  frame_.model().setPasteProbe({});
  // The views go before the store their lists hold files of.
  // The frame is being torn down: its other children may be gone already, so only the views
  // this desk opened are looked at.
  active_ = nullptr;
  for (const QPointer<AppointmentWindowView>& view : views_) delete view.data();
  for (const QPointer<QWidget>& window : companions_) delete window.data();
}

bool AppointmentDesk::ready() {
  if (loading_) return true;
  CalendarDesk* calendars = calendarDeskOf(frame_);
  if (!calendars) return false;
  CalendarList& list = calendars->calendars();
  loading_ = std::make_unique<LoadingContext>(*store_, list, clock_);
  loading_->openWindow = [this](std::unique_ptr<AppointmentList> l, const std::string&) { openWindow(std::move(l)); };
  loading_->handOverAlarms = makeAlarmHandOver(frame_.model().ui(), clock_, list);
  loading_->askDate = [this](const std::string& caption) { return askDate(caption, 0); };
  loading_->askPeriod = [this, calendars]() -> std::optional<std::pair<std::int32_t, std::int32_t>> {
    CalendarDefinition* main = calendars->calendars().mainCalendar();
    DayNumber start = main ? main->currentDayNumber() : 0, end = start;
    if (!pickPeriod(calendars->calendars(), calendars->windows(), start, end)) return std::nullopt;
    return std::make_pair(start, end);
  };
  services_ = std::make_unique<AppointmentWindowServices>(AppointmentWindowServices{
      *store_, list, clock_, clipboard_,
      [this](const std::string& caption, DayNumber preset) { return askDate(caption, preset); },
      [this, &list](ListEntry& entry) { return editNote(NoteEditorServices{store_->files(), list, clock_}, entry); }});
  // "LoeschenFragen=0" in q4.ini deletes several lines without asking.
  IniProfile profile(userProfileName());
  services_->confirmMultipleDeletes = profile.readInt("Q4", "LoeschenFragen", 1) != 0;
  services_->synchronize = [this](ExchangeWindow& window) {
    IniProfile settings(userProfileName());
    synchronizeWithProgress(window, settings, &frame_);
  };
  return true;
}

std::optional<DayNumber> AppointmentDesk::askDate(const std::string& caption, DayNumber preset) {
  CalendarDesk* calendars = calendarDeskOf(frame_);
  CalendarDefinition* main = calendars ? calendars->calendars().mainCalendar() : nullptr;
  if (!main) return std::nullopt;
  DayNumber before = main->currentDayNumber();
  if (preset && main->isDayNumberValid(preset)) main->setCurrentDayNumber(preset);
  DayNumber picked = pickDate(calendars->calendars(), calendars->windows(), caption);
  main->setCurrentDayNumber(before);
  if (!picked) return std::nullopt;
  return picked;
}

void AppointmentDesk::installCommands() {
  MainWindowModel& model = frame_.model();
  auto loading = [this](std::function<void(LoadingContext&)> run) {
    return [this, run] {
      if (ready()) run(*loading_);
    };
  };
  model.setHandler(cmd::fileLoad, loading([](LoadingContext& c) { loadWhole(c, FilePath()); }));
  model.setHandler(cmd::loadToday, loading([](LoadingContext& c) { showToday(c, FilePath(), 0); }));
  model.setHandler(cmd::loadDate, loading(loadDate));
  model.setHandler(cmd::loadFrom, loading(loadFrom));
  model.setHandler(cmd::loadUntil, loading(loadUntil));
  model.setHandler(cmd::loadPeriod, loading(loadPeriod));
  model.setHandler(cmd::loadText, loading(loadText));
  model.setHandler(cmd::fileNew, loading(newFile));
  // The period commands follow the calendars (calendarCommands); these need none.
  for (int id : {cmd::fileLoad, cmd::loadText, cmd::fileNew}) model.setEnabled(id, true);
}

void AppointmentDesk::openFile(const FilePath& name) {
  if (ready()) loadWhole(*loading_, name);
}

AppointmentWindowView* AppointmentDesk::showList(std::unique_ptr<AppointmentList> list) {
  if (!list || !ready()) return nullptr;
  openWindow(std::move(list));
  return active_;
}

void AppointmentDesk::openWindow(std::unique_ptr<AppointmentList> list) {
  auto model = std::make_unique<AppointmentWindow>(*services_, std::move(list));
  auto* view = new AppointmentWindowView(std::move(model));
  views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& v) { return v.isNull(); }), views_.end());
  views_.emplace_back(view);
  view->onStateChanged = [this, view] {
    if (active_ == view) updateMenu();
  };
  QMdiSubWindow* sub = frame_.addChildWindow(view);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  connect(view, &QWidget::windowTitleChanged, sub, &QMdiSubWindow::setWindowTitle);
  sub->setWindowTitle(view->windowTitle());
  connect(view, &QObject::destroyed, this, [this, view] {
    if (active_ == view) activate(nullptr);
  });
  sub->show();
  view->listBox()->setFocus();
  activate(view);
}

void AppointmentDesk::activate(AppointmentWindowView* view) {
  MainWindowModel& model = frame_.model();
  active_ = view;
  if (!view) {
    model.setAppointmentWindowTarget({});
    model.setAppointmentWindowActive(false);
    return;
  }
  model.setAppointmentWindowTarget([this](int id) { return active_ && active_->model().command(id); });
  updateMenu();
}

void AppointmentDesk::updateMenu() {
  MainWindowModel& model = frame_.model();
  if (!active_) return;
  CalendarDesk* calendars = calendarDeskOf(frame_);
  if (calendars) model.calendarCountChanged(static_cast<std::size_t>(calendars->calendars().count()));
  // The commands follow the list's focus, not merely the window's activation.
  if (!active_->model().hasInputFocus()) {
    model.setAppointmentWindowActive(false);
    return;
  }
  model.setAppointmentWindowActive(true);
  active_->model().menuState([&model](int id, bool on) { model.setEnabled(id, on); });
}

AppointmentDesk* appointmentDeskOf(MainFrame& frame) {
  return frame.findChild<AppointmentDesk*>("appointmentDesk");
}

bool openAppointmentFileWindow(MainFrame& frame, const FilePath& name) {
  AppointmentDesk* desk = appointmentDeskOf(frame);
  if (!desk) return false;
  desk->openFile(name);
  return desk->activeView() != nullptr;
}

namespace {

const FrameSetupRegistration registration([](MainFrame& frame) { new AppointmentDesk(frame); });

}  // namespace

}  // namespace q4
