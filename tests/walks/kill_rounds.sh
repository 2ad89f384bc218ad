#!/usr/bin/env bash
# Kills the programs at random moments while they write one appointment file, then checks
# what a person would: every appointment whose command had completed is listed, the file
# passes `q4 pruefe`, and nothing the killed runs made is left once the next run has started.
#
#   tests/walks/kill_rounds.sh BIN_DIR [ROUNDS]     (ROUNDS defaults to $Q4_KILL_ROUNDS or 3)
#
# ./test runs a few rounds; by hand: tests/walks/kill_rounds.sh build/bin 100
set -uo pipefail
bin=${1:?BIN_DIR}
rounds=${2:-${Q4_KILL_ROUNDS:-3}}
work=$(mktemp -d /tmp/q4killXXXXXX)
trap 'rm -rf "$work"' EXIT
export Q4_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" Q4_LOCK_WAIT_MS=3000 TZ=UTC0 QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
q4="$bin/q4"
failures=0
fail() { echo "FEHLER: $*"; failures=$((failures + 1)); }

# A random pause of 20..500 ms.
pause() { sleep "0.$(printf '%03d' $((20 + RANDOM % 480)))"; }

# Appointment lines listed, each once.
listing() { "$q4" termine "$1" 2>/dev/null; }
check_sound() {
  "$q4" pruefe "$1" >/dev/null 2>&1 || fail "$2: q4 pruefe meldet Fehler: $("$q4" pruefe "$1" 2>&1 | tail -3)"
  local all distinct
  all=$(listing "$1" | wc -l)
  distinct=$(listing "$1" | sort -u | wc -l)
  [ "$all" = "$distinct" ] || fail "$2: $all Zeilen, aber nur $distinct verschiedene"
}

ascii_source() {  # N lines of ASCII exchange format, each at a time of its own
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "2025%02d%02d,\"%02d:%02d\",\"Import %d\"\r\n", 1 + int(i / 600) % 12, 1 + int(i / 50) % 12, 4 + int((i % 600) / 60) * 2, i % 60, i }' > "$2"
}

ascii_source 20000 "$work/gross.txt"
for round in $(seq 1 "$rounds"); do
  f="$work/R.TQ4"
  rm -f "$work"/R.* "$work"/.R.*

  # q4 neu in a loop: each completed one is noted, the loop is killed.
  ( for i in $(seq 1 400); do
      "$q4" neu "$f" "$((1 + i % 28)).3.2025" "$(printf '%02d:%02d' $((6 + i / 60 % 12)) $((i % 60)))" "neu $i" >/dev/null 2>&1 \
        && echo "neu $i" >> "$work/done"
    done ) &
  loop=$!
  pause
  pkill -KILL -P "$loop" q4 2>/dev/null; kill -KILL "$loop" 2>/dev/null; wait "$loop" 2>/dev/null
  # The last "done" line may belong to a run that completed just before the kill: all count.
  touch "$work/done"
  while read -r text; do
    listing "$f" | grep -q "	$text$" || fail "Runde $round: \"$text\" wurde gemeldet, fehlt aber"
  done < "$work/done"
  rm -f "$work/done"
  check_sound "$f" "Runde $round nach neu"

  # A big import, killed.
  before=$(listing "$f" | wc -l)
  "$q4" import "$f" "$work/gross.txt" >/dev/null 2>&1 &
  pid=$!
  pause
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  after=$(listing "$f" | wc -l)
  [ "$after" -ge "$before" ] || fail "Runde $round: nach dem Import $after statt mindestens $before Termine"
  check_sound "$f" "Runde $round nach Import"

  # Packing, killed: every appointment stays, once. Some are deleted first (the mark of an
  # unfinished writer makes the next opening rebuild the index from the data).
  listing "$f" | sort > "$work/vorher"
  python3 - "$f" <<'PY'
import sys, struct
name = sys.argv[1]
d = bytearray(open(name, 'rb').read())
head, count = -1, 0
for n in range(1, len(d) // 312, 3):
    at = n * 312
    if struct.unpack_from('<i', d, at)[0] == 0:
        struct.pack_into('<i', d, at, head); head = n; count += 1
struct.pack_into('<ii', d, 0, head, count)
open(name, 'wb').write(d)
ix = bytearray(open(name[:-3] + 'TDX', 'rb').read()); ix[14] = 1
open(name[:-3] + 'TDX', 'wb').write(ix)
PY
  listing "$f" | sort > "$work/vorher"
  "$q4" packe "$f" >/dev/null 2>&1 &
  pid=$!
  sleep "0.0$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  listing "$f" | sort > "$work/nachher"
  cmp -s "$work/vorher" "$work/nachher" || fail "Runde $round: Packen verändert die Termine ($(diff "$work/vorher" "$work/nachher" | head -3))"
  check_sound "$f" "Runde $round nach Packen"
  ls "$work" | grep -q 'PK\$' && "$q4" packe "$f" >/dev/null 2>&1
  ls "$work" | grep -q 'PK\$' && fail "Runde $round: die Packdatei bleibt liegen"

  # JQW showing the file, killed: its locks go with it, its safety copies at the next start.
  "$bin/JQW" "$f" >/dev/null 2>&1 &
  pid=$!
  pause; pause
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  "$q4" neu "$f" 1.5.2025 "nach JQW" >/dev/null 2>&1 || fail "Runde $round: nach dem beendeten JQW kein Schreiben"
  "$bin/JQW" "$f" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do [ -n "$(ls "$Q4_HOME/tmp" 2>/dev/null | grep "^JQ$pid")" ] && break; sleep 0.05; done
  leftovers=$(ls "$Q4_HOME/tmp" 2>/dev/null | grep -v "^JQ${pid}_" | wc -l)
  [ "$leftovers" = 0 ] || fail "Runde $round: $leftovers alte Sicherungskopien nach dem Neustart"
  kill -TERM "$pid" 2>/dev/null; sleep 0.2; kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  check_sound "$f" "Runde $round nach JQW"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures Fehler in $rounds Runden"
  exit 1
fi
echo "$rounds Runden ohne Fehler"
