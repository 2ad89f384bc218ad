// The texts the notes show: the messages of the note files and of the note editor, the
// captions and the menu of the editor. Windows-1252 bytes, used exactly as they stand.
#pragma once

namespace q4 {

inline constexpr char kTextNoteDirectoryHint[] =
    "Vor dem Anlegen der ersten Notizen sollten Sie unbedingt die dazugeh\xF6rigen Hilfetexte durchlesen!";
inline constexpr char kTextNoteTooLong[] = "Datei %s zu gro\xDF!\nK\xFCrzen?";
inline constexpr char kTextNoteNotFound[] = "Datei %s nicht gefunden!\nAnlegen?";
inline constexpr char kTextNoSearchText[] = "Kein Such-String angegeben!";
// The search text goes in front, in quotes, cut to 60 characters.
inline constexpr char kTextNotFoundSuffix[] = "\" nicht gefunden.";
inline constexpr char kTextReplaceQuestion[] = "Ersetzen?";

inline constexpr char kCaptionAttention[] = "Achtung!";
inline constexpr char kCaptionError[] = "Fehler!";
inline constexpr char kCaptionSearchReplace[] = "Suchen/Ersetzen";

inline constexpr char kTitleNoteDialog[] = "Notiz";
inline constexpr char kTitleFindDialog[] = "Suchen";
inline constexpr char kTitleReplaceDialog[] = "Ersetzen";

inline constexpr char kLabelSearchFor[] = "&Suchen nach";
inline constexpr char kLabelReplaceWith[] = "&Ersetzen durch";
inline constexpr char kLabelCaseSensitive[] = "&Gro\xDF-/Kleinschreibung unterscheiden";
inline constexpr char kLabelReplaceAll[] = "&Alles ersetzen";
inline constexpr char kLabelConfirm[] = "&Best\xE4tigen";

inline constexpr char kButtonOk[] = "O&k";
inline constexpr char kButtonCancel[] = "&Abbruch";
inline constexpr char kButtonHelp[] = "&Hilfe";

}  // namespace q4
