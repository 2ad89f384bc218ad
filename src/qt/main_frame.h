// The frame window: a QMainWindow around a QMdiArea in which the child windows live. It builds
// its menu bar and accelerators from the menu table, forwards every triggered command id to
// the MainWindowModel and shows the model's enabling. The "&Fenster" popup lists the open child
// windows after its own items.
//
// Later windows hook in without editing this file: a FrameSetupRegistration runs for every
// frame when it is built and typically installs command handlers on frame.model() that create
// views and hand them to addChildWindow().
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace q4 {

class MainWindowModel;
struct MenuItem;
struct HotKey;

// The Qt key of an accelerator of the menu table.
QKeySequence keySequence(const HotKey& key);
// Is the key pressed one of the frame's accelerators?
bool isFrameAccelerator(const QKeyEvent& event);

class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainFrame(MainWindowModel& model, QWidget* parent = nullptr);
  ~MainFrame() override;

  MainWindowModel& model() { return model_; }
  QMdiArea* mdiArea() const { return mdiArea_; }
  // The action of a command id (also the hidden ones of accelerators without an item).
  QAction* action(int id) const;
  // The popup of the menu bar at a position, left to right from 0.
  QMenu* popup(int position) const;
  // Shows a view as a child window of the frame; the frame takes ownership.
  QMdiSubWindow* addChildWindow(QWidget* view);
  // Asked before a command of the menu or of an accelerator goes to the model; answering true
  // takes the command (help mode shows its help instead of carrying it out).
  void setCommandFilter(std::function<bool(int id)> filter) { commandFilter_ = std::move(filter); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenu();
  QMenu* buildPopup(const MenuItem& item, QWidget* parent);
  void addCommand(QMenu* menu, const MenuItem& item);
  void syncEnabling();
  void updateWindowList();
  void runCommand(int id);

  MainWindowModel& model_;
  QMdiArea* mdiArea_ = nullptr;
  std::map<int, QAction*> actions_;
  std::vector<QMenu*> popups_;
  std::vector<QAction*> windowListActions_;
  std::function<bool(int)> commandFilter_;
  int childWindows_ = 0;  // the windows of addChildWindow() not yet destroyed
};

using FrameSetup = std::function<void(MainFrame& frame)>;

// Runs `setup` for every frame built from now on (in order of registration).
void registerFrameSetup(FrameSetup setup);

struct FrameSetupRegistration {
  explicit FrameSetupRegistration(FrameSetup setup) { registerFrameSetup(std::move(setup)); }
};

}  // namespace q4
