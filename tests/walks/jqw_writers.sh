#!/usr/bin/env bash
# JQW and six q4 writers on one appointment file at the same time, as a person and their
# scripts would meet: the person types appointments into JQW's window (keys sent by xdotool
# under Xvfb with openbox) while six q4 neu loops try to add theirs. Afterwards every
# appointment typed into JQW and every one whose q4 run exited 0 is listed once, the file passes
# q4 pruefe, and every refused q4 run exited 1 saying why.
#
#   tests/walks/jqw_writers.sh BIN_DIR [TYPED] [EACH]   (defaults 10 and 10; by hand 100 100)
set -uo pipefail
bin=${1:?BIN_DIR}
typed=${2:-10}
each=${3:-10}
. "$(dirname "$0")/desktop.sh"
begin_walk q4jqw
export Q4_LOCK_WAIT_MS=5000
q4="$bin/q4"
f="$work/W.TQ4"
failures=0
fail() { echo "FEHLER: $*"; failures=$((failures + 1)); }

start_desktop "$work"
"$q4" neu "$f" 1.3.2025 10:00 Start >/dev/null 2>&1 || fail "Anlegen"
start_jqw "$f"

# One appointment typed as a person would: the keys, then a look whether it is there.
type_one() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool key Insert
  sleep 0.3
  xdotool type --delay 2 "$1"
  xdotool key Return
  sleep 0.3
}
# The person waits until the window takes keys: the first appointment is typed again until
# it arrives (JQW may still be starting).
for _ in $(seq 1 10); do
  type_one "jqw 0"
  for _ in $(seq 1 20); do "$q4" termine "$f" 2>/dev/null | grep -q "	jqw 0\$" && break 2; sleep 0.1; done
done
"$q4" termine "$f" 2>/dev/null | grep -q "	jqw 0\$" || { echo "FEHLER: JQW nimmt keine Eingaben an"; exit 1; }

# The six writers.
writers=()
for w in 1 2 3 4 5 6; do
  ( for i in $(seq 1 "$each"); do
      "$q4" neu "$f" "$((1 + i % 28)).4.2025" "q4 $w $i" >/dev/null 2>>"$work/err$w"
      echo "$? q4 $w $i" >> "$work/rc$w"
    done ) &
  writers+=($!)
done

# The person, at the same time.
for i in $(seq 1 "$typed"); do type_one "jqw $i"; done
for p in "${writers[@]}"; do wait "$p"; done
import -window root "${Q4_WALK_SHOT:-/dev/null}" 2>/dev/null || true

listing=$("$q4" termine "$f" 2>&1)
for i in $(seq 1 "$typed"); do
  grep -q "	jqw $i\$" <<< "$listing" || fail "in JQW eingegeben, fehlt: jqw $i"
done
written=0 refused=0
for w in 1 2 3 4 5 6; do
  while read -r rc text; do
    if [ "$rc" = 0 ]; then
      written=$((written + 1))
      grep -q "	$text\$" <<< "$listing" || fail "q4 meldete Erfolg, fehlt: $text"
    elif [ "$rc" = 1 ]; then
      refused=$((refused + 1))
    else
      fail "q4 endete mit $rc: $text"
    fi
  done < "$work/rc$w"
  if [ -s "$work/err$w" ] && grep -v "ist in JQW ge" "$work/err$w" | grep -qv "anderen Programm benutzt"; then
    fail "unerwartete Meldung: $(grep -v 'ist in JQW ge' "$work/err$w" | head -1)"
  fi
done
lines=$(wc -l <<< "$listing")
[ "$lines" = "$((2 + typed + written))" ] || fail "$lines Zeilen statt $((2 + typed + written))"
[ "$(sort -u <<< "$listing" | wc -l)" = "$lines" ] || fail "ein Termin doppelt"
kill -KILL "$jqw" 2>/dev/null; wait "$jqw" 2>/dev/null
"$q4" pruefe "$f" >/dev/null 2>&1 || fail "q4 pruefe: $("$q4" pruefe "$f" 2>&1 | tail -2)"
echo "JQW: $typed eingegeben; q4: $written geschrieben, $refused abgewiesen"
[ "$failures" = 0 ]
