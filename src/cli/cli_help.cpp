// The help of q4: the command list with a line on each command, the common options, the
// answers to the placement questions, the exit codes and the environment; the usage of one
// command; and the version. The texts only ever go to the terminal, so they are kept in UTF-8
// here. The manual page data/man/q4.1 says the same and is kept in step with them.
#include <map>
#include <ostream>

#include "cli/cli.h"
#include "q4_version.h"

namespace q4::cli {

namespace {

// The table is built on the first call and then shared. Its keys must equal the names under which
// the commands register, because summaryOf looks them up exactly. A command without an entry still
// runs and is still listed, but with an empty description.
const std::map<std::string, const char*>& summaries() {
  static const std::map<std::string, const char*> table{
      {"abgleich", "eine Termindatei mit einem CalDAV-Kalender abgleichen (in beide Richtungen)"},
      {"datum", "Tagesnummern in Daten umrechnen und Daten in Tagesnummern"},
      {"export", "die Termine einer Datei exportieren (.TQ4, .DBF, .TXT, .ICS)"},
      {"feiertage", "die Feiertage eines Jahres"},
      {"frei", "ob ein Tag arbeitsfrei ist"},
      {"heute", "die Termine für heute (Rückgabewert 1, wenn es keine gibt)"},
      {"import", "Termine importieren (Termindatei, Vorgängerformat, dBase, ASCII, iCalendar)"},
      {"info", "die sechs Zeilen des Info-Fensters zu einem Datum"},
      {"jahr", "die Jahresübersicht als PDF-Datei"},
      {"kalender", "das Monatsblatt als Text"},
      {"makro", "die Textmakros eines Termintextes einsetzen"},
      {"mond", "die Mondphasen eines Monats"},
      {"neu", "einen Termin eintragen"},
      {"ostern", "Ostern, erster Advent und goldene Zahl eines Jahres"},
      {"packe", "eine Termindatei packen"},
      {"plane", "die Wiederholungen einer Termindatei bis zu einem Datum eintragen"},
      {"pruefe", "eine Termindatei auf Schäden prüfen"},
      {"regel", "die Termine einer Wiederholungsregel oder ihr Wortlaut"},
      {"status", "Name, Sätze und Größe einer Termindatei"},
      {"tage", "die Tagesübersicht als PDF-Datei"},
      {"termine", "die Termine einer Datei, wahlweise nach Zeitraum und Text"},
      {"trenne", "Wörter trennen"},
      {"umbruch", "einen Text von der Standardeingabe umbrechen"},
      {"werktag", "der wievielte Arbeitstag des Monats und des Jahres ein Tag ist"},
      {"werktage", "die Arbeitstage zwischen zwei Daten"},
  };
  return table;
}

// Looks up with find because the table is const and a missing name must not fail: it yields "", so
// callers can stream the result without a check. The pointer refers to a string literal and stays
// valid for the whole run.
const char* summaryOf(const std::string& name) {
  auto it = summaries().find(name);
  return it == summaries().end() ? "" : it->second;
}

// Splits the usage at its line breaks and puts "  q4 " before each piece, so "datum [-s L]
// JD...\ndatum [-s L] -t T.M.J..." gives two complete calls. An empty usage prints nothing, and a
// trailing line break adds no empty call. The text goes out unconverted, so a usage must be ASCII
// or UTF-8, unlike the ANSI texts given to printLine.
void printUsageLines(std::ostream& out, const std::string& usage) {
  std::size_t pos = 0;
  while (pos < usage.size()) {
    std::size_t nl = usage.find('\n', pos);
    out << "  q4 " << usage.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos) << '\n';
    // Needed before the step below: npos + 1 wraps around to 0, and the loop would start again at
    // the first line without end.
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
}

// The default G named here is the initial value of CliArgs::system and must change with it. The
// columns are aligned by hand with spaces.
constexpr char kCommonOptions[] =
    "Allgemeine Optionen:\n"
    "  -s L             Kalendersystem nach seinem Buchstaben (G, E, J, M, N, H, F; Vorgabe G)\n"
    "  -k DATEI         eine Kalenderdefinition laden (mehrfach möglich; die letzte ist das\n"
    "                   Hauptkalendarium); ohne -k gilt V_Kal.VR3\n"
    "  -i               Fragen auf dem Terminal stellen; das Ende der Eingabe gilt als Abbrechen\n"
    "  --passwort TEXT  das Passwort einer geschützten Termindatei; ohne --passwort und ohne -i\n"
    "                   wird eine geschützte Datei nicht geöffnet und kein Versuch verbraucht\n"
    "  --               alle folgenden Argumente sind keine Optionen\n"
    "  -h, --help       diese Hilfe; q4 BEFEHL --help (oder -h) zeigt den Aufruf eines Befehls\n"
    "  --version        die Version\n";

// Like the block before it, this one ends in a line break, so the single '\n' that printHelp
// writes after it becomes the blank line between the sections.
constexpr char kPlacementHelp[] =
    "Fragen beim Eintragen (neu, import, plane):\n"
    "  Ohne -i entscheidet q4 keine Frage, die andere Termine ändern oder den neuen Termin\n"
    "  anders als verlangt eintragen würde. Der Termin wird dann nicht eingetragen, die\n"
    "  Fehlerausgabe nennt die Frage und den Termin im Weg (Datum, Uhrzeit, Text), und der\n"
    "  Rückgabewert ist 1. Diese Optionen wählen die andere Antwort ausdrücklich:\n"
    "  --doppelt        doppelt belegen (\"Kein Termin frei!\", \"Kein Termin darf verschoben\n"
    "                   werden!\")\n"
    "  --verschieben    die vorgeschlagenen Verschiebungen annehmen: den alten Termin\n"
    "                   verschieben, den Tag wechseln, jede Verlegung bestätigen\n"
    "  --kuerzen        bei einer Terminüberschneidung die Dauer des ersten Termins anpassen\n"
    "  --raster-egal    eine Zeit außerhalb des Zeitrasters so eintragen\n"
    "  Mit -i wird jede Frage mit ihren Antworten gestellt (Nummer oder Buchstabe in [ ],\n"
    "  eine leere Zeile nimmt die Vorgabe). Beim Import wird ein abgelehnter Termin\n"
    "  übergangen und gezählt.\n";

// The numbers repeat kExitOk, kExitEmpty and kExitUsage by hand, and the call of abgleich repeats
// the usage registered in cmd_abgleich.cpp; a change in either place has to be made here too.
constexpr char kExitHelp[] =
    "Rückgabewerte:\n"
    "  0  Erfolg\n"
    "  1  leere oder ungültige Antwort, ein Fehler, eine abgelehnte Frage, ein Import, der\n"
    "     nicht alles gespeichert hat\n"
    "  2  Aufruffehler (unbekannter Befehl, unbekannte Option, fehlendes Argument)\n"
    "\n"
    "Umgebung:\n"
    "  Q4_TODAY, Q4_NOW  legen das heutige Datum (Tagesnummer oder T.M.JJJJ) und die\n"
    "                    Uhrzeit (HH:MM) fest\n"
    "\n"
    "Abgleich (q4 abgleich DATEI URL [--benutzer NAME] [--statistik] [-i]):\n"
    "  Das Kennwort des Servers kommt aus dem Schlüsselbund (Secret Service), sonst mit -i\n"
    "  vom Terminal (ohne Anzeige), sonst aus ~/.netrc; nie von der Kommandozeile. Über\n"
    "  http:// geht ein Kennwort nur an 127.0.0.1 und localhost. Die Zusammenfassung lautet\n"
    "  \"n hochgeladen, m geholt, k gelöscht, c Konflikte\"; --statistik nennt Anfragen und Bytes.\n"
    "\n"
    "Ausführlich: man q4\n";

}  // namespace

// Writes straight to the stream and not through printLine, which expects ANSI text, while the
// texts here are already UTF-8. The list follows commands(), not the summary table, so it shows
// what is registered, in the name order of the map.
void printHelp(CliIo& io) {
  io.out << "Aufruf: q4 BEFEHL [OPTIONEN] [ARGUMENTE]\n"
            "Der Terminkalender auf der Kommandozeile.\n\nBefehle:\n";
  for (const auto& [name, command] : commands()) {
    std::string padded = name;
    // Pads to a fixed column of 11 characters: "feiertage" has 9 and gets two spaces. A name of 11
    // characters would touch its description and a longer one would be cut off, so the width has
    // to grow with such a name.
    padded.resize(11, ' ');
    io.out << "  " << padded << summaryOf(name) << '\n';
  }
  io.out << '\n' << kCommonOptions << '\n' << kPlacementHelp << '\n' << kExitHelp;
}

// A command that has no summary prints nothing after the colon; its usage lines still follow.
void printCommandHelp(CliIo& io, const CommandSpec& command) {
  io.out << "q4 " << command.name << ": " << summaryOf(command.name) << "\nAufruf:\n";
  printUsageLines(io.out, command.usage);
}

void printVersion(CliIo& io) { io.out << "q4 " << kVersion << '\n'; }

// Takes a bare stream instead of CliIo so that the caller chooses where the list goes. Each
// command contributes as many lines as its usage has, so one with two forms appears twice.
void printUsageList(std::ostream& out) {
  out << "Aufruf: q4 BEFEHL [OPTIONEN] ...  (q4 --help zeigt die Hilfe)\n";
  for (const auto& [name, command] : commands()) printUsageLines(out, command.usage);
}

void printCommandUsage(std::ostream& out, const CommandSpec& command) {
  out << "Aufruf:\n";
  printUsageLines(out, command.usage);
}

}  // namespace q4::cli
