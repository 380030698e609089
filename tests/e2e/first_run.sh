#!/usr/bin/env bash
# A new user's first session through the real window under Xvfb, on the built medium with a
# fresh home: the setup dialog appears, "start now" installs, the demo song (the start mix)
# lies on the tracks and Space plays it and stops it; then Ctrl+N starts a new mix, the loop
# group opens, three loops are dragged onto tracks 1 to 3 (bars 1, 1 and 3), Space plays the
# song and Space stops it, and Escape with Yes to both questions ends the program. Every step
# waits for what it checks, with a deadline. Screenshots of the setup dialog, the demo song,
# the sound-group panel and the playing arrangement go to the output folder.
# Usage: first_run.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
start_xvfb

"$data/zelo" &
zelo=$!

# 1. The setup dialog; "start now" installs.
install_by_setup

# 2. The demo song is on the tracks. Space plays it: the play button lights and the playhead
# moves over the blocks; Space stops it again. (A kit built without the demo song starts
# with empty tracks; ZELO_DEMO_SONG=0 says so.)
if [ "${ZELO_DEMO_SONG:-1}" = 1 ]; then
  n=$(block_pixels main)
  check "start_mix_shown main" "the demo song's blocks are on the tracks ($n pixels)"
  cp "$out/main.png" "$out/demo.png"
  settle_after=0
  focus_window
  xdotool key space
  await_change demo demo_playing B_PLAY "Space plays the demo song: the play button lights" 20
  await_change demo_playing demo_playing2 P_TRACKS "the playhead moves over the demo song" 1px
  xdotool key space
  settle_after=1
  await_change demo_playing demo_stopped B_PLAY "Space stops the demo song" 20
else
  echo "note: the kit is built without the demo song"
fi

# 3. A song of one's own: Ctrl+N and Yes empty the tracks, the loop group opens in the
# sound-group panel.
new_mix
open_loop_group sound_groups

# 4. Three loops dragged onto the tracks. The list's first row is scanned for its blocks:
# runs of the loop group's blue along a line just below the row's top edge, above the names.
read -r lx ly lw lh < <(rect P_LIST)
row=$((ly + 16))
mapfile -t starts < <(convert "$out/sound_groups.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 {
      x = $1; r = $3; g = $4; b = $5; blue = (b > 170 && r < 140)
      if (blue && !inrun) print x; inrun = blue }' | head -3)
check "[ ${#starts[@]} -eq 3 ]" "three loop blocks in the list's first row"
read -r tx ty tw th < <(rect P_TRACKS)
pitch=$(((th + 3) / 17))
bar=50  # pixels per bar of the 1280 layout
targets=("0 0" "1 0" "2 2")
before=sound_groups
for i in 0 1 2; do
  read -r track takt <<<"${targets[$i]}"
  drag $((lx + ${starts[$i]:-0} + 4)) $((row)) $((tx + takt * bar + 4)) $((ty + track * pitch + 16))
  away
  # The block lands on its track, from its bar on.
  await_change $before arranged$i "$((tx + takt * bar)) $((ty + track * pitch)) $bar $((pitch - 3))" \
    "loop $((i + 1)) lands on track $((track + 1)) at bar $((takt + 1))" 30
  before=arranged$i
done
cp "$out/arranged2.png" "$out/arranged.png"

# 5. Space plays: the play button lights and the playhead moves over the tracks.
settle_after=0
focus_window
xdotool key space
await_change arranged playing B_PLAY "the play button lights while the song plays" 20
await_change playing playing2 P_TRACKS "the playhead moves" 1px
xdotool key space
settle_after=1
await_change playing stopped B_PLAY "Space stops the song" 20

# 6. Ctrl+N and Return on the changed song without a file: Save is the default, so the save
# dialog opens over the tracks instead of the song going; Escape closes it and the song stays.
settle 20 || true
shot before_ctrl_n
dismiss_boxes=0
xdotool key ctrl+n
end=$((SECONDS + deadline))
until box_shown before_ctrl_n || [ $SECONDS -ge $end ]; do sleep 0.2; done
check "box_shown before_ctrl_n" "Ctrl+N asks whether to save the changes"
cp "$out/.box.png" "$out/save_question.png"
xdotool key Return
end=$((SECONDS + deadline))
while :; do
  shot save_dialog
  [ "$(changed save_question save_dialog "330 250 620 500")" -gt 20000 ] && break
  [ $SECONDS -ge $end ] && break
  sleep 0.2
done
check "[ $(changed save_question save_dialog "330 250 620 500") -gt 20000 ]" "Return saves: the save dialog opens"
xdotool key Escape
await_same before_ctrl_n song_kept P_TRACKS "Escape closes the dialog and the song is still on the tracks"
dismiss_boxes=1

# 7. Escape asks to quit and, the mix being new and changed, whether to save it: Yes, then
# "Don't save".
quit_by_escape
expect_program_ends "the quit questions"
exit $fail
