#!/usr/bin/env bash
# Runs one end-to-end scenario N times in a row and prints the passes, the failures and the
# median time; the log and the screenshots of each failed run are kept. A scenario that fails
# now and then is a fault to find, not a run to repeat: this is how it is found.
# Usage: tests/e2e/soak.sh NAME N [build folder]     (NAME as in ctest: first_run, e2e.first_run)
set -uo pipefail
name=${1:?usage: soak.sh NAME N [build folder]}
runs=${2:?usage: soak.sh NAME N [build folder]}
build=${3:-$(cd "$(dirname "$0")/../.." && pwd)/build}
name=e2e.${name#e2e.}
logs=$(mktemp -d)
# The scenario's screenshots folder: a failed run's pictures are kept beside its log, since the
# next run overwrites them.
shots=$(ctest --test-dir "$build" -R "^${name}\$" -N -V 2>/dev/null | grep -o '"[^"]*/screenshots[^"]*"' | tr -d '"' | head -n 1)
pass=0 failed=0
times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  if ctest --test-dir "$build" -R "^${name}\$" --output-on-failure --timeout 1200 > "$logs/$i.log" 2>&1 &&
     grep -q "100% tests passed" "$logs/$i.log" && ! grep -q "Skipped" "$logs/$i.log"; then
    pass=$((pass + 1))
    rm -f "$logs/$i.log"
    result=pass
  else
    failed=$((failed + 1))
    [ -n "$shots" ] && [ -d "$shots" ] && cp -r "$shots" "$logs/$i.screenshots"
    result="FAIL (log: $logs/$i.log, screenshots: $logs/$i.screenshots)"
  fi
  t=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  times+=("$t")
  printf '%s run %d/%d: %s in %.1f s\n' "$name" "$i" "$runs" "$result" "$t"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
printf '%s: %d runs, %d passed, %d failed, median %.1f s\n' "$name" "$runs" "$pass" "$failed" "$median"
[ "$failed" -eq 0 ] && rm -rf "$logs"
[ "$failed" -eq 0 ]
