// The German texts of the calendar server sync, in the program's character set (Windows-1252).
#pragma once

namespace q4 {

// Letters outside ASCII are written as hex escapes, so the bytes stay Windows-1252 whatever
// encoding the source file is read in: \xFC is one byte, the u umlaut.
inline constexpr char kTextSyncBadUrl[] = "keine g\xFCltige Adresse";
inline constexpr char kTextSyncScheme[] = "nur http:// und https:// werden unterst\xFCtzt";
inline constexpr char kTextSyncCredentialsInUrl[] =
    "Benutzer und Kennwort geh\xF6ren nicht in die Adresse (--benutzer, Schl\xFCsselbund oder ~/.netrc)";
// The literal is cut after \xFC because a hex escape swallows every hex digit behind it: written
// in one piece, the b and e of the next word would join the number and overflow a char.
inline constexpr char kTextSyncPlainHttp[] =
    "ein Kennwort wird \xFC" "ber unverschl\xFCsseltes http nur an diesen Rechner (127.0.0.1, localhost) gesendet; "
    "bitte https:// verwenden";
// Every %ld needs an argument of type long; in order they are uploaded, fetched, deleted and
// conflicts.
inline constexpr char kTextSyncSummary[] = "%ld hochgeladen, %ld geholt, %ld gel\xF6scht, %ld Konflikte";
inline constexpr char kTextSyncConflictLine[] = "Konflikt: %s (beide Fassungen behalten)";
// The mark of the local version kept beside the server's after a conflict.
inline constexpr char kTextSyncConflictMark[] = "[Konflikt, hiesige Fassung] ";
inline constexpr char kTextSyncNoAnswer[] = "Server nicht erreichbar (%s): %s";
// The long HTTP status stands second, between strings: one string, the long, then two more
// strings.
inline constexpr char kTextSyncHttpError[] = "Server antwortet auf %s mit HTTP %ld (%s): %s";
inline constexpr char kTextSyncNotCalendar[] = "Die Antwort des Servers ist kein CalDAV-Verzeichnis: %s";
inline constexpr char kTextSyncLocalUnreadable[] = "Termindatei konnte nicht gelesen werden: nichts abgeglichen";
inline constexpr char kTextSyncLocalWrite[] = "Die Termindatei konnte nicht ge\xE4ndert werden: Abgleich abgebrochen";
inline constexpr char kTextSyncStateWrite[] = "Abgleichsstand konnte nicht gespeichert werden: Abgleich abgebrochen";
inline constexpr char kTextSyncExpandedKept[] =
    "%ld Termine einer aufgel\xF6sten Serie werden nur vom Server \xFC" "bernommen, nicht hochgeladen";
inline constexpr char kTextSyncStateRead[] = "Abgleichsstand konnte nicht gelesen werden: nichts abgeglichen";
inline constexpr char kTextSyncNotTaken[] = "Vom Server geholt, aber nicht in die Datei \xFC" "bernommen: %s";
// Only the second umlaut needs a cut: the c behind it is a hex digit, while the n behind the first
// one ends the escape by itself.
inline constexpr char kTextSyncChangedMeanwhile[] =
    "%s wurde inzwischen auf dem Server ge\xE4ndert: der n\xE4" "chste Abgleich gleicht ihn ab";
inline constexpr char kTextSyncKeptLocally[] =
    "%s wurde auf dem Server gel\xF6scht, hier aber ge\xE4ndert: bleibt und wird neu hochgeladen";
// Four long values in pairs, done before total: first the uploads, then the downloads.
inline constexpr char kTextSyncProgress[] = "Abgleich: %ld/%ld hochgeladen, %ld/%ld geholt";

}  // namespace q4
