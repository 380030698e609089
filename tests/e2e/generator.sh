#!/usr/bin/env bash
# The sound generator through the real window under Xvfb, heard on the program's own output
# (SDL's disk output): SYNTH opens the generator page, a drum sound is chosen from the sound
# menu (Drums, its first submenu, its second sound), eight lights are clicked into a pattern,
# PLAY plays it with the step lights following, RECORD takes two passes and the second press
# stores them: the main page shows the new sound at the end of the SYNTH group, marked, with
# the group's button lit; its file is whole passes of a bar of the library, cut where the last
# pass heard before the press began. Dropped on track 1 beside a drum loop on track 2, the song
# plays it in time: every onset of the song lies on the sixteenth grid from the song's start within 1 ms.
# Then the page's other controls: the sound steppers and the arrow keys, ALT MODE, a section
# switch, pattern 2 selected, lit and switched into playback, CLEAR, STORE (one bar), a loop
# dropped on SYNTH as sound 0, and the close button, which stops the sound. The catalogue the
# program leaves keeps the two sounds as "Synth 1" and "Synth 2".
# Screenshots: the sound menu open (sound_menu), the page playing (generator_playing).
# Usage: generator.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_sound_scenario "$@"

"$data/zelo" &
zelo=$!
install_by_setup
new_mix

# ---- The page and the sound menu -----------------------------------------------------------
press B_SYNTH
away
settle_after=0  # the page plays its pattern as it opens
await_change main generator P_MATRIX "SYNTH opens the generator page with its LED matrix"
await_change main generator_open S_SYNTHPLAY "the page plays its pattern as it opens" 5
# PLAY stops it, so the screen holds still for the menu.
press S_SYNTHPLAY
away

# The bounding box ("x y w h") of what differs between two screenshots in the 400 columns from
# column $3 (a menu window is narrower; the level meter further right may still move).
diff_box() {  # before after from_x
  compare -metric AE "$out/$1.png" "$out/$2.png" -compose Src -highlight-color white -lowlight-color black \
    "$work/diff.png" 2>/dev/null || true
  convert "$work/diff.png" -crop "400x1024+$3+0" +repage -trim -format "%w %h %X %Y" info: 2>/dev/null |
    awk -v from="$3" '{ gsub(/\+/, " "); print $3 + from, $4, $1, $2 }'
}
# The middle rows of the text lines in a rectangle of a screenshot (white menu text on the
# popup's dark ground), one per line, top to bottom.
text_lines() {  # screenshot "x y w h"
  local x y w h
  read -r x y w h <<<"$2"
  convert "$out/$1.png" -crop "$((w - 20))x${h}+$((x + 10))+${y}" +repage -colorspace gray -threshold 70% \
    -scale "1x${h}!" txt:- | awk -F'[(),: ]+' -v y0="$y" '
      NR > 1 { on = $3 + 0 > 0 }
      NR > 1 && on && !inline { s = $2 } NR > 1 && !on && inline { print y0 + int((s + $2) / 2) }
      NR > 1 { inline = on }'
}
# Each level of the menu opens by hovering a line of the window that appeared last; the sound
# is chosen with a click.
read -r nx ny nw nh < <(rect X_SOUNDNAME)
settle 20 || true
shot before_menu
# Takes screenshot <after> until a window of some size has appeared right of x in it: prints
# its "x y w h", or nothing when none came within the deadline.
await_window() {  # before after from_x
  local end=$((SECONDS + deadline)) b=
  while [ $SECONDS -lt $end ]; do
    shot "$2"
    b=$(diff_box "$1" "$2" "$3")
    [ -n "$b" ] && [ "$(echo "$b" | awk '{ print $3 * $4 }')" -gt 4000 ] && break
    b=
    sleep 0.2
  done
  echo "$b"
}
press X_SOUNDNAME
box=$(await_window before_menu menu1 "$nx")
check "[ -n '$box' ]" "the sound menu opens under the sound's name ($box)"
# The menu hangs below the name display; what changed above it is not the menu.
read -r bx by bw bh <<<"$box"
[ "$by" -lt $((ny + nh)) ] && { bh=$((bh - (ny + nh - by))); by=$((ny + nh)); }
box="$bx $by $bw $bh"
mapfile -t lines < <(text_lines menu1 "$box")
check "[ ${#lines[@]} -ge 4 ]" "the menu lists Bass, Drums, Effects and Synths (${#lines[@]} lines)"
xdotool mousemove $((bx + 30)) "${lines[1]:-0}" click 1
box2=$(await_window menu1 menu2 $((bx + bw)))
check "[ -n '$box2' ]" "Drums opens its submenus ($box2)"
mapfile -t lines2 < <(text_lines menu2 "$box2")
read -r b2x b2y b2w b2h <<<"$box2"
xdotool mousemove $((b2x + 30)) "${lines2[0]:-0}" click 1
box3=$(await_window menu2 menu3 $((b2x + b2w)))
check "[ -n '$box3' ]" "the first submenu opens its sounds ($box3)"
mapfile -t lines3 < <(text_lines menu3 "$box3")
check "[ ${#lines3[@]} -ge 2 ]" "the submenu lists its sounds (${#lines3[@]} lines)"
cp "$out/menu3.png" "$out/sound_menu.png"
read -r b3x _ _ _ <<<"$box3"
shot before_choice
xdotool mousemove $((b3x + 30)) "${lines3[1]:-0}" click 1
away
# The chosen sound plays at once: its name shows and the play button lights.
settle_after=0
await_change before_choice chosen "$nx $ny $nw $nh" "the chosen sound's name shows" 2
await_change before_choice chosen_play S_SYNTHPLAY "choosing a sound plays the pattern" 5
press S_SYNTHPLAY
away

# ---- Eight lights ---------------------------------------------------------------------------
# LED (row r, step s): the column of P_LED<s+1>, the row of P_LED<r+1>.
led() {  # row step
  local cx ry
  read -r cx _ _ _ < <(rect "P_LED$(printf %02d $(($2 + 1)))")
  read -r _ ry _ _ < <(rect "P_LED$(printf %02d $(($1 + 1)))")
  xdotool mousemove $((cx + 10)) $((ry + 11)) click 1
  sleep 0.15
}
settle 20 || true
shot before_lights
for step in 0 2 4 6 8 10 12 14; do
  led $(((step / 2) % 2 == 0 ? 14 : 16)) "$step"
done
away
# The LEDs without the step lights above them (the first click plays the pattern).
read -r _ top _ _ < <(rect P_LED18)
read -r _ bottom _ _ < <(rect P_LED01)
await_change before_lights lights "226 $((top - 4)) 476 $((bottom + 30 - top))" "eight lights are lit in the matrix" 1

# ---- Play with the step lights -------------------------------------------------------------
# An edit while stopped starts the pattern; PLAY switches it off and on again from step 0.
read -r sx sy _ _ < <(rect A_STEP01)
read -r ex ey ew eh < <(rect A_STEP16)
strip="$sx $sy $((ex + ew - sx)) $eh"
shot before_stop
press S_SYNTHPLAY
away
await_change before_stop stopped S_SYNTHPLAY "PLAY goes out" 2
settle 10 || true
shot stopped
press S_SYNTHPLAY
away
await_change stopped generator_playing "$strip" "the step lights follow the playing pattern" 1px
record $second playing
check "awk -v l=$(level playing) 'BEGIN { exit !(l > -45) }'" "the pattern sounds ($(level playing) dBFS)"
shot steps_a
end=$((SECONDS + deadline))
while :; do
  sleep 0.1
  shot steps_b
  [ "$(changed steps_a steps_b "$strip")" -gt 0 ] || [ $SECONDS -ge $end ] && break
done
check "[ $(changed steps_a steps_b "$strip") -gt 0 ]" "the lit step moves on"

# ---- Record two passes, stored by the second press -----------------------------------------
saved=$HOME/zelo/HYPERSAV
press S_SYNTHREC
away
from=$(stat -c %s "$SDL_DISKAUDIOFILE")
# Two passes of one pattern are two bars: 604,800 bytes of engine time; a little more.
await_sound $((2 * 302400 + 60000)) "$from" >/dev/null
shot before_store
press S_SYNTHREC
away
await_file "$saved/*.wav"
heard=$(( ($(stat -c %s "$SDL_DISKAUDIOFILE") - from) / 4 ))
take=$(ls "$saved"/*.wav 2>/dev/null | head -n 1) || true
check "[ -n '$take' ]" "the second RECORD stores the take in HYPERSAV"
frames=$( [ -n "$take" ] && soxi -s "$take" || echo 0)
# The take ends where the last pass heard before the press began: the two waited for, or one
# more when a busy machine was slow to deliver the press, never a part of a pass.
check "[ $((frames % 75600)) = 0 ] && [ $frames -ge 151200 ] && [ $frames -le $heard ]" \
  "the take is whole passes of a bar of the library ($frames frames, $heard heard)"
settle_after=1
await_change before_store stored P_LIST "the main page lists the new sound in its group" 1px
# The SYNTH group's button blinks: lit in the first 600 ms of every 1200 (unlit in "main",
# where the loop group was open).
settle_after=0
await_change main synth_lit G_GROUP09 "the SYNTH group's button lights"
settle_after=1
settle 20 || true
shot synth_group

# ---- In time with a drum loop ----------------------------------------------------------------
read -r lx ly lw lh < <(rect P_LIST)
read -r tx ty tw th < <(rect P_TRACKS)
pitch=35
first_block() {  # screenshot: the x of the first block in the list's first row
  convert "$out/$1.png" -crop "${lw}x1+${lx}+$((ly + 12))" +repage txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $3 + $4 + $5 > 200 && x == "" { x = $1 } END { print x }'
}
read -r mx my wo < <(marked_block synth_group) || true
check "[ -n '${mx:-}' ]" "the list marks the new sound"
check "[ '${wo:-}' = last ]" "the new sound's block ends the SYNTH group"
drag $((lx + ${mx:-0})) $((ly + ${my:-12})) $((tx + 4)) $((ty + 16))
away
await_change synth_group track1 "$tx $ty 100 32" "the new sound lies on track 1 at bar 1" 1px
press G_GROUP02
away
await_change track1 drums P_LIST "the drum group's samples fill the list"
block=$(first_block drums)
drag $((lx + ${block:-0} + 8)) $((ly + 12)) $((tx + 4)) $((ty + pitch + 16))
away
await_change drums track2 "$tx $((ty + pitch)) 100 32" "a drum loop lies on track 2 at bar 1" 1px

settle_after=0
xdotool key Home
settle 20 || true
shot song_stopped
from=$(stat -c %s "$SDL_DISKAUDIOFILE")
xdotool key space
await_change song_stopped song_playing B_PLAY "Space plays the song" 20
await_same song_stopped song_ended B_PLAY "the song ends by itself"
to=$(stat -c %s "$SDL_DISKAUDIOFILE")
dd if="$SDL_DISKAUDIOFILE" of="$work/song.raw" iflag=skip_bytes,count_bytes bs=64k skip=$((from / 4 * 4)) \
  count=$(((to - from) / 4 * 4)) status=none
# The take's notes, measured in its file: each starts within 44 frames (1 ms) of a multiple of
# 4725 (a sixteenth at 140). Then where the take lies in the song: the lag at which it matches
# the song best, which must be the song's first frame (bar 1, where the drum loop starts) within
# 1 ms. Together: the new sound's onsets lie on the drum loop's sixteenth grid.
sox "$take" -t raw -e signed -b 16 -c 2 "$work/take.raw"
cat > "$work/onsets.py" <<'EOF'
import array, sys
def left(path):
    pcm = array.array('h', open(path, 'rb').read())
    return pcm[0::2]
take, song = left(sys.argv[1]), left(sys.argv[2])
# Onsets of the take: a 32-frame window whose peak is four times the largest of the four
# windows before it, at its first frame above a third of that peak.
w = 32
peaks = [max(abs(v) for v in take[i:i + w]) for i in range(0, len(take) - w, w)]
onsets = [0] if peaks and peaks[0] > 1500 else []
for k in range(4, len(peaks)):
    if peaks[k] > 1500 and peaks[k] > 4 * max(peaks[k - 4:k]):
        first = next(i for i in range(k * w, k * w + w) if abs(take[i]) >= peaks[k] / 3)
        if not onsets or first - onsets[-1] > 2000:
            onsets.append(first)
worst = max((min(f % 4725, 4725 - f % 4725) for f in onsets), default=99999)
# The take in the song.
start = next((i for i, v in enumerate(song) if abs(v) > 100), 0)
span = min(30000, len(take))
best, lag_best = None, 0
for lag in range(max(0, start - 400), start + 400):
    c = sum(song[lag + i] * take[i] for i in range(0, span, 3) if lag + i < len(song))
    if best is None or c > best:
        best, lag_best = c, lag
print(len(onsets), worst, abs(lag_best - start))
EOF
read -r onsets worst lag < <(python3 "$work/onsets.py" "$work/take.raw" "$work/song.raw")
check "[ ${onsets:-0} -ge 8 ]" "the take's notes are found (${onsets:-0} onsets)"
check "[ ${worst:-99999} -le 44 ]" "each lies on the sixteenth grid within 1 ms (worst ${worst:-none} frames)"
check "[ ${lag:-99999} -le 44 ]" "the song plays the take from the drum loop's first frame (${lag:-none} frames apart)"

dismiss_unasked_box song_ended

# ---- The page's other controls --------------------------------------------------------------
# Back on the page (it plays as it opens); the screen moves while it plays, so each check looks
# at its own element.
settle 20 || true
shot main_again
press B_SYNTH
away
await_change main_again page_again P_MATRIX "SYNTH opens the generator page again"
read -r mx my mw mh < <(rect P_MATRIX)
leds="226 $((top - 4)) 476 $((bottom + 30 - top))"
before=page_again
for step in "B_SOUNDNEXT the next sound" "B_SOUNDPREV the sound before"; do
  read -r element what <<<"$step"
  press "$element"
  away
  await_change $before "$element" "$nx $ny $nw $nh" "$element shows $what" 2
  before=$element
done
focus_window
xdotool key Right
await_change $before key_right "$nx $ny $nw $nh" "the Right key steps to the next sound" 2
xdotool key Left
await_change key_right key_left "$nx $ny $nw $nh" "the Left key steps back" 2
press S_MATRIXMODE
away
await_change key_left alt_mode S_MATRIXMODE "ALT MODE switches to legato" 5
press S_SYFILTER
away
await_change alt_mode filter_on S_SYFILTER "the filter switch lights" 5
# Pattern 2: selected, its empty matrix shows; a light in it; switched into playback, its
# indicator lights when its turn comes.
press S_PATSEL2
away
await_change filter_on pattern2 "$leds" "pattern 2 shows its own (empty) matrix" 1
led 12 3
away
press S_PATPLAY2
away
await_change pattern2 pattern2_plays A_PATLIT2 "pattern 2 takes its turn in playback" 5
press B_SYNTHCLEAR
away
# The matrix then shows what it showed before the eight lights: pattern 1 with its one note.
await_same before_lights cleared "$leds" "CLEAR leaves pattern 1 with its one note"
# STORE keeps one pass of the cleared pattern without recording: one bar.
count=$(ls "$saved"/*.wav | wc -l)
press B_SYNTHSTORE
away
end=$((SECONDS + deadline))
while [ "$(ls "$saved"/*.wav 2>/dev/null | wc -l)" -le "$count" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
stored=$(ls -t "$saved"/*.wav 2>/dev/null | head -n 1)
frames=$(soxi -s "$stored" 2>/dev/null || echo 0)
check "[ '$frames' = 75600 ]" "STORE keeps one bar of the library ($frames frames)"
settle_after=1
await_change cleared stored2 P_LIST "STORE shows the main page with the new sound" 1px

# A loop dropped on SYNTH becomes sound 0 and plays; the close button leaves the page.
press G_GROUP01
away
await_change stored2 loops P_LIST "the loop group's samples fill the list"
block=$(first_block loops)
read -r sx sy sw sh < <(rect B_SYNTH)
settle_after=0
drag $((lx + ${block:-0} + 8)) $((ly + 12)) $((sx + sw / 2)) $((sy + sh / 2))
away
await_change loops dropped P_MATRIX "a loop dropped on SYNTH opens the generator page"
record $second sound_zero
check "awk -v l=$(level sound_zero) 'BEGIN { exit !(l > -45) }'" "the dropped loop plays as sound 0 ($(level sound_zero) dBFS)"
shot sound_zero
press B_SYNTHCLOSE
away
await_change sound_zero closed P_MATRIX "the close button leaves the generator page"
settle_after=1
settle 20 || true
record $second after_close
check "awk -v l=$(level after_close) 'BEGIN { exit !(l < -80) }'" "leaving the page stops the sound ($(level after_close) dBFS)"

quit_by_escape
expect_program_ends "the quit questions"
check "grep -q -- '^\"Synth 1\"' '$state' && grep -q -- '^\"Synth 2\"' '$state'" \
  "the take and the stored sound are kept as Synth 1 and Synth 2"
check "! grep -q -- '\[hyper\]' '$state'" "no name of a take holds its file's path"
exit $fail
