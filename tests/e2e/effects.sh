#!/usr/bin/env bash
# The effect page through the real window under Xvfb, heard on the program's own output (SDL's
# disk output): a loop of the loop group is dropped on the effects button, the effect page
# shows its name and plays it (looping once LOOP is on), three keys of the keyboard play it at their pitches, the
# cut-off fader dragged down takes the highs away (and switches the filter on), the echo is
# switched on, the robot's colour fader brings its ring in, the distortion's drive fader adds
# highs, the output fader turns the sound down and up again, the level meter moves, and STORE
# keeps the sound as a new sample: its WAV file holds what was heard, a second store of the
# same settings writes the same samples, the loop group's list shows the new sample, a double
# click there plays it, and after the quit the catalogue names it beside its source
# ("-1[effect]").
# Usage: effects.sh <medium data folder holding the program file "zelo"> <output folder> <zelo_wav_match>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_sound_scenario "$@"
wav_match=$3

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

"$data/zelo" &
zelo=$!
install_by_setup
open_loop_group loops

# The first sample block of the list's first row (the list's background is dark), dropped on
# the effects button.
read -r lx ly lw lh < <(rect P_LIST)
read -r ex ey ew eh < <(rect B_EFFECTS)
read -r kx ky kw kh < <(rect P_KEYBOARD)
block=$(convert "$out/loops.png" -crop "${lw}x1+${lx}+$((ly + 12))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 && $3 + $4 + $5 > 200 && x == "" { x = $1 } END { print x }')
check "[ -n '$block' ]" "a sample block in the list's first row"
drag $((lx + ${block:-0} + 12)) $((ly + 12)) $((ex + ew / 2)) $((ey + eh / 2))
away
await_change loops effect_page P_KEYBOARD "the effect page shows its keyboard"
await_change loops effect_name P_EFFECTNAME "the effect page names the dropped sample" 2
# The dropped sample plays once; LOOP plays it over and over. The level meter moves from now
# on, so the screen never holds still.
settle_after=0
press S_FXLOOP
away
await_change effect_name loop_on S_FXLOOP "the loop switch lights" 2
record $second loop
check "above $(level loop) -40" "the dropped loop plays ($(level loop) dBFS)"

# Three keys: the white keys' lower halves, 60 pixels apart in the 1280 layout. Keys 14, 19
# and 24 are the 9th, 12th and 15th white keys (key 12, the 8th, is pressed at the start).
before=loop_on
for white in 8 11 14; do
  xdotool mousemove $((kx + white * 60 + 30)) $((ky + 160)) click 1
  away
  await_change $before key$white P_KEYBOARD "white key $((white + 1)) shows pressed" 1px
  record $((second / 2)) key$white
  check "above $(level key$white) -40" "white key $((white + 1)) plays ($(level key$white) dBFS)"
  before=key$white
done

# The level meter moves while the sound plays: two pictures a moment apart differ there.
end=$((SECONDS + deadline))
dx=0
while [ "$dx" -eq 0 ] && [ $SECONDS -lt $end ]; do
  shot meter_a
  sleep 0.2
  shot meter_b
  dx=$(changed meter_a meter_b P_FXMETER)
done
check "[ $dx -gt 0 ]" "the level meter moves with the effect sound ($dx pixels)"

# The cut-off fader from its middle to near its bottom: the filter switches on by itself and
# the highs go.
record $second open
read -r fx fy fw fh < <(rect R_FX359)
drag $((fx + fw / 2)) $((fy + fh / 2)) $((fx + fw / 2)) $((fy + fh - 4))
away
await_change key14 filter_on S_FXFILTER "moving the cut-off switches the filter on" 2
record $second filtered
open_highs=$(level open highpass 3000)
filtered_highs=$(level filtered highpass 3000)
check "above $open_highs $((${filtered_highs%.*} + 15))" \
  "the low cut-off takes the highs away (above 3 kHz: $open_highs dBFS, then $filtered_highs dBFS)"

# The echo switch.
press S_FXECHO
away
await_change filter_on echo_on S_FXECHO "the echo switch lights" 2
record $second echo
check "above $(level echo) -60" "the sound goes on with the echo ($(level echo) dBFS)"

# A fader of a section switches the section on by itself. The robot's colour at the top rings
# the low filtered sound at a kilohertz: the band above 500 Hz comes up.
fader_to() {  # element from to: "top", "middle" or "bottom" of the fader's travel
  local x y w h y0 y1
  read -r x y w h < <(rect "$1")
  pos() { case $1 in top) echo $((y + 4)) ;; middle) echo $((y + h / 2)) ;; bottom) echo $((y + h - 4)) ;; esac; }
  y0=$(pos "$2")
  y1=$(pos "$3")
  drag $((x + w / 2)) "$y0" $((x + w / 2)) "$y1"
  away
}
fader_to R_FX366 middle top
await_change echo_on robot_on S_FXROBOT "the colour fader switches the robot on" 2
record $second robot
check "above $(level robot highpass 500) $(($(level echo highpass 500 | cut -d. -f1) + 6))" \
  "the robot rings the sound higher (above 500 Hz: $(level echo highpass 500) dBFS, then $(level robot highpass 500) dBFS)"

# The distortion's drive at the top roughens it: new highs.
fader_to R_FX368 middle top
await_change robot_on dist_on S_FXDIST "the drive fader switches the distortion on" 2
record $second distorted
check "above $(level distorted highpass 3000) $(($(level robot highpass 3000 | cut -d. -f1) + 6))" \
  "the distortion adds highs (above 3 kHz: $(level robot highpass 3000) dBFS, then $(level distorted highpass 3000) dBFS)"

# The output fader down and back to its middle.
fader_to R_FX370 middle bottom
await_change dist_on volume_on S_FXVOLUME "the volume fader switches the output section on" 2
record $second quiet
check "above $(($(level distorted | cut -d. -f1) - 12)) $(level quiet)" \
  "the output fader turns the sound down ($(level distorted) dBFS, then $(level quiet) dBFS)"
fader_to R_FX370 bottom middle
record $second back
check "above $(level back) $(($(level quiet | cut -d. -f1) + 12))" "the output fader brings it back ($(level back) dBFS)"
shot effect_page_playing
# What the user hears with these settings, for the stored file.
record $((2 * second)) heard

# STORE: a new sample in the effect store folder, shown in the loop group's list.
saved=$HOME/zelo/EFFECSAV
press B_FXSAVE
away
# The store writes under a temporary name first: wait for the finished WAV.
await_file "$saved/*.wav"
first=$(ls "$saved"/*.wav 2>/dev/null | head -n 1) || true
check "[ -n '$first' ]" "STORE writes a WAV file into EFFECSAV"
await_change volume_on stored P_LIST "the list shows the new sample" 1px
if [ -n "$first" ]; then
  peak=$(sox "$first" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
  check "above ${peak:-0} 0.02" "the stored file holds the sound (peak $peak)"
  # The store renders the sound again with the same settings: the heard sound is in it.
  read -r similar gain at < <("$wav_match" "$first" "$work/heard.raw" 0.5 || echo "0 0 0")
  check "above $similar 0.9" "the stored file holds what was heard (correlation $similar at frame $at, $gain dB)"
  # A second store with the same settings renders the same samples; the screen first comes to
  # rest after the first store (the list and its highlight).
  settle 20 || true
  press B_FXSAVE
  away
  end=$((SECONDS + deadline))
  while [ "$(ls "$saved"/*.wav 2>/dev/null | wc -l)" -lt 2 ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
  second_file=$(ls "$saved"/*.wav 2>/dev/null | sed -n 2p) || true
  check "[ -n '$second_file' ] && [ '$second_file' != '$first' ]" "a second store takes the next name"
  if [ -n "$second_file" ]; then
    sox "$first" -t raw "$work/first.raw"
    sox "$second_file" -t raw "$work/second.raw"
    check "cmp -s '$work/first.raw' '$work/second.raw'" "both stores of the same settings hold the same samples"
  fi
fi
settle 20 || true
shot after_store

# A store ends the effect sound (LOOP goes off). The list marks the new sample; a double click
# on it plays it, and what plays is the stored file.
end=$((SECONDS + deadline))
record $((second / 4)) tail
while above "$(level tail)" -70 && [ $SECONDS -lt $end ]; do record $((second / 4)) tail; done
check "! above $(level tail) -70" "the effect sound has ended after the store"
shot marked
read -r lx ly lw lh < <(rect P_LIST)
read -r mx my wo < <(marked_block marked) || true
check "[ -n '${mx:-}' ]" "the list marks the new sample"
check "[ '${wo:-}' = last ]" "the new sample is the last of its group"
if [ -n "${mx:-}" ] && [ -n "${second_file:-}" ]; then
  from=$(stat -c %s "$SDL_DISKAUDIOFILE")
  from=$((from / 4 * 4))
  xdotool mousemove $((lx + mx)) $((ly + my)) click --repeat 2 --delay 80 1
  away
  bytes=$(($(soxi -s "$second_file") * 4 + second / 2))
  await_sound "$bytes" "$from" >/dev/null
  dd if="$SDL_DISKAUDIOFILE" of="$work/played.raw" iflag=skip_bytes,count_bytes bs=64k skip="$from" count="$bytes" status=none
  check "above $(level played) -40" "the double click plays the new sample ($(level played) dBFS)"
  read -r similar gain at < <("$wav_match" "$second_file" "$work/played.raw" 1 || echo "0 0 0")
  check "above $similar 0.99" "what plays is the stored file (correlation $similar at frame $at, $gain dB)"
fi
settle 20 || true
shot played

dismiss_unasked_box played
quit_by_escape
expect_program_ends "the quit questions"
check "grep -q -- '-FX 1\"' '$state' && grep -q -- '-FX 2\"' '$state'" \
  "the catalogue keeps both new samples, named after their source with -FX 1 and -FX 2"
exit $fail
