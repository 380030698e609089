#!/usr/bin/env bash
# The time-stretch page through the real window under Xvfb, heard on the program's own output
# (SDL's disk output): a loop at 120 beats a minute dropped on the window asks the tempo
# question; Yes converts it (the stretch page opens, TIMESAV holds the converted loop, exactly
# two bars at 140 long). On the page the source display opens the tempo dialog (the source box
# focused; 100 and 300 typed come out as 140 and 280 on the displays), LOOP plays the loop
# through the stretcher and the metronome switch clicks along. Opened again, the page's STORE
# stores nothing more: the conversion is one file and one sample in the catalogue the program
# leaves. The converted loop, placed on track 1 beside a library loop on track 2, plays with
# the song.
# Usage: stretch.sh <medium data folder holding "zelo"> <output folder> <xdnd drop tool>
set -euo pipefail
. "$(dirname "$0")/session.sh"
drop_tool=${3:-}
begin_sound_scenario "$1" "$2"
[ -x "$drop_tool" ] || { echo "SKIP: no drop tool"; exit 77; }

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Two bars at 120: a 10 ms click on each of the 8 beats, 22,050 frames apart.
mkdir -p "$work/in"
sox -r 44100 -c 2 -n -b 16 "$work/in/loop120.wav" synth 441s sine 2000 vol 0.6 pad 0 21609s repeat 7
check "[ $(soxi -s "$work/in/loop120.wav") -eq 176400 ]" "the loop at 120 is two bars long"

start_installed

# The drop asks whether to convert; Y answers Yes.
dismiss_boxes=0
window=$(xdotool search --onlyvisible --name Zelo | head -1)
check "timeout 30 $drop_tool $window 640 500 $work/in/loop120.wav" "the window takes the dropped loop"
end=$((SECONDS + deadline))
until box_shown main || [ $SECONDS -ge $end ]; do sleep 0.2; done
cp "$out/.box.png" "$out/tempo_question.png" 2>/dev/null || true
check "box_shown main" "the import asks whether to convert the loop at 120"
xdotool key y
saved=$HOME/zelo/TIMESAV
await_file "$saved/*.wav"
converted=$(ls "$saved"/*.wav 2>/dev/null | head -n 1) || true
check "[ -n '$converted' ]" "Yes writes the converted loop into TIMESAV"
[ -n "$converted" ] && check "[ $(soxi -s "$converted") -eq 151200 ]" \
  "the converted loop is exactly two bars at 140 ($(soxi -s "$converted") frames)"
dismiss_boxes=1
away
await_change main stretch_page P_STRETCHPANEL "the stretch page opens for the conversion"

# The tempo dialog from the source display: the source box has the focus with its text
# selected, so typing replaces it; Tab takes the target box; Return is OK.
shot before_dialog
press X_STRETCHSOURCE
end=$((SECONDS + deadline))
until box_shown before_dialog || [ $SECONDS -ge $end ]; do sleep 0.2; done
settle 10 || true
shot tempo_dialog
check "box_shown before_dialog" "the source display opens the tempo dialog"
xdotool type --delay 40 "100"
xdotool key Tab
xdotool type --delay 40 "300"
xdotool key Return
away
await_change tempo_dialog after_dialog X_STRETCHTARGET "the dialog closes and the target display changes" 50px
check "! box_shown before_dialog" "Return closes the tempo dialog"
check "[ $(changed before_dialog after_dialog X_STRETCHTARGET) -gt 0 ]" "the target display shows the corrected tempo"

# LOOP plays the loop through the stretcher; the metronome clicks along.
settle_after=0
press S_STRETCHLOOP
away
await_change after_dialog loop_on S_STRETCHLOOP "the loop switch lights" 2
record $second audition
check "above $(level audition) -45" "the loop plays stretched ($(level audition) dBFS)"
press S_METRONOME
away
await_change loop_on metro_on S_METRONOME "the metronome switch lights" 2
record $second metronome
check "above $(level metronome) -45" "the loop and the metronome sound ($(level metronome) dBFS)"
shot stretch_page_playing
press S_METRONOME
press S_STRETCHLOOP
settle_after=1
press B_STRETCHCLOSE
away
await_change stretch_page_playing closed P_STRETCHPANEL "the close button takes the page away"
# The stretch button opens the page on the converted import's original again; its STORE has
# nothing left to store: it closes the page and TIMESAV still holds the one converted loop.
press B_STRETCH
away
await_change closed reopened P_STRETCHPANEL "the stretch button opens the page again"
press B_STRETCHSAVE
away
await_change reopened stored_again P_STRETCHPANEL "STORE closes the page"
n=$(ls "$saved"/*.wav 2>/dev/null | wc -l)
check "[ $n -eq 1 ]" "the conversion stays one file in TIMESAV ($n)"

# The converted loop (an own sound, drawn in orange in the list) onto track 1, the first loop
# of the loop group onto track 2; Space plays the song.
read -r lx ly lw lh < <(rect P_LIST)
read -r tx ty tw th < <(rect P_TRACKS)
shot list_own
read -r bx by < <(convert "$out/list_own.png" -crop "${lw}x${lh}+${lx}+${ly}" +repage txt:- |
  awk -F'[(),: ]+' '!f && NR > 1 && $3 > 200 && $4 > 80 && $4 < 160 && $5 < 80 { f = 1; print $1, $2 }') || true
check "[ -n \"${by:-}\" ]" "the list shows the converted loop among the own sounds"
drag $((lx + ${bx:-8} + 8)) $((ly + ${by:-16} + 8)) $((tx + 4)) $((ty + 16))
away
await_change list_own placed_own "$tx $ty 50 20" "the converted loop lies on track 1"
open_loop_group loops
block=$(convert "$out/loops.png" -crop "${lw}x1+${lx}+$((ly + 12))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 && $3 + $4 + $5 > 200 && x == "" { x = $1 } END { print x }')
drag $((lx + ${block:-0} + 12)) $((ly + 12)) $((tx + 4)) $((ty + 35 + 16))
away
await_change loops placed_both "$tx $((ty + 35)) 50 20" "the library loop lies on track 2"
settle_after=0
focus_window
xdotool key space
record $second song
check "above $(level song) -40" "the song plays both loops ($(level song) dBFS)"
xdotool key space
settle_after=1
settle 20 || true
shot song

quit_with_defaults
check "grep -q -- '-1\[time\]' '$state'" "the catalogue keeps the converted loop"
n=$(grep -c -- 'TIMESAV/' "$state" || true)
check "[ '$n' = 1 ]" "the catalogue the next start reads holds the converted loop once ($n)"
exit $fail
