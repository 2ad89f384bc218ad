// How q4 answers the questions a placement asks (off the grid, no free time, no appointment
// may move, confirm a move, collision, overlap). A script must never get an answer it did not
// choose: without -i every question that would change or drop other data, or put the new
// appointment somewhere else than asked, is refused. The refusal names the question and the
// appointment in the way on standard error and answers "Übergehen" where the dialog offers it,
// else "Abbrechen", so the appointment is not written. The options --doppelt, --verschieben,
// --kuerzen and --raster-egal choose the other answers explicitly; with -i the question is
// asked on the terminal with the dialog's choices (a number or the mnemonic letter, an empty
// line takes the preselected one, end of input counts as "Abbrechen").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/ui.h"

namespace q4::cli {

// The options of the commands that place appointments, for their usage and option lists.
inline constexpr const char* kPlacementFlags[] = {"--doppelt", "--verschieben", "--kuerzen", "--raster-egal"};
inline constexpr char kPlacementUsage[] = "[--doppelt|--verschieben] [--kuerzen] [--raster-egal] [-i]";

// Checks that the placement options do not contradict each other; a usage message or nothing.
std::optional<std::string> placementOptionError(const CliArgs& args);

class PlacementQuestions {
 public:
  PlacementQuestions(CliIo& io, const CliArgs& args);

  // The answer to `dialog` when it is one of the placement questions, else nothing.
  std::optional<int> answer(DialogData& dialog);
  // How many questions were refused so far.
  int refusals() const { return refusals_; }

  struct Choice {
    const char* label;  // with "&" before the mnemonic letter
    int value;
  };

 private:
  // Asks on the terminal; the chosen value, or nothing at the end of input.
  std::optional<int> ask(const std::vector<std::string>& lines, const std::vector<Choice>& choices, int preselected);
  // A dialog of radio buttons: the option's choice, a refusal ("Übergehen" unless hidden, else
  // "Abbrechen"), or the person's choice; answers the button that closes it.
  int choose(int& choice, bool byOption, int optionChoice, bool skipHidden, int skipChoice,
             const std::vector<std::string>& lines, const std::string& hint, std::vector<Choice> choices);
  // A dialog of buttons: OK by the option, `refusal` without -i, else the button pressed.
  int press(bool byOption, int refusal, const std::vector<std::string>& lines, const std::string& hint,
            const std::vector<Choice>& buttons);
  // Reports the refusal of the question described by `lines`, with `hint` naming what would
  // choose otherwise.
  void refuse(const std::vector<std::string>& lines, const std::string& hint);

  CliIo& io_;
  bool interactive_;
  bool doubleBook_, move_, shorten_, offGrid_;
  int refusals_ = 0;
};

}  // namespace q4::cli
