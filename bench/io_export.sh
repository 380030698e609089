#!/usr/bin/env bash
# Songs out, timed in one run through the program's own render (the scheduler feeding the engine
# on the null device, as an export from the export dialog runs):
#   - the demo song as WAV, beside `sox -m` mixing the song's own stems (each track rendered
#     alone over the whole song by `zelo --render --track N`) into the same WAV;
#   - the demo song as MP3 at 128 kbit/s, beside the `lame` encoder coding the WAV;
#   - whole program runs (start, load, render, quit) beside the render's own time.
# Figures are times real time (seconds of music per second of wall time), the best of a few runs.
# Usage: bench/io_export.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
zelo=$build/medium/zelo/zelo/zelo
demo=$build/medium/zelo/demo/demo.zub
[ -x "$zelo" ] && [ -f "$demo" ] || { echo "no program or demo song in $build (build with the demo song)"; exit 1; }
for tool in sox lame; do command -v $tool >/dev/null || { echo "$tool is missing (apt-get install $tool)"; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
best() { sort -g | head -1; }
# The render's own time, from its closing line "... (X s of music in Y s, ...)".
render_seconds() { sed -n 's/.* of music in \([0-9.]*\) s.*/\1/p' "$1" | tail -1; }

"$zelo" --render "$demo" "$work/export.wav" 2>"$work/log"
length=$(sox --i -D "$work/export.wav")
echo "demo song: $length s of music, $(nproc) cores"

# Runs the program's render `runs` times; sets <name>_inner (the render's own seconds) and
# <name>_whole (the whole program run), the best of the runs.
render_runs() {  # name output
  : >"$work/inner"
  : >"$work/whole"
  for _ in $(seq "$runs"); do
    t0=$(now)
    "$zelo" --render "$demo" "$2" 2>"$work/log"
    t1=$(now)
    render_seconds "$work/log" >>"$work/inner"
    echo "$t1 - $t0" | bc -l >>"$work/whole"
  done
  printf -v "$1_inner" %s "$(best <"$work/inner")"
  printf -v "$1_whole" %s "$(best <"$work/whole")"
}

# The WAV export.
render_runs wav "$work/export.wav"

# The stems, and sox mixing them.
stems=()
for t in $(seq 16); do
  "$zelo" --render "$demo" "$work/stem$t.wav" --track "$t" 2>/dev/null
  if [ "$(sox "$work/stem$t.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print ($3 > 0) }')" = 1 ]; then
    stems+=("$work/stem$t.wav")
  fi
done
: >"$work/sox"
for _ in $(seq "$runs"); do
  t0=$(now)
  sox -m -v 1 "${stems[@]}" "$work/sox.wav"
  t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$work/sox"
done
sox_s=$(best <"$work/sox")

# The MP3 export, and lame on the WAV.
render_runs mp3 "$work/song.mp3"
: >"$work/lame"
for _ in $(seq "$runs"); do
  t0=$(now)
  lame --quiet -b 128 "$work/export.wav" "$work/lame.mp3"
  t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$work/lame"
done
lame_s=$(best <"$work/lame")

x() { echo "$length / $1" | bc -l | xargs printf "%.0f"; }
printf "WAV export:  %.3f s in the render (%sx real time), %.3f s for the whole program run (%sx)\n" \
  "$wav_inner" "$(x "$wav_inner")" "$wav_whole" "$(x "$wav_whole")"
printf "sox -m of %d stems: %.3f s (%sx); the render is %.1f times as fast\n" \
  "${#stems[@]}" "$sox_s" "$(x "$sox_s")" "$(echo "$sox_s / $wav_inner" | bc -l)"
printf "MP3 export (128 kbit/s, render and code): %.3f s in the render (%sx), %.3f s whole run (%sx)\n" \
  "$mp3_inner" "$(x "$mp3_inner")" "$mp3_whole" "$(x "$mp3_whole")"
printf "lame -b 128 on the WAV: %.3f s (%sx)\n" "$lame_s" "$(x "$lame_s")"
