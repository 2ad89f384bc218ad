/*
 * Registers a global environment that creates the QApplication before the first test and deletes
 * it after the last, and answers modal dialogs from a polling timer.
 */
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

namespace q4::testing {

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The tests never need a display; ctest's environment does not reliably carry this.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, so they must outlive SetUp().
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void whenModalShown(std::function<void(QWidget* modal)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Stopped before `act` runs: an event loop nested inside it would otherwise fire the timer
    // again.
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

}  // namespace q4::testing
