#!/usr/bin/env bash
# The tempo fader through the real window under Xvfb: after the first start's "start now", one
# loop from the loop group is dropped on bar 1 and again so that it ends with bar 8; then the
# tempo fader is dragged to its top, its middle and its bottom, and each time Space plays the
# song from bar 1 until it stops by itself. The program's sound goes to a file (SDL's disk
# output), so the song's length is measured in the engine's own time: from the first sound to
# the last, 8 bars of 4 beats at 160, 140 and 120 beats per minute.
# Usage: tempo.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
data=${1%/}
out=$2
mkdir -p "$out"
if [ ! -f "$data/seiten" ] || [ ! -x "$data/zelo" ]; then
  echo "SKIP: no content kit in $data"
  exit 77
fi
work=$(mktemp -d)
zelo=
xvfb=
trap '[ -n "$zelo" ] && kill $zelo 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TMPDIR=$work/tmp
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TMPDIR"

. "$(dirname "$0")/session.sh"
start_xvfb

fail=0
check() {  # condition message
  if eval "$1"; then echo "ok: $2"; else echo "FAIL: $2"; fail=1; fi
}
# A picture of one element's rectangle.
crop() {  # element file
  read -r x y w h < <(rect "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}
differs() {  # file file: pixels that differ
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d" " -f1 || true
}
# Waits until an element's picture differs from (or, with "same", equals) a reference,
# polling at most $4 seconds; true when it happened.
wait_element() {  # element reference differ|same seconds
  local end=$((SECONDS + $4)) d
  while [ $SECONDS -lt $end ]; do
    crop "$1" "$work/now.png"
    d=$(differs "$work/now.png" "$2")
    if [ "$3" = same ]; then [ "${d%.*}" -lt 20 ] && return 0; else [ "${d%.*}" -ge 20 ] && return 0; fi
    sleep 0.1
  done
  return 1
}
drag() {  # x0 y0 x1 y1
  xdotool mousemove "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.05
  done
  xdotool mouseup 1
}
away() { xdotool mousemove 5 1015; }

"$data/zelo" &
zelo=$!

# A fresh home: the setup dialog comes; its "start now" button (where the dialog lays it out:
# the frame of 8052 x 2964 twips at up to twice its pixel size, centred across its place and a
# third down; the button at (6420, 2304), 1512 x 528 twips) installs the library.
state=$XDG_CONFIG_HOME/zelo/g_zelo.inf
read -r sx sy sw sh < <(rect P_SETUP)
convert -size "${sw}x${sh}" xc:black "$work/black.png"
read -r bx by < <(awk -v x=$sx -v y=$sy -v w=$sw -v h=$sh 'BEGIN {
  s = 0.96 * w / (8052 / 15); t = 0.96 * h / (2964 / 15); if (t < s) s = t; if (s < 1.2) s = 1.2; if (s > 2) s = 2
  px = s / 15; rx = (w - 8052 * px) / 2; ry = (h - 2964 * px) / 3
  printf "%d %d\n", x + rx + (6420 + 756) * px, y + ry + (2304 + 264) * px }')
for _ in $(seq 120); do
  [ -e "$state" ] && break
  xdotool mousemove "$bx" "$by" click 1
  sleep 0.5
done
check "[ -e '$state' ]" "start now installs"
away
read -r lx ly lw lh < <(rect P_LIST)
convert -size "${lw}x${lh}" xc:black "$work/black.png"
check "wait_element P_LIST '$work/black.png' differ 60" "the main page is drawn"
sleep 0.5

# The loop group; its first block in the list's first row, and its length in bars (50 pixels
# a bar in the 1280 layout).
crop P_LIST "$work/list_before.png"
# The program may still be finishing its start when the page first shows: click again until
# the list answers.
read -r x y w h < <(rect G_GROUP01)
geoeffnet=false
for _ in 1 2 3 4 5 6; do
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  away
  if wait_element P_LIST "$work/list_before.png" differ 5; then geoeffnet=true; break; fi
done
check "$geoeffnet" "the loop group opens"
sleep 0.5
import -window root "$out/loops.png"
read -r start laenge < <(convert "$out/loops.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 { x = $1; blue = ($5 > 170 && $3 < 140)
      if (blue && !inrun) s = x; if (!blue && inrun) { print s, x - s; exit } inrun = blue }')
takte=$(( (${laenge:-0} + 25) / 50 ))
check "[ $takte -ge 1 ] && [ $takte -le 4 ]" "a loop of 1 to 4 bars heads the list ($laenge pixels)"

# Dropped on track 1 at bar 1 and so that it ends with bar 8.
read -r tx ty tw th < <(rect P_TRACKS)
for takt in 0 $((8 - takte)); do
  crop P_TRACKS "$work/tracks_before.png"
  drag $((lx + start + 4)) $((ly + 16)) $((tx + takt * 50 + 4)) $((ty + 16))
  away
  check "wait_element P_TRACKS '$work/tracks_before.png' differ 20" "the loop lies on bar $((takt + 1))"
done
crop B_PLAY "$work/play_off.png"

# The tempo fader: 90 pixels wide with a 14-pixel knob; the knob starts in the middle.
read -r fx fy fw fh < <(rect R_TEMPO)
knopf=14
mitte=$((fx + fw / 2))
links=$((fx + knopf / 2))
rechts=$((fx + fw - knopf / 2 - 1))
fy=$((fy + fh / 2))
# From the top, half the knob's travel leads back to the middle.
steps=("$mitte $((rechts + 60)) 160 top" "$rechts $((rechts - (fw - knopf) / 2)) 140 middle"
  "$mitte $((links - 60)) 120 bottom")
for step in "${steps[@]}"; do
  read -r von nach tempo wo <<<"$step"
  drag "$von" "$fy" "$nach" "$fy"
  away
  sleep 0.3
  xdotool key Home
  sleep 0.3
  von_byte=$(stat -c %s "$SDL_DISKAUDIOFILE")
  xdotool key space
  if ! wait_element B_PLAY "$work/play_off.png" differ 10; then
    check false "Space plays the song at the fader's $wo"
    continue
  fi
  import -window root "$out/playing_$tempo.png"
  if wait_element B_PLAY "$work/play_off.png" same 40; then
    sleep 0.5
    # What the engine sent while the song played, from its first sound to its last.
    bis_byte=$(stat -c %s "$SDL_DISKAUDIOFILE")
    dd if="$SDL_DISKAUDIOFILE" of="$work/song.raw" iflag=skip_bytes,count_bytes bs=64k skip=$((von_byte / 4 * 4)) \
      count=$(( (bis_byte - von_byte) / 4 * 4 )) status=none
    dauer=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/song.raw" -n silence 1 1 0.05% reverse silence 1 1 0.05% reverse \
      stat 2>&1 | awk '/^Length/ { printf "%.3f", $3 }')
    soll=$(awk -v t="$tempo" 'BEGIN { printf "%.3f", 8 * 4 * 60 / t }')
    # The loops fade in and out over 64 frames, and their very first and last samples may be
    # quiet: a few milliseconds either way.
    check "awk -v d=${dauer:-0} -v s=$soll 'BEGIN { exit !(d > s - 0.02 && d < s + 0.02) }'" \
      "8 bars at the fader's $wo last $dauer s of engine time ($soll s at $tempo beats per minute)"
  else
    check false "the song ends by itself at the fader's $wo"
  fi
done

xdotool key Escape
sleep 1
xdotool key Return
sleep 1
xdotool key Return
expect_program_ends "the quit questions"
exit $fail
