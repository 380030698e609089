#!/usr/bin/env bash
# What the screen keeps showing through the real window under Xvfb: the open group's button
# blinks, lit first, the play button stays lit while the song plays (started with Space), the
# top bar's master fader moves the mixer page's along, and the time-stretch page's target
# display opens the tempo dialog with the keyboard in the target box.
# Usage: screen_faults.sh <medium data folder holding "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$1" "$2"
start_xvfb
start_installed

# Pictures of an element taken over about two seconds, each compared with the first; prints
# the most pixels any of them differed in.
steady() {  # element name
  local i d most=0
  shot "$2_0"
  for i in 1 2 3 4 5 6 7 8; do
    sleep 0.25
    shot "$2_$i"
    d=$(changed "$2_0" "$2_$i" "$1")
    [ "${d%.*}" -gt "$most" ] && most=${d%.*}
  done
  echo "$most"
}

# A group opens: its button lights, then blinks (out for the second 600 ms of every 1200). A
# picture of the blink is taken as it comes, not after the screen came to rest.
read -r gx gy gw gh < <(rect G_GROUP03)
xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2)) click 1
away
await_change main group_open P_LIST "the third group's samples fill the list"
settle_after=0
await_change main group_lit G_GROUP03 "the third group's button lights"
end=$((SECONDS + deadline))
until [ "$(changed main group_dark G_GROUP03)" = 0 ] || [ $SECONDS -ge $end ]; do shot group_dark; done
check "[ $(changed main group_dark G_GROUP03) = 0 ]" "the open group's button blinks out"
await_change main group_lit_again G_GROUP03 "the open group's button blinks on again"

# Space plays the song: the play button lights and stays lit while it plays.
settle_after=0
focus_window
shot before_play
xdotool key space
await_change before_play playing B_PLAY "Space lights the play button"
n=$(steady B_PLAY play_lit)
check "[ $n -eq 0 ]" "the play button stays lit while the song plays ($n pixels changed)"
xdotool key space
settle_after=1
await_same before_play stopped B_PLAY "Space stops the song and the play button goes out"

# The mixer shows the second master fader; dragging the top bar's moves it along.
press B_MIXER
away
await_change stopped mixer P_MIXERPANEL "the mixer page opens"
read -r mx my mw mh < <(rect R_MASTER)
# The knob stands at the master volume of a fresh installation, about four fifths along.
drag $((mx + mw * 82 / 100)) $((my + mh / 2)) $((mx + mw / 5)) $((my + mh / 2))
away
await_change mixer master_moved R_MASTER2 "the mixer's master fader follows the top bar's" 20px
press B_MIXERCLOSE
away
settle 20 || true
shot mixer_closed

# The target display opens the tempo dialog with the target box taking the keys.
press B_STRETCH
away
await_change mixer_closed stretch_page P_STRETCHPANEL "the stretch page opens"
dismiss_boxes=0
press X_STRETCHTARGET
end=$((SECONDS + deadline))
until box_shown stretch_page || [ $SECONDS -ge $end ]; do sleep 0.2; done
check "box_shown stretch_page" "the target display opens the tempo dialog"
settle 10 || true
xdotool type --delay 40 "100"
xdotool key Return
away
dismiss_boxes=1
await_change stretch_page target_typed X_STRETCHTARGET "the typed tempo reaches the target display" 50px
check "[ $(changed stretch_page target_typed X_STRETCHSOURCE) -eq 0 ]" "the source display keeps its tempo"

quit_with_defaults
exit $fail
