# Sourced by the Xvfb scenarios: the pieces every session with the real window needs.

# Writes the state file, working folder and cache of a finished installation into $HOME, so the
# program starts in normal work.
installed_home() {
  local working=$HOME/zelo/
  mkdir -p "$working" "$XDG_CONFIG_HOME/zelo"
  : > "$working/flint20"
  # The installer writes the medium's catalogue under the working folder and the start mix;
  # an installation's state file is longer than 12,000 bytes, which the start mix value (a
  # path that does not exist, so the default mix is taken) makes sure of. A medium without a
  # catalogue gets one sample, so that the state file is whole.
  local catalogue=${data:-.}/../zub/flint20.inf
  {
    printf '"%s"\r\n' "$working"
    printf '"%12100s"\r\n' ""
    if [ -f "$catalogue" ]; then
      tail -n +3 "$catalogue"
    else
      printf '#FALSE#\r\n'
      for _ in 4 5 6 7 8 9 10 11 12 13; do printf '""\r\n'; done
      printf '"[SAMPLES]"\r\n1\r\n6\r\n""\r\n4096\r\n302400\r\n"Loop"\r\n""\r\n1\r\n1\r\n""\r\n0\r\n""\r\n'
    fi
  } > "$XDG_CONFIG_HOME/zelo/g_zelo.inf"
}

# The X server's screen size; the program chooses its layout by it. A scenario that looks at
# another layout sets these, and the layout's coordinate file and offsets below, before it starts.
screen_w=${screen_w:-1280}
screen_h=${screen_h:-1024}

# Starts an X server of screen_w x screen_h (1280 x 1024 unless set) on a free display; sets xvfb (its pid) and DISPLAY. Another
# session may take the same free display at the same moment: the display is ours when its lock
# file names our server.
start_xvfb() {
  local n try
  for try in 1 2 3 4 5; do
    for n in $(seq 90 130); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break; done
    # A key xdotool taps is never held long enough to repeat on purpose; on a starved machine the
    # server could still start repeating a tapped Space before its release is handled, and a
    # second Space stops the song it just started.
    # -noreset: the server must not reset when its last client leaves (the readiness probe, a
    # program that ended), or the next program may meet it resetting and find no display.
    Xvfb ":$n" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset -ardelay 60000 -arinterval 1000 >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    # A busy machine may take many seconds to bring the server up.
    for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ] && return 0
    kill $xvfb 2>/dev/null || true
    xvfb=
  done
  echo "FAIL: no X server of our own"
  exit 1
}

# The start of a scenario on the built medium: $1 is the medium's data folder holding the
# program file "zelo", $2 the folder for the screenshots. Without a content kit the scenario is
# skipped (77). A fresh home, config and temp folder live in a work folder that goes at the
# end, with the program ($zelo) and the X server; the sound goes to SDL's dummy output unless
# the scenario chose another ($scenario_audio).
begin_scenario() {
  data=${1%/}
  out=$2
  mkdir -p "$out"
  if [ ! -f "$data/seiten" ] || [ ! -x "$data/zelo" ]; then
    echo "SKIP: no content kit in $data"
    exit 77
  fi
  work=$(mktemp -d)
  zelo=
  xvfb=
  trap '[ -n "$zelo" ] && kill $zelo 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TMPDIR=$work/tmp
  export SDL_AUDIODRIVER=${scenario_audio:-dummy}
  # The program names each stop of a playing song and why on its error output (the test's log).
  export ZELO_TRACE=1
  # In the sanitizer build the X server's GL libraries keep memory to the end; the unit tests
  # check the program's own code for leaks, the scenarios what the user sees.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TMPDIR"
  state=$XDG_CONFIG_HOME/zelo/g_zelo.inf
}

# The pointer out of the way, below the layout.
away() { xdotool mousemove 5 1015; }

# Rectangle of a named element from the layout's coordinate file in $data (the 1280 layout
# unless $coordinates names another): "x y w h" on the screen, where the layout sits centred
# (32 pixels down) on the 1280 x 1024 screen. The file's values are layout pixels times 40 /
# Skalierung ($skalierung).
versatz_x=${versatz_x:-0}
versatz_y=${versatz_y:-32}
coordinates=${coordinates:-k_1280}
skalierung=${skalierung:-40}
rect() {
  awk -v name="$1" -v vx=$versatz_x -v vy=$versatz_y -v s=$skalierung '
    { sub(/\r$/, "") }
    function p(v) { return int(v * s / 40) }
    blk == 0 { split($0, a, "("); gsub(/ /, "", a[1]); cur = a[1]; blk = 1; next }
    { v[blk++] = $0; if (blk == 11) { if (cur == name) { print p(v[1]) + vx, p(v[2]) + vy, p(v[9]), p(v[10]); exit } blk = 0 } }
  ' "$data/$coordinates"
}

# How long one wait for the screen or the program may take, in seconds: a sanitizer build on a
# busy machine takes many times longer than a release build on a quiet one.
deadline=${ZELO_E2E_DEADLINE:-60}

# Screenshots go to $out; each scenario sets it. shot <name> takes the whole screen.
shot() { timeout 30 import -window root "$out/$1.png"; }

# An element's rectangle, or a rectangle given as "x y w h".
area() {
  if [[ $1 =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]]; then echo "$1"; else rect "$1"; fi
}

# Pixels of an element's rectangle (or of "x y w h") that differ between two screenshots.
changed() {  # before after element
  local x y w h
  read -r x y w h < <(area "$3")
  compare -metric AE -crop "${w}x${h}+${x}+${y}" "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d" " -f1 || true
}

# Waits until the screen holds still (two pictures 0.4 s apart are equal), at most $1 seconds.
# The open group's button blinks for as long as its group is shown: the screen holds still when
# nothing but the group buttons changed.
blinking=
still_same() {  # picture picture
  if [ -z "$blinking" ]; then
    local g x y w h
    for g in G_GROUP01 G_GROUP02 G_GROUP03 G_GROUP04 G_GROUP05 G_GROUP06 G_GROUP07 G_GROUP08 G_GROUP09 \
      G_GROUP10 G_GROUP12; do
      read -r x y w h < <(rect $g)
      [ -n "$x" ] && blinking+="rectangle $x,$y $((x + w - 1)),$((y + h - 1)) "
    done
    blinking+="point 0,0"
  fi
  [ "$(convert "$1" "$2" -compose difference -composite -fill black -draw "$blinking" \
    -format "%[fx:maxima]" info: 2>/dev/null)" = "0" ]
}
settle() {
  local end=$((SECONDS + ${1:-$deadline}))
  timeout 30 import -window root "$out/.still_a.png"
  while [ $SECONDS -lt $end ]; do
    sleep 0.4
    timeout 30 import -window root "$out/.still_b.png"
    still_same "$out/.still_a.png" "$out/.still_b.png" && return 0
    mv "$out/.still_b.png" "$out/.still_a.png"
  done
  return 1
}

fail=0
check() {  # condition message
  if eval "$1"; then echo "ok: $2 [${SECONDS}s]"; else echo "FAIL: $2"; fail=1; fi
}

# A message box of the program that no step asked for (on a slow machine a stop may warn once
# that the sound output could not keep up) is answered with Return while a step waits, so the
# step goes on; scenarios that check a box of their own set dismiss_boxes=0 around it. The box's
# title bar crosses the screen's middle column in its own colour.
dismiss_boxes=1
dismiss_unasked_box() {  # screenshot
  [ "$dismiss_boxes" = 1 ] || return 0
  local n
  n=$(convert "$out/$1.png" -crop "1x240+$((screen_w / 2))+$((screen_h / 2 - 132))" +repage txt:- | grep -c "(41,46,56" || true)
  if [ "$n" -ge 12 ]; then
    echo "note: answered a message box of the program with Return"
    xdotool key Return
  fi
}

# Waits until a file matching the pattern is there, at most $deadline seconds, answering a box
# no step asked for meanwhile: a store renders while the sound runs, and on a busy machine the
# sound-output warning can come up in the middle and hold the program until it is answered.
await_file() {  # pattern (a glob, quoted)
  local end=$((SECONDS + deadline))
  until compgen -G "$1" >/dev/null; do
    [ $SECONDS -ge $end ] && return 0
    shot .await_file
    dismiss_unasked_box .await_file
    sleep 0.2
  done
}

settle_after=1  # 0 while something moves on its own (a playing song)
# Takes screenshot <after> until the element's rectangle differs from screenshot <before> in at
# least pct per cent of its pixels (default 10; "<n>px" asks for n pixels), at most $deadline
# seconds; then lets the screen settle (fades run to their end) and takes <after> again.
await_change() {  # before after element what [pct]
  local end=$((SECONDS + deadline)) d=0 w h
  read -r _ _ w h < <(area "$3")
  local need
  case ${5:-10} in
    *px) need=${5%px} ;;
    *) need=$((w * h * ${5:-10} / 100)) ;;
  esac
  while :; do
    shot "$2"
    d=$(changed "$1" "$2" "$3")
    [ "${d%.*}" -ge "$need" ] && break
    [ $SECONDS -ge $end ] && break
    dismiss_unasked_box "$2"
    sleep 0.2
  done
  if [ "${d%.*}" -ge "$need" ] && [ "$settle_after" = 1 ] && settle 20; then
    cp "$out/.still_a.png" "$out/$2.png"  # the screen as it came to rest
    d=$(changed "$1" "$2" "$3")
  fi
  check "[ ${d%.*} -ge $need ]" "$4 ($3 changed $d of $((w * h)) pixels)"
}

# Takes screenshot <after> until the element's rectangle is pixel for pixel as in <before>, and
# still is half a second later, at most $deadline seconds. A single picture can catch the play
# button unlit for a moment while the song plays on (the program redraws it at times), which is
# no stop.
await_same() {  # before after element what
  local end=$((SECONDS + deadline)) d=0
  while :; do
    shot "$2"
    d=$(changed "$1" "$2" "$3")
    if [ "${d%.*}" -eq 0 ]; then
      sleep 0.5
      shot "$2"
      d=$(changed "$1" "$2" "$3")
      [ "${d%.*}" -eq 0 ] && break
    fi
    [ $SECONDS -ge $end ] && break
    dismiss_unasked_box "$2"
    sleep 0.2
  done
  check "[ ${d%.*} -eq 0 ]" "$4 ($3 differs in $d pixels)"
}

# Waits until the program's window is shown, then gives it the keyboard: without a window
# manager the keys of xdotool go to the window that holds the input focus, and the dialogs
# follow the pointer only in the window that has it.
window=
focus_window() {
  local end=$((SECONDS + deadline))
  while [ -z "$window" ] && [ $SECONDS -lt $end ]; do
    window=$(xdotool search --onlyvisible --name Zelo 2>/dev/null | head -1 || true)
    [ -n "$window" ] || sleep 0.1
  done
  [ -n "$window" ] && timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# A message box stands at the middle of the screen: its 300 x 60 centre differs from the
# reference screenshot in most of its pixels.
box_shown() {  # reference
  shot .box
  local d
  d=$(compare -metric AE -crop "300x60+$((screen_w / 2 - 150))+$((screen_h / 2 - 30))" "$out/$1.png" "$out/.box.png" null: 2>&1 | cut -d" " -f1 || true)
  [ "${d%.*}" -ge 9000 ]
}

# Escape asks the quit question; once the box shows, Y answers Yes (also a second question about
# a changed mix) until the program ends. During start-up a key may only end the start pictures:
# Escape is pressed again while no box came.
quit_by_escape() {
  local end=$((SECONDS + 2 * deadline)) asked=0 t
  focus_window
  shot .before_quit
  while [ $asked -eq 0 ] && [ $SECONDS -lt $end ] && kill -0 $zelo 2>/dev/null; do
    xdotool key Escape
    t=$((SECONDS + deadline / 3))
    while [ $SECONDS -lt $t ]; do
      if box_shown .before_quit; then asked=1; break; fi
      sleep 0.2
    done
  done
  check "[ $asked -eq 1 ]" "Escape asks the quit question"
  # Y answers the quit question, D lets unsaved changes go (neither key does anything else).
  while [ $SECONDS -lt $end ] && kill -0 $zelo 2>/dev/null; do
    xdotool key y
    sleep 0.5
    xdotool key d
  done
}

# After the quit: the program ($zelo) must end within the deadline and without an error; sets
# fail=1 otherwise and forgets the pid either way.
expect_program_ends() {  # what the program was answering
  local end=$((SECONDS + deadline))
  while kill -0 $zelo 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.1; done
  if kill -0 $zelo 2>/dev/null; then
    echo "FAIL: the program did not end after $1"
    fail=1
  else
    wait $zelo || { echo "FAIL: the program ended with an error"; fail=1; }
  fi
  zelo=
}

# A first start on a fresh home: the setup dialog stands on its place (element P_SETUP) and
# "start now" installs, which writes the state file; then the main page follows. Screenshots
# setup_dialog and main; $state names the state file.
state=${XDG_CONFIG_HOME:-$HOME/.config}/zelo/g_zelo.inf
# The setup dialog is black with buttons in their grey-blue: most of its place is black and
# some thousands of pixels have the buttons' colour (the page under it has neither; an empty
# screen has no buttons).
setup_dialog_shown() {  # screenshot
  local sx sy sw sh
  read -r sx sy sw sh < <(rect P_SETUP)
  convert "$out/$1.png" -crop "${sw}x${sh}+${sx}+${sy}" +repage -format %c histogram:info:- |
    awk -v all=$((sw * sh)) '/\(0,0,0\)/ { black = $1 + 0 } /\(51,59,71\)/ { button = $1 + 0 }
      END { exit !(black > all / 2 && button > 2000) }'
}
install_by_setup() {
  local sx sy sw sh bx by end=$((SECONDS + deadline))
  read -r sx sy sw sh < <(rect P_SETUP)
  while [ $SECONDS -lt $end ]; do
    shot setup_dialog
    setup_dialog_shown setup_dialog && break
    sleep 0.25
  done
  focus_window
  settle 20 || true
  shot setup_dialog
  check "[ ! -e '$state' ]" "no state file before the installation"
  check "setup_dialog_shown setup_dialog" "the setup dialog shows on its place"
  # The "start now" button, where the dialog lays it out: the frame (8052 x 2964 twips) at 1.2
  # times its pixel size, centred across the place and a third down; the button at
  # (6420, 2304), 1512 x 528 twips.
  read -r bx by < <(awk -v x=$sx -v y=$sy -v w=$sw -v h=$sh 'BEGIN {
    s = 0.96 * w / (8052 / 15); t = 0.96 * h / (2964 / 15); if (t < s) s = t; if (s < 1.2) s = 1.2; if (s > 2) s = 2
    px = s / 15; rx = (w - 8052 * px) / 2; ry = (h - 2964 * px) / 3
    printf "%d %d\n", x + rx + (6420 + 756) * px, y + ry + (2304 + 264) * px }')
  xdotool mousemove "$bx" "$by" click 1
  end=$((SECONDS + 2 * deadline))
  while [ ! -e "$state" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
  check "[ -e '$state' ]" "start now writes the state file"
  xdotool mousemove 5 1015
  await_change setup_dialog main P_SETUP "the dialog gives way to the main page"
}

# The disk menu (element 19) opens with its top left corner at the pointer; its four items
# ("Load mix...", "Save mix...", "Import...", "Export...") share its height between paddings.
# Opens it over screenshot <before> and clicks item <n>; false when no menu opened in time.
# The disk menu's items, top to bottom: 1 open, 2 save, 3 save as, 4 import, 5 export.
disk_menu() {  # before item
  local dx dy dw dh mx my mw=0 mh=0 end=$((SECONDS + deadline))
  read -r dx dy dw dh < <(rect B_DISK)
  mx=$((dx + dw / 2))
  my=$((dy + dh / 2))
  xdotool mousemove "$mx" "$my" click 1
  while [ $SECONDS -lt $end ]; do
    shot disk_menu
    read -r mw mh < <(convert "$out/$1.png" "$out/disk_menu.png" -crop "420x300+${mx}+${my}" +repage \
      -compose difference -composite -colorspace gray -threshold 1% -trim -format '%w %h\n' info: 2>/dev/null ||
      echo "0 0")
    [ "$mh" -ge 60 ] && [ "$mw" -ge 80 ] && break
    sleep 0.2
  done
  check "[ $mh -ge 60 ] && [ $mw -ge 80 ]" "the disk menu opens (${mw}x${mh})"
  [ "$mh" -ge 60 ] && [ "$mw" -ge 80 ] || return 1
  xdotool mousemove $((mx + mw / 2)) $((my + mh * (2 * $2 - 1) / 10)) click 1
  away
}

# Drags with the left button held, in steps, as a hand would; with a modifier key ("ctrl",
# "shift") held from before the press to after the release.
drag() {  # x0 y0 x1 y1 [modifier]
  local i
  [ -n "${5:-}" ] && xdotool keydown "$5"
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
  [ -n "${5:-}" ] && xdotool keyup "$5"
  return 0
}

# Opens the loop group (the first group button) and waits until its samples fill the list;
# the screenshot is <name>, the one before it "main".
open_loop_group() {  # name
  local x y w h
  read -r x y w h < <(rect G_GROUP01)
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  away
  await_change main "$1" P_LIST "the loop group's samples fill the list"
}

# Waits until the main page is drawn: the play button's place is no longer black.
await_main_page() {
  local x y w h p end=$((SECONDS + deadline))
  read -r x y w h < <(rect B_PLAY)
  while [ $SECONDS -lt $end ]; do
    shot main
    p=$(convert "$out/main.png" -format "%[pixel:p{$((x + 2)),$((y + 2))}]" info:)
    case "$p" in *"(0,0,0)"*|black) sleep 0.3 ;; *) break ;; esac
  done
  xdotool mousemove 5 1015
  settle || true
  shot main
}

# Pixels of the track area in a screenshot brighter than any empty row (whose darkest and
# lightest greys stay below 180 in the sum of red, green and blue): the faces of the blocks.
block_pixels() {  # screenshot
  local x y w h
  read -r x y w h < <(rect P_TRACKS)
  convert "$out/$1.png" -crop "${w}x${h}+${x}+${y}" +repage -format %c histogram:info:- |
    awk -F'[(),]+' '$2 + $3 + $4 > 250 { n += $1 } END { print n + 0 }'
}
# The start mix (the demo song) fills the tracks: at least a tenth of the track area is blocks.
start_mix_shown() {  # screenshot
  local w h
  read -r _ _ w h < <(rect P_TRACKS)
  [ "$(block_pixels "$1")" -ge $((w * h / 10)) ]
}

# A new mix as a user starts one: Ctrl+N empties the tracks; should it ask about unsaved
# changes, D answers "Don't save". The start mix is on the tracks at every first start, so a
# scenario that builds its own song begins here; afterwards screenshot "main" shows the empty
# tracks.
new_mix() {
  local end w h
  read -r _ _ w h < <(rect P_TRACKS)
  focus_window
  away
  settle 20 || true
  shot before_new_mix
  dismiss_boxes=0
  xdotool key ctrl+n
  end=$((SECONDS + deadline))
  while :; do
    shot main
    [ "$(block_pixels main)" -lt $((w * h / 100)) ] && break
    if box_shown before_new_mix; then
      xdotool key d
      echo "note: Ctrl+N asked about unsaved changes; D let them go"
    fi
    [ $SECONDS -ge $end ] && break
    sleep 0.2
  done
  dismiss_boxes=1
  settle 20 || true
  shot main
  local n
  n=$(block_pixels main)
  check "[ $n -lt $((w * h / 100)) ]" "Ctrl+N empties the tracks for the new mix ($n block pixels left)"
}

# The program on a fresh home, installed by the setup dialog (the scenario ends when that
# failed), with the keyboard and the main page at rest in screenshot "main".
start_installed() {
  "$data/zelo" &
  zelo=$!
  install_by_setup
  [ $fail -eq 0 ] || exit 1
  focus_window
  away
  settle 20 || true
  shot main
}

# Quits with Escape, Y to the quit question and D ("Don't save") should unsaved changes be asked
# about, until the program ends; a key may meet the window just as it closes. Neither letter
# does anything in the main window.
quit_with_defaults() {
  # A warning the program showed meanwhile (the sound output on a starved machine) is answered
  # first: Escape would only close it, and no quit question would come.
  shot .before_quit_keys
  dismiss_unasked_box .before_quit_keys
  xdotool key Escape || true
  for _ in $(seq 60); do
    kill -0 $zelo 2>/dev/null || break
    xdotool key y 2>/dev/null || true
    sleep 0.25
    xdotool key d 2>/dev/null || true
  done
  expect_program_ends "the quit questions"
}

# The block the sound-group list marks (the sound a tool just made, filled with a pale tint of
# its group's colour, where other blocks are saturated and names white or dark) in
# screenshot $1: "x y" of a point 8 pixels in from its left edge, half way down, in the list's
# pixels (a drag from there drops the block where the pointer is), then "last" when no block follows it
# (its row is the lowest with blocks and nothing bright stands right of it) or "more". Prints
# nothing when no block is marked.
marked_block() {  # screenshot
  local x y w h
  read -r x y w h < <(rect P_LIST)
  # The fill shows as runs of at least 30 pale pixels along a line (the letters' edges on
  # other blocks are pale too, but never for that long).
  convert "$out/$1.png" -crop "${w}x${h}+${x}+${y}" +repage txt:- |
    awk -F'[(),: ]+' '
      function lauf_ende() { if (an != "" && ende - an >= 30) { if (lo == "" || an < lo) lo = an; if (ende > hi) hi = ende; ys += zeile; c++ } an = "" }
      NR > 1 && $3 + $4 + $5 > 200 { if ($1 + 0 > rechts[$2] + 0) rechts[$2] = $1 + 0; if ($2 + 0 > unten) unten = $2 + 0 }
      NR > 1 {
        mn = $3 < $4 ? ($3 < $5 ? $3 : $5) : ($4 < $5 ? $4 : $5)
        mx = $3 > $4 ? ($3 > $5 ? $3 : $5) : ($4 > $5 ? $4 : $5)
        blass = mn >= 130 && mx - mn >= 30
        if ($2 != zeile || !blass || $1 != ende + 1) lauf_ende()
        if (blass) { if (an == "") { an = $1 + 0; zeile = $2 } ende = $1 + 0 }
        zeile = $2
      }
      END { lauf_ende(); if (c == 0) exit
            my = int(ys / c)
            print lo + 8, my, (unten - my < 30 && rechts[my] <= hi + 3) ? "last" : "more" }'
}

# ---- Scenarios that listen ---------------------------------------------------------------------
# A scenario whose sound goes to SDL's disk output ($SDL_DISKAUDIOFILE, written at the pace of
# playback), on its own X server.
begin_sound_scenario() {  # as begin_scenario
  scenario_audio=disk
  begin_scenario "$@"
  export SDL_DISKAUDIOFILE=$work/sound.raw
  start_xvfb
}

# Clicks the middle of an element.
press() {  # element
  local x y w h
  read -r x y w h < <(rect "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# One second of sound: 44,100 frames of 16-bit stereo.
second=176400
# Waits until the program has sent $1 more bytes of sound after byte $2 (the disk output writes
# at the pace of playback), at most $deadline seconds; prints the byte it reached.
await_sound() {  # bytes from
  local end=$((SECONDS + deadline)) n
  while :; do
    n=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
    [ "$n" -ge $(($2 + $1)) ] || [ $SECONDS -ge $end ] && break
    sleep 0.05
  done
  echo "$n"
}
# Takes the next $1 bytes of sound from now into $work/$2.raw.
record() {  # bytes name
  local from
  from=$(stat -c %s "$SDL_DISKAUDIOFILE")
  from=$((from / 4 * 4))
  await_sound "$1" "$from" >/dev/null
  dd if="$SDL_DISKAUDIOFILE" of="$work/$2.raw" iflag=skip_bytes,count_bytes bs=64k skip="$from" count="$1" status=none
}
# The RMS level of a recording in dBFS, after an optional sox effect (a high-pass, say).
level() {  # name [effect...]
  local name=$1
  shift
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/$name.raw" -n "$@" stat 2>&1 |
    awk '/^RMS +amplitude/ { if ($3 > 0) printf "%.1f", 20 * log($3) / log(10); else print -200 }'
}

