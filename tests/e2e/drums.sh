#!/usr/bin/env bash
# The drum switches and a mixer fader through the real window under Xvfb, heard on the
# program's own output (SDL's disk output): after a new mix (Ctrl+N) in place of the start mix,
# a one-bar drum sample from the drum group is dropped on track 1 bar after bar, Space plays
# the song, and while it plays the drum filter is switched on (the drums lose their highs),
# then the mixer panel opens and track 1's fader is dragged to its bottom (the song falls
# silent).
# Usage: drums.sh <medium data folder holding the program file "zelo"> <output folder>
set -euo pipefail
. "$(dirname "$0")/session.sh"
begin_sound_scenario "$@"

"$data/zelo" &
zelo=$!
install_by_setup
new_mix  # the drums below are the only sound on the tracks

# The drum group (the second group button); its samples lie in the list as blocks of 50 pixels
# a bar. The first one-bar block of the first row is taken.
press G_GROUP02
away
await_change main drums P_LIST "the drum group's samples fill the list"
read -r lx ly lw lh < <(rect P_LIST)
runs=()
while read -r s len; do runs+=("$s:$len"); done < <(convert "$out/drums.png" -crop "${lw}x1+${lx}+$((ly + 1))" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 { x = $1; dark = ($3 + $4 + $5 < 90)
      if (!dark && !inrun) s = x; if (dark && inrun) print s, x - s; inrun = !dark }')
start=
for r in "${runs[@]}"; do
  len=${r#*:}
  if [ "$len" -ge 40 ] && [ "$len" -le 60 ]; then start=${r%:*}; break; fi
done
check "[ -n '$start' ]" "a one-bar drum sample in the list's first row (${runs[*]:-no blocks})"
start=${start:-0}

# Track 1, bars 1 to 12: a song of 20 seconds, long enough for the steps below.
read -r tx ty tw th < <(rect P_TRACKS)
before=drums
for takt in $(seq 0 11); do
  drag $((lx + start + 4)) $((ly + 16)) $((tx + takt * 50 + 4)) $((ty + 16))
  away
  await_change $before bar$takt "$((tx + takt * 50)) $ty 50 20" "the drum sample lies on bar $((takt + 1))"
  before=bar$takt
done

settle_after=0  # the playhead moves while the song plays
xdotool key Home
settle 20 || true
shot stopped
xdotool key space
await_change stopped playing B_PLAY "Space plays the song" 20
await_sound $second 0 >/dev/null

# The drum filter: a low-pass well below the hats' and snares' highs.
record $second dry
shot before_filter
press B_DFILTER
away
await_change before_filter filter_on B_DFILTER "the drum filter switch lights" 20
record $second filtered
dry_highs=$(level dry highpass 3000)
filtered_highs=$(level filtered highpass 3000)
check "awk -v a=$dry_highs -v b=$filtered_highs 'BEGIN { exit !(b < a - 10) }'" \
  "the drum filter takes the highs away (above 3 kHz: $dry_highs dBFS, then $filtered_highs dBFS)"
dry=$(level dry)
filtered=$(level filtered)
check "awk -v a=$dry -v b=$filtered 'BEGIN { exit !(b > a - 12) }'" \
  "the filtered drums still sound ($dry dBFS, then $filtered dBFS)"

# The mixer panel; track 1's fader dragged from its place to below its bottom.
shot before_mixer
press B_MIXER
away
await_change before_mixer mixer P_MIXERPANEL "the mixer panel opens" 20
record $second loud
read -r fx fy fw fh < <(rect R_CHANNEL01)
knopf=$(convert "$out/mixer.png" -crop "1x${fh}+$((fx + fw / 2))+${fy}" +repage txt:- |
  awk -F'[(),: ]+' 'NR > 1 { y = $2; if ($3 + $4 + $5 > 300 && first == "") first = y } END { print first + 0 }')
drag $((fx + fw / 2)) $((fy + knopf + 4)) $((fx + fw / 2)) $((fy + fh + 80))
away
record $second quiet
loud=$(level loud)
quiet=$(level quiet)
check "awk -v a=$loud -v b=$quiet 'BEGIN { exit !(b < a - 20) }'" \
  "track 1's fader at its bottom makes the song quieter ($loud dBFS, then $quiet dBFS)"
shot fader_down

xdotool key space
settle 20 || true
shot after
dismiss_unasked_box after
quit_by_escape
expect_program_ends "the quit questions"
exit $fail
