// The calendar controls; see calendar_controls.h.
#include "qt/calendar_controls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "qt/qt_text.h"

namespace q4 {

GridKey gridKeyOf(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left: return GridKey::left;
    case Qt::Key_Right: return GridKey::right;
    case Qt::Key_Up: return GridKey::up;
    case Qt::Key_Down: return GridKey::down;
    case Qt::Key_PageUp: return GridKey::pageUp;
    case Qt::Key_PageDown: return GridKey::pageDown;
    case Qt::Key_Home: return GridKey::home;
    case Qt::Key_End: return GridKey::end;
    case Qt::Key_F1:
      return event->modifiers() & Qt::ShiftModifier ? GridKey::other : GridKey::help;
    default: return GridKey::other;
  }
}

namespace {

// Answers the key through the handler; true when it was a key of the control.
bool handleKey(const KeyHandler& handler, QKeyEvent* event) {
  const GridKey key = gridKeyOf(event);
  if (key == GridKey::other || !handler) return false;
  const KeyResult result = handler(key, (event->modifiers() & Qt::ControlModifier) != 0);
  return result != KeyResult::passOn;
}

}  // namespace

// ---- MonthGridWidget ----

MonthGridWidget::MonthGridWidget(MonthGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
  setObjectName("monthGrid");
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int MonthGridWidget::columnWidth() const { return fontMetrics().horizontalAdvance(QStringLiteral("MM")); }
int MonthGridWidget::rowHeight() const { return fontMetrics().height() + 1; }
// The title band holds the title line; the hit rule's 11 pixels are its least height.
int MonthGridWidget::titleBand() const { return std::max(kGridTitleBand, fontMetrics().height() + 6); }

QRect MonthGridWidget::cellRect(int column, int row) const {
  return QRect((column - 1) * columnWidth(), titleBand() + row * rowHeight(), columnWidth(), rowHeight());
}

QSize MonthGridWidget::sizeHint() const {
  return QSize(grid_.columns() * columnWidth() + 1, titleBand() + (grid_.rows() + 1) * rowHeight() + 10);
}

void MonthGridWidget::paintEvent(QPaintEvent*) {
  grid_.refresh();
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  const int cw = columnWidth(), rh = rowHeight(), top = titleBand();
  const int cols = grid_.columns(), rows = grid_.rows();
  const int width = cols * cw, height = (rows + 1) * rh;

  p.drawText(QRect(0, 0, width, top), Qt::AlignCenter, toQt(grid_.title()));

  // Frame, column lines and one line under the header and each week row.
  QPen framePen(Qt::black, hasFocus() ? 3 : 1);
  p.setPen(framePen);
  p.drawRect(QRect(0, top, width, height));
  p.setPen(QPen(Qt::black, 1));
  for (int c = 1; c < cols; ++c) p.drawLine(c * cw, top, c * cw, top + height);
  for (int r = 1; r <= rows; ++r) p.drawLine(0, top + r * rh, width, top + r * rh);

  const std::vector<std::string> header = grid_.headerNames();
  for (int c = 1; c <= cols; ++c)
    p.drawText(cellRect(c, 0), Qt::AlignCenter, toQt(header[static_cast<std::size_t>(c - 1)]));
  const int current = grid_.currentDay();
  QFont plain = font(), bold = font();
  bold.setBold(true);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const int day = grid_.cell(c, r);
      const QRect cell = cellRect(c, r).adjusted(1, 1, 0, 0);
      if (day != 0 && day == current) {
        p.fillRect(cell, Qt::black);
        p.setPen(Qt::white);
      } else {
        p.setPen(Qt::black);
      }
      // Days off stand out as every calendar shows them.
      p.setFont(grid_.isDayOff(day) ? bold : plain);
      p.drawText(cell, Qt::AlignCenter, toQt(MonthGrid::dayText(day)));
    }
  }
  p.setFont(plain);
}

void MonthGridWidget::keyPressEvent(QKeyEvent* event) {
  if (handleKey(onKey, event))
    update();
  else
    QWidget::keyPressEvent(event);  // on to the parent and the frame
}

void MonthGridWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint at = event->position().toPoint();
  if (onClick && onClick(at.x(), at.y(), columnWidth(), rowHeight(), titleBand())) update();
}

void MonthGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (grid_.dayAt(at.x(), at.y(), columnWidth(), rowHeight(), titleBand()) && onDayDoubleClicked)
    onDayDoubleClicked();
}

void MonthGridWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void MonthGridWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

// ---- TextLinesWidget ----

TextLinesWidget::TextLinesWidget(const char* sampleText, int textLines, QWidget* parent)
    : QWidget(parent), sample_(toQt(sampleText)), textLines_(textLines) {
  setObjectName("textDisplay");
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setFocusPolicy(Qt::StrongFocus);
}

void TextLinesWidget::setLines(std::vector<std::string> lines, int x, int y) {
  lines_ = std::move(lines);
  x_ = x;
  y_ = y;
  updateGeometry();
  update();
}

QSize TextLinesWidget::sizeHint() const {
  // The sample text measures the width in the window font; the lines are drawn in a fixed
  // font, so the widest of them counts too.
  int width = QFontMetrics(QApplication::font()).horizontalAdvance(sample_);
  for (const std::string& line : lines_)
    width = std::max(width, x_ + fontMetrics().horizontalAdvance(toQt(line)));
  return QSize(width + 8, textLines_ * fontMetrics().height());
}

void TextLinesWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  const int step = fontMetrics().height() + 2;
  int y = y_ + fontMetrics().ascent() + 2;
  for (const std::string& line : lines_) {
    p.drawText(x_, y, toQt(line));
    y += step;
  }
  if (hasFocus()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TextLinesWidget::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(onKey, event)) QWidget::keyPressEvent(event);
}

void TextLinesWidget::mousePressEvent(QMouseEvent*) { setFocus(Qt::MouseFocusReason); }

// ---- NavigationButton and NavigationPanel ----

NavigationButton::NavigationButton(NavButton id, const QString& text, QWidget* parent)
    : QPushButton(text, parent), id_(id) {
  setObjectName(QStringLiteral("nav%1").arg(static_cast<int>(id)));
  setMinimumHeight(24);
}

void NavigationButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  const QRect r = rect();
  QLinearGradient face(r.topLeft(), r.bottomLeft());
  if (isDown()) {
    face.setColorAt(0, QColor(150, 150, 150));
    face.setColorAt(1, QColor(205, 205, 205));
  } else {
    face.setColorAt(0, QColor(245, 245, 245));
    face.setColorAt(1, QColor(190, 190, 190));
  }
  p.fillRect(r, face);
  p.setPen(QPen(Qt::black, isDefault() ? 2 : 1));
  p.drawRect(r.adjusted(0, 0, -1, -1));

  QFont bold = font();
  bold.setBold(true);
  bold.setPixelSize(std::clamp(height() - 8, 8, 14));
  p.setFont(bold);
  p.setPen(isEnabled() ? Qt::black : Qt::gray);
  const QRect textRect = p.fontMetrics().boundingRect(r, Qt::AlignCenter | Qt::TextShowMnemonic, text());
  p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = textRect.adjusted(-3, -1, 3, 1);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

NavigationPanel::NavigationPanel(bool withStartDate, QWidget* parent) : QWidget(parent) {
  setObjectName("navigationPanel");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  // Several calendar windows live in one frame: a button's Alt key belongs to its own window
  // (the panel's parent and its children), not to the whole frame, where the keys of two
  // windows would collide. Nor is it a shortcut: the menu bar's letters are shortcuts of the
  // frame (Alt+W of "&Wiedervorlage" as "<- &Woche"), and would take the key, greyed or not.
  // The window claims its keys before any shortcut is looked for and answers them itself.
  QWidget* scope = parent ? parent : this;
  scope->installEventFilter(this);
  auto add = [this](NavButton id, const char* text) {
    auto* button = new NavigationButton(id, toQt(text), this);
    button->setShortcut(QKeySequence());
    connect(button, &QPushButton::clicked, this, [this, id] {
      if (onPressed) onPressed(id);
    });
    buttons_.push_back(button);
    return button;
  };
  int row = 0;
  for (int i = 0; i < 8; i += 2, ++row) {
    layout->addWidget(add(kNavButtons[i].id, kNavButtons[i].text), row, 0);
    layout->addWidget(add(kNavButtons[i + 1].id, kNavButtons[i + 1].text), row, 1);
  }
  layout->addWidget(add(kNavButtons[8].id, kNavButtons[8].text), row++, 0, 1, 2);
  if (withStartDate) layout->addWidget(add(NavButton::startDate, kStartDateButtonText), row++, 0, 1, 2);
  layout->setRowStretch(row, 1);
}

NavigationButton* NavigationPanel::buttonOfKey(const QKeyEvent& event) const {
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(event.key())));
  for (NavigationButton* b : buttons_)
    if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed) return b;
  return nullptr;
}

bool NavigationPanel::eventFilter(QObject* watched, QEvent* event) {
  // Keys reach the parent from the focused child when that child does not answer them.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (NavigationButton* b = buttonOfKey(static_cast<const QKeyEvent&>(*event))) {
      event->accept();
      if (event->type() == QEvent::KeyPress) b->animateClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

NavigationButton* NavigationPanel::button(NavButton id) const {
  for (NavigationButton* b : buttons_)
    if (b->id() == id) return b;
  return nullptr;
}

}  // namespace q4
