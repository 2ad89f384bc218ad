// The help viewer of the program: a window of its own beside the frame that shows the HTML
// topics of the help set. The help set is a directory: the index page named by the help file
// path, "hilfe.html" (using help), and one page per help context, named by its number
// ("116.html"). Keywords are read from each topic's <meta name="keywords"> line, separated by
// ';'. Topics are UTF-8.
#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <map>
#include <optional>

#include "platform/help_viewer.h"

namespace q4 {

// The browser of the help window: follows links between topics and reads them as UTF-8.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HelpBrowser(QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* owner);
  HelpBrowser* browser() const { return browser_; }
  // A topic file, or a page made of `html` when the topic is missing.
  void showFile(const QString& path);
  void showText(const QString& html);
  // The file shown, empty while a made-up page is.
  QString shownFile() const;

 private:
  void updateTitle();
  HelpBrowser* browser_;
  bool madeUpPage_ = false;
};

class QtHelpViewer : public HelpViewer {
 public:
  // `owner` is the frame the window belongs to; `helpFile` the index page (UTF-8 path).
  QtHelpViewer(QWidget* owner, QString helpFile);
  ~QtHelpViewer() override;

  void showContext(std::int32_t context) override;
  void showKeyword(const std::string& keyword) override;
  void showIndex() override;
  void showHelpOnHelp() override;
  void quit() override;

  void setHelpFile(QString helpFile);
  const QString& helpFile() const { return helpFile_; }
  // The window while it is open, else null.
  HelpWindow* window() const { return window_.data(); }
  // The file of the topic the window shows; empty when it shows a made-up page or is closed.
  QString currentTopic() const;
  // The topic file of a context when the help set has one.
  std::optional<QString> topicOf(std::int32_t context) const;

 private:
  HelpWindow& open();
  void showTopic(const QString& path);
  QString directory() const;
  // Keyword (lower case) -> topic file, read on first use.
  const std::multimap<QString, QString>& keywords();

  QWidget* owner_;
  QString helpFile_;
  QPointer<HelpWindow> window_;
  bool keywordsRead_ = false;
  std::multimap<QString, QString> keywords_;
};

}  // namespace q4
