#!/usr/bin/env bash
# Recording through the real window under Xvfb, from a capture file (ZELO_CAPTURE_FILE) that
# stands in for the sound card's input: track 5 is chosen, the record button starts the song
# and the red-and-white stripe grows over track 5 behind the playhead (screenshot
# record_stripes); after four bars the record button stops the take, RECSAV holds it, and the
# take lies on track 5 as a new block.
# Usage: record.sh <medium data folder holding "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_sound_scenario "$@"

# Four bars at 140 of a tone: the input the program records.
mkdir -p "$work/in"
sox -r 44100 -c 2 -n -b 16 "$work/in/voice.wav" synth 302400s sine 330 vol 0.4
export ZELO_CAPTURE_FILE=$work/in/voice.wav

start_installed
read -r tx ty tw th < <(rect P_TRACKS)
row5="$tx $((ty + 4 * 35)) $tw 20"
# Pixels of track 5's row in the stripe's pure red.
red_pixels() {  # screenshot
  convert "$out/$1.png" -crop "${tw}x20+${tx}+$((ty + 4 * 35))" +repage -format %c histogram:info:- |
    awk '/\(255,0,0\)/ { n += $1 } END { print n + 0 }'
}

press T_REC05
away
await_change main track_chosen T_REC05 "the track button of track 5 lights" 2

# The record button: the song plays and the stripe grows over track 5.
settle_after=0
press B_RECORD
away
end=$((SECONDS + deadline))
while :; do
  shot record_stripes
  [ "$(red_pixels record_stripes)" -ge 200 ] && break
  [ $SECONDS -ge $end ] && break
  sleep 0.2
done
check "[ $(red_pixels record_stripes) -ge 200 ]" "the stripe grows over track 5 ($(red_pixels record_stripes) red pixels)"

# Four bars of take: the writer has put them into RECSAV.
saved=$HOME/zelo/RECSAV
end=$((SECONDS + 2 * deadline))
take=
while [ $SECONDS -lt $end ]; do
  take=$(ls "$saved"/*.wav 2>/dev/null | head -n 1) || true
  [ -n "$take" ] && [ "$(stat -c %s "$take")" -ge $((4 * 302400)) ] && break
  sleep 0.2
done
check "[ -n '$take' ]" "the take is written into RECSAV while it runs"
press B_RECORD
away
settle_after=1
await_change track_chosen placed "$row5" "the take lies on track 5" 5
if [ -n "$take" ]; then
  frames=$(soxi -s "$take")
  check "[ $frames -ge 302400 ]" "the take holds the four bars ($frames frames)"
  check "[ \"\$(sox '$take' -n stat 2>&1 | awk '/^Maximum amplitude/ { print (\$3 > 0.2) }')\" = 1 ]" \
    "the take holds the input's tone"
fi
settle 20 || true
shot placed
check "[ $(red_pixels placed) -lt 200 ]" "the stripe gives way to the take's block"

quit_with_defaults
check "grep -q -- '^\"Record 1\"' '$state'" "the catalogue keeps the take as Record 1"
check "! grep -q -- '\[record\]' '$state'" "no name of a take holds its file's path"
exit $fail
