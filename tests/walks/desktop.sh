# Sourced by the walks: a scratch folder of their own, a virtual display with a window manager,
# and JQW on it.
#   begin_walk PREFIX       skips the walk (exit 0) without the tools; makes $work, private
#                           Q4_HOME and XDG_RUNTIME_DIR in it, and removes it and kills `pids` at exit
#   start_desktop WORKDIR   starts Xvfb (on a free display) and openbox, exports DISPLAY
#   start_jqw FILE          starts JQW on FILE and sets $window to its frame (exit 1 without)
# Both add their processes to the array `pids`, which the walk kills at its end.

begin_walk() {
  for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "$tool fehlt: übersprungen"; exit 0; }
  done
  work=$(mktemp -d "/tmp/$1XXXXXX")
  export Q4_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TZ=UTC0
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  pids=()
  trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
}

start_desktop() {
  exec 3> "$1/display"
  Xvfb -displayfd 3 -screen 0 1280x900x24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$1/display")"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  # Until openbox lists what it supports, xdotool will not activate a window.
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q "_NET_ACTIVE_WINDOW" && return 0
    sleep 0.1
  done
  echo "FEHLER: der Fenstermanager startet nicht"
  exit 1
}

start_jqw() {
  "$bin/JQW" "$1" >/dev/null 2>&1 &
  jqw=$!
  pids+=($jqw)
  window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --name "Q4 f" 2>/dev/null | head -1)
    [ -n "$window" ] && return 0
    sleep 0.05
  done
  echo "FEHLER: kein JQW-Fenster"
  exit 1
}
