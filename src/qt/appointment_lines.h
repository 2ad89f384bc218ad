// The appointment window's list box without per-line items: a list model that answers only
// for the rows a view asks about (the rows on screen), made from the window model's lines
// when they are asked for; a delegate that paints a line's tab-separated columns at the list
// box's tab stops; and the list box, a one-column table view whose rows all have one height
// and the width of the widest line, so that no row is ever measured or laid out (the widest
// is picked by its length and measured once) and a row's place is found by arithmetic.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "appwin/appointment_window.h"

namespace q4 {

// Paints a list line with its tab-separated columns at the tab stops.
class ListLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The width of `line` with its columns at the stops.
  static int lineWidth(const QString& line, const QFontMetrics& fm);
  // The x of tab stop i.
  static int stop(int i, const QFontMetrics& fm);

  int rowWidth() const { return rowWidth_; }
  void setRowWidth(int width) { rowWidth_ = width; }
  // The height of every row.
  static int rowHeight(const QWidget& view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int rowWidth_ = 0;
};

// The window model's lines as rows. The model tells it each change after making it (the
// lines already show it); it passes them on as Qt's row insertions, removals and changes, so
// that a view keeps its place, and keeps the row count Qt knows until then.
class AppointmentLinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit AppointmentLinesModel(AppointmentWindow& window, QObject* parent = nullptr);
  ~AppointmentLinesModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // True while Qt is being told of a change: what its views do meanwhile (move their selection
  // and current row over the change) is no person's input.
  bool changing() const { return changing_; }
  // Called for every change, after Qt was told of it: with the first and the number of the
  // rows inserted or rewritten (none for a removal or a new list).
  std::function<void(int first, int count)> onRowsChanged;

 private:
  AppointmentWindow& window_;
  int rows_ = 0;
  bool changing_ = false;
};

// The list box over an AppointmentLinesModel, keyed like a list: Home and End go to the first
// and the last line, Left and Right scroll across.
class AppointmentListBox : public QTableView {
  Q_OBJECT
 public:
  AppointmentListBox(AppointmentLinesModel* lines, QWidget* parent = nullptr);

  ListLineDelegate* delegate() const { return delegate_; }
  // Widens the rows to `width` (never narrows them).
  void widenRows(int width);

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitColumn();

  ListLineDelegate* delegate_;
};

}  // namespace q4
