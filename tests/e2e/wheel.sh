#!/usr/bin/env bash
# The mouse wheel through the real window under Xvfb, on the built medium with a fresh home:
# after "start now" the loop group is opened; the wheel turned down over the list scrolls it
# (its rows and its fader move) and turned up shows its first rows again; turned down over the
# tracks it scrolls the bars (the ruler's numbers change) and turned up over the ruler brings
# bar 1 back; turned up over the tempo fader it moves the knob a step. Each check polls the
# screen until it holds or its deadline passes; the screenshots stay in the output folder.
# Usage: wheel.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
start_xvfb
start_installed

open_loop_group loops

# Turns the wheel over the middle of an element: button 4 is a notch up, 5 a notch down.
turn() {  # element button notches
  local x y w h
  read -r x y w h < <(rect "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat "$3" --delay 80 "$2"
  away
}

# The list: a notch down shows it from its second row, and its fader's knob moves down.
turn P_LIST 5 1
await_change loops list_down P_LIST "the wheel down over the list scrolls it"
await_change loops list_down R_LISTSCROLL "the list's fader follows the wheel" 20px
turn P_LIST 4 1
await_same loops list_up P_LIST "the wheel up over the list shows its first rows again"
await_same loops list_up R_LISTSCROLL "the list's fader is back at the top"

# The bars: three notches down over the tracks scroll them on, the ruler numbers the bars now
# shown and the bar fader's knob moves right; up over the ruler brings bar 1 back.
turn P_TRACKS 5 3
await_change list_up bars_down X_RULER "the wheel down over the tracks scrolls the bars" 200px
await_change list_up bars_down R_HSCROLL "the bar fader follows the wheel" 20px
turn X_RULER 4 3
await_same list_up bars_up X_RULER "the wheel up over the ruler brings bar 1 back"

# A fader: a notch up over the tempo fader moves its knob a step to the right.
turn R_TEMPO 4 1
await_change bars_up tempo_up R_TEMPO "the wheel up over the tempo fader moves its knob" 20px

quit_with_defaults
exit $fail
