#!/usr/bin/env bash
# Walks through the main page's buttons under Xvfb on the built medium: opens the mixer and
# time-stretch panels, the generator and effect pages, switches loop on and shows the info
# picture, with a screenshot after each step. Each step must light its button (or change
# the page) on screen; the disk menu opens and closes with Escape and with a click beside it; the walk ends with
# Escape and Yes to the quit question. Every check waits for what it looks for, with a deadline.
# Usage: pages_walk.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
installed_home
start_xvfb

# Presses an element's middle, then moves the pointer away so no button stays lit by hover.
click() {
  read -r x y w h < <(rect "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool mousemove 5 1015
}

"$data/zelo" &
zelo=$!
focus_window
await_main_page

click B_MIXER;   await_change main mixer B_MIXER "the mixer button lights"
await_change main mixer P_MIXERPANEL "the mixer panel replaces the sound groups"
click B_STRETCH; await_change main stretch B_STRETCH "the stretch button lights"
await_change mixer stretch B_MIXER "the mixer button goes out when the stretch panel opens"
click B_STRETCH; await_change stretch panels_closed P_STRETCHPANEL "the sound groups come back"
click B_SYNTH;   await_change main synth P_TRACKS "the generator page replaces the main page"
click B_SYNTH;   await_change synth back B_SYNTH "the main page comes back"
click B_EFFECTS; await_change main effects B_EFFECTS "the effects button lights on the effect page"
click B_EFFECTS; await_change effects main2 P_TRACKS "the main page comes back from the effect page"
click B_LOOP;    await_change main2 loop B_LOOP "loop lights"
click B_INFO;    await_change loop info P_TRACKS "the info picture shows"
click B_INFO;    await_change info info_closed P_TRACKS "the info picture closes again"
# The disk menu opens at the pointer; Escape dismisses it, and so does a click beside it. Where
# it stood, the page is as it was before.
read -r x y w h < <(rect B_DISK)
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
await_change info_closed disk_menu B_NEW "the disk menu opens over the page"
xdotool key Escape
await_same info_closed disk_escaped B_NEW "Escape closes the disk menu"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
await_change info_closed disk_menu2 B_NEW "the disk menu opens again"
xdotool mousemove 900 600 click 1
xdotool mousemove 5 1015
await_same info_closed disk_closed B_NEW "a click beside the disk menu closes it"

quit_by_escape
expect_program_ends "the quit question"
exit $fail
