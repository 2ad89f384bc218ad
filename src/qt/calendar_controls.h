// The controls of the calendar windows and the date picker: the month grid painted from a
// MonthGrid model, the text display of the info and calculation windows, and the panel of
// navigation buttons. They turn keys and clicks into model calls and repaint on request.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "calwin/calendar_navigation.h"
#include "calwin/month_grid.h"

class QKeyEvent;

namespace q4 {

// The grid key of a key press, GridKey::other for keys the grid does not answer.
GridKey gridKeyOf(const QKeyEvent* event);

// Keys of the grid or display: answered navigation keys are consumed, all others go on to the
// parent (and so to the frame's accelerators).
using KeyHandler = std::function<KeyResult(GridKey key, bool ctrl)>;

class MonthGridWidget : public QWidget {
  Q_OBJECT

 public:
  MonthGridWidget(MonthGrid& grid, QWidget* parent = nullptr);

  // Pixel geometry: column width is the width of "MM", row height the font height + 1.
  int columnWidth() const;
  int rowHeight() const;
  int titleBand() const;
  // The rectangle of a cell (column 1.., row 1..; row 0 is the header).
  QRect cellRect(int column, int row) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  KeyHandler onKey;
  std::function<bool(int x, int y, int columnWidth, int rowHeight, int titleBand)> onClick;
  std::function<void()> onDayDoubleClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  MonthGrid& grid_;
};

// Lines of text drawn from the top, each one text height + 2 below the previous.
class TextLinesWidget : public QWidget {
  Q_OBJECT

 public:
  TextLinesWidget(const char* sampleText, int textLines, QWidget* parent = nullptr);
  void setLines(std::vector<std::string> lines, int x, int y);
  const std::vector<std::string>& lines() const { return lines_; }
  QSize sizeHint() const override;

  KeyHandler onKey;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString sample_;
  int textLines_;
  std::vector<std::string> lines_;
  int x_ = 2;
  int y_ = 0;
};

// A navigation button drawn by the window itself: a shaded face, a black frame (doubled for
// the default button), a bold caption and a focus rectangle.
class NavigationButton : public QPushButton {
  Q_OBJECT

 public:
  NavigationButton(NavButton id, const QString& text, QWidget* parent = nullptr);
  NavButton id() const { return id_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NavButton id_;
};

// The panel: two columns of date steps, then "Dat&um ändern" and, with `withStartDate`,
// "&Startdatum". A button's Alt key works wherever the focus is in the panel's parent (its
// window) and goes before the frame's keys there.
class NavigationPanel : public QWidget {
  Q_OBJECT

 public:
  NavigationPanel(bool withStartDate, QWidget* parent = nullptr);
  NavigationButton* button(NavButton id) const;

  std::function<void(NavButton)> onPressed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NavigationButton* buttonOfKey(const QKeyEvent& event) const;

  std::vector<NavigationButton*> buttons_;
};

}  // namespace q4
