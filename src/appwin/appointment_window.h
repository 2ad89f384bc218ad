// The appointment window without its pixels: the list it shows (one line per entry), the
// focused line and the selection, the texts of its three-line status area, the enabling of the
// menu while its list has the focus, every command it answers (the clipboard included), the
// keys of its list, and its reactions to the store's announcements about its own file, so that
// several windows on one file stay consistent. The Qt view paints what it holds and hands the
// person's input to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appointments/appointment_store.h"
#include "appointments/placement.h"
#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "recurrence/set_rule.h"

namespace q4 {

struct ExchangeWindow;

inline constexpr char kTextListEmpty136[] = "Liste ist leer!";
inline constexpr char kTextFileLoaded137[] =
    "Datei ist geladen und kann jetzt nicht \xFC" "berschrieben werden!";
inline constexpr char kTextNothingSelected138[] = "Keine Eintr\xE4ge ausgew\xE4hlt!";
inline constexpr char kTextDeleteLines[] = " Termine l\xF6schen?";
inline constexpr char kTextDateForMoreLines[] = "Datum f\xFCr weitere Zeilen ohne Datum \xFC" "bernehmen?";
inline constexpr char kClipboardFormatV2[] = "ZELMTQ4V2";
inline constexpr char kClipboardFormatV1[] = "ZELMTQ4";
constexpr std::size_t kPastedLineMax = 350;

// Dialog 125 "Status der Termindatei": four texts and "O&k".
struct FileStatusDialog : DialogData {
  static constexpr int kId = 125;
  int dialogId() const override { return kId; }
  FilePath fileName;  // 101
  std::string records;   // 102
  std::string sizes;     // 103
  std::string list;      // 104
};

// The status area's texts for the focused entry; the view places them (line 2 in two parts,
// line 3 in three columns).
struct StatusTexts {
  std::string line1;
  std::string line2;
  std::string line2Right;  // at 10 digit widths after line2
  std::string move;        // line 3 at x = 1 (only with a time grid)
  std::string notice;      // line 3 at 21 digit widths
  std::string weekday;     // line 3 at 42 digit widths
};

// The keys of the list box the window answers itself.
enum class ListKey { del, shiftDel, enter, insert, ctrlInsert, shiftInsert, altBackspace };

// Everything a window works with; the program fills it from its session, tests with fakes.
struct AppointmentWindowServices {
  AppointmentStore& store;
  CalendarList& calendars;
  Clock& clock;
  Clipboard& clipboard;
  // The date input dialog with its caption and preset; none when cancelled. None set: the
  // date commands do nothing.
  std::function<std::optional<DayNumber>(const std::string& caption, DayNumber preset)> askDate;
  // The note editor for an entry (true when written); none set: the note commands beep.
  std::function<bool(ListEntry& entry)> editNote;
  // Deleting more than one line asks first (q4.ini can switch that off).
  bool confirmMultipleDeletes = true;
  // "Abgleichen...": the sync of the window's file with a calendar server; none set: the
  // command beeps.
  std::function<void(ExchangeWindow& window)> synchronize = nullptr;
};

// The commands that need a selected line (disabled while nothing is selected).
extern const std::vector<int> kSelectionCommands;

class AppointmentWindow : public RuleTargetWindow {
 public:
  AppointmentWindow(AppointmentWindowServices& services, std::unique_ptr<AppointmentList> list);
  ~AppointmentWindow() override;
  AppointmentWindow(const AppointmentWindow&) = delete;
  AppointmentWindow& operator=(const AppointmentWindow&) = delete;

  AppointmentWindowServices& services() const { return services_; }
  AppointmentList& list() const { return *list_; }
  AppointmentFile& file() const { return *list_->file(); }
  Ui& ui() const { return services_.store.ui; }
  const std::string& title() const { return title_; }
  PlacementTarget placementTarget() const;

  // One line per entry, in list order, made when asked for: a list may hold a million
  // entries, and a view asks only for the rows it shows.
  std::size_t lineCount() const { return list_->size(); }
  std::string line(std::size_t index) const { return lineOf(list_->at(index)); }
  std::string lineOf(const ListEntry& entry) const;
  // Every line at once (small lists, the tests).
  std::vector<std::string> lines() const;
  // The index of a line with the most characters (0 for an empty list): the date and time
  // columns differ by a character or two, so it is found by the texts' lengths, expanding
  // only the texts that hold macros.
  std::size_t longestLine() const;

  // How the lines changed, for a view that keeps rows of its own. Each is called right after
  // the change, when the lines already show it: `count` lines from `first` came, went (in the
  // numbering after an insertion and before a removal) or were rewritten in their place, or
  // the list was made anew. All are told before the next onChanged.
  struct LineChanges {
    std::function<void(std::size_t first, std::size_t count)> inserted;
    std::function<void(std::size_t first, std::size_t count)> removed;
    std::function<void(std::size_t first, std::size_t count)> updated;
    std::function<void()> reset;
  };
  LineChanges onLines;

  // The focused line (-1: none) and the selection, both by list index.
  long focusIndex() const { return focus_; }
  void setFocusIndex(long index);
  bool isSelected(std::size_t index) const { return index < selected_.size() && selected_[index]; }
  void setSelected(std::size_t index, bool on);
  void selectOnly(std::size_t index);
  std::vector<std::size_t> selectedIndexes() const;  // the marked lines
  // Is there a line for the selection commands: a marked one, or else the focused one?
  bool hasSelection() const;
  ListEntry* focusedEntry() const;
  // The entries the selection commands work on: the marked ones, or else the focused one.
  std::vector<ListEntry*> selectedEntries() const;
  // The selected record numbers in list order (the list changes while commands run).
  std::vector<std::int32_t> selectedRecords() const;
  // The same with their keys, to find them again quickly.
  std::vector<EntryRef> selectedRefs() const;

  // Whether the list box has the input focus: appointments created meanwhile always show here.
  bool hasInputFocus() const { return inputFocus_; }
  void setInputFocus(bool on) { inputFocus_ = on; }

  StatusTexts statusTexts() const;
  // The texts at their widest for this file (its grid line with a duration, both alarm marks,
  // the focused entry's rule and note), so that a window made wide enough for them shows every
  // entry's status unclipped.
  StatusTexts widestStatusTexts() const;

  // Carries out a command of the menu table answered by the window; false for ids it does not
  // answer.
  bool command(int id);
  void key(ListKey key);
  // The enabling the menu gets while the list has the focus, as (id, on) pairs.
  void menuState(const std::function<void(int id, bool on)>& set) const;
  // May the window close? Asks through closeAppointmentFile for the last window of its file.
  bool mayClose();

  // Called after every change of the lines, the selection or the status area.
  std::function<void()> onChanged;
  std::function<void()> onTitleChanged;

  // Commands (also called by the editing functions and the tests).
  void deleteSelected();
  void searchText();
  void showStatus();
  void copyToFile(bool selectedOnly);
  void copyToClipboard();
  void paste();
  void deleteNote();

  // RuleTargetWindow.
  std::optional<RecurrenceRule> focusedRule() const override;
  std::optional<DayNumber> focusedDate() const override;
  std::vector<int> ruleTargets() const override;
  RecurrenceRule ruleOf(int target) const override;
  bool storeRule(int target, const RecurrenceRule& rule) override;

  void changed();

 private:
  bool runCommand(int id);
  void onEvent(const StoreEvent& event);
  void insertEntry(const ListEntry& entry);
  void removeAt(std::size_t index);
  // Drops the lines at `gone` (ascending) from the selection and the focus, and tells the view.
  void linesRemoved(const std::vector<std::size_t>& gone);
  void forgetLines(const std::vector<std::size_t>& gone);  // without telling
  void tellHeldRemoval();
  // Tells a removal, or holds it while a deletion of the selection runs.
  void tellRemoved(std::size_t first, std::size_t count);
  void tellHeldRuns();
  void rebuild();
  void pasteRecords(const std::vector<std::uint8_t>& block, std::size_t recordSize);
  void pasteText(const std::string& text);
  std::optional<DayNumber> askDate(const std::string& caption, DayNumber preset);

  AppointmentWindowServices& services_;
  std::unique_ptr<AppointmentList> list_;
  std::string title_;
  FilePath titleName_;  // the file the title names
  std::vector<char> selected_;  // by list index
  long focus_ = -1;
  long heldRemoval_ = -1;  // a line removed for a rewrite, not yet told to the view
  bool holdingRemovals_ = false;
  std::vector<std::pair<std::size_t, std::size_t>> heldRuns_;  // (first, count), in order
  bool inputFocus_ = false;
  EventBus::Token token_ = 0;
};

}  // namespace q4
