#!/usr/bin/env bash
# Screen faults a user met in the real window under Xvfb, on the built medium, in a new mix
# (Ctrl+N) in place of the start mix: after the disk menu or a message box closes, the sound
# list shows as before; a sample dropped on the effects button leaves no drag picture behind;
# after the song played to its end, the marker stands on the end and the next Space plays the
# song from its beginning.
# Usage: glitches.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
start_xvfb

"$data/zelo" &
zelo=$!
install_by_setup
new_mix  # the song of step 3 is the only one on the tracks

# 1. The loop group fills the list; the disk menu and a message box leave it as it was, also
# while the pointer rests over the list.
press G_GROUP01
away
await_change main list P_LIST "the loop group's samples fill the list"
read -r lx ly lw lh < <(rect P_LIST)
press B_DISK
await_change list disk_menu B_NEW "the disk menu opens"
xdotool mousemove $((lx + 300)) $((ly + 150))
sleep 1.5  # a resting pointer: long enough for a hover tip
xdotool key Escape
away
await_same list disk_closed P_LIST "the list is whole again after the disk menu"
xdotool mousemove $((lx + 300)) $((ly + 150))
dismiss_boxes=0
xdotool key Escape
t=$((SECONDS + deadline))
until box_shown list || [ $SECONDS -ge $t ]; do sleep 0.2; done
check "box_shown list" "Escape asks the quit question"
sleep 1.5  # a resting pointer: long enough for a hover tip
xdotool key n
away
await_same list box_closed "490 482 300 60" "N answers No and the box closes"
await_same list box_closed P_LIST "the list is whole again after the message box"
dismiss_boxes=1

# 2. A loop dropped on the effects button opens the effect page and leaves no drag picture:
# a click beside everything, which would hide one, changes nothing where it was let go.
read -r bx by bw bh < <(rect B_EFFECTS)
mapfile -t runs < <(convert "$out/list.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 {
      x = $1; r = $3; b = $5; blue = (b > 170 && r < 140)
      if (blue && !inrun) s = x
      if (!blue && inrun) print s, x - s
      inrun = blue }')
check "[ ${#runs[@]} -ge 3 ]" "loop blocks in the list's first row"
read -r x1 w1 <<<"${runs[0]:-0 0}"
drag $((lx + x1 + 4)) $((ly + 16)) $((bx + bw / 2)) $((by + bh / 2))
away
await_change list dropped P_TRACKS "the effect page opens when a loop is dropped on the effects button"
xdotool mousemove 5 1015 click 1
settle 20 || true
shot dropped_clicked
drop_area="$((bx - 60)) $((by - 40)) 260 $((bh + 80))"
await_same dropped dropped_clicked "$drop_area" "no drag picture stays where the loop was dropped"
press B_EFFECTS
away
await_change dropped_clicked main_again P_TRACKS "the effects button takes the main page back"

# 3. A four-bar loop on track 1 at bar 1 plays to its end: the marker then stands on bar 5,
# and the next Space plays from bar 1 (Space twice at once: play, and stop where it began).
read -r tx ty tw th < <(rect P_TRACKS)
read -r rx ry rw rh < <(rect X_RULER)
four=
for r in "${runs[@]}"; do read -r x w <<<"$r"; [ "$w" -ge 190 ] && [ "$w" -le 210 ] && { four=$x; break; }; done
check "[ -n '$four' ]" "a four-bar loop in the list's first row"
drag $((lx + ${four:-0} + 4)) $((ly + 16)) $((tx + 4)) $((ty + 16))
away
await_change main_again song "$tx $ty 200 32" "the loop lands on track 1 at bar 1" 50
# The ruler cell (1 to 22) whose bar number is red: the marker's.
marker_cell() {
  convert "$out/$1.png" -crop "$((22 * 50))x${rh}+${rx}+${ry}" +repage txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $3 > 180 && $4 < 90 && $5 < 90 { n[int($1 / 50) + 1]++ }
      END { best = 0; for (c in n) if (n[c] > n[best] + 0) best = c; print best }'
}
check "[ $(marker_cell song) -eq 1 ]" "the marker stands on bar 1 before the song plays"
settle_after=0
focus_window
xdotool key space
await_change song playing B_PLAY "Space plays the song" 20
await_same song ended B_PLAY "the song stops by itself at its end: the play button goes out"
settle_after=1
settle 20 || true
shot ended
check "[ $(marker_cell ended) -eq 5 ]" "after the end the marker stands on bar 5, after the song (cell $(marker_cell ended))"
xdotool key space space
settle 20 || true
shot replayed
c=$(marker_cell replayed)
check "[ $c -ge 1 ] && [ $c -le 2 ]" "the next Space plays from the song's beginning (marker on bar $c)"

quit_by_escape
expect_program_ends "the quit questions"
exit $fail
