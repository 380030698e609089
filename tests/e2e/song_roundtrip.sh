#!/usr/bin/env bash
# The song survives a save, a quit and a new start, through the real window under Xvfb: after
# the first start's "start now" (and Ctrl+N when the start mix brings blocks of its own), three
# loops go onto the tracks, the tempo fader to its top and track 2's fader down a third, and
# Space plays the song once, heard on the program's own output (SDL's disk output). The disk
# menu's "Save mix..." opens the save dialog, where a name, a song name and a composer are typed
# and Return saves into the working folder. After Escape and Yes the program starts again with
# the saved mix as its start mix: the same blocks on the tracks, the mix name in the mix text,
# the tempo fader where it was, the song name and composer in the save dialog, and Space plays
# the same sound as before, sample for sample. Then a block is selected and deleted (Delete,
# Yes) and Ctrl+Z brings it back; the mixer page shows its faders as saved; a save under the
# same name asks before it replaces the file and keeps the last version as ".bak". Each check
# polls the screen, the working folder or the sound file with a deadline.
# Usage: song_roundtrip.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
scenario_audio=disk
begin_scenario "$@"
export SDL_DISKAUDIOFILE=$work/sound_first.raw
start_xvfb

# The track area of the 1280 layout: bars of 50 pixels, rows 32 high at a pitch of 35.
read -r tx ty tw th < <(rect P_TRACKS)
bar=50
pitch=35
col_x() { echo $((tx + $1 * bar)); }  # left edge of bar column $1 (0-based)
row_y() { echo $((ty + $1 * pitch)); }  # top of track row $1
in_block() { echo $(($(col_x "$1") + 20)) $(($(row_y "$2") + 16)); }  # column row: a point on its block
# What screenshot $1 shows in track row $2 at bar column $3: "empty" (the dark row), "block" (a
# loop's blue face) or "selected" (the lighter selected face).
look() {
  local rgb r g b
  rgb=$(convert "$out/$1.png" -crop "20x24+$(($(col_x "$3") + 12))+$(($(row_y "$2") + 4))" -scale '1x1!' \
    -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
  read -r r g b <<<"$rgb"
  if [ "$b" -lt 90 ]; then echo empty; elif [ $((b - r)) -lt 100 ]; then echo selected; else echo block; fi
}
is() { [ "$(look "$1" "$2" "$3")" = "$4" ]; }  # name row column look
# Bright pixels in the track area of screenshot $1: blocks of any group (their faces and
# names); the empty rows, their grid and the marker are dark.
block_pixels() {
  convert "$out/$1.png" -crop "${tw}x${th}+${tx}+${ty}" +repage -fx '(max(r, max(g, b)) > 0.5) ? 1 : 0' \
    -format '%[fx:int(mean*w*h)]' info:
}
# Takes screenshot $1 until the condition (the rest, evaluated) holds, at most $deadline
# seconds; answers unasked message boxes meanwhile.
expect() {  # name message condition...
  local name=$1 what=$2 end=$((SECONDS + deadline))
  shift 2
  while :; do
    shot "$name"
    if eval "$*"; then echo "ok: $what [${SECONDS}s]"; return 0; fi
    if [ $SECONDS -ge $end ]; then echo "FAIL: $what ($name.png)"; fail=1; return 1; fi
    dismiss_unasked_box "$name"
    sleep 0.2
  done
}
# A step the rest of the walk builds on: without it the scenario ends here.
need() { expect "$@" || exit 1; }
# Waits for a message box of the program and answers it with Y.
answer_yes() {  # reference screenshot, what was asked
  dismiss_boxes=0
  need .question "$2 is asked" "box_shown $1"
  xdotool key y
  dismiss_boxes=1
}

# ---- The program's sound ------------------------------------------------------------------
# Space plays the song from bar 1 until it ends by itself; $work/$1.raw is what the engine sent
# from its first sound to its last (16-bit stereo frames, silence on either side cut off).
play_song() {  # name
  local from to first last
  xdotool key Home
  away
  settle 20 || true
  shot stopped_$1
  dismiss_unasked_box stopped_$1
  from=$(stat -c %s "$SDL_DISKAUDIOFILE")
  xdotool key space
  settle_after=0
  await_change stopped_$1 playing_$1 B_PLAY "Space plays the song ($1)" 20
  await_same stopped_$1 ended_$1 B_PLAY "the song ends by itself ($1)"
  settle_after=1
  # The disk output writes at the pace of playback: half a second more holds the last sound.
  sleep 0.5
  shot after_$1
  dismiss_unasked_box after_$1
  to=$(stat -c %s "$SDL_DISKAUDIOFILE")
  dd if="$SDL_DISKAUDIOFILE" of="$work/$1.all" iflag=skip_bytes,count_bytes bs=64k skip=$((from / 4 * 4)) \
    count=$(((to - from) / 4 * 4)) status=none
  read -r first last < <(od -An -v -w4 -td2 "$work/$1.all" |
    awk '$1 != 0 || $2 != 0 { if (!f) f = NR; l = NR } END { print (f ? f - 1 : 0), (l ? l : 0) }')
  dd if="$work/$1.all" of="$work/$1.raw" iflag=skip_bytes,count_bytes bs=64k skip=$((first * 4)) \
    count=$(((last - first) * 4)) status=none
  rm -f "$work/$1.all"
}
frames() { echo $(($(stat -c %s "$work/$1.raw") / 4)); }

# ---- First start: setup, "start now", an empty song ------------------------------------------
"$data/zelo" &
zelo=$!
install_by_setup
[ $fail -eq 0 ] || exit 1
focus_window
# A start mix that brings blocks of its own gives way to a new, empty song; nothing was changed,
# so nothing is asked.
if [ "$(block_pixels main)" -gt 0 ]; then
  xdotool key ctrl+n
  away
  need main "Ctrl+N empties the tracks" '[ "$(block_pixels main)" -eq 0 ]'
  settle 20 || true
  shot main
fi

# ---- Three loops onto the tracks: row 1 bar 1, row 2 bar 3, row 3 bar 5 ------------------------
read -r lx ly lw lh < <(rect P_LIST)
open_loop_group loops
list_starts() {
  convert "$out/loops.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
    awk -F'[(),: ]+' 'NR > 1 { x = $1; r = $3; b = $5; blue = (b > 170 && r < 140)
                               if (blue && !inrun) print x; inrun = blue }' | head -3
}
mapfile -t starts < <(list_starts)
check "[ ${#starts[@]} -eq 3 ]" "three loops head the list"
targets=("0 0" "1 2" "2 4")
for i in 0 1 2; do
  read -r row col <<<"${targets[$i]}"
  drag $((lx + ${starts[$i]:-0} + 4)) $((ly + 16)) $(($(col_x "$col") + 4)) $(($(row_y "$row") + 16))
  away
done
need placed "three blocks on the tracks" 'is placed 0 0 block && is placed 1 2 block && is placed 2 4 block'

# ---- The song's own settings: the tempo at its top, track 2 quieter ------------------------------
# The tempo fader: 90 pixels wide with a 14-pixel knob that starts in the middle.
read -r fx fy fw fh < <(rect R_TEMPO)
drag $((fx + fw / 2)) $((fy + fh / 2)) $((fx + fw + 60)) $((fy + fh / 2))
away
await_change placed tempo_top R_TEMPO "the tempo fader goes to its top" 2
press B_MIXER
away
await_change tempo_top mixer_set P_MIXERPANEL "the mixer page opens" 20
# Track 2's fader: its knob (the first light row) dragged a third of the way down.
read -r cx cy cw ch < <(rect R_CHANNEL02)
knopf=$(convert "$out/mixer_set.png" -crop "1x${ch}+$((cx + cw / 2))+${cy}" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 { y = $2; if ($3 + $4 + $5 > 300 && first == "") first = y } END { print first + 0 }')
drag $((cx + cw / 2)) $((cy + knopf + 4)) $((cx + cw / 2)) $((cy + knopf + 4 + ch / 3))
away
await_change mixer_set mixer_set_2 R_CHANNEL02 "track 2's fader moves down" 2
cp "$out/mixer_set_2.png" "$out/mixer_set.png"
rm -f "$out/mixer_set_2.png"
press B_MIXER
away
await_same placed mixer_closed P_LIST "the mixer page closes"

play_song before_save
# 8 bars of 4 beats at 160 beats per minute: 12 s, 529,200 frames (the first and last of them
# may be silent).
check "[ $(frames before_save) -gt 528300 ] && [ $(frames before_save) -le 529200 ]" \
  "the song sounds for 8 bars at 160 beats per minute before it is saved ($(frames before_save) frames)"
xdotool key Home
away
settle 20 || true
shot placed

# ---- The disk menu, "Save mix...", the save dialog ---------------------------------------------
# The disk menu's "Save mix" (item 2: a mix without a file asks for one) or "Save mix as..."
# (item 3): the save dialog as screenshot $1.
open_save_dialog() {  # name item
  disk_menu placed "$2" || exit 1
  need $1 "the disk menu's item $2 opens the save dialog" 'box_shown placed'
  settle 20 || true
  shot $1
}
# The save dialog's file name, song name and composer fields (860 x 640, centred on the screen).
song_field="340 648 700 30"
composer_field="340 688 700 30"
name_field="340 572 700 30"
open_save_dialog save_dialog 2
# The dialog gives a name without a dot the chosen file type's extension.
saved_mix() { find "$HOME/zelo" -maxdepth 1 -type f -name 'roundtrip.*' ! -name '.*' ! -name '*.bak' -size +0 | head -1; }
check "[ -z \"\$(saved_mix)\" ]" "no mix file before the save"
# The name field has the keyboard; Tab leads on to the song name and the composer. Each field is
# seen to take its text before Tab moves on, so a lost key shows as the field it was meant for.
xdotool type --delay 40 roundtrip
need save_dialog_name "the file name stands in its field" \
  '[ "$(changed save_dialog save_dialog_name "$name_field")" -gt 100 ]'
xdotool key Tab
xdotool type --delay 40 "Night Drive"
need save_dialog_song "Tab leads on to the song name, which stands in its field" \
  '[ "$(changed save_dialog save_dialog_song "$song_field")" -gt 100 ]'
xdotool key Tab
xdotool type --delay 40 "Ada Lovelace"
need save_dialog_filled "Tab leads on to the composer, who stands in the field" \
  '[ "$(changed save_dialog save_dialog_filled "$composer_field")" -gt 100 ]'
# The keys typed last may still be on their way: the fields as they come to rest.
settle 20 || true
shot save_dialog_filled
xdotool key Return
end=$((SECONDS + deadline))
while [ -z "$(saved_mix)" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
mixfile=$(saved_mix)
check "[ -n '$mixfile' ]" "Return saves the mix into the working folder (${mixfile:-no file})"
need saved "the dialog closes and the tracks are shown again" '! box_shown placed'
expect saved "the mix text shows the saved mix's name" '[ "$(changed placed saved P_MIXTEXT)" -gt 50 ]'
# The song name and the composer are the file's second and first text (text 1 from byte 18).
check "grep -qa 'Night Drive' '$mixfile' && grep -qa 'Ada Lovelace' '$mixfile'" "the song name and the composer are in the file"

# ---- Quit and start again: the saved mix is the start mix -----------------------------------------
quit_by_escape
expect_program_ends "the quit question"
[ $fail -eq 0 ] || exit 1
export SDL_DISKAUDIOFILE=$work/sound_again.raw
"$data/zelo" &
zelo=$!
window=
await_main_page
focus_window
await_same placed again P_TRACKS "after a new start the same blocks are on the tracks"
await_same saved again P_MIXTEXT "the mix text shows the saved mix's name again"
await_same saved again R_TEMPO "the tempo fader stands at the saved tempo"
# The save dialog offers the song name and the composer as they were typed (the composer field
# there had the blinking caret, the song field not); Escape leaves it.
open_save_dialog save_dialog_again 3
for field in song composer; do
  eval "a=\$${field}_field"
  check "[ $(changed save_dialog save_dialog_again "$a") -gt 100 ] && [ $(changed save_dialog_filled save_dialog_again "$a") -lt 40 ]" \
    "the save dialog shows the saved $field field again"
done
xdotool key Escape
need again "Escape closes the save dialog" '! box_shown placed'

play_song again
n1=$(frames before_save)
n2=$(frames again)
check "[ $((n1 > n2 ? n1 - n2 : n2 - n1)) -le 44 ]" \
  "the loaded song sounds as long as the saved one ($n2 and $n1 frames, 1 ms allowed)"
# The engine mixes the same voices from the same start at the same pitch and volumes, so the
# bytes are the same; a block, a cut, the tempo or a channel that came back otherwise shows.
check "cmp -s '$work/before_save.raw' '$work/again.raw'" "the loaded song sounds sample for sample as the saved one"

# ---- Delete a block and take it back ------------------------------------------------------------
xdotool key Home
xdotool mousemove $(in_block 2 1) click 1
away
need selected "a click selects the block on row 2" 'is selected 1 2 selected && is selected 0 0 block'
xdotool key Delete
answer_yes selected "the delete question"
away
need deleted "Delete and Yes take the block away" 'is deleted 1 2 empty && is deleted 0 0 block && is deleted 2 4 block'
xdotool key ctrl+z
need undone "Ctrl+Z brings the block back" 'is undone 1 2 block && is undone 0 0 block && is undone 2 4 block'

# ---- The mixer page ------------------------------------------------------------------------------
press B_MIXER
away
await_change undone mixer_page P_MIXERPANEL "the mixer page opens" 20
await_same mixer_set mixer_page P_MIXERPANEL "the mixer's faders stand as they were saved"

# ---- Saved again under its name: the dialog asks before it replaces the file, which keeps the
# last version beside it --------------------------------------------------------------------
open_save_dialog save_again 3
xdotool type --delay 40 roundtrip
xdotool key Return
dismiss_boxes=0
expect replace_question "the dialog asks before it replaces the saved mix" \
  '[ "$(changed save_again replace_question "330 250 620 500")" -gt 2000 ]'
dismiss_boxes=1
xdotool key y
end=$((SECONDS + deadline))
while [ ! -s "$mixfile.bak" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
check "[ -s '$mixfile.bak' ] && [ -s '$mixfile' ]" "Y replaces the mix and keeps its last version as .bak"
need saved_again "the dialog closes" '! box_shown placed'

# ---- Ctrl+S: the named mix is saved in place at once, no dialog ----------------------------------
stamp=$(stat -c %y "$mixfile")
xdotool key ctrl+s
end=$((SECONDS + deadline))
while [ "$(stat -c %y "$mixfile")" = "$stamp" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
check "[ \"\$(stat -c %y '$mixfile')\" != '$stamp' ]" "Ctrl+S writes the named mix again"
need in_place "Ctrl+S opens no dialog" '! box_shown placed'

quit_by_escape
expect_program_ends "the quit questions"
exit $fail
