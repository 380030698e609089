#!/usr/bin/env bash
# Every key and click arrives, at a typist's and a clicker's pace, through the real window under
# Xvfb. In the save dialog 50 characters are typed and 40 separate taps of Backspace at 15 a
# second take exactly 40 of them away; Tab leads on to the song name and the composer without a
# pause between; Ctrl+Backspace takes a word and Ctrl+A selects a field's text; Return saves, and
# the file's name and texts show whether every key landed where it was meant. On the mixer page
# the A and B switches of channel 1, pressed within a fifth of a second, both switch. On the
# generator page the 16 lights of one row, clicked left to right at 5 a second, all change.
# Usage: keys_and_clicks.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
start_xvfb
start_installed

# Waits for screenshot <name> to meet the condition (the rest, evaluated), at most $deadline
# seconds; answers an unasked message box meanwhile.
expect() {  # name what condition...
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

# ---- The save dialog ------------------------------------------------------------------------
disk_menu main 2 || exit 1
expect save_dialog "\"Save mix...\" opens the save dialog" 'box_shown main' || exit 1
settle 20 || true
# Nothing waits for the screen between the keys: each must arrive however they bunch up.
xdotool type --delay 30 "keepthese1$(printf 'x%.0s' $(seq 40))"
xdotool key --delay 66 --repeat 40 BackSpace
xdotool key Tab
xdotool type --delay 30 "Night Drive"
xdotool key ctrl+BackSpace
xdotool type --delay 30 "Ride"
xdotool key Tab
xdotool type --delay 30 "Ada Lovelace"
xdotool key ctrl+a
xdotool type --delay 30 "Grace Hopper"
xdotool key Return
saved() { find "$HOME/zelo" -maxdepth 1 -type f -name '*.zub' ! -name '.*' -size +0 | head -1; }
end=$((SECONDS + deadline))
while [ -z "$(saved)" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
mixfile=$(saved)
check "[ '$(basename "${mixfile:-none}")' = keepthese1.zub ]" \
  "40 taps of Backspace take 40 characters away and Return saves (${mixfile:-no file})"
check "grep -qa 'Night Ride' '${mixfile:-/dev/null}'" "Tab leads on to the song name; Ctrl+Backspace takes its last word"
check "grep -qa 'Grace Hopper' '${mixfile:-/dev/null}' && ! grep -qa 'Ada' '${mixfile:-/dev/null}'" \
  "Tab leads on to the composer; Ctrl+A selects the field's text, which typing replaces"
expect saved "the dialog closes" '! box_shown main'
away
settle 20 || true
shot saved

# ---- Two switches in quick succession -------------------------------------------------------
press B_MIXER
away
await_change saved mixer P_MIXERPANEL "the mixer panel opens"
read -r ax ay aw ah < <(rect S_MIXA01)
read -r bx by bw bh < <(rect S_MIXB01)
# Both presses in one go: well within the double-click time, a few pixels apart.
xdotool mousemove $((ax + aw / 2)) $((ay + ah / 2)) click 1 mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
away
await_change mixer switched_b S_MIXB01 "the second switch, pressed right after the first, switches" 20
check "[ \"\$(changed mixer switched_b S_MIXA01)\" -ge $((aw * ah / 5)) ]" "the first switch switches too"

# ---- Sixteen lights of one row at 5 clicks a second -----------------------------------------
press B_SYNTH
away
settle_after=0  # the page plays its pattern as it opens
await_change switched_b generator P_MATRIX "SYNTH opens the generator page with its LED matrix"
press S_SYNTHPLAY
away
settle 20 || true
shot before_lights
# LED (row r, step s): the column of P_LED<s+1>, the row of P_LED<r+1>; a light's face is about
# 20 x 22 pixels from there.
led_at() {  # row step
  local cx ry
  read -r cx _ _ _ < <(rect "P_LED$(printf %02d $(($2 + 1)))")
  read -r _ ry _ _ < <(rect "P_LED$(printf %02d $(($1 + 1)))")
  echo "$((cx + 2)) $((ry + 3)) 16 16"
}
for step in $(seq 0 15); do
  read -r x y _ _ <<<"$(led_at 10 "$step")"
  xdotool mousemove $((x + 8)) $((y + 8)) click 1
  sleep 0.2  # a user's pace: five clicks a second
done
away
# The first click started the pattern; PLAY stops it, so the lights hold still.
shot lights_playing
press S_SYNTHPLAY
away
await_change lights_playing lights S_SYNTHPLAY "PLAY goes out" 2
lit=0
for step in $(seq 0 15); do
  [ "$(changed before_lights lights "$(led_at 10 "$step")")" -ge 40 ] && lit=$((lit + 1))
done
check "[ $lit -eq 16 ]" "all 16 lights of the row change ($lit of 16)"

quit_with_defaults
exit $fail
