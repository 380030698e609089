#!/usr/bin/env bash
# The whole program under an X server, as a user runs it: installed state, Xvfb 1280x1024, the
# SDL dummy sound output. Measures, side by side in one run:
#   - start-up: from exec of the program file (its re-exec into the working copy included) to
#     the main page on the screen, as the program reports it (ZELO_STATISTIK);
#   - CPU of the program (all its threads) and of the X server over a stretch stopped and a
#     stretch playing, after three loops were dragged onto the tracks, and the presents a second;
#   - the program's peak memory (VmHWM) at the end;
#   - whether a stop after the playing stretch warns that the sound output could not keep up.
# Usage: bench/xvfb_session.sh <medium data folder> [seconds per stretch, default 30] [folder
# for the screenshots]; ZELO_BENCH_PLAY_SECONDS makes the playing stretch longer (300: the
# five minutes of playback that must end without the warning).
set -euo pipefail
. "$(dirname "$0")/../tests/e2e/session.sh"
sekunden=${2:-30}
spielsekunden=${ZELO_BENCH_PLAY_SECONDS:-$sekunden}
begin_scenario "$1" "${3:-$(mktemp -d)}"
start_xvfb
# The installation as a user makes it: the first start's setup, "start now", quit.
"$data/zelo" &
zelo=$!
install_by_setup >/dev/null
quit_by_escape
expect_program_ends "the quit question" >/dev/null
window=
export ZELO_STATISTIK=$work/statistik.txt
takt=$(getconf CLK_TCK)

ticks() {  # pid: user + system ticks of the process, all threads
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
presents() { awk '/^sekunde/ { p = $4 } END { print p + 0 }' "$ZELO_STATISTIK" 2>/dev/null || echo 0; }

start=$(date +%s%3N)
"$data/zelo" &
zelo=$!
end=$((SECONDS + deadline))
while ! grep -q '^hauptseite' "$ZELO_STATISTIK" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.05; done
gezeigt=$(awk '/^hauptseite/ { print $2; exit }' "$ZELO_STATISTIK" 2>/dev/null || true)
await_main_page
focus_window
new_mix >/dev/null  # the demo song makes way for the benchmark's own three loops

# The loop group (the first click after the start only activates the window), then three loops
# onto tracks 1 to 3 at bar 1.
for _ in 1 2 3; do
  read -r x y w h < <(rect G_GROUP01)
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  away
  sleep 1
  shot loops
  [ "$(changed main loops P_LIST)" -gt 10000 ] && break
done
read -r lx ly _ _ < <(rect P_LIST)
read -r tx ty _ _ < <(rect P_TRACKS)
spur=0
for dx in 90 150 260; do  # the first three blocks of the list's first row (1280 layout)
  drag $((lx + dx)) $((ly + 16)) $((tx + 4)) $((ty + 16 + spur * 35))
  spur=$((spur + 1))
done
away
settle 20 || true

messen() {  # what seconds
  local z0 x0 p0 z1 x1 p1 sekunden=$2
  z0=$(ticks $zelo) x0=$(ticks $xvfb) p0=$(presents)
  sleep "$sekunden"
  z1=$(ticks $zelo) x1=$(ticks $xvfb) p1=$(presents)
  awk -v w="$1" -v z=$((z1 - z0)) -v x=$((x1 - x0)) -v p=$((p1 - p0)) -v s="$sekunden" -v t="$takt" 'BEGIN {
    printf "%-8s program %5.1f %% of a core, X server %5.1f %%, %5.1f presents a second\n", w, 100 * z / t / s, 100 * x / t / s, p / s }'
}

shot placed
messen stopped "$sekunden"
read -r bx by bw bh < <(rect B_LOOP)
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
away
xdotool key space
sleep 2
shot playing
messen playing "$spielsekunden"
xdotool key space
sleep 2
shot nach_stop
n=$(convert "$out/nach_stop.png" -crop 1x240+640+380 +repage txt:- | grep -c "(41,46,56" || true)
if [ -n "$gezeigt" ]; then
  echo "start-up from exec to the main page on the screen: $((gezeigt - start)) ms"
else
  echo "start-up from exec to the main page on the screen: not reported"
fi
echo "peak memory of the program: $(awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' /proc/$zelo/status)"
echo "sound-output warning at the stop after $spielsekunden s of playing: $([ "${n:-0}" -ge 12 ] && echo yes || echo no)"
kill $zelo
