#!/usr/bin/env bash
# Large files timed as whole programs, each beside its peer measured in the same run, with the
# ratio between them:
#   - JQW's way of showing a file of 100,000 and 1,000,000 appointments (bench_jqw_show: the
#     frame, the window, the list painted) against the frame's start alone and loadWhole alone
#     (bench_engine), its resident memory against the data file, and an edit, a deletion and
#     a paste on the shown list until the list has painted again (and a thousand deletions);
#   - q4 datum (a command without printing) against /bin/true;
#   - q4 export and q4 import of the whole file as iCalendar against calcurse importing the same
#     .ics, and against the ASCII export and import of the same appointments;
#   - (part icsall) q4 import of an .ics of as many events whose every one is stored (each at a
#     time of its own, none overlapping), its resident memory against the budget of 100 MB;
#   - q4 packe of the file with every tenth record deleted against copying the pair and SQLite's
#     VACUUM of a table as large with as many deleted;
#   - q4 pruefe against reading the pair (cat) and SQLite's PRAGMA integrity_check;
#   - q4 termine of the whole file against SQLite listing its table in key order.
# Time and peak resident memory of each program come from /usr/bin/time.
# The files are those of bench_engine, made on its first run in $Q4_BENCH_DIR
# (default /tmp/q4-bench-engine); the others are made beside them on the first run.
#
#   bench/large_files.sh [BUILD_DIR]      (default: build)
#   Q4_BENCH_PARTS="jqw datum ics icsall packe pruefe termine"   the parts to run (default all)
#   Q4_BENCH_COUNTS="100000 1000000"                      the file sizes
#   Q4_BENCH_PEER_LIMIT=120                               seconds a peer may take
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target benches q4 JQW >/dev/null
dir=${Q4_BENCH_DIR:-/tmp/q4-bench-engine}
export QT_QPA_PLATFORM=offscreen Q4_HOME=${Q4_HOME:-$(mktemp -d)}
runs=${Q4_BENCH_RUNS:-5}
parts=${Q4_BENCH_PARTS:-jqw datum ics icsall packe pruefe termine}
counts=${Q4_BENCH_COUNTS:-100000 1000000}
peer_limit=${Q4_BENCH_PEER_LIMIT:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
part() { [[ " $parts " == *" $1 "* ]]; }
q4=$(realpath "$build/bin/q4")

# The least wall time of $runs runs of a command, in ms (the shell's own clock: no process is
# started to read it).
best_ms() {
  local best="" t0 us
  for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1 || true
    us=$(( ${EPOCHREALTIME/./} - t0 ))
    if [[ -z $best || $us -lt $best ]]; then best=$us; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}

# The peak resident memory of one run, in MB.
peak_mb() {
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() { printf '| %-44s | %10s | %-30s | %10s | %6s |\n' "$@"; }

# The least wall time (ms) and the largest peak resident memory (MB) of $runs runs of a command,
# each after the set-up command `prepare` (not timed), as "ms MB".
timed() {
  local best="" peak=0 t0 us kb
  for _ in $(seq "$runs"); do
    prepare
    t0=${EPOCHREALTIME/./}
    /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1 || true
    us=$(( ${EPOCHREALTIME/./} - t0 ))
    kb=$(tail -1 "$work/time")
    if [[ -z $best || $us -lt $best ]]; then best=$us; fi
    if (( kb > peak )); then peak=$kb; fi
  done
  awk -v us="$best" -v kb="$peak" 'BEGIN { printf "%.0f %.1f\n", us / 1000, kb / 1024 }'
}
prepare() { :; }
first() { awk '{ print $1 }' <<<"$1"; }
second() { awk '{ print $2 }' <<<"$1"; }

echo "Load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo

# The files, and loadWhole alone on each (the mean of bench_engine's iterations).
loadwhole=$("$build/bench/bench_engine" --benchmark_filter='BM_LoadWhole/(100000|1000000)/1/' \
  --benchmark_format=csv 2>/dev/null | awk -F, '/BM_LoadWhole/ { gsub("\"", "", $1); split($1, p, "/"); print p[2], $3 }')

row "Work" "Figure" "Peer" "Peer figure" "Ratio"
row "---" "---" "---" "---" "---"

for count in $counts; do
  part jqw || continue
  file="$dir/ENGINE${count}E.TQ4"
  [[ -f $file ]] || { echo "missing $file (bench_engine makes it)" >&2; exit 1; }
  load=$(awk -v c="$count" '$1 == c { print $2 }' <<<"$loadwhole")
  # The best of the runs for each figure; the edits' figures of the same runs.
  out=$(for _ in $(seq "$runs"); do "$build/bench/bench_jqw_show" --edits "$file"; echo; done)
  pick() { awk -v k="$1" '$1 == k { print $2 }' <<<"$out" | sort -g | head -1; }
  whole=$(best_ms "$build/bench/bench_jqw_show" "$file")
  frame_whole=$(best_ms "$build/bench/bench_jqw_show")
  peak=$(peak_mb "$build/bench/bench_jqw_show" "$file")
  frame_peak=$(peak_mb "$build/bench/bench_jqw_show")
  size=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1048576 }')
  limit=$(awk -v l="$load" -v f="$frame_whole" 'BEGIN { printf "%.1f", 1.5 * l + f }')
  row "JQW shows $count: whole program (ms)" "$whole" "1.5 x loadWhole + frame program" "$limit" "$(ratio "$whole" "$limit")"
  row "  frame program alone (ms)" "$frame_whole" "" "" ""
  row "  file opened until list painted (ms)" "$(pick open_ms)" "loadWhole (ms)" "$load" "$(ratio "$(pick open_ms)" "$load")"
  row "  reading the data file, cat (ms)" "$(best_ms cat "$file")" "" "" ""
  row "  peak resident memory (MB)" "$peak" "data file (MB)" "$size" "$(ratio "$peak" "$size")"
  row "  of it above the frame program's $frame_peak" "$(awk -v a="$peak" -v b="$frame_peak" 'BEGIN { printf "%.1f", a - b }')" \
      "data file (MB)" "$size" "$(ratio "$(awk -v a="$peak" -v b="$frame_peak" 'BEGIN { print a - b }')" "$size")"
  for step in edit delete paste; do
    row "  $step until painted (ms)" "$(pick "${step}_ms")" "budget (ms)" "50" "$(ratio "$(pick "${step}_ms")" 50)"
  done
  row "  deleting 1,000 selected lines (ms)" "$(pick delete1000_ms)" "1,000 single deletions (ms)" \
      "$(awk -v d="$(pick delete_ms)" 'BEGIN { printf "%.1f", 1000 * d }')" \
      "$(ratio "$(pick delete1000_ms)" "$(awk -v d="$(pick delete_ms)" 'BEGIN { print 1000 * d }')")"
done

if part datum; then
  many=$(( runs * 10 ))
  true_ms=$(runs=$many best_ms /bin/true)
  datum_ms=$(runs=$many best_ms "$q4" datum 2451545)
  row "q4 datum 2451545, whole process (ms)" "$datum_ms" "/bin/true (ms)" "$true_ms" "$(ratio "$datum_ms" "$true_ms")"
fi

# The SQLite peer of a file: a table of `count` rows (a 6-byte key, indexed, and a 312-byte
# record, as the pair holds them), every tenth deleted when asked; made once.
sqlite_file() {
  local count=$1 deleted=$2 db="$dir/PEER${1}${2}.sqlite"
  if [[ ! -f $db ]]; then
    sqlite3 "$db.new" "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;
      CREATE TABLE appt(id INTEGER PRIMARY KEY, k BLOB, rec BLOB);
      WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < $count)
        INSERT INTO appt(k, rec) SELECT randomblob(6), randomblob(312) FROM c;
      CREATE INDEX appt_k ON appt(k);" >/dev/null
    [[ $deleted == D ]] && sqlite3 "$db.new" "DELETE FROM appt WHERE id % 10 = 0;"
    mv "$db.new" "$db"
  fi
  echo "$db"
}
pair_of() { echo "$1" "${1%.TQ4}.TDX"; }

for count in $counts; do
  file="$dir/ENGINE${count}E.TQ4"
  [[ -f $file ]] || { echo "missing $file (bench_engine makes it)" >&2; exit 1; }
  read -r -a pair <<<"$(pair_of "$file")"
  cat_ms=$(best_ms cat "${pair[@]}")

  if part ics; then
    ics="$dir/ENGINE${count}E.ics" txt="$dir/ENGINE${count}E.txt"
    # Exported from a copy, so that the identities the first export gives stay with it.
    prepare() { rm -rf "$work/x" "$work/out.ics" "$work/out.txt" && mkdir "$work/x" && cp -p "${pair[@]}" "$work/x/"; }
    source="$work/x/$(basename "$file")"
    ics_export=$(timed "$q4" export "$source" "$work/out.ics")
    [[ -f $ics ]] || cp "$work/out.ics" "$ics"
    txt_export=$(timed "$q4" export "$source" "$work/out.txt")
    [[ -f $txt ]] || cp "$work/out.txt" "$txt"
    prepare() { rm -rf "$work/in" && mkdir "$work/in"; }
    ics_import=$(timed "$q4" import "$work/in/IN.TQ4" "$ics")
    txt_import=$(timed "$q4" import "$work/in/IN.TQ4" "$txt")
    # calcurse grows faster than the file: it is stopped after $peer_limit s (the figure then says so).
    calcurse=$(timed timeout "$peer_limit" calcurse -q -D "$work/in" -i "$ics")
    (( $(first "$calcurse") >= peer_limit * 1000 )) && calcurse="stopped $(second "$calcurse")"
    prepare() { :; }
    mb=$(awk -v b="$(stat -c %s "$ics")" 'BEGIN { printf "%.0f", b / 1048576 }')
    row "q4 export $count as .ics (ms)" "$(first "$ics_export")" "q4 export as .txt (ms)" \
        "$(first "$txt_export")" "$(ratio "$(first "$ics_export")" "$(first "$txt_export")")"
    row "  peak resident memory (MB)" "$(second "$ics_export")" "as .txt (MB)" "$(second "$txt_export")" \
        "$(ratio "$(second "$ics_export")" "$(second "$txt_export")")"
    row "q4 import of the $mb MB .ics (ms)" "$(first "$ics_import")" "calcurse -i of it (ms)" \
        "$(first "$calcurse" | sed "s/stopped/> $(( peer_limit * 1000 ))/")" \
        "$(ratio "$(first "$ics_import")" "$(first "$calcurse" | sed "s/stopped/$(( peer_limit * 1000 ))/")")"
    row "  peak resident memory (MB)" "$(second "$ics_import")" "calcurse (MB)" "$(second "$calcurse")" \
        "$(ratio "$(second "$ics_import")" "$(second "$calcurse")")"
    row "  against q4 import of the .txt (ms)" "$(first "$ics_import")" "q4 import .txt (ms)" \
        "$(first "$txt_import")" "$(ratio "$(first "$ics_import")" "$(first "$txt_import")")"
  fi

  if part icsall; then
    all="$dir/ALL${count}.ics"
    # Half-hour events, 48 a day from 1 January 1990 on, each under a UID of 36 characters.
    [[ -f $all ]] || awk -v n="$count" 'BEGIN {
      printf "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Q4 bench//DE\r\n";
      y = 1990; m = 1; d = 1; split("31 28 31 30 31 30 31 31 30 31 30 31", ml, " ");
      for (i = 0; i < n; i++) {
        slot = i % 48;
        if (i > 0 && slot == 0) {
          last = m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 29 : ml[m];
          if (++d > last) { d = 1; if (++m > 12) { m = 1; y++ } }
        }
        printf "BEGIN:VEVENT\r\nUID:%08x-5e1f-4c2a-9b7d-%012d\r\nDTSTAMP:20240101T000000Z\r\n", i * 2654435761 % 4294967296, i;
        printf "DTSTART:%04d%02d%02dT%02d%02d00\r\nDURATION:PT30M\r\n", y, m, d, int(slot / 2), (slot % 2) * 30;
        printf "SUMMARY:Termin %d mit einem Text mittlerer L\303\244nge\r\nEND:VEVENT\r\n", i;
      }
      printf "END:VCALENDAR\r\n";
    }' >"$all"
    prepare() { rm -rf "$work/in" && mkdir "$work/in"; }
    stored=$(timed "$q4" import "$work/in/IN.TQ4" "$all")
    prepare() { :; }
    kept=$(( $(stat -c %s "$work/in/IN.TQ4") / 312 - 1 ))  # records of 312 bytes after a head as long
    row "q4 import of $count events, all stored (ms)" "$(first "$stored")" "events stored" "$kept" ""
    row "  peak resident memory (MB)" "$(second "$stored")" "budget (MB)" "100" "$(ratio "$(second "$stored")" 100)"
  fi

  if part packe; then
    deleted="$dir/DELETED${count}.TQ4"
    [[ -f $deleted ]] || "$build/bench/bench_delete_share" "$file" "$deleted" 10 >/dev/null
    read -r -a dpair <<<"$(pair_of "$deleted")"
    prepare() { rm -rf "$work/p" && mkdir "$work/p" && cp -p "${dpair[@]}" "$work/p/"; }
    packe=$(timed "$q4" packe "$work/p/$(basename "$deleted")")
    prepare() { rm -rf "$work/p" && mkdir "$work/p"; }
    copy=$(timed cp "${dpair[@]}" "$work/p/")
    db=$(sqlite_file "$count" D)
    prepare() { cp "$db" "$work/peer.sqlite"; }
    vacuum=$(timed sqlite3 "$work/peer.sqlite" VACUUM)
    prepare() { :; }
    row "q4 packe $count, 10 % deleted (ms)" "$(first "$packe")" "cp of the pair (ms)" \
        "$(first "$copy")" "$(ratio "$(first "$packe")" "$(first "$copy")")"
    row "" "" "SQLite VACUUM (ms)" "$(first "$vacuum")" "$(ratio "$(first "$packe")" "$(first "$vacuum")")"
    row "  peak resident memory (MB)" "$(second "$packe")" "SQLite VACUUM (MB)" "$(second "$vacuum")" \
        "$(ratio "$(second "$packe")" "$(second "$vacuum")")"
  fi

  if part pruefe; then
    pruefe=$(timed "$q4" pruefe "$file")
    db=$(sqlite_file "$count" "")
    check=$(timed sqlite3 "$db" "PRAGMA integrity_check")
    row "q4 pruefe $count (ms)" "$(first "$pruefe")" "cat of the pair (ms)" "$cat_ms" \
        "$(ratio "$(first "$pruefe")" "$cat_ms")"
    row "" "" "SQLite integrity_check (ms)" "$(first "$check")" "$(ratio "$(first "$pruefe")" "$(first "$check")")"
    row "  peak resident memory (MB)" "$(second "$pruefe")" "budget (MB)" "50" "$(ratio "$(second "$pruefe")" 50)"
  fi

  if part termine; then
    termine=$(timed "$q4" termine "$file")
    db=$(sqlite_file "$count" "")
    listing=$(timed sqlite3 "$db" "SELECT hex(k), length(rec) FROM appt ORDER BY k")
    row "q4 termine $count, whole (ms)" "$(first "$termine")" "SQLite in key order (ms)" \
        "$(first "$listing")" "$(ratio "$(first "$termine")" "$(first "$listing")")"
    row "  peak resident memory (MB)" "$(second "$termine")" "SQLite (MB)" "$(second "$listing")" \
        "$(ratio "$(second "$termine")" "$(second "$listing")")"
    row "" "" "budget (MB)" "50" "$(ratio "$(second "$termine")" 50)"
  fi
done
