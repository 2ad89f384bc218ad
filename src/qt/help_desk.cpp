// The help system of the frame on the screen; see help_desk.h.
#include "qt/help_desk.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <vector>

#include "qt/calendar_window_view.h"
#include "qt/dialog_views.h"
#include "qt/main_frame.h"
#include "qt/note_editor_view.h"
#include "qt/occupancy_view.h"
#include "qt/qt_text.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

namespace {

// Turns key presses and clicks, watched by an event filter on the whole application, into help
// requests. Events are sorted by the window they reach: the help window, a dialog, an open menu,
// or the frame with its child windows. Those taken lead to a topic or change help mode, and the
// rest pass on to Qt. The list of living desks serves the dialogs: their help buttons hold only a
// context number and find the newest desk when clicked. The model reports changes of help mode
// back, and the cursor follows them.
constexpr int kHelpButtonId = 998;

// The desks of the frames alive, oldest first; dialog help goes to the newest.
std::vector<HelpDesk*>& desks() {
  static std::vector<HelpDesk*> list;
  return list;
}

// Starts at the widget itself, so a click on a child window's own frame finds that child window.
// Null means the widget lies outside every child window.
QMdiSubWindow* subWindowOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(w))) return sub;
  return nullptr;
}

bool isScrollBarOf(const QObject* object, const QMdiArea* area) {
  return object == area->horizontalScrollBar() || object == area->verticalScrollBar();
}

// Closing one popup makes the one below it active, so an open submenu and the menus that lead to
// it all go.
void closeMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace

// The nearest widget that has an answer wins, and at one widget the property goes before the
// view's own context. The walk stops below the child window, so a property set on the
// QMdiSubWindow itself is not read.
std::optional<int> helpContextOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w && !qobject_cast<const QMdiSubWindow*>(w); w = w->parentWidget()) {
    const QVariant property = w->property(kHelpContextProperty);
    if (property.isValid()) return property.toInt();
    if (auto* calendar = qobject_cast<const CalendarWindowView*>(w))
      if (calendar->model()) return calendar->model()->helpContext();
    if (auto* occupancy = qobject_cast<const OccupancyView*>(w)) return occupancy->helpContext();
  }
  // The child window itself, when the widget is its frame.
  if (auto* sub = qobject_cast<const QMdiSubWindow*>(widget))
    if (sub->widget()) return helpContextOfWidget(sub->widget());
  return std::nullopt;
}

NonClientPart subWindowPartAt(const QMdiSubWindow* sub, const QPoint& pos) {
  // The title bar as the child window lays it out: inside a border of 4 pixels where the style
  // draws one, one title-bar height high.
  QStyleOptionTitleBar option;
  option.initFrom(sub);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = sub->windowFlags();
  option.titleBarState = sub->windowState();
  QStyle* style = sub->style();
  // With a border and a title bar metric of 24, a normal window gets 24 + 4 - 4 = 24 and a
  // minimized one 24 + 8 - 8 = 24. The bar then covers rows 4 to 27, and in a window 300 wide
  // columns 4 to 295.
  const bool border = !style->styleHint(QStyle::SH_TitleBar_NoBorder, &option, sub);
  const int frame = border ? 4 : 0;
  int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
  if (border) height += sub->isMinimized() ? 8 : 4;
  height -= sub->isMinimized() ? 2 * frame : frame;
  option.rect = QRect(frame, frame, sub->width() - 2 * frame, height);
  // Outside the title bar only visible content counts as the inside. Hidden content is ignored, so
  // such a point belongs to the border.
  if (!option.rect.contains(pos)) {
    if (const QWidget* content = sub->widget(); content && content->isVisible() && content->geometry().contains(pos))
      return NonClientPart::other;
    return NonClientPart::border;
  }
  switch (style->hitTestComplexControl(QStyle::CC_TitleBar, &option, pos, sub)) {
    case QStyle::SC_TitleBarSysMenu: return NonClientPart::systemMenu;
    case QStyle::SC_TitleBarMinButton: return NonClientPart::minimizeButton;
    case QStyle::SC_TitleBarMaxButton: return NonClientPart::maximizeButton;
    // Restoring takes the place of the button that made the window small or large.
    case QStyle::SC_TitleBarNormalButton:
      return sub->isMinimized() ? NonClientPart::minimizeButton : NonClientPart::maximizeButton;
    case QStyle::SC_TitleBarLabel:
    // A point in the bar that hits no control still counts as the caption.
    case QStyle::SC_None: return NonClientPart::caption;
    default: return NonClientPart::other;  // the close button and the like keep their meaning
  }
}

void showHelpContext(int context) {
  if (desks().empty()) {
    QApplication::beep();
    return;
  }
  desks().back()->help().showContext(context);
}

// The object name is what keyPress() searches for when F1 is pressed in a dialog. Without
// autoDefault off, Enter could press this button instead of OK. Context 0 means no help, so the
// button is disabled and F1 leaves it alone.
QPushButton* makeHelpButton(QWidget* parent, int context) {
  auto* button = new QPushButton(QStringLiteral("&Hilfe"), parent);
  button->setObjectName(QStringLiteral("button%1").arg(kHelpButtonId));
  button->setAutoDefault(false);
  button->setEnabled(context != 0);
  QObject::connect(button, &QPushButton::clicked, button, [context] { showHelpContext(context); });
  return button;
}

// The dialog id is read while the button is built, so call this from inside the running view.
QPushButton* makeDialogHelpButton(QWidget* parent) {
  return makeHelpButton(parent, dialogHelpContext(currentDialogId()));
}

// The frame is the QObject parent and so owns the desk. viewer_ must stay declared before help_,
// which is constructed with it. The object name set below is how helpDeskOf() finds the desk.
HelpDesk::HelpDesk(MainFrame& frame)
    : QObject(&frame),
      frame_(frame),
      viewer_(&frame, toQt(helpFilePath())),
      help_(viewer_, frame.model().ui()) {
  setObjectName(QStringLiteral("helpDesk"));
  help_.installCommands(frame.model());
  help_.setModeListener([this](bool on) { modeChanged(on); });
  frame.setCommandFilter([this](int id) { return help_.interceptCommand(id); });
  // The handler holds no desk but goes through the list, so it keeps working when one of several
  // frames closes.
  setNoteHelpHandler([](int dialog) { showHelpContext(dialogHelpContext(dialog)); });
  qApp->installEventFilter(this);
  desks().push_back(this);
}

// Takes back what the constructor installed. The note handler is shared by all desks and goes only
// with the last one, and modeChanged(false) removes a help cursor that is still set.
HelpDesk::~HelpDesk() {
  qApp->removeEventFilter(this);
  std::erase(desks(), this);
  if (desks().empty()) setNoteHelpHandler({});
  frame_.setCommandFilter({});
  modeChanged(false);
  help_.frameDestroyed();
}

HelpDesk* helpDeskOf(MainFrame& frame) { return frame.findChild<HelpDesk*>(QStringLiteral("helpDesk")); }

// Qt stacks override cursors, so each one set needs exactly one restore. cursorSet_ drops repeated
// reports, which would otherwise leave the cursor stuck or remove one set elsewhere.
void HelpDesk::modeChanged(bool on) {
  if (on == cursorSet_) return;
  cursorSet_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  else
    QApplication::restoreOverrideCursor();
}

// Follows object parents, not the window hierarchy, so menus and dialogs owned by the frame count
// although they are windows of their own.
bool HelpDesk::belongsToFrame(const QObject* object) const {
  for (const QObject* o = object; o; o = o->parent())
    if (o == &frame_) return true;
  return false;
}

bool HelpDesk::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Qt reports the second press of a double click as MouseButtonDblClick, so both kinds are
      // handled alike. Events for objects that are not widgets, such as the native window, pass
      // through, and the widget's own event is the one examined.
      if (!help_.helpMode() || !watched->isWidgetType()) return false;
      if (mousePress(watched, static_cast<QMouseEvent*>(event)->globalPosition().toPoint())) {
        swallowRelease_ = true;
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
      // The release of a click that showed help must not finish it.
      if (swallowRelease_ && watched->isWidgetType()) {
        swallowRelease_ = false;
        return true;
      }
      return false;
    default: return false;
  }
}

// Returning true keeps the key from the widget. The order of the checks matters: menus, the help
// window and dialogs are dealt with before the test that limits the rest to the frame.
bool HelpDesk::keyPress(QObject* watched, QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool f1 = event->key() == Qt::Key_F1 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier);
  const bool escape = event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier;
  if ((!f1 && !escape) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);

  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    // Only plain F1 is taken from a menu; Escape still closes it as usual.
    if (!f1 || modifiers != Qt::NoModifier || !belongsToFrame(menu)) return false;
    return menuF1(menu);
  }
  // While the help window is closed the viewer returns null, which never equals a widget's window.
  if (f1 && modifiers == Qt::NoModifier && widget->window() == viewer_.window()) {
    viewer_.showHelpOnHelp();
    return true;
  }
  if (auto* dialog = qobject_cast<QDialog*>(widget->window()); dialog && f1 && modifiers == Qt::NoModifier) {
    // A dialog: its "&Hilfe" button.
    if (!belongsToFrame(dialog) && dialog != QApplication::activeModalWidget()) return false;
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("button%1").arg(kHelpButtonId));
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
  }
  if (widget->window() != &frame_) return false;
  if (qobject_cast<QMenuBar*>(widget)) {
    if (f1 && modifiers == Qt::NoModifier) help_.enterHelpMode();
    // On the menu bar Shift+F1 is consumed without effect, while Escape is left to the bar.
    return f1;
  }

  QMdiArea* area = frame_.mdiArea();
  // Only where the client window itself has the focus: a key a child left alone and Qt hands on
  // to the client window is not one.
  const QWidget* focus = QApplication::focusWidget();
  const bool inClientWindow = (!focus || focus == widget) &&
                              (widget == &frame_ || widget == area || widget == area->viewport());
  if (escape) {
    // In help mode Escape is taken anywhere in the frame. Otherwise child views keep it for
    // themselves.
    if (help_.helpMode() || inClientWindow) {
      help_.clientEscape();
      return true;
    }
    return false;
  }
  if (modifiers == Qt::ShiftModifier) {
    help_.enterHelpMode();
    return true;
  }
  // The callback looks up the context of the widget that got the key; 0 tells the model that the
  // window has none.
  help_.clientF1([&] {
    std::optional<int> context = helpContextOfWidget(widget);
    return context ? HelpAwareWindow(help_, *context).helpRequest() : 0;
  });
  return true;
}

// Each path returns true, so the menu never handles the F1 itself. Without a usable item help mode
// simply stays on and the menu stays open.
bool HelpDesk::menuF1(QMenu* menu) {
  help_.enterHelpMode();
  QAction* highlighted = menu->activeAction();
  if (!highlighted || highlighted->isSeparator()) return true;
  if (highlighted->menu()) {
    // A popup item opens as it would with Enter; help mode stays on for its items.
    auto* enter = new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event queue takes ownership of a posted event, so it must be on the heap and not be
    // deleted here. It arrives after this filter has returned, and keyPress() lets Return through.
    QCoreApplication::postEvent(menu, enter);
    return true;
  }
  const QVariant id = highlighted->data();
  if (!id.isValid()) return true;
  closeMenus();
  // Disabled items too: their help tells what they would do.
  help_.interceptCommand(id.toInt());
  return true;
}

// Returns false for the menu bar and other parts outside the client area, so they still work in
// help mode and a command can be chosen there. Scroll bars and the empty area are tested first, as
// they lie in no child window.
bool HelpDesk::mousePress(QObject* watched, const QPoint& globalPos) {
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != &frame_) return false;
  QMdiArea* area = frame_.mdiArea();
  if (isScrollBarOf(widget, area)) return help_.nonClientButton(NonClientPart::scrollBar);
  if (widget == area->viewport() || widget == area) return help_.clientClick();
  QMdiSubWindow* sub = subWindowOf(widget);
  if (!sub || sub->mdiArea() != area) return false;
  if (widget == sub) {
    const NonClientPart part = subWindowPartAt(sub, sub->mapFromGlobal(globalPos));
    // The context of a child window's frame is that of its content. A window without one leaves
    // the part to the model directly.
    if (std::optional<int> context = helpContextOfWidget(sub))
      return HelpAwareWindow(help_, *context).nonClientButton(part);
    return help_.nonClientButton(part);
  }
  // A click in a child window: its context, or the index for windows without one.
  if (std::optional<int> context = helpContextOfWidget(widget)) return HelpAwareWindow(help_, *context).click();
  return help_.clientClick();
}

namespace {

// No delete is needed: the desk is a child object of the frame.
const FrameSetupRegistration registration([](MainFrame& frame) { new HelpDesk(frame); });

}  // namespace

}  // namespace q4
