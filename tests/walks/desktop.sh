# Sourced by the walks: a virtual display with a window manager, and JQW on it.
#   start_desktop WORKDIR   starts Xvfb (on a free display) and openbox, exports DISPLAY
#   start_jqw FILE          starts JQW on FILE and sets $window to its frame (exit 1 without)
# Both add their processes to the array `pids`, which the walk kills at its end.

start_desktop() {
  exec 3> "$1/display"
  Xvfb -displayfd 3 -screen 0 1280x900x24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$1/display")"
  openbox >/dev/null 2>&1 &
  pids+=($!)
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
