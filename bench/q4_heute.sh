#!/usr/bin/env bash
# q4 as a log-in script meets it, as whole processes on a warm cache, each beside its peer in
# one run:
#  - the today list, `q4 heute` on 1,000,000 appointments (records in random order, the worst
#    layout), beside remind asked for the same day's reminders from the same appointments;
#  - the start of a command that prints nothing on paper, `q4 datum 1`, beside /bin/true.
# Each pair runs in turns, so that the load of the machine (printed with the figures) falls on
# both alike; median and best of the runs.
#
#   bench/q4_heute.sh [BUILD_DIR]     (the file is made by bench_engine in $Q4_BENCH_DIR)
#   Q4_BENCH_RUNS=N                   runs of the today list (default 50; remind takes a second)
set -euo pipefail
build=${1:-build}
dir=${Q4_BENCH_DIR:-/tmp/q4-bench-engine}
cmake --build "$build" --target bench_engine q4 >/dev/null
file="$dir/ENGINE1000000R.TQ4"
[ -f "$file" ] || (cd "$build/bench" && ./bench_engine --benchmark_filter='BM_SelectDay/appointments:1000000/entered:0' >/dev/null)
today=2457120  # the day the engine benchmark takes as today
export Q4_TODAY=$today Q4_HOME="$dir/home" TZ=UTC0
q4="$build/bin/q4"

# The same appointments as remind reminders, made once.
rem="$dir/ENGINE1000000R.rem"
if [ ! -s "$rem" ]; then
  "$q4" termine "$file" | awk -F'\t' '{ gsub(/ /, "", $1); gsub(/ /, "", $2); gsub(/\./, "", $1); gsub(/\./, "", $2);
      split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", m, " ");
      at = $4 == "" ? "" : " AT " $4; printf "REM %d %s %d%s MSG %s\n", $1, m[$2 + 0], $3, at, $5 }' > "$rem"
fi
day=$("$q4" datum "$today" | awk '{ printf "%d-%02d-%02d", $4, $3, $2 }')

q4_heute() { "$q4" heute "$file"; }
remind_day() { remind -q "$rem" "$day"; }
q4_datum() { "$q4" datum 1; }
true_program() { /bin/true; }

# Runs the two commands (functions) in turns, $1 times; prints "medianA bestA medianB bestB" in
# milliseconds. The clock is bash's own, so that no process is started to read it.
measure_pair() {
  local runs=$1 a=$2 b=$3 ta=() tb=() t0 t1
  for _ in $(seq 1 "$runs"); do
    t0=$EPOCHREALTIME; "$a" >/dev/null 2>&1 || true; t1=$EPOCHREALTIME
    ta+=("$(( ${t1//[.,]/} - ${t0//[.,]/} ))")
    t0=$EPOCHREALTIME; "$b" >/dev/null 2>&1 || true; t1=$EPOCHREALTIME
    tb+=("$(( ${t1//[.,]/} - ${t0//[.,]/} ))")
  done
  stats() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f %.2f", a[int((NR + 1) / 2)] / 1000, a[1] / 1000 }'; }
  echo "$(stats "${ta[@]}") $(stats "${tb[@]}")"
}

q4_heute >/dev/null 2>&1 || true  # warm
remind_day >/dev/null 2>&1 || true
load_before=$(cut -d' ' -f1 /proc/loadavg)
read -r qm qb rm rb < <(measure_pair "${Q4_BENCH_RUNS:-50}" q4_heute remind_day)
read -r dm db tm tb < <(measure_pair $((4 * ${Q4_BENCH_RUNS:-50})) q4_datum true_program)
load_after=$(cut -d' ' -f1 /proc/loadavg)

echo "Last des Rechners (1 min):     $load_before vor, $load_after nach den Läufen ($(nproc) Kerne)"
echo "                               Median    bestes"
printf 'q4 heute, 1.000.000 Termine:   %6s ms %6s ms\n' "$qm" "$qb"
printf 'remind, derselbe Tag:          %6s ms %6s ms\n' "$rm" "$rb"
awk -v q="$qm" -v r="$rm" 'BEGIN { printf "Verhältnis q4 / remind:        %.3f\n", q / r }'
printf 'q4 datum 1:                    %6s ms %6s ms\n' "$dm" "$db"
printf '/bin/true:                     %6s ms %6s ms\n' "$tm" "$tb"
awk -v d="$dm" -v t="$tm" 'BEGIN { printf "Verhältnis q4 datum / true:    %.2f\n", d / t }'
