#!/usr/bin/env bash
# A person works on a new file in JQW: under Xvfb with openbox, keys sent by xdotool.
#  1. A new file (F4) gets an appointment and a note, is saved under a name of its own; after a
#     restart the note opens from the folder beside the renamed file.
#  2. A second start "JQW ZWEI.TQ4" hands the file to the running JQW, which opens it (a q4
#     writer is then refused on it) while the second start ends at once.
#  3. Another new file with two appointments is closed: the question says what "Nein" deletes;
#     after "Nein" the file is gone, the desktop names it nowhere, and the next start restores
#     the rest without a message.
#
#   tests/walks/new_file_walk.sh BIN_DIR [SCREENSHOT_FOLDER]
set -uo pipefail
bin=$(cd "${1:?BIN_DIR}" && pwd)
shots=${2:-}
. "$(dirname "$0")/desktop.sh"
begin_walk q4newfile
q4="$bin/q4"
export Q4_TODAY=15.3.2025
fail() { echo "FEHLER: $*"; shot fehler; exit 1; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; true; }
# Waits up to 10 s for a visible window whose title matches $1, or for none to be left.
wait_window() {
  for _ in $(seq 1 100); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "$2"
}
wait_gone() {
  for _ in $(seq 1 100); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "$2"
}
# Waits up to 10 s for the file $1 to list $2 appointments.
wait_lines() {
  for _ in $(seq 1 100); do [ "$("$q4" termine "$1" 2>/dev/null | wc -l)" = "$2" ] && return 0; sleep 0.1; done
  fail "$3"
}
# Waits up to 10 s for JQW to end.
wait_end() {
  for _ in $(seq 1 100); do kill -0 "$jqw" 2>/dev/null || return 0; sleep 0.1; done
  fail "JQW endet nicht"
}
# Closes JQW: the answer $1 to the question about the file, then Ok in "Q4 beenden".
close_jqw() {
  xdotool key alt+F4
  wait_window "Achtung" "keine Frage beim Schließen"
  shot "$2"
  xdotool key "$1"
  wait_window "Q4 beenden" "kein Dialog Q4 beenden"
  xdotool key Return
  wait_end
}
# The visible top-level windows beyond the frame and those matching $1: dialogs, and messages
# (which carry the frame's title, so that a second window of that title counts).
others() {
  local titles
  titles=$(xdotool search --onlyvisible --name "." getwindowname %@ 2>/dev/null)
  echo "$titles" | grep -v -e "^Q4 für Windows$" -e "${1:-^$}" -e "^$"
  [ "$(echo "$titles" | grep -c "^Q4 für Windows$")" -le 1 ] || echo "Meldung"
}

start_desktop "$work"
sleep 0.5
cd "$work" || fail "kein Arbeitsordner"
start_jqw ""
sleep 1
xdotool mousemove 600 500 click 1
xdotool key F4
for _ in $(seq 1 100); do [ -f "$work/NEU0000.TQ4" ] && break; sleep 0.1; done
[ -f "$work/NEU0000.TQ4" ] || fail "F4 legt keine Datei an"
sleep 0.5
xdotool key Insert
wait_window "Termin eingeben" "kein Dialog Termin eingeben"
xdotool type "Zahnarzt"
xdotool key Return
wait_gone "Termin eingeben" "der Dialog Termin eingeben schließt nicht"
xdotool key alt+F5
wait_window "Achtung" "keine Warnung vor der ersten Notiz"
xdotool key Return
wait_window "NEU0000/00000001.NTZ" "kein Notizfenster"
xdotool type "Bohrer mitbringen"
xdotool key alt+k
sleep 0.5
xdotool key alt+d u
wait_window "Speichern unter" "kein Dialog Speichern unter"
xdotool type "PRAXIS.TQ4"
xdotool key Return
# The pair is renamed first and its note folder after it.
for _ in $(seq 1 100); do grep -qs "Bohrer" "$work/PRAXIS/00000001.NTZ" && break; sleep 0.1; done
[ -f "$work/PRAXIS.TQ4" ] || fail "keine Datei PRAXIS.TQ4"
grep -q "Bohrer" "$work/PRAXIS/00000001.NTZ" 2>/dev/null || fail "die Notiz ist nicht neben PRAXIS.TQ4"
[ ! -e "$work/NEU0000" ] || fail "der Notizordner NEU0000 ist geblieben"
close_jqw Return frage-ja

start_jqw "$work/PRAXIS.TQ4"
sleep 1
xdotool key alt+F5
wait_window "PRAXIS/00000001.NTZ" "die Notiz ist nach dem Neustart nicht da"
[ -z "$(others NTZ)" ] || fail "unerwartet: $(others NTZ)"
shot notiz-nach-neustart
xdotool key alt+a
sleep 0.3

"$q4" neu "$work/ZWEI.TQ4" 1.4.2025 "Zweiter Start" >/dev/null 2>&1 || fail "Anlegen von ZWEI.TQ4"
began=$(date +%s)
(cd /tmp && "$bin/JQW" "$work/ZWEI.TQ4" >/dev/null 2>&1) || fail "der zweite Start endet mit Fehler"
[ $(($(date +%s) - began)) -le 10 ] || fail "der zweite Start wartet zu lange"
# JQW opens it just after it answered; from then on q4 may not write to it.
refused=""
for _ in $(seq 1 50); do
  refused=$("$q4" neu "$work/ZWEI.TQ4" 2.4.2025 "Probe" 2>&1 >/dev/null) || break
  refused=""
  sleep 0.1
done
[ -n "$refused" ] || fail "JQW hat ZWEI.TQ4 nicht geöffnet (q4 durfte schreiben)"
shot zweiter-start

xdotool key F4
for _ in $(seq 1 100); do [ -f "$work/NEU0000.TQ4" ] && break; sleep 0.1; done
[ -f "$work/NEU0000.TQ4" ] || fail "F4 legt keine zweite Datei an"
sleep 0.5
for text in Kontrolle Nachsorge; do
  xdotool key Insert
  wait_window "Termin eingeben" "kein Dialog Termin eingeben"
  xdotool type "$text"
  xdotool key Return
  wait_gone "Termin eingeben" "der Dialog Termin eingeben schließt nicht"
done
wait_lines "$work/NEU0000.TQ4" 2 "zwei Termine erwartet"
close_jqw alt+n frage-nein
[ ! -e "$work/NEU0000.TQ4" ] || fail "Nein hat die neue Datei nicht gelöscht"
[ -f "$work/PRAXIS.TQ4" ] || fail "PRAXIS.TQ4 ist weg"
grep -q "NEU0000" "$Q4_HOME/Q4.DSK" && fail "die Oberfläche nennt die gelöschte Datei"

start_jqw ""
sleep 1.5
[ -z "$(others)" ] || fail "Meldung beim Wiederherstellen: $(others)"
shot wiederhergestellt
"$q4" pruefe "$work/PRAXIS.TQ4" >/dev/null 2>&1 || fail "q4 pruefe"
echo "Notiz übersteht Speichern unter und Neustart; zweiter Start übergeben; Nein löscht nach der Frage"
