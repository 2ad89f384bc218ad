#include "qt/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "qt/qt_text.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

namespace {

std::vector<FrameSetup>& frameSetups() {
  static std::vector<FrameSetup> setups;
  return setups;
}

// Qt gives the menu of a child window keys of its own: Ctrl+W and Ctrl+F4 close the child. The
// frame's accelerators are the only keys of the program, and there those two are "Wöchentlich..."
// and "Datei..." of "Planung", so the child keeps its menu but loses the keys.
void dropWindowMenuKeys(QMdiSubWindow& sub) {
  for (QAction* action : sub.actions()) action->setShortcuts({});
  if (QMenu* menu = sub.systemMenu())
    for (QAction* action : menu->actions()) action->setShortcuts({});
}

// The window commands the frame carries out on its client area.
constexpr int kFrameCommands[] = {cmd::windowTile, cmd::windowCascade, cmd::windowCloseAll};

}  // namespace

QKeySequence keySequence(const HotKey& key) {
  int code = key.functionKey ? Qt::Key_F1 + (key.functionKey - 1) : Qt::Key_A + (key.letter - 'A');
  int modifiers = 0;
  if (key.modifiers & kShift) modifiers |= Qt::SHIFT;
  if (key.modifiers & kCtrl) modifiers |= Qt::CTRL;
  if (key.modifiers & kAlt) modifiers |= Qt::ALT;
  return QKeySequence(code | modifiers);
}

bool isFrameAccelerator(const QKeyEvent& event) {
  const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
  for (const HotKeyEntry& entry : frameHotKeys())
    if (keySequence(entry.key) == pressed) return true;
  return false;
}

void registerFrameSetup(FrameSetup setup) { frameSetups().push_back(std::move(setup)); }

MainFrame::MainFrame(MainWindowModel& model, QWidget* parent)
    : QMainWindow(parent), model_(model) {
  setObjectName("Q4Window");
  setWindowTitle(toQt(kProgramTitle));
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  buildMenu();

  model_.setHandler(cmd::windowTile, [this] { mdiArea_->tileSubWindows(); });
  model_.setHandler(cmd::windowCascade, [this] { mdiArea_->cascadeSubWindows(); });
  model_.setHandler(cmd::windowCloseAll, [this] { mdiArea_->closeAllSubWindows(); });
  model_.setCloseRequest([this] { close(); });
  model_.setChangeListener([this] { syncEnabling(); });

  for (const FrameSetup& setup : frameSetups()) setup(*this);
  syncEnabling();
  resize(1024, 720);
}

MainFrame::~MainFrame() {
  // The helpers that frame set-ups hung on the frame go first, newest first, while the frame and
  // its windows are still whole: their destructors reach back into both. (Left to QObject, they
  // would be deleted after this destructor, when the frame is no longer a MainFrame.)
  const QObjectList kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (!(*it)->isWidgetType() && !qobject_cast<QAction*>(*it)) delete *it;
  // The model may outlive its view: leave nothing behind that points here.
  model_.setChangeListener({});
  model_.setCloseRequest({});
  for (int id : kFrameCommands) model_.setHandler(id, {});
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) disconnect(sub, nullptr, this, nullptr);
  model_.setChildWindowsPresent(false);
}

void MainFrame::buildMenu() {
  for (const MenuItem& item : mainMenu()) {
    QMenu* menu = buildPopup(item, menuBar());
    connect(menu, &QMenu::aboutToShow, this, [this] { model_.menuOpening(); });
    menuBar()->addMenu(menu);
    popups_.push_back(menu);
  }
  if (QMenu* windows = popup(kWindowPopup))
    connect(windows, &QMenu::aboutToShow, this, &MainFrame::updateWindowList);

  // Accelerators without a menu item still belong to the frame; they stay disabled.
  for (const HotKeyEntry& entry : frameHotKeys()) {
    if (actions_.count(entry.id)) continue;
    auto* hidden = new QAction(this);
    hidden->setShortcut(keySequence(entry.key));
    int id = entry.id;
    connect(hidden, &QAction::triggered, this, [this, id] { runCommand(id); });
    addAction(hidden);
    actions_[id] = hidden;
  }
}

QMenu* MainFrame::buildPopup(const MenuItem& item, QWidget* parent) {
  auto* menu = new QMenu(toQt(item.text), parent);
  for (const MenuItem& child : item.items) {
    switch (child.kind) {
      case MenuItem::Kind::command: addCommand(menu, child); break;
      case MenuItem::Kind::separator: menu->addSeparator(); break;
      case MenuItem::Kind::popup: menu->addMenu(buildPopup(child, menu)); break;
    }
  }
  return menu;
}

void MainFrame::addCommand(QMenu* menu, const MenuItem& item) {
  // The text after the tab is shown right-aligned as the key; a key without a tab text gets
  // Qt's own spelling of its shortcut.
  QAction* action = menu->addAction(toQt(item.text));
  action->setData(item.id);
  if (auto key = hotKeyFor(item.id)) action->setShortcut(keySequence(*key));
  int id = item.id;
  connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
  actions_[id] = action;
}

void MainFrame::runCommand(int id) {
  // A copy: the filter may be replaced while it runs.
  auto filter = commandFilter_;
  if (filter && filter(id)) return;
  model_.dispatch(id);
}

QAction* MainFrame::action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainFrame::popup(int position) const {
  if (position < 0 || position >= static_cast<int>(popups_.size())) return nullptr;
  return popups_[position];
}

QMdiSubWindow* MainFrame::addChildWindow(QWidget* view) {
  QMdiSubWindow* sub = mdiArea_->addSubWindow(view);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  dropWindowMenuKeys(*sub);
  sub->show();
  ++childWindows_;
  model_.setChildWindowsPresent(true);
  connect(sub, &QObject::destroyed, this, [this] {
    if (--childWindows_ == 0) model_.setChildWindowsPresent(false);
  });
  return sub;
}

void MainFrame::syncEnabling() {
  for (auto& [id, action] : actions_) action->setEnabled(model_.isEnabled(id));
  for (int position = 0; position < static_cast<int>(popups_.size()); ++position)
    popups_[position]->menuAction()->setEnabled(model_.isPopupEnabled(position));
}

void MainFrame::updateWindowList() {
  QMenu* windows = popup(kWindowPopup);
  for (QAction* old : windowListActions_) {
    windows->removeAction(old);
    delete old;
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
  if (children.isEmpty()) return;
  windowListActions_.push_back(windows->addSeparator());
  int number = 1;
  for (QMdiSubWindow* child : children) {
    // A title's own '&' (a file "A&B.TQ4") must not become a mnemonic.
    QString title = child->windowTitle().replace('&', QStringLiteral("&&"));
    QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                               : QStringLiteral("%1 %2").arg(number).arg(title);
    QAction* entry = windows->addAction(text);
    entry->setCheckable(true);
    entry->setChecked(child == mdiArea_->activeSubWindow());
    QPointer<QMdiSubWindow> target(child);
    connect(entry, &QAction::triggered, this, [this, target] {
      if (target) mdiArea_->setActiveSubWindow(target);
    });
    windowListActions_.push_back(entry);
    ++number;
  }
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (!model_.mayCloseFrame()) {
    event->ignore();
    return;
  }
  // Every child window is asked in turn; one that stays open refuses the closing.
  mdiArea_->closeAllSubWindows();
  if (!mdiArea_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace q4
