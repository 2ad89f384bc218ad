#!/usr/bin/env bash
# Large files timed as whole programs, each beside its peer measured in the same run, with the
# ratio between them:
#   - JQW's way of showing a file of 100,000 and 1,000,000 appointments (bench_jqw_show: the
#     frame, the window, the list painted) against the frame's start alone and loadWhole alone
#     (bench_engine), its resident memory against the data file, and an edit, a deletion and
#     a paste on the shown list until the list has painted again (and a thousand deletions);
#   - q4 datum (a command without printing) against /bin/true.
# The files are those of bench_engine, made on its first run in $Q4_BENCH_DIR
# (default /tmp/q4-bench-engine).
#
#   bench/large_files.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target benches q4 JQW >/dev/null
dir=${Q4_BENCH_DIR:-/tmp/q4-bench-engine}
export QT_QPA_PLATFORM=offscreen Q4_HOME=${Q4_HOME:-$(mktemp -d)}
runs=${Q4_BENCH_RUNS:-5}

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

# The files, and loadWhole alone on each (the mean of bench_engine's iterations).
loadwhole=$("$build/bench/bench_engine" --benchmark_filter='BM_LoadWhole/(100000|1000000)/1/' \
  --benchmark_format=csv 2>/dev/null | awk -F, '/BM_LoadWhole/ { gsub("\"", "", $1); split($1, p, "/"); print p[2], $3 }')

row "Work" "Figure" "Peer" "Peer figure" "Ratio"
row "---" "---" "---" "---" "---"

for count in 100000 1000000; do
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

runs=$(( runs * 10 ))
true_ms=$(best_ms /bin/true)
datum_ms=$(best_ms "$build/bin/q4" datum 2451545)
row "q4 datum 2451545, whole process (ms)" "$datum_ms" "/bin/true (ms)" "$true_ms" "$(ratio "$datum_ms" "$true_ms")"
