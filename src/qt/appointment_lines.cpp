// The appointment window's rows; see appointment_lines.h.
#include "qt/appointment_lines.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include "qt/qt_text.h"

namespace q4 {

namespace {

// The list box's tab stops in quarters of the horizontal dialog base unit b (24, 48, 88 and 136
// pixels when b is 8).
constexpr int kTabStopQuarters[] = {12, 24, 44, 68};

// The base unit of the display font: a little wider than a digit, so that the date columns of
// the stops hold " 3.", " 5." and " 1993" in proportional fonts too.
int dialogBaseUnit(const QFontMetrics& fm) { return fm.horizontalAdvance(QLatin1Char('8')) + 2; }

// Room left and right of a line within its row.
constexpr int kRowMargin = 4;

}  // namespace

// ---- Delegate. ----

int ListLineDelegate::lineWidth(const QString& line, const QFontMetrics& fm) {
  QStringList columns = line.split(QLatin1Char('\t'));
  int x = 0;
  for (int i = 0; i < columns.size(); ++i) {
    if (i > 0) x = std::max(x, stop(i - 1, fm));
    x += fm.horizontalAdvance(columns[i]);
  }
  return x;
}

int ListLineDelegate::stop(int i, const QFontMetrics& fm) {
  int b = dialogBaseUnit(fm);
  if (i < 4) return kTabStopQuarters[i] * b / 4;
  return kTabStopQuarters[3] * b / 4 + (i - 3) * 8 * b;
}

int ListLineDelegate::rowHeight(const QWidget& view) {
  // The height the style gives an item of one line of text.
  QStyleOptionViewItem opt;
  opt.initFrom(&view);
  opt.features |= QStyleOptionViewItem::HasDisplay;
  opt.text = QStringLiteral("8");
  return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), &view).height();
}

void ListLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  QString line = opt.text;
  opt.text.clear();
  opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
  painter->save();
  painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  QFontMetrics fm(opt.font);
  QStringList columns = line.split(QLatin1Char('\t'));
  int x = 0;
  for (int i = 0; i < columns.size(); ++i) {
    if (i > 0) x = std::max(x, stop(i - 1, fm));
    QRect r = opt.rect.adjusted(x + kRowMargin / 2, 0, 0, 0);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, columns[i]);
    x += fm.horizontalAdvance(columns[i]);
  }
  painter->restore();
}

QSize ListLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // No line is looked at.
  return {rowWidth_ + kRowMargin, option.widget ? rowHeight(*option.widget) : option.fontMetrics.height()};
}

// ---- Model. ----

AppointmentLinesModel::AppointmentLinesModel(AppointmentWindow& window, QObject* parent)
    : QAbstractListModel(parent), window_(window), rows_(static_cast<int>(window.lineCount())) {
  // Qt's begin/end pair of each change, with the count Qt knows moved in between.
  auto tell = [this](auto begin, int rows, auto end, int first, int inserted) {
    changing_ = true;
    begin();
    rows_ = rows;
    end();
    changing_ = false;
    if (onRowsChanged) onRowsChanged(first, inserted);
  };
  window_.onLines.inserted = [this, tell](std::size_t first, std::size_t count) {
    const int at = static_cast<int>(first), n = static_cast<int>(count);
    tell([&] { beginInsertRows({}, at, at + n - 1); }, rows_ + n, [this] { endInsertRows(); }, at, n);
  };
  window_.onLines.removed = [this, tell](std::size_t first, std::size_t count) {
    const int at = static_cast<int>(first), n = static_cast<int>(count);
    tell([&] { beginRemoveRows({}, at, at + n - 1); }, rows_ - n, [this] { endRemoveRows(); }, at, 0);
  };
  window_.onLines.updated = [this](std::size_t first, std::size_t count) {
    const int at = static_cast<int>(first), n = static_cast<int>(count);
    emit dataChanged(index(at), index(at + n - 1), {Qt::DisplayRole});
    if (onRowsChanged) onRowsChanged(at, n);
  };
  window_.onLines.reset = [this, tell] {
    tell([this] { beginResetModel(); }, static_cast<int>(window_.lineCount()), [this] { endResetModel(); }, 0, 0);
  };
}

AppointmentLinesModel::~AppointmentLinesModel() { window_.onLines = {}; }

int AppointmentLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant AppointmentLinesModel::data(const QModelIndex& index, int role) const {
  // Between a change and Qt's hearing of it the counts may differ for a moment.
  if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= window_.lineCount())
    return {};
  return toQt(window_.line(static_cast<std::size_t>(index.row())));
}


// ---- List box. ----

AppointmentListBox::AppointmentListBox(AppointmentLinesModel* lines, QWidget* parent)
    : QTableView(parent), delegate_(new ListLineDelegate(this)) {
  setItemDelegate(delegate_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(false);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Fixed sizes: the headers never ask the rows for theirs.
  const int height = ListLineDelegate::rowHeight(*this);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(height);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The model comes after the headers are set, so that its rows start out with their size.
  setModel(lines);
  lines->setParent(this);
  widenRows(0);
}

void AppointmentListBox::widenRows(int width) {
  if (width < delegate_->rowWidth()) return;
  delegate_->setRowWidth(width);
  fitColumn();
}

void AppointmentListBox::fitColumn() {
  // Short lines still fill the box across (a selected row is highlighted to its edge).
  horizontalHeader()->resizeSection(0, std::max(delegate_->rowWidth() + kRowMargin, viewport()->width()));
}

void AppointmentListBox::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  fitColumn();
}

QModelIndex AppointmentListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = model()->rowCount();
  switch (action) {
    case MoveHome:
      return rows > 0 ? model()->index(0, 0) : QModelIndex();
    case MoveEnd:
      return rows > 0 ? model()->index(rows - 1, 0) : QModelIndex();
    case MoveLeft:
    case MoveRight: {
      QScrollBar* bar = horizontalScrollBar();
      bar->setValue(bar->value() + (action == MoveLeft ? -1 : 1) * fontMetrics().horizontalAdvance(QLatin1Char('8')));
      return currentIndex();
    }
    default:
      return QTableView::moveCursor(action, modifiers);
  }
}

}  // namespace q4
