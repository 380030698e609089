#!/usr/bin/env bash
# Sounds in and songs out through the real window under Xvfb. The start mix (the demo song) is
# rendered from the terminal without a display, and exported through the export dialog (Ctrl+E):
# the two WAV files are the same. Then a WAV and an MP3 file come in through the import dialog
# (Ctrl+I, chosen with the keys, the first one sounding from the program's output as soon as it is
# chosen), a third file is dropped on the window as a file manager drops it, an imported sound is
# dragged onto a free track, and the song goes out as an MP3 through the export dialog, behind
# the progress box. The program's sound goes to a file (SDL's disk output).
# Usage: import_export.sh <medium data folder holding "zelo"> <output folder> <xdnd drop tool>
set -euo pipefail
. "$(dirname "$0")/session.sh"
drop_tool=${3:-}
begin_sound_scenario "$1" "$2"
[ -x "$drop_tool" ] || { echo "SKIP: no drop tool"; exit 77; }
demo="$(dirname "$data")/demo/demo.zub"
[ -f "$demo" ] || { echo "SKIP: the kit ships no demo song"; exit 77; }

mkdir -p "$work/in" "$work/drop" "$work/out"
# One bar at 140 beats a minute each: the library's tempo, so the import asks no tempo question.
sox -r 44100 -c 2 -n -b 16 "$work/in/a.wav" synth 75600s sine 440 vol 0.5
sox -r 22050 -c 1 -n -b 16 "$work/drop/c.wav" synth 37800s sine 220 vol 0.5
# The render from the terminal: no display, the same program file.
env -u DISPLAY "$data/zelo" --render "$demo" "$work/render.wav" 2>"$work/render.log" ||
  { cat "$work/render.log"; check false "zelo --render writes the demo song"; exit 1; }
check "[ -s $work/render.wav ]" "zelo --render writes the demo song without a display"
env -u DISPLAY "$data/zelo" --render "$demo" "$work/in/b.mp3" 2>>"$work/render.log"
check "[ \"\$(head -c 3 $work/in/b.mp3)\" = ID3 ]" "zelo --render writes an MP3 with its tags"

start_installed
check "start_mix_shown main" "the start mix is on the tracks"

# Whether the program's output since byte $1 holds sound (its loudest sample above a tenth).
sounding_since() {  # byte
  local bis
  bis=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
  [ $((bis - $1)) -ge 17640 ] || return 1
  dd if="$SDL_DISKAUDIOFILE" iflag=skip_bytes,count_bytes bs=64k skip=$(($1 / 4 * 4)) \
    count=$(((bis - $1) / 4 * 4)) status=none |
    sox -t raw -r 44100 -e signed -b 16 -c 2 - -n stat 2>&1 |
    awk '/^Maximum amplitude/ { loud = $3 > 0.1 } END { exit !loud }'
}

# Waits for a box in the middle of the screen (a dialog, the progress box, a message).
await_box() {  # reference what [seconds]
  local end=$((SECONDS + ${3:-$deadline}))
  until box_shown "$1"; do
    [ $SECONDS -ge $end ] && { check false "$2"; return 1; }
    sleep 0.1
  done
  cp "$out/.box.png" "$out/$4.png" 2>/dev/null || true
  echo "ok: $2 [${SECONDS}s]"
}
await_file() {  # path what
  local end=$((SECONDS + deadline))
  until [ -s "$1" ]; do
    [ $SECONDS -ge $end ] && { check false "$2"; return 1; }
    sleep 0.2
  done
  echo "ok: $2 [${SECONDS}s]"
}
# The message that ends an export: Return closes it.
close_message() {  # reference name
  dismiss_boxes=0
  await_box "$1" "the export ends with its message" "$deadline" "$2"
  shot "$2"
  xdotool key Return
  dismiss_boxes=1
  local end=$((SECONDS + deadline))
  while box_shown "$1" && [ $SECONDS -lt $end ]; do sleep 0.2; done
}

# The export dialog: the start mix into a WAV.
dismiss_boxes=0
xdotool key ctrl+e
await_box main "Ctrl+E opens the export dialog" "$deadline" export_dialog
settle 20 || true
xdotool type --delay 30 "$work/out/dialog.wav"
xdotool key Return
await_file "$work/out/dialog.wav" "the export writes the WAV"
close_message main export_done
check "cmp -s $work/render.wav $work/out/dialog.wav" "the dialog's export equals the render from the terminal"
cmp -s "$work/render.wav" "$work/out/dialog.wav" || cp "$work/render.wav" "$work/out/dialog.wav" "$out/"

# The import dialog: the folder typed, the two files chosen with the keys.
settle 20 || true
shot before_import
# The disk menu's "Import..." opens the same dialog; Escape closes it with nothing imported.
disk_menu before_import 4
await_box before_import "the disk menu's \"Import...\" opens the import dialog" "$deadline" import_dialog_menu
xdotool key Escape
end=$((SECONDS + deadline))
while box_shown before_import && [ $SECONDS -lt $end ]; do sleep 0.2; done
check "! box_shown before_import" "Escape closes the import dialog"
settle 20 || true
shot before_import
xdotool key ctrl+i
await_box before_import "Ctrl+I opens the import dialog" "$deadline" import_dialog
settle 20 || true
xdotool type --delay 30 "$work/in/"
xdotool key Return
settle 20 || true
von_byte=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
# Up from anywhere ends on the list's first row (".."), so Down then chooses a.wav alone, whatever
# the list's cursor was (Home works only while the name field is empty).
xdotool key Up Up Up Up Down
# The chosen file sounds: the output written since holds a tone well above silence.
end=$((SECONDS + deadline))
until sounding_since "$von_byte"; do
  [ $SECONDS -ge $end ] && break
  sleep 0.3
done
check "sounding_since $von_byte" "the file chosen in the import dialog plays at once"
settle 20 || true
shot import_one_chosen
xdotool key shift+Down
settle 20 || true
shot import_dialog
xdotool key Return
# The demo song's MP3 is no loop at 140: the import asks its tempo question once (a box in place
# of the dialog); No keeps both files as they are.
question_shown() {
  box_shown before_import || return 1
  [ "$(compare -metric AE -crop 300x60+490+482 "$out/import_dialog.png" "$out/.box.png" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1)" -gt 1000 ]
}
end=$((SECONDS + deadline))
until question_shown || [ $SECONDS -ge $end ]; do sleep 0.2; done
cp "$out/.box.png" "$out/tempo_question.png" 2>/dev/null || true
check "question_shown" "the import asks the tempo question for the song's MP3"
xdotool key n
dismiss_boxes=1
read -r lx ly lw lh < <(rect P_LIST)
end=$((SECONDS + deadline))
while :; do
  settle 20 || true
  shot imported
  ! box_shown before_import && [ "$(changed before_import imported P_LIST)" -gt 200 ] && break
  [ $SECONDS -ge $end ] && break
  sleep 0.3
done
check "! box_shown before_import" "the import dialog closes"
check "[ $(changed before_import imported P_LIST) -gt 200 ]" "the list shows the group of own sounds"

# A file dropped on the window from the file manager.
window=$(xdotool search --onlyvisible --name Zelo | head -1)
check "timeout 30 $drop_tool $window 640 500 $work/drop/c.wav" "the window takes a dropped file"
end=$((SECONDS + deadline))
while :; do
  settle 20 || true
  shot dropped
  [ "$(changed imported dropped P_LIST)" -gt 50 ] && break
  [ $SECONDS -ge $end ] && break
  sleep 0.3
done
check "[ $(changed imported dropped P_LIST) -gt 50 ]" "the dropped sound joins the list"

# The first sound of the list onto the free track 13 at bar 1.
# The list lays its blocks out by length, so a block is found by its colour: the first pixel of
# the list, row by row, in the own sounds' orange, and a point inside the block from there.
read -r tx ty tw th < <(rect P_TRACKS)
read -r bx by < <(convert "$out/dropped.png" -crop "${lw}x${lh}+${lx}+${ly}" +repage txt:- |
  awk -F'[(),: ]+' '!f && NR > 1 && $3 > 200 && $4 > 80 && $4 < 160 && $5 < 80 { f = 1; print $1, $2 }') || true
check "[ -n \"${by:-}\" ]" "the list shows an own sound"
drag $((lx + ${bx:-8} + 8)) $((ly + ${by:-16} + 8)) $((tx + 4)) $((ty + 12 * 35 + 16))
away
await_change dropped placed "$tx $((ty + 12 * 35)) 50 20" "the sound lies on track 13"

# The song out as an MP3 through the export dialog: the progress box, then the message. The
# user's own song.wav lies beside the target and stays as it was.
sox -r 44100 -c 2 -n -b 16 "$work/out/song.wav" synth 1 sine 330 vol 0.5
cp "$work/out/song.wav" "$work/users_song.wav"
settle 20 || true
shot before_mp3
dismiss_boxes=0
disk_menu before_mp3 5
await_box before_mp3 "the disk menu's \"Export...\" opens the export dialog" "$deadline" export_dialog_mp3
settle 20 || true
shot export_dialog_mp3
xdotool type --delay 30 "$work/out/song.mb3"
xdotool key Return
# The dialog closes and the progress box takes the middle of the screen while the song is
# written and coded.
end=$((SECONDS + deadline))
while [ ! -s "$work/out/song.mp3" ] && [ $SECONDS -lt $end ]; do
  shot progress_try
  if box_shown before_mp3 && [ ! -f "$out/progress_box.png" ]; then cp "$out/progress_try.png" "$out/progress_box.png"; fi
  sleep 0.1
done
await_file "$work/out/song.mp3" "the export writes the MP3"
close_message before_mp3 mp3_done
check "[ \"\$(head -c 3 $work/out/song.mp3)\" = ID3 ]" "the MP3 carries its tags"
check "cmp -s $work/out/song.wav $work/users_song.wav" "the user's song.wav beside the MP3 is as it was"
check "[ -z \"\$(ls -A \"\${TMPDIR:-/tmp}\"/zelo-*/ 2>/dev/null | grep export)\" ]" "no WAV of the export is left in the temp folder"

# A name typed with another type's ending: the WAV type writes walk.wav, which exists, so the
# dialog asks first; Return answers No and keeps it, Escape closes the dialog.
sox -r 44100 -c 2 -n -b 16 "$work/out/walk.wav" synth 1 sine 550 vol 0.5
cp "$work/out/walk.wav" "$work/users_walk.wav"
settle 20 || true
shot before_walk
xdotool key ctrl+e
await_box before_walk "Ctrl+E opens the export dialog" "$deadline" export_dialog_walk
settle 20 || true
shot export_dialog_walk
dismiss_boxes=0
xdotool type --delay 30 "$work/out/walk.mp3"
xdotool key Return
# The question stands over the dialog's middle.
await_change export_dialog_walk walk_question "330 250 620 500" "the dialog asks before it replaces walk.wav" 2000px
xdotool key Return
end=$((SECONDS + deadline))
while :; do
  shot walk_kept
  [ "$(changed walk_question walk_kept "330 250 620 500")" -gt 2000 ] && break
  [ $SECONDS -ge $end ] && break
  sleep 0.2
done
check "[ \"\$(changed walk_question walk_kept '330 250 620 500')\" -gt 2000 ] && box_shown before_walk" \
  "Return answers No: the question goes and the dialog stays"
xdotool key Escape
end=$((SECONDS + deadline))
while box_shown before_walk && [ $SECONDS -lt $end ]; do sleep 0.2; done
check "cmp -s $work/out/walk.wav $work/users_walk.wav" "walk.wav is as it was"
check "[ ! -e $work/out/walk.mp3 ]" "nothing was exported"
check "[ -f $out/progress_box.png ]" "the progress box was on the screen"

# Cancel in the progress box of a second MP3 export: the message says the export failed and
# no file of that name is left, not even a part of one.
settle 20 || true
shot before_cancel
dismiss_boxes=0
xdotool key ctrl+e
await_box before_cancel "Ctrl+E opens the export dialog for the export to cancel" "$deadline" export_dialog_cancel
settle 20 || true
xdotool type --delay 30 "$work/out/halb.mb3"
xdotool key Return
end=$((SECONDS + deadline))
# The coder's file grows under its working name (".halb.mp3.zelo-<pid>-...") until it is done.
halb_files() { ls -A "$work/out" | grep -q 'halb\.'; }
until halb_files || [ $SECONDS -ge $end ]; do sleep 0.05; done
# The box's Cancel button: the box is 400 x 150 in the middle of the 1280 x 1024 screen.
xdotool mousemove 640 540 click 1
close_message before_cancel cancelled
end=$((SECONDS + deadline))
while halb_files && [ $SECONDS -lt $end ]; do sleep 0.2; done
check "! halb_files" "Cancel in the progress box leaves no file of the export"
ls "$work/out" >"$out/files.txt"

quit_by_escape
expect_program_ends "the quit question"
exit $fail
