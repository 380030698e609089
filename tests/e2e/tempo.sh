#!/usr/bin/env bash
# The tempo fader through the real window under Xvfb: after the first start's "start now", one
# loop from the loop group is dropped on bar 1 and again so that it ends with bar 8; then the
# tempo fader is dragged to its top, its middle and its bottom, and each time Space plays the
# song from bar 1 until it stops by itself. The program's sound goes to a file (SDL's disk
# output), so the song's length is measured in the engine's own time: from the first sound to
# the last, 8 bars of 4 beats at 160, 140 and 120 beats per minute.
# Usage: tempo.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_sound_scenario "$@"

"$data/zelo" &
zelo=$!

install_by_setup
new_mix  # the song below is the only one on the tracks

# The loop group; its first block in the list's first row, and its length in bars (50 pixels
# a bar in the 1280 layout).
open_loop_group loops
read -r lx ly lw lh < <(rect P_LIST)
read -r start laenge < <(convert "$out/loops.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 { x = $1; blue = ($5 > 170 && $3 < 140)
      if (blue && !inrun) s = x; if (!blue && inrun) { print s, x - s; exit } inrun = blue }') || true
takte=$(((${laenge:-0} + 25) / 50))
check "[ $takte -ge 1 ] && [ $takte -le 4 ]" "a loop of 1 to 4 bars heads the list (${laenge:-no} pixels)"

# Dropped on track 1 at bar 1 and so that it ends with bar 8.
read -r tx ty tw th < <(rect P_TRACKS)
before=loops
for takt in 0 $((8 - takte)); do
  drag $((lx + ${start:-0} + 4)) $((ly + 16)) $((tx + takt * 50 + 4)) $((ty + 16))
  away
  await_change $before bar$takt "$((tx + takt * 50)) $ty 50 20" "the loop lies on bar $((takt + 1))"
  before=bar$takt
done

# The tempo fader: 90 pixels wide with a 14-pixel knob that starts in the middle. From the top,
# half the knob's travel leads back to the middle.
read -r fx fy fw fh < <(rect R_TEMPO)
knopf=14
mitte=$((fx + fw / 2))
links=$((fx + knopf / 2))
rechts=$((fx + fw - knopf / 2 - 1))
fy=$((fy + fh / 2))
steps=("$mitte $((rechts + 60)) 160 top" "$rechts $((rechts - (fw - knopf) / 2)) 140 middle"
  "$mitte $((links - 60)) 120 bottom")
settle_after=0  # the playhead moves while the song plays
for step in "${steps[@]}"; do
  read -r von nach tempo wo <<<"$step"
  settle 20 || true
  shot before_$tempo
  dismiss_unasked_box before_$tempo
  drag "$von" "$fy" "$nach" "$fy"
  away
  xdotool key Home
  settle 20 || true
  shot stopped_$tempo
  von_byte=$(stat -c %s "$SDL_DISKAUDIOFILE")
  xdotool key space
  await_change stopped_$tempo playing_$tempo B_PLAY "Space plays the song with the fader at its $wo" 20
  # The song stops by itself: the play button goes out again.
  await_same stopped_$tempo ended_$tempo B_PLAY "the song at the fader's $wo ends by itself"
  sleep 0.5
  # A stop on a busy machine may warn once that the sound output could not keep up; the box
  # would take the next drag and key.
  shot after_$tempo
  dismiss_unasked_box after_$tempo
  # What the engine sent while the song played, from its first sound to its last.
  bis_byte=$(stat -c %s "$SDL_DISKAUDIOFILE")
  dd if="$SDL_DISKAUDIOFILE" of="$work/song.raw" iflag=skip_bytes,count_bytes bs=64k skip=$((von_byte / 4 * 4)) \
    count=$(((bis_byte - von_byte) / 4 * 4)) status=none
  dauer=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/song.raw" -n silence 1 1 0.05% reverse silence 1 1 0.05% reverse \
    stat 2>&1 | awk '/^Length/ { printf "%.3f", $3 }')
  soll=$(awk -v t="$tempo" 'BEGIN { printf "%.3f", 8 * 4 * 60 / t }')
  # The loops fade in and out over 64 frames, and their very first and last samples may be
  # quiet: a few milliseconds either way.
  check "awk -v d=${dauer:-0} -v s=$soll 'BEGIN { exit !(d > s - 0.02 && d < s + 0.02) }'" \
    "8 bars at the fader's $wo last ${dauer:-no} s of engine time ($soll s at $tempo beats per minute)"
done

quit_by_escape
expect_program_ends "the quit questions"
exit $fail
