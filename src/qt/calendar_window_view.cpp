// The calendar window view; see calendar_window_view.h.
#include "qt/calendar_window_view.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "calwin/info_display.h"
#include "qt/calendar_controls.h"
#include "qt/qt_text.h"

namespace q4 {

// The model's kind decides once which children exist: a month window gets grid_ and holidays_, the
// other kinds get display_, and the pointers not used stay null. focusChild() and refresh() rely
// on this split.
CalendarWindowView::CalendarWindowView(CalendarWindow& model, CalendarWindowList& list, QWidget* parent)
    : QWidget(parent), model_(&model), list_(list) {
  setObjectName(QStringLiteral("calendarWindow%1").arg(QChar(static_cast<char>(model.kind()))));
  setWindowTitle(toQt(model.caption()));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* layout = new QHBoxLayout;
  outer->addLayout(layout);

  // model_ turns null when the model closes, while the view can live a little longer; the handlers
  // therefore test it at each call, and keys are then passed on.
  const KeyHandler keys = [this](GridKey key, bool ctrl) {
    return model_ ? model_->key(key, ctrl) : KeyResult::passOn;
  };
  if (model.kind() == CalendarWindowKind::month) {
    grid_ = new MonthGridWidget(model.grid(), this);
    grid_->onKey = keys;
    grid_->onClick = [this](int x, int y, int cw, int rh, int band) {
      return model_ && model_->click(x, y, cw, rh, band);
    };
    layout->addWidget(grid_, 0, Qt::AlignTop);
    // The holiday lines of the month, below the grid and the panel.
    holidays_ = new QListWidget(this);
    holidays_->setObjectName("holidayList");
    holidays_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    holidays_->setFocusPolicy(Qt::NoFocus);
    holidays_->setMinimumWidth(200);
    // Room for five lines and 8 pixels more: a font height of 15 gives 83.
    holidays_->setFixedHeight(5 * holidays_->fontMetrics().height() + 8);
    outer->addWidget(holidays_);
  } else {
    const bool info = model.kind() == CalendarWindowKind::info;
    display_ = new TextLinesWidget(info ? kInfoSampleText : kCalculationSampleText,
                                   info ? kInfoTextLines : kCalculationTextLines, this);
    display_->onKey = keys;
    layout->addWidget(display_);
  }
  panel_ = new NavigationPanel(model.kind() == CalendarWindowKind::calculations, this);
  // A click can leave the focus on the button; handing it back lets the arrow keys move in the
  // grid again.
  panel_->onPressed = [this](NavButton id) {
    if (model_) model_->press(id);
    if (QWidget* focus = focusChild()) focus->setFocus();
  };
  layout->addWidget(panel_, 0, Qt::AlignTop);

  model.onRepaint = [this] { refresh(); };
  model.onCaptionChanged = [this] {
    if (model_) setWindowTitle(toQt(model_->caption()));
  };
  model.onActivate = [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      sub->showNormal();
      sub->setFocus();
      if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    }
  };
  // Forgetting the model first keeps the destructor from closing it a second time through the
  // list. Without an MDI frame, deleteLater() puts off the deletion until this callback has
  // returned.
  model.onClose = [this] {
    model_ = nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      deleteLater();
  };
  // Has to follow the creation of the grid or display, since focusChild() is null before that.
  setFocusProxy(focusChild());
  refresh();
}

// A model still set here means the view goes first, so the list must close the model. onClose is
// cleared before that call, or it would run on a view being destroyed; with model_ null, onRepaint
// and onCaptionChanged do nothing.
CalendarWindowView::~CalendarWindowView() {
  if (model_) {
    CalendarWindow* model = model_;
    model_ = nullptr;
    model->onClose = nullptr;
    list_.close(*model);
  }
}

QWidget* CalendarWindowView::focusChild() const {
  if (grid_) return grid_;
  return display_;
}

// Needs a month window with its model. Unchanged lines leave the box alone, which keeps its scroll
// position across repaints.
void CalendarWindowView::fillHolidayList() {
  const std::vector<std::string>& lines = model_->grid().holidayLines();
  if (lines == shownHolidays_) return;
  shownHolidays_ = lines;
  holidays_->setUpdatesEnabled(false);
  holidays_->clear();
  for (const std::string& line : lines) holidays_->addItem(toQt(line));
  holidays_->setUpdatesEnabled(true);
}

void CalendarWindowView::refresh() {
  if (!model_) return;
  switch (model_->kind()) {
    case CalendarWindowKind::month:
      model_->grid().refresh();
      fillHolidayList();
      grid_->update();
      break;
    case CalendarWindowKind::info:
      display_->setLines(infoLines(model_->definition()), 2, 0);
      break;
    case CalendarWindowKind::calculations: {
      // A valid calculation is drawn from x 20 at the top, any other text from x 2 and 20 pixels
      // lower.
      CalculationText text = calculationLines(model_->definition(), list_.startDate(), &list_.ui());
      if (text.valid)
        display_->setLines(std::move(text.lines), 20, 0);
      else
        display_->setLines(std::move(text.lines), 2, 20);
      break;
    }
  }
}

}  // namespace q4
