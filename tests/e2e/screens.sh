#!/usr/bin/env bash
# Every page at each of the four layouts, as a user first meets them, with a screenshot of each
# into <output folder>/<layout>/: the setup dialog of a fresh home; then, installed, the main
# page, the mixer and time-stretch panels, the generator and effect pages, the info picture, the
# disk menu, the quit question, the help prompt with its option ticked by a click, the hover help
# it switches on, and the credits it shows. The X server's screen size picks the layout; the
# program is started anew for each. Every step waits for what it looks for, with a deadline.
# Usage: screens.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"
top=$out

# Colours of the dialogs: button faces, the check box's field, the hover tip's ground.
button_rgb="51,59,71"
field_rgb="18,20,26"
tip_rgb="255,255,225"

# Presses an element's middle, then moves the pointer away so no button stays lit by hover.
click() {
  local x y w h
  read -r x y w h < <(rect "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  away
}
# The pointer out of the way: the screen's bottom right corner, outside every help area.
away() { xdotool mousemove $((screen_w - 2)) $((screen_h - 2)); }

# The boxes of one colour in a screenshot, as "w h x y" lines (largest first), each at least
# $3 pixels in area.
boxes() {  # screenshot rgb least-area
  convert "$out/$1.png" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -define connected-components:verbose=true -define connected-components:area-threshold="$3" \
    -connected-components 8 null: 2>/dev/null |
    awk '/\(255,255,255\)|gray\(255\)|white/ { split($2, g, /[x+]/); print g[1], g[2], g[3], g[4] }' | sort -k1,1nr -k2,2nr
}

# Pixels of one colour in a screenshot.
colour_pixels() {  # screenshot rgb
  convert "$out/$1.png" -format %c histogram:info:- | awk -v c="($2)" 'index($0, c) { n += $1 } END { print n + 0 }'
}

# Takes screenshot <name> until the predicate holds, at most $deadline seconds.
await_shot() {  # name predicate what
  local end=$((SECONDS + deadline))
  while :; do
    shot "$1"
    eval "$2" && break
    [ $SECONDS -ge $end ] && break
    sleep 0.2
  done
  check "$2" "$3"
}

one_layout() {  # screen width, height, layout name, Skalierung
  screen_w=$1 screen_h=$2 coordinates=k_$3 skalierung=$4
  versatz_x=0 versatz_y=0
  [ "$3" = 1280 ] && versatz_y=32
  out=$top/$3
  mkdir -p "$out"
  echo "---- $3 x $((screen_h - 2 * versatz_y)) on a screen of ${screen_w}x${screen_h}"
  start_xvfb
  window=

  # A fresh home: the setup dialog; Escape ends the program without installing.
  rm -rf "$HOME" "$TMPDIR"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TMPDIR"
  # The first client of a server that has just come up is at times refused on a busy machine:
  # a program that ended at once is started once more.
  local try
  for try in 1 2; do
    "$data/zelo" &
    zelo=$!
    away
    local end=$((SECONDS + deadline))
    while kill -0 $zelo 2>/dev/null && [ $SECONDS -lt $end ]; do
      shot setup
      setup_dialog_shown setup && break
      sleep 0.2
    done
    kill -0 $zelo 2>/dev/null && break
    wait $zelo || true
    echo "note: the program could not reach the X server at its first start; starting it again"
  done
  await_shot setup "setup_dialog_shown setup" "the setup dialog shows at $3"
  focus_window
  # A move the dialog sees, so no button under the pointer's first place stays lit.
  xdotool mousemove $((screen_w / 2)) $((screen_h - 3))
  away
  settle 20 || true
  cp "$out/.still_a.png" "$out/setup.png"
  # Escape asks whether to leave the setup; Yes ends the program.
  local end=$((SECONDS + deadline))
  while kill -0 $zelo 2>/dev/null && [ $SECONDS -lt $end ]; do
    xdotool key Escape
    sleep 0.5
    xdotool key y
    sleep 0.5
  done
  expect_program_ends "Escape and Yes in the setup dialog"

  # Installed, with the hover help off as at every first start.
  installed_home
  "$data/zelo" &
  zelo=$!
  focus_window
  await_main_page
  # Each step: the element pressed, the screenshots before and after, where it shows, what it is.
  local element before after where what
  while read -r element before after where what <&3; do
    click "$element"
    await_change "$before" "$after" "$where" "$what"
  done 3<<'STEPS'
B_MIXER   main    mixer   P_MIXERPANEL   the mixer panel opens
B_STRETCH mixer   stretch P_STRETCHPANEL the time-stretch panel opens
B_STRETCH stretch groups  P_STRETCHPANEL the sound groups come back
B_SYNTH   groups  synth   P_TRACKS       the generator page shows
B_SYNTH   synth   main2   B_SYNTH        the main page comes back
B_EFFECTS main2   effects B_EFFECTS      the effect page shows
B_EFFECTS effects main3   P_TRACKS       the main page comes back from the effect page
B_INFO    main3   info    P_TRACKS       the info picture shows
B_INFO    info    main4   P_TRACKS       the info picture closes
STEPS

  local x y w h
  read -r x y w h < <(rect B_DISK)
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  await_change main4 disk_menu B_NEW "the disk menu opens"
  xdotool key Escape
  await_same main4 disk_closed B_NEW "Escape closes the disk menu"

  dismiss_boxes=0
  xdotool key Escape
  await_shot quit_question "box_shown main4" "Escape asks the quit question"
  xdotool key n
  await_same main4 quit_kept P_TRACKS "No keeps the program"

  # F1: the help prompt. Its check box switches the hover help on; Return is OK.
  away
  xdotool key F1
  await_shot help_prompt "box_shown main4" "F1 shows the help prompt"
  settle 20 || true
  cp "$out/.still_a.png" "$out/help_prompt.png"
  local bw bh bx by
  bx=
  read -r bw bh bx by < <(boxes help_prompt "$field_rgb" 40 | awk '$1 >= 8 && $1 <= 40 && $2 >= 8 && $2 <= 40 && ($1 - $2) ^ 2 <= 9' | head -1) || true
  check "[ -n '${bx:-}' ]" "the help prompt has its check box"
  [ -n "${bx:-}" ] || return 0
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  away
  await_shot help_ticked "[ \$(colour_pixels help_ticked '255,166,64') -ge 6 ]" "the check box is ticked"
  xdotool key Return
  await_same main4 help_closed P_TRACKS "OK closes the help prompt"

  # The pointer rests over the disk button's help area: the tip comes.
  read -r x y w h < <(rect H_FILE)
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  await_shot hover_tip "[ \$(colour_pixels hover_tip '$tip_rgb') -ge 150 ]" "the hover help shows its tip"
  away

  # The help prompt again: its last button shows the credits.
  xdotool key F1
  await_shot help_prompt2 "box_shown main4" "F1 shows the help prompt again"
  settle 20 || true
  cp "$out/.still_a.png" "$out/help_prompt2.png"
  bx=
  read -r bw bh bx by < <(boxes help_prompt2 "$button_rgb" 200 | sort -k4,4n -k3,3nr | head -1) || true
  check "[ -n '${bx:-}' ]" "the help prompt has its buttons"
  [ -n "${bx:-}" ] || return 0
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  away
  await_shot credits "[ \$(changed help_prompt2 credits '$((screen_w / 10)) $((screen_h / 6)) $((screen_w * 8 / 10)) $((screen_h / 8))') -ge 2000 ]" \
    "the credits window shows"
  settle 20 || true
  cp "$out/.still_a.png" "$out/credits.png"
  xdotool key Escape
  await_same main4 credits_closed P_TRACKS "Escape closes the credits"
  dismiss_boxes=1

  quit_with_defaults
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=
}

# ZELO_SCREEN_LAYOUTS picks some of the layouts ("1280 640", say) when only those are wanted.
for layout in ${ZELO_SCREEN_LAYOUTS:-1280 1024 800 640}; do
  case $layout in
    1280) one_layout 1280 1024 1280 40 ;;
    1024) one_layout 1024 768 1024 32 ;;
    800) one_layout 800 600 800 25 ;;
    640) one_layout 640 480 640 20 ;;
  esac
done
exit $fail
