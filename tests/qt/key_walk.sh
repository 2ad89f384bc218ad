#!/usr/bin/env bash
# The frame's keys tried as a person would: JQW on a virtual display under a window manager, the
# keys typed with xdotool. On a file made by q4, Strg+W while the rule commands are greyed leaves
# the appointment window open; with "Zahnarzt" selected it opens "Wiedervorlage: Wöchentlich",
# and Strg+F4 asks how far to plan. A screenshot of the last step is left in WORK_DIR/walk.png.
# Usage: key_walk.sh BIN_DIR WORK_DIR. Exits 77 (skipped) without the display tools.
set -euo pipefail
bin=$1
work=$2
for tool in Xvfb openbox xdotool xprop import; do
  command -v "$tool" >/dev/null || { echo "$tool fehlt: übersprungen"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"
chmod 700 "$work"
cd "$work"
export Q4_HOME=$work XDG_RUNTIME_DIR=$work HOME=$work
"$bin/q4" neu GEB.TQ4 3.3.2024 "Geburtstag" >/dev/null
"$bin/q4" neu GEB.TQ4 5.3.2024 09:00 Zahnarzt >/dev/null

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FEHLER: $*"
  [ -z "${DISPLAY:-}" ] || import -window root walk.png 2>/dev/null || true
  echo "--- JQW:"
  cat jqw.log 2>/dev/null || true
  exit 1
}

# A display nobody uses, neither as a lock file nor as a socket (other servers on this machine
# may hold a number in the abstract namespace without a lock file we can see).
display=""
for n in $(shuf -i 100-899 -n 40); do
  if [ ! -e "/tmp/.X$n-lock" ] && ! grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix; then display=$n; break; fi
done
[ -n "$display" ] || fail "kein freies Display"
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >xvfb.log 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
kill -0 "${pids[0]}" 2>/dev/null && [ -S "/tmp/.X11-unix/X$display" ] || fail "Xvfb startet nicht"
export DISPLAY=:$display
openbox >openbox.log 2>&1 &
pids+=($!)
# JQW comes once the window manager has taken the display and says it activates windows (openbox
# names its check window before the list of what it supports; xdotool refuses to activate until
# that list is there).
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q "_NET_ACTIVE_WINDOW"; }
for _ in $(seq 300); do wm_ready && break; sleep 0.1; done
wm_ready || fail "der Fenstermanager startet nicht"
QT_QPA_PLATFORM=xcb "$bin/JQW" GEB.TQ4 >jqw.log 2>&1 &
jqw=$!
pids+=($jqw)

# Waits for a visible window of this JQW with this title; answers its id. (xdotool's patterns
# see bytes, so an umlaut is matched by ".*".)
window() { timeout 20 xdotool search --all --sync --onlyvisible --pid "$jqw" --name "$1" 2>/dev/null | head -n1; }
gone() {
  for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$jqw" --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

frame=$(window '^Q4 f.*r Windows$') || true
[ -n "$frame" ] || fail "kein Rahmenfenster"
xdotool windowactivate --sync "$frame"
sleep 1.5  # the appointment window opens after the frame

# Nothing selected: the rule commands are greyed, and the key does nothing.
xdotool key ctrl+w
sleep 0.5
# "Zahnarzt" selected: the same key asks for its weekly rule, in the window still open.
xdotool key Down ctrl+w
[ -n "$(window '^Wiedervorlage: W.*chentlich$')" ] || fail "Strg+W öffnet \"Wöchentlich...\" nicht"
xdotool key Escape
gone '^Wiedervorlage: W.*chentlich$' || fail "der Dialog schließt nicht"
xdotool key ctrl+F4
[ -n "$(window '^.*bertragen bis wann\?$')" ] || fail "Strg+F4 plant die Datei nicht"
import -window root walk.png
xdotool key Escape
if grep -q "Ambiguous shortcut" jqw.log; then fail "eine Taste ist doppelt belegt"; fi
echo "Strg+W und Strg+F4 tun, was ihre Menüpunkte tun"
