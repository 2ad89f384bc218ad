// The view of the sync dialog: it shows the settings kept for the file, hands back what was
// typed on "O&k" and leaves the struct alone on "&Abbruch".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "qt/dialog_views.h"
#include "qt_test_app.h"
#include "sync/sync_command.h"

namespace q4 {
namespace {

using testing::whenModalShown;

TEST(SyncDialogView, ShowsTheKeptSettingsAndHandsBackWhatWasTyped) {
  const DialogView* view = findDialogView(SyncDialog::kId);
  ASSERT_NE(view, nullptr);
  SyncDialog d;
  d.server = "https://dav.example.org";
  d.user = "anna";
  d.collection = "/anna/privat/";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Abgleichen");
    auto* server = modal->findChild<QLineEdit*>("server");
    auto* collection = modal->findChild<QLineEdit*>("collection");
    ASSERT_TRUE(server && collection);
    EXPECT_EQ(server->text(), "https://dav.example.org");
    EXPECT_EQ(modal->findChild<QLineEdit*>("user")->text(), "anna");
    collection->setText(QString::fromUtf8("/anna/b\xC3\xBCro/"));
    modal->findChild<QPushButton*>("ok")->click();
  });
  EXPECT_EQ((*view)(d, nullptr), kDialogOk);
  EXPECT_EQ(d.collection, "/anna/b\xFCro/");

  whenModalShown([](QWidget* modal) {
    modal->findChild<QLineEdit*>("user")->setText("bert");
    modal->findChild<QPushButton*>("cancel")->click();
  });
  EXPECT_EQ((*view)(d, nullptr), kDialogCancel);
  EXPECT_EQ(d.user, "anna");
}

}  // namespace
}  // namespace q4
