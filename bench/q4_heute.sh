#!/usr/bin/env bash
# The today list as a log-in script asks for it: `q4 heute` on 1,000,000 appointments (records
# in random order, the worst layout), as a whole process on a warm cache, beside remind asked
# for the same day's reminders from the same appointments.
#
#   bench/q4_heute.sh [BUILD_DIR]     (the file is made by bench_engine in $Q4_BENCH_DIR)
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

runs=50
measure() {  # prints the median milliseconds of $runs runs of the command
  local times=()
  for _ in $(seq 1 "$runs"); do
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1000 }'
}
"$q4" heute "$file" >/dev/null 2>&1 || true  # warm
remind -q "$rem" "$day" >/dev/null 2>&1 || true
q=$(measure "$q4" heute "$file")
r=$(measure remind -q "$rem" "$day")
t=$(measure /bin/true)
echo "q4 heute, 1.000.000 Termine:   $q ms"
echo "remind, derselbe Tag:          $r ms"
echo "/bin/true:                     $t ms"
awk -v q="$q" -v r="$r" 'BEGIN { printf "Verhältnis q4 / remind:        %.3f\n", q / r }'
