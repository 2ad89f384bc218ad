#!/usr/bin/env bash
# JQW loads libical and the sync's libraries only when a command needs them: under Xvfb with
# openbox, keys sent by xdotool.
#  1. The started JQW maps neither libical nor libcurl.
#  2. "Datei → Import..." of an .ics file loads the iCalendar module and reads its appointment.
#  3. "Datei → Abgleichen..." with a server that is not there loads the sync module, which says
#     that the server cannot be reached.
#
#   tests/walks/module_walk.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?BIN_DIR}" && pwd)
. "$(dirname "$0")/desktop.sh"
begin_walk q4modules
export Q4_TODAY=15.3.2025
fail() { echo "FEHLER: $*"; exit 1; }
# Waits up to 5 s for a visible window whose title matches $1.
wait_window() {
  for _ in $(seq 1 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "$2"
}
# Waits up to 5 s until JQW maps the library $1.
wait_mapped() {
  for _ in $(seq 1 50); do grep -q "$1" "/proc/$jqw/maps" && return 0; sleep 0.1; done
  fail "$2"
}

"$bin/q4" neu "$work/A.TQ4" 1.3.2025 10:00 "Vorher" >/dev/null || fail "q4 neu"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20250302\r\nSUMMARY:Aus dem Kalender\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$work/T.ics"
start_desktop "$work"
start_jqw "$work/A.TQ4"
sleep 1
xdotool windowactivate --sync "$window"
sleep 0.5
for library in libical libcurl; do
  ! grep -q "$library" "/proc/$jqw/maps" || fail "JQW lädt $library beim Start"
done

xdotool key alt+d i
sleep 1
xdotool type --delay 20 "$work/T.ics"
xdotool key Return
wait_window "Information" "keine Meldung nach dem Import"
wait_mapped libical "das iCalendar-Modul ist nicht geladen"
xdotool key Return
"$bin/q4" termine "$work/A.TQ4" | grep -q "Aus dem Kalender" || fail "der Termin aus der .ics-Datei fehlt"

sleep 0.5
xdotool key alt+d g
wait_window "Abgleichen" "kein Dialog Abgleichen"
xdotool type --delay 20 "http://127.0.0.1:9"
xdotool key Tab Tab
xdotool type --delay 20 "/kal/"
xdotool key Return
wait_mapped libcurl "das Abgleich-Modul ist nicht geladen"
echo "ok"
