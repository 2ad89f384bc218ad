// Printing the lines of an appointment list; see list_printing.h.
#include "print/list_printing.h"

#include "appwin/list_line.h"
#include "print/line_breaking.h"

namespace q4 {

std::vector<int> listTabStops(const PrintJob& job) {
  const int a = job.textWidth("88.") + 1;
  const int time = 2 * a + job.textWidth("-8888 ") + 1;
  return {a, 2 * a, time, time + job.textWidth("88:88 ") + 1};
}

namespace {

// The list's own margins (millimetres) inside the printer's printable area: left, top, right, bottom.
constexpr int kListMarginsMm[4] = {20, 15, 15, 15};

std::vector<std::string> columnsOf(const std::string& line) {
  std::vector<std::string> columns(1);
  for (char ch : line) {
    if (ch == '\t') {
      columns.emplace_back();
    } else {
      columns.back() += ch;
    }
  }
  return columns;
}

// One list line: each column after a tab goes to the first stop right of where the text
// stands (a blank further on past the last stop); the last column is broken into lines that
// end before the last column of the page.
bool printLine(PrintJob& job, const std::string& line, const std::vector<int>& stops) {
  const std::vector<std::string> columns = columnsOf(line);
  int x = 0;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) {
      int next = x + job.textWidth(" ");
      for (int stop : stops)
        if (stop > x) {
          next = stop;
          break;
        }
      x = next;
    }
    const std::string& text = columns[k];
    if (k + 1 < columns.size()) {
      job.setCursor(x, job.cursorY());
      if (!text.empty() && !job.writeText(text)) return false;
      x += job.textWidth(text);
      continue;
    }
    const auto measure = [&job](std::string_view s) { return job.textWidth(std::string(s)); };
    std::vector<char> buffer(text.size() + 2);
    std::size_t cursor = 0;
    bool first = true;
    while (!atEndOfText(text, cursor)) {
      const TakenLine taken = takeLine(measure, text, cursor, job.lastColumn() - x, false, buffer);
      if (!first && !job.newLine()) return false;
      first = false;
      job.setCursor(x, job.cursorY());
      if (taken.length > 0 && !job.writeText(std::string(buffer.data(), taken.length))) return false;
    }
  }
  return job.newLine();
}

}  // namespace

bool printListLines(PrintJob& job, const AppointmentList& list, const std::vector<std::size_t>& selected,
                    std::optional<std::size_t> current, const CalendarList& calendars, Clock& clock) {
  std::vector<std::size_t> rows = selected;
  if (rows.empty() && current && *current < list.size()) rows.push_back(*current);
  if (rows.empty()) {
    job.ui().beep();
    return false;
  }
  job.setOwnMargins(kListMarginsMm[0], kListMarginsMm[1], kListMarginsMm[2], kListMarginsMm[3]);
  if (!job.beginJob(list.fileName().heldName())) return false;  // the job's title is a text
  const std::vector<int> stops = listTabStops(job);
  const CalendarDefinition* main = calendars.mainCalendar();
  bool ok = true;
  for (std::size_t row : rows) {
    if (row >= list.size()) continue;
    const AppointmentRecord& record = list.at(row).record;
    job.setProgressText(main ? main->formatDate(record.key.day) : formatDate(record.key.day));
    if (!printLine(job, listLine(record, calendars, clock), stops)) {
      ok = false;
      break;
    }
  }
  job.setProgressText(kPrintDoneText212);
  job.endJob();
  return ok;
}

bool printWindowList(AppointmentWindow& window, const PrintDeviceFactory& factory) {
  PrintJob job(window.ui(), factory);
  std::optional<std::size_t> focus;
  if (window.focusIndex() >= 0) focus = static_cast<std::size_t>(window.focusIndex());
  return printListLines(job, window.list(), window.selectedIndexes(), focus, window.services().calendars,
                        window.services().clock);
}

}  // namespace q4
