// The calendar list commands of the main menu; see calendar_definition_commands.h.
#include "calendar/calendar_definition_commands.h"

#include "calendar/calendar_dialogs.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"

namespace q4 {

namespace {

// Shared by loading, which passes an empty name, and by saving under a new name, which proposes
// the current one.
FileDialogSpec definitionFileDialog(const FilePath& initialName) {
  FileDialogSpec request;
  request.filters = {{"Kalendarien (*.VR3)", "*.VR3"}};
  request.initialName = initialName;
  return request;
}

}  // namespace

// The list changes only after the definition has loaded; a cancelled dialog or a failed load
// leaves it as it was.
bool loadCalendarCommand(CalendarCommandContext& ctx) {
  std::optional<FilePath> chosen = ctx.files.ui.openFileName(definitionFileDialog({}));
  if (!chosen) return false;
  const FilePath name = prepareDefinitionFileName(ctx.files, *chosen);
  auto definition = loadDefinition(ctx.files, ctx.clock, name, &ctx.list);
  if (!definition) return false;
  ctx.list.addCalendar(std::move(definition));
  return true;
}

// The order matters: a failed save returns before anything is closed or removed, so the changes
// stay in memory. The windows are closed while the definition is still in the list, since the
// callback receives a reference to it. The list owns the definition, so callers should not use
// theirs after a true result.
bool removeCalendarWithSave(CalendarCommandContext& ctx, CalendarDefinition& definition) {
  if (definition.isModified() && !saveDefinition(ctx.files, definition, true)) return false;
  if (ctx.closeWindows) ctx.closeWindows(definition);
  ctx.list.removeCalendar(definition);
  return true;
}

bool removeCalendarCommand(CalendarCommandContext& ctx) {
  if (ctx.list.empty()) {
    showError(ctx.files.ui, kNothingLoadedText);
    return false;
  }
  CalendarDefinition* definition = chooseCalendar(ctx.files.ui, ctx.list);
  // A null choice ends the command without removing anything.
  return definition != nullptr && removeCalendarWithSave(ctx, *definition);
}

// Adds the calendar to the list without writing its file; it stays marked as modified until it is
// saved. A cancelled type choice, an empty name or an unknown type letter ends the command before
// the list is touched.
bool newCalendarCommand(CalendarCommandContext& ctx) {
  std::optional<char> type = chooseCalendarType(ctx.files.ui);
  if (!type) return false;
  const FilePath name = nextNewDefinitionName(ctx.files, ctx.list);
  if (name.empty()) return false;
  auto definition = newDefinition(name, *type, ctx.clock);
  if (!definition) return false;
  ctx.list.addCalendar(std::move(definition));
  MessageBoxSpec request;
  request.text = kDefinitionCreatedText;
  request.name = name;
  request.caption = kInformationCaption;
  request.icon = MessageIcon::information;
  ctx.files.ui.messageBox(request);
  return true;
}

// Saves the chosen calendar even when it is not marked as modified, unlike the removal.
bool saveCalendarCommand(CalendarCommandContext& ctx) {
  CalendarDefinition* definition = chooseCalendar(ctx.files.ui, ctx.list);
  return definition != nullptr && saveDefinition(ctx.files, *definition, false);
}

bool saveCalendarAsCommand(CalendarCommandContext& ctx) {
  CalendarDefinition* definition = chooseCalendar(ctx.files.ui, ctx.list);
  if (definition == nullptr) return false;
  std::optional<FilePath> chosen =
      ctx.files.ui.saveFileName(definitionFileDialog(definition->fileName()));
  if (!chosen) return false;
  // The extension is added before the existence check, so that the question concerns the file that
  // will really be written: "work" is checked as "work.VR3".
  const FilePath name = fullPath(ctx.files, chosen->withDefaultExtension(".VR3"));
  // Overwriting is asked with the stop icon, unlike the program's other questions.
  if (fileExists(ctx.files, name) &&
      ctx.files.ui.messageBox({kOverwriteQuestion18, "Achtung!", MessageIcon::stop, MessageButtons::yesNo, 0,
                               name}) != MessageAnswer::yes) {
    // Any answer but yes ends the command before the definition's name has been changed.
    return false;
  }
  // A name that could not be written is not kept: the calendar stays under its old one.
  const FilePath previous = definition->fileName();
  // The name is set before saving because saveDefinition is given no separate target. The renamed
  // callback runs only once the save has succeeded, so it never hears of a name that is taken back
  // below.
  definition->setFileName(name);
  if (saveDefinition(ctx.files, *definition, false)) {
    if (ctx.renamed) ctx.renamed(*definition);
    return true;
  }
  definition->setFileName(previous);
  return false;
}

// One failed save doesn't stop the others; the result is false if at least one failed, and true
// for an empty list.
bool saveAllCalendarsCommand(CalendarCommandContext& ctx) {
  bool all = true;
  for (int i = 0; i < ctx.list.count(); ++i) {
    if (!saveDefinition(ctx.files, ctx.list.at(i), false)) all = false;
  }
  return all;
}

}  // namespace q4
