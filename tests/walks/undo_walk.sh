#!/usr/bin/env bash
# A person deletes three lines in JQW and takes it back: under Xvfb with openbox, keys sent by
# xdotool. The deletion asks "3 Termine löschen?" first, Ja deletes them (q4 sees one line
# left), Alt+Rücktaste brings all three back (q4 sees four again).
#
#   tests/walks/undo_walk.sh BIN_DIR [SCREENSHOT.png]
set -uo pipefail
bin=${1:?BIN_DIR}
shot=${2:-/dev/null}
. "$(dirname "$0")/desktop.sh"
begin_walk q4undo
q4="$bin/q4"
f="$work/U.TQ4"
fail() { echo "FEHLER: $*"; exit 1; }

start_desktop "$work"
for i in 1 2 3 4; do "$q4" neu "$f" "$i.3.2025" "Termin $i" >/dev/null 2>&1 || fail "Anlegen"; done
start_jqw "$f"
lines() { "$q4" termine "$f" 2>/dev/null | wc -l; }
# Waits up to 5 s for the file to hold $1 lines.
expect_lines() {
  for _ in $(seq 1 50); do [ "$(lines)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: $(lines) Zeilen statt $1"
}
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key shift+Down shift+Down
sleep 0.3
xdotool key Delete
sleep 0.7
# The question is there; nothing is deleted before it is answered.
xdotool search --name "Achtung" >/dev/null 2>&1 || fail "keine Rückfrage vor dem Löschen"
[ "$(lines)" = 4 ] || fail "vor der Antwort gelöscht"
xdotool key Return
expect_lines 1 "nach dem Löschen"
xdotool key alt+BackSpace
expect_lines 4 "nach Rückgängig"
import -window root "$shot" 2>/dev/null || true
"$q4" pruefe "$f" >/dev/null 2>&1 || fail "q4 pruefe"
echo "drei Zeilen gelöscht und zurückgeholt"
