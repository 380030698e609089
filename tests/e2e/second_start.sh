#!/usr/bin/env bash
# Starts that cannot or need not open a window end at once and say why on the terminal: one
# without any display, one whose display cannot be reached, and a second start for the same
# user while Zelo runs, even with a temp folder of its own; that one leaves the running
# program as it was.
# Usage: second_start.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_scenario "$@"

# Runs the program to its end (at most $deadline seconds); its terminal output goes to $work/$1.
run_to_end() {  # name [env settings...]
  local name=$1 rc=0
  shift
  timeout "$deadline" env "$@" "$data/zelo" >"$work/$name" 2>&1 || rc=$?
  echo "$rc"
}

rc=$(run_to_end nodisplay -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
check "[ $rc = 1 ] && grep -q 'no display was found' '$work/nodisplay'" \
  "a start without a display ends at once and says so (exit $rc: $(tail -n 1 "$work/nodisplay"))"
rc=$(run_to_end gone -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97)
check "[ $rc = 1 ] && grep -q 'display :97 could not be reached' '$work/gone'" \
  "a start on a display that cannot be reached ends at once and says so (exit $rc: $(tail -n 1 "$work/gone"))"
check "[ ! -e '$state' ]" "neither start touched the state"

start_xvfb
"$data/zelo" &
zelo=$!
install_by_setup

# A second start with another temp folder meets the first through the configuration folder.
mkdir -p "$work/tmp2"
rc=$(run_to_end second TMPDIR="$work/tmp2")
check "[ $rc = 0 ] && grep -q 'already running' '$work/second'" \
  "a second start ends at once and says that Zelo runs (exit $rc: $(tail -n 1 "$work/second"))"
check "kill -0 $zelo" "the first program runs on"
shot after_second
check "[ $(changed main after_second '0 0 1280 1024') -lt 2000 ]" "the first program's screen is as it was"

quit_by_escape
expect_program_ends "the quit questions"
exit $fail
