// The help window and the help viewer over it; see help_window.h.
#include "qt/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>

#include "qt/qt_text.h"

namespace q4 {

namespace {

// Finds the HTML page for a context number, a keyword or the index and shows it in a single
// browser window built on first use. Page paths derive from the directory of the help file. When a
// page is missing, the window shows a short text made on the spot, and a flag keeps that text from
// being taken for a topic. The window moves under a modal dialog while one runs, and since Qt
// deletes a window with its parent, the viewer holds it by a guarded pointer and builds a new one
// when it is gone.
const QString kHelpOnHelpTopic = QStringLiteral("hilfe.html");

// A file that cannot be opened gives an empty string, so the keyword scan finds nothing in it and
// goes on.
QString readUtf8(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("helpBrowser"));
  setOpenLinks(true);
  // Links to outside addresses are not passed on to the desktop's browser.
  setOpenExternalLinks(false);
}

// Decoding the page here makes it UTF-8 whatever charset it declares. Images, other resources and
// pages that cannot be opened take Qt's normal way.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
    QFile file(name.toLocalFile());
    if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
  }
  return QTextBrowser::loadResource(type, name);
}

// Qt::Window gives it a frame of its own although it has a parent, which still deletes it.
HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  browser_ = new HelpBrowser(this);
  auto* contents = new QPushButton(QStringLiteral("&Inhalt"), this);
  contents->setObjectName(QStringLiteral("helpContents"));
  auto* back = new QPushButton(QStringLiteral("&Zurück"), this);
  auto* forward = new QPushButton(QStringLiteral("&Vor"), this);
  auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
  // The browser signals only later changes, so both buttons have to start disabled while there is
  // no history.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Following a link out of a made-up page also arrives here, and from then on a real topic is
  // shown.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    madeUpPage_ = false;
    updateTitle();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(560, 480);
  updateTitle();
}

void HelpWindow::showFile(const QString& path) {
  const QUrl url = QUrl::fromLocalFile(path);
  // The same topic again after a made-up page: setSource would not reload it.
  if (madeUpPage_ && browser_->source() == url)
    browser_->reload();
  else
    browser_->setSource(url);
  madeUpPage_ = false;
  updateTitle();
}

// setHtml leaves the browser's source at the earlier topic. The flag keeps shownFile() from
// reporting that file and lets showFile() load it again.
void HelpWindow::showText(const QString& html) {
  browser_->setHtml(html);
  madeUpPage_ = true;
  updateTitle();
}

QString HelpWindow::shownFile() const {
  const QUrl source = browser_->source();
  return madeUpPage_ || !source.isLocalFile() ? QString() : source.toLocalFile();
}

// A page titled Termine adds a colon and that title to the program's name; a page without a title
// shows the name alone.
void HelpWindow::updateTitle() {
  const QString program = toQt("Q4 f\xfcr Windows - Hilfe");
  const QString topic = browser_->documentTitle();
  setWindowTitle(topic.isEmpty() ? program : program + QStringLiteral(": ") + topic);
}

QtHelpViewer::QtHelpViewer(QWidget* owner, QString helpFile) : owner_(owner), helpFile_(std::move(helpFile)) {}

QtHelpViewer::~QtHelpViewer() { quit(); }

// The keywords belong to the old directory, so they are dropped and read again on the next search.
// A window already open keeps its page.
void QtHelpViewer::setHelpFile(QString helpFile) {
  helpFile_ = std::move(helpFile);
  keywordsRead_ = false;
  keywords_.clear();
}

QString QtHelpViewer::directory() const { return QFileInfo(helpFile_).absolutePath(); }

// Each request to show something passes through here, so the window exists, has the right parent
// and is in front when a page is loaded.
HelpWindow& QtHelpViewer::open() {
  if (!window_) {
    window_ = new HelpWindow(owner_);
    // "&Inhalt" leads to the index.
    if (QFileInfo::exists(helpFile_)) window_->browser()->setSource(QUrl::fromLocalFile(helpFile_));
  }
  // A modal dialog blocks every window outside it, so the help of a dialog would be shown but
  // could not be scrolled or followed. While one runs the window hangs on it, and goes back to
  // its owner when the dialog ends.
  QWidget* modal = QApplication::activeModalWidget();
  // The help window must not become its own parent, should it be the active modal one.
  QWidget* parent = modal && modal != window_.data() ? modal : owner_;
  if (window_->parentWidget() != parent) {
    // A window never shown yet is left for the window manager to place: its geometry is still
    // the default one at the corner of the screen.
    const bool placed = window_->testAttribute(Qt::WA_WState_Created);
    const QRect geometry = window_->geometry();
    // setParent hides the window and may move it, hence the saved geometry and the show() further
    // down.
    window_->setParent(parent, Qt::Window);
    if (placed) window_->setGeometry(geometry);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      QPointer<HelpWindow> window = window_;
      // The window goes back when the dialog finishes, before the dialog can delete it as its
      // child. The connection ends with the window, and the viewer's destructor deletes the
      // window, so the captured viewer is still alive whenever this runs.
      QObject::connect(dialog, &QDialog::finished, window_, [this, window] {
        if (!window) return;
        const bool visible = window->isVisible();
        const QRect geometry = window->geometry();
        window->setParent(owner_, Qt::Window);
        window->setGeometry(geometry);
        if (visible) window->show();
      }, Qt::SingleShotConnection);
    }
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  return *window_;
}

// The window is opened before the file is looked for, so a missing help set still gives a visible
// answer.
void QtHelpViewer::showTopic(const QString& path) {
  HelpWindow& window = open();
  if (QFileInfo::exists(path)) {
    window.showFile(path);
    return;
  }
  // Without its files the help cannot be shown; say where they were looked for.
  window.showText(toQt("<h1>Hilfe nicht gefunden</h1><p>Die Hilfetexte fehlen: ") +
                  escaped(QDir::toNativeSeparators(path)) + QStringLiteral("</p>"));
}

// Context 116 gives 116.html beside the index page, or nothing when that file does not exist.
std::optional<QString> QtHelpViewer::topicOf(std::int32_t context) const {
  const QString path = directory() + QLatin1Char('/') + QString::number(context) + QStringLiteral(".html");
  if (QFileInfo::exists(path)) return path;
  return std::nullopt;
}

void QtHelpViewer::showContext(std::int32_t context) {
  if (auto topic = topicOf(context)) {
    showTopic(*topic);
    return;
  }
  HelpWindow& window = open();
  window.showText(toQt("<h1>Kein Hilfethema</h1><p>Zu diesem Thema (Nummer ") + QString::number(context) +
                  toQt(") gibt es keinen Hilfetext.</p><p><a href=\"") +
                  QUrl::fromLocalFile(helpFile_).toString() + toQt("\">Zum Inhalt der Hilfe</a></p>"));
}

const std::multimap<QString, QString>& QtHelpViewer::keywords() {
  if (keywordsRead_) return keywords_;
  // Set before the scan, so a directory without keywords is not searched again on each request.
  keywordsRead_ = true;
  // Matches only when name comes before content and both use double quotes.
  static const QRegularExpression meta(
      QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
      QRegularExpression::CaseInsensitiveOption);
  const QDir dir(directory());
  for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
    // Only the first match in a page counts. A content of "Termin; Feiertag" in 116.html gives two
    // entries, termin and feiertag, both leading to that page.
    const QRegularExpressionMatch match = meta.match(readUtf8(dir.filePath(name)));
    if (!match.hasMatch()) continue;
    for (const QString& word : match.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      keywords_.emplace(word.trimmed().toLower(), dir.filePath(name));
  }
  return keywords_;
}

// The keyword is trimmed and lowercased like the table's keys, or the two would not meet. An
// unknown one leads to the index; when several topics share one, a single topic is shown.
void QtHelpViewer::showKeyword(const std::string& keyword) {
  const auto& table = keywords();
  auto it = table.find(toQt(keyword).trimmed().toLower());
  if (it == table.end()) {
    showIndex();
    return;
  }
  showTopic(it->second);
}

void QtHelpViewer::showIndex() { showTopic(helpFile_); }

void QtHelpViewer::showHelpOnHelp() { showTopic(directory() + QLatin1Char('/') + kHelpOnHelpTopic); }

// Deleting null does nothing and the guarded pointer clears itself, so this may run twice, as when
// the destructor follows an earlier call.
void QtHelpViewer::quit() { delete window_.data(); }

QString QtHelpViewer::currentTopic() const {
  if (!window_) return {};
  const QString file = window_->shownFile();
  return file.isEmpty() ? QString() : QFileInfo(file).fileName();
}

}  // namespace q4
