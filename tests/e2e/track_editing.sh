#!/usr/bin/env bash
# Mouse editing on the tracks through the real window under Xvfb, on the built medium with a
# fresh home: after "start now" and a new mix (Ctrl+N) in place of the start mix, three loops are dragged from the loop group onto the tracks,
# and then every gesture of the arrangement view is made with the mouse and checked on the
# screen: a click selects a block (its selected look, the red marker on its bar), Shift-clicks
# add and take away, a block is dragged to another bar and track (and with Ctrl to the
# sixteenth), two selected blocks move together, a rubber band over the rows selects and one
# over the ruler sets the loop range (green bar numbers), the eraser sweeps two blocks away, a
# click on empty track space moves the red marker, the scroll fader's knob stands left at bar 1
# and moves the view both ways, and a block held at the right end scrolls the view. Each check
# polls the screen until it holds or its deadline passes; the screenshots stay in the output
# folder.
# Usage: track_editing.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
start_xvfb

# ---- Screen helpers ----------------------------------------------------------------------
shot() { import -window root "$out/$1.png"; }
fail=0
ok() { echo "ok: $1"; }
bad() { echo "FAIL: $1"; fail=1; }
# Takes screenshot $1 again and again until the condition (the rest, evaluated) holds, for at
# most $2 seconds: a slow machine or the sanitizer build takes longer for the same step.
poll() {
  local name=$1 end=$((SECONDS + $2))
  shift 2
  while :; do
    if [ -n "$zelo" ] && ! kill -0 "$zelo" 2>/dev/null; then
      echo "FAIL: the program ended early"
      return 1
    fi
    shot "$name"
    eval "$*" && return 0
    [ $SECONDS -lt $end ] || return 1
  done
}
expect() {  # name seconds message condition...
  local name=$1 secs=$2 what=$3
  shift 3
  if poll "$name" "$secs" "$@"; then ok "$what"; else bad "$what ($name.png)"; fi
}
# As expect, for a step the rest of the session builds on: without it the session ends here.
need() {
  expect "$@"
  [ $fail -eq 0 ] || exit 1
}

# The track area of the 1280 layout: 22 bars of 50 pixels, rows 32 high at a pitch of 35.
read -r tx ty tw th < <(rect P_TRACKS)
bar=$((tw / 22))
pitch=$(((th + 3) / 17))
read -r rx ry rw rh < <(rect X_RULER)
read -r fx fy fw fh < <(rect R_HSCROLL)
col_x() { echo $((tx + $1 * bar)); }  # left edge of visible bar column $1 (0-based)
row_y() { echo $((ty + $1 * pitch)); }  # top of track row $1
# What screenshot $1 shows in track row $2 at x pixel $3: "empty" (the dark row), "block" (a
# loop's blue face) or "selected" (the lighter selected face with dark names).
look_at() {
  local rgb r g b
  rgb=$(convert "$out/$1.png" -crop "20x24+$3+$(($(row_y "$2") + 4))" -scale '1x1!' \
    -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
  read -r r g b <<<"$rgb"
  if [ "$b" -lt 90 ]; then echo empty; elif [ $((b - r)) -lt 100 ]; then echo selected; else echo block; fi
}
look() { look_at "$1" "$2" $(($(col_x "$3") + 12)); }  # name row column
is() { [ "$(look "$1" "$2" "$3")" = "$4" ]; }  # name row column look
# Pixels of ruler cell $2 (1..22) in screenshot $1 whose colour is the marker's red or the
# loop range's green.
cell_pixels() {  # name cell red|green
  local test='r > 0.7 && g < 0.4 && b < 0.4'
  [ "$3" = green ] && test='g > 0.6 && r < 0.5 && b < 0.6'
  convert "$out/$1.png" -crop "$((bar - 4))x${rh}+$((rx + ($2 - 1) * bar + 2))+${ry}" +repage \
    -fx "($test) ? 1 : 0" -format '%[fx:int(mean*w*h)]' info:
}
marker_at() { [ "$(cell_pixels "$1" "$2" red)" -ge 4 ]; }
# Pixels in which the ruler of two screenshots differs: its labels say which bars are in view.
ruler_diff() {
  compare -metric AE -crop "${rw}x${rh}+${rx}+${ry}" "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d" " -f1 || true
}
# The scroll fader's knob is lighter than its track: mean brightness 40 pixels from an end.
knob_at() {  # name left|right
  local x=$fx
  [ "$2" = right ] && x=$((fx + fw - 40))
  awk -v m="$(convert "$out/$1.png" -crop "40x${fh}+${x}+${fy}" -format '%[fx:mean]' info:)" 'BEGIN { exit !(m > 0.35) }'
}
# Mouse gestures: the session's drag at a hand's pace, then the pointer out of the way.
gesture() {
  drag "$@"
  away
}
click() {  # x y [modifier]
  [ -n "${3:-}" ] && xdotool keydown "$3"
  xdotool mousemove "$1" "$2" click 1
  [ -n "${3:-}" ] && xdotool keyup "$3"
  away
}
in_block() { echo $(($(col_x "$1") + 20)) $(($(row_y "$2") + 16)); }  # column row: a point on its block

# ---- Start: setup, "start now", the loop group ---------------------------------------------
"$data/zelo" &
zelo=$!
# The shared first start: the setup dialog, "start now", the main page; the window gets the
# keyboard, so the modifier keys held below reach the program with the pointer's events.
install_by_setup
# The blocks below go onto empty tracks: a new mix in place of the start mix.
new_mix
[ $fail -eq 0 ] || exit 1

read -r gx gy gw gh < <(rect G_GROUP01)
read -r lx ly lw lh < <(rect P_LIST)
click $((gx + gw / 2)) $((gy + gh / 2))
# The list's first row scanned for the loop group's blue blocks, along a line just below the
# row's top edge, above the names.
list_starts() {
  convert "$out/groups.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
    awk -F'[(),: ]+' 'NR > 1 { x = $1; r = $3; g = $4; b = $5; blue = (b > 170 && r < 140)
                               if (blue && !inrun) print x; inrun = blue }' | head -3
}
need groups 30 "the loop group's samples fill the list" '[ "$(list_starts | wc -l)" -eq 3 ]'
mapfile -t starts < <(list_starts)

# ---- Three loops onto the tracks: A to row 0 bar 2, B to row 2 bar 5, C to row 4 bar 9 -----
# Each is pressed near its left edge and released where that edge lands on the bar line.
targets=("0 1" "2 4" "4 8")
for i in 0 1 2; do
  read -r row col <<<"${targets[$i]}"
  gesture $((lx + ${starts[$i]:-0} + 4)) $((ly + 16)) $(($(col_x "$col") + 4)) $(($(row_y "$row") + 16))
done
need placed 30 "three blocks on the tracks" 'is placed 0 1 block && is placed 2 4 block && is placed 4 8 block'

# ---- Selection by click and Shift-click ----------------------------------------------------
click $(in_block 1 0)
expect click_a 20 "a click selects block A and the marker goes to its bar" \
  'is click_a 0 1 selected && is click_a 2 4 block && marker_at click_a 2 && ! marker_at click_a 1'
click $(in_block 4 2) shift
expect shift_b 20 "Shift-click adds block B to the selection" 'is shift_b 2 4 selected && is shift_b 0 1 selected'
# Pressed a bar further right in B: a second press at the same place within the double-click
# time is the double click's second half, which takes no press of its own.
click $(in_block 5 2) shift
expect shift_b_off 20 "a second Shift-click takes block B away again" \
  'is shift_b_off 2 4 block && is shift_b_off 0 1 selected'

# ---- Dragging blocks -----------------------------------------------------------------------
read -r x y < <(in_block 1 0)
gesture "$x" "$y" $((x + 5 * bar)) $((y + pitch))
expect moved_a 20 "block A dragged from row 1 bar 2 to row 2 bar 7" 'is moved_a 0 1 empty && is moved_a 1 6 selected'
# With Ctrl the drop keeps sixteenths: half a bar further right, A leaves its bar line.
read -r x y < <(in_block 6 1)
gesture "$x" "$y" $((x + bar / 2)) "$y" ctrl
half_bar() {
  [ "$(look_at ctrl_a 1 $(($(col_x 6) + 4)))" = empty ] && [ "$(look_at ctrl_a 1 $(($(col_x 6) + bar / 2 + 8)))" = selected ]
}
expect ctrl_a 20 "with Ctrl, block A lands half a bar further right" half_bar
# A back on the bar line (pressed on it, half a bar right of where it was), then A and B
# selected and dragged together by B.
gesture $((x + bar / 2)) "$y" $((x + bar)) "$y"
expect back_a 20 "block A snaps to bar 8" 'is back_a 1 7 selected && [ "$(look_at back_a 1 $(($(col_x 7) - 24)))" = empty ]'
click $(in_block 4 2) shift
expect both 20 "A and B selected" 'is both 1 7 selected && is both 2 4 selected'
# Grabbed a bar further right in B than the Shift-click pressed: a press at the same place
# within the double-click time would be the double click's second half and start no drag.
read -r x y < <(in_block 5 2)
gesture "$x" "$y" $((x + 2 * bar)) $((y + pitch))
moved_both() {
  is moved_both 1 7 empty && is moved_both 2 4 empty && is moved_both 2 9 selected && is moved_both 3 6 selected
}
expect moved_both 20 "the selection moves together: A to row 3 bar 10, B to row 4 bar 7" moved_both
expect moved_both 5 "block C stays where it was" 'is moved_both 4 8 block'

# ---- Rubber bands ---------------------------------------------------------------------------
# From empty space right of C on row 6 up and left over C (row 5, bars 9 to 12).
gesture $(($(col_x 14) + 10)) $(($(row_y 5) + 16)) $(($(col_x 7) + 10)) $(($(row_y 4) + 10))
expect band 20 "a rubber band over the rows selects block C alone" \
  'is band 4 8 selected && is band 2 9 block && is band 3 6 block'
# Over the ruler from bar 6 back to bar 3: the press also puts the marker on bar 6, and the new
# loop range clears the selection.
gesture $(($(col_x 5) + 40)) $((ry + rh / 2)) $(($(col_x 2) + 10)) $((ry + rh / 2))
loop_range() {
  for c in 3 4 5; do [ "$(cell_pixels loop "$c" green)" -ge 4 ] || return 1; done
  [ "$(cell_pixels loop 2 green)" -lt 4 ] && marker_at loop 6
}
expect loop 20 "a rubber band over the ruler sets the loop range, bars 3 to 5 in green" 'loop_range && is loop 4 8 block'

# ---- The eraser -----------------------------------------------------------------------------
read -r ex ey ew eh < <(rect B_ERASER)
eraser_lit() {
  [ "$(compare -metric AE -crop "${ew}x${eh}+${ex}+${ey}" "$out/loop.png" "$out/$1.png" null: 2>&1 | cut -d" " -f1)" -gt $((ew * eh / 10)) ]
}
click $((ex + ew / 2)) $((ey + eh / 2))
expect eraser_on 20 "the eraser button lights" 'eraser_lit eraser_on'
# One sweep from A (row 3, bar 10) down to B (row 4, bars 7 and 8).
read -r x0 y0 < <(in_block 9 2)
read -r x1 y1 < <(in_block 6 3)
gesture "$x0" "$y0" "$x1" "$y1"
expect erased 20 "the eraser sweeps blocks A and B away and leaves C" \
  'is erased 2 9 empty && is erased 3 6 empty && is erased 3 7 empty && is erased 4 8 block'
click $((ex + ew / 2)) $((ey + eh / 2))
expect eraser_off 20 "the eraser button goes out again" '! eraser_lit eraser_off'

# ---- A click on empty track space moves the marker ---------------------------------------------
click $(in_block 15 9)
expect marker 20 "a click on empty space puts the red marker on bar 16" \
  'marker_at marker 16 && ! marker_at marker 6 && is marker 4 8 block'

# ---- The horizontal scroll fader ------------------------------------------------------------
knob_left() { knob_at "$1" left && ! knob_at "$1" right; }
expect bar1 10 "the scroll fader's knob stands at the left end at bar 1" 'knob_left bar1'
gesture $((fx + 20)) $((fy + fh / 2)) $((fx + 20 + fw / 3)) $((fy + fh / 2))
scrolled() { [ "$(ruler_diff bar1 "$1")" -gt 50 ] && ! knob_at "$1" left && is "$1" 4 8 empty; }
expect fader_right 20 "dragging the knob right scrolls the song: new bar numbers, block C out of view" \
  'scrolled fader_right'
gesture $((fx + 20 + fw / 3)) $((fy + fh / 2)) $((fx - 30)) $((fy + fh / 2))
expect fader_left 20 "dragging it back left shows bar 1 again, block C in view" \
  '[ "$(ruler_diff bar1 fader_left)" = 0 ] && knob_left fader_left && is fader_left 4 8 block'

# ---- Auto-scroll: a block held at the right end of the track area ------------------------------
read -r x y < <(in_block 8 4)
edge=$((tx + tw - 6))
xdotool mousemove "$x" "$y" mousedown 1
for i in 1 2 3 4 5 6 7 8; do xdotool mousemove $((x + (edge - x) * i / 8)) "$y"; done
expect edge_scroll 20 "a block held at the right end scrolls the view on" \
  '[ "$(ruler_diff bar1 edge_scroll)" -gt 50 ] && ! knob_at edge_scroll left'
xdotool mouseup 1
away
expect dropped 20 "the block lands at the right end of the scrolled view" \
  '[ "$(look_at dropped 4 $((tx + tw - 30)))" = selected ] && [ "$(ruler_diff bar1 dropped)" -gt 50 ]'
xdotool key Home
away
expect home 20 "Home goes back to bar 1, where block C has left its old place" \
  'is home 4 8 empty && knob_left home && marker_at home 1'

# ---- Quit: Escape, then the default answer of each question until the program ends --------------
quit_with_defaults
exit $fail
