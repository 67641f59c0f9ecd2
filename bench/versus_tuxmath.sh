#!/usr/bin/env bash
# This game against tuxmath (Debian's arithmetic game for children) in one run, on a private Xvfb
# at 1024 x 768, each game alone on the server in turn:
#   - CPU on the first screen, pointer still, for SECONDS (per thread for this game);
#   - CPU of an untouched Kelvado-mode game at difficulty 3 (this game only);
#   - launch -> first frame on the window (both measured the same way: the window exists and is
#     no longer one flat colour), median of RUNS;
#   - resident memory on the first screen;
#   - input latency (hover, click on the field, key to cursor) through XTest, the field ones on a
#     second start of the game with the field held still (KELVADO_STILL_FIELD=1);
# and prints the ratios against the goals. With a second build directory (say a build of the
# previous version) that one is measured in the same run as well.
#
#   bench/versus_tuxmath.sh [build dir, default build/release] [baseline build dir]
#   env: SECONDS_IDLE (default 30), RUNS (default 5), LATENCY_ONLY=1 (only the input latency of
#        this game: no tuxmath, no CPU, start-up or memory figures)
#
# Installs tuxmath (apt-get) and the XTest headers when they are missing. Sends no network traffic.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
builds=("${1:-build/release}")
[ -n "${2:-}" ] && builds+=("$2")
seconds="${SECONDS_IDLE:-30}"
runs="${RUNS:-5}"
latency_only="${LATENCY_ONLY:-0}"

need=()
[ "$latency_only" = 1 ] || [ -x /usr/games/tuxmath ] || need+=(tuxmath)
[ -f /usr/include/X11/extensions/XTest.h ] || need+=(libxtst-dev)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${need[@]}" >/dev/null
fi
for b in "${builds[@]}"; do
  [ -x "$b/bin/kelvado" ] || { echo "no launcher in $b/bin: build first" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid="" game_pid=""
stop_game() {
  if [ -n "$game_pid" ]; then
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  game_pid=""
}
cleanup() {
  stop_game
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

c++ -O2 -std=c++20 "$here/latency/xtest_latency.cpp" -o "$work/xtest_latency" -lXtst -lX11

Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# Both games play into no sound card; OpenAL's null output still mixes in real time.
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" KELVADO_NO_MESSAGE_BOX=1 KELVADO_RANDOM_SEED=7
export HOME="$work/home"   # tuxmath keeps its options and scores there
mkdir -p "$HOME"

# CPU time from the scheduler's own account (/proc/.../schedstat, nanoseconds on a CPU), not the
# 10 ms clock ticks of /proc/.../stat: a game that wakes briefly now and then is mostly missed or
# over-counted by ticks.
# Per-thread CPU as "tid name nanoseconds" lines.
thread_ns() {
  for t in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" "$(awk '{ print $1 }' "$t/schedstat")"
  done 2>/dev/null
}
now_ns() { date +%s%N; }
rss_kib() { awk '/VmRSS/ { print $2 }' "/proc/$1/status"; }
# CPU percent of one core over $seconds (threads alive at both ends); per-thread figures into
# $work/threads.
measure_cpu() {
  local pid=$1 t0 t1
  thread_ns "$pid" >"$work/threads.before"
  t0=$(now_ns)
  sleep "$seconds"
  thread_ns "$pid" >"$work/threads.after"
  t1=$(now_ns)
  join <(sort "$work/threads.before") <(sort "$work/threads.after") >"$work/threads.joined"
  awk -v w=$((t1 - t0)) '{ d = $5 - $3; if (d > 0) printf "    thread %-16s %.3f%%\n", $2, 100 * d / w }' \
    "$work/threads.joined" >"$work/threads"
  awk -v w=$((t1 - t0)) '{ sum += $5 - $3 } END { printf "%.3f", 100 * sum / w }' "$work/threads.joined"
}
# Milliseconds from now until a window whose name matches $1 shows more than one colour.
first_content_ms() { "$work/xtest_latency" --first-content "$1" --timeout 30; }
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
window_of() {
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}

start_kelvado() {
  local bin; bin="$(cd "$1/bin" && pwd)"
  (cd "$bin" && exec ./kelvado /windowed /noupdate) >"$work/kelvado.log" 2>&1 &
  game_pid=$!
}
start_tuxmath() {
  /usr/games/tuxmath --fullscreen >"$work/tuxmath.log" 2>&1 &
  game_pid=$!
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 1.5; }
# From the title to a Kelvado-mode game at difficulty 3.
start_game() {
  click 512 397 # Play
  click 727 396 # Kelvado mode
  click 780 199 # difficulty Easy -> Normal (3)
  click 512 586 # Play
}
# Hover on the title of the game in $window, pointer resting at 20,20.
latency_title() {
  "$work/xtest_latency" --window "$window" --samples 40 --name hover-to-highlight \
    --region 300,385,424,30 --on move:512,397 --off move:20,20
}
# Clicks and keys on the field are timed on a new start of build $1 with the field held still
# (KELVADO_STILL_FIELD), so that only the input changes what the probe watches. The in-game
# screen darkens its play area row by row for its first seconds: every probe first waits for
# that area to hold still (--settle).
latency_field() {
  stop_game
  export KELVADO_STILL_FIELD=1
  start_kelvado "$1"
  unset KELVADO_STILL_FIELD
  first_content_ms Kelvado >/dev/null
  window=$(window_of Kelvado)
  local L="$work/xtest_latency --window $window --settle 389,61,275,660" out
  sleep 1
  start_game
  xdotool mousemove --window "$window" 900 700
  sleep 1
  # A prime in the bottom row: the first of the columns whose click selects and whose right
  # click lets go again.
  for column in 2 1 3 0 4; do
    x=$((415 + 55 * column))
    if out=$($L --samples 30 --name click-to-selection --region $((x - 35)),640,70,95 \
                --on "click:1:$x,700" --off "click:3:$x,700" 2>/dev/null); then
      echo "  $out"; break
    fi
  done
  # The first arrow key shows the cursor (column 3); the probe watches that column, into which
  # Right moves the cursor and out of which Left takes it.
  xdotool mousemove --window "$window" 1000 20
  xdotool key --window "$window" Right
  sleep 0.5
  if ! out=$($L --samples 30 --name key-to-cursor --region 555,560,51,180 --on key:Right --off key:Left); then
    out="key-to-cursor: no figure (the probe's complaint is above)"
  fi
  echo "  $out"
}

if [ "$latency_only" = 1 ]; then
  for b in "${builds[@]}"; do
    echo "$b:"
    start_kelvado "$b"
    first_content_ms Kelvado >/dev/null
    window=$(window_of Kelvado)
    xdotool mousemove --window "$window" 20 20
    sleep 1
    echo "  $(latency_title)"
    latency_field "$b"
    stop_game
  done
  exit 0
fi

declare -A idle game start rss
report=()
for who in tuxmath "${builds[@]}"; do
  if [ "$who" = tuxmath ]; then name=Tux; launch=start_tuxmath; else name=Kelvado; launch="start_kelvado $who"; fi
  times=()
  for _ in $(seq "$runs"); do
    $launch
    times+=("$(first_content_ms "$name")")
    stop_game
  done
  start[$who]=$(median "${times[@]}")

  $launch
  first_content_ms "$name" >/dev/null
  window=$(window_of "$name")
  xdotool mousemove --window "$window" 20 20
  sleep 3
  idle[$who]=$(measure_cpu "$game_pid")
  rss[$who]=$(rss_kib "$game_pid")
  report+=("$who: first screen, pointer still, ${seconds} s: CPU ${idle[$who]}% of one core, resident ${rss[$who]} KiB")
  while read -r line; do report+=("$line"); done <"$work/threads"
  if [ "$who" != tuxmath ]; then
    report+=("  $(latency_title)")
    start_game
    xdotool mousemove --window "$window" 900 700
    sleep 2
    game[$who]=$(measure_cpu "$game_pid")
    report+=("$who: untouched game at difficulty 3, ${seconds} s: CPU ${game[$who]}% of one core")
    while read -r line; do report+=("$line"); done <"$work/threads"
    latency_field "$who" >"$work/field" # not in a subshell: it starts the game that stop_game ends
    while IFS= read -r line; do report+=("$line"); done <"$work/field"
  fi
  stop_game
  report+=("$who: launch -> first frame: median ${start[$who]} ms of $runs")
done

printf '%s\n' "${report[@]}"
if [ -r /sys/class/powercap/intel-rapl:0/energy_uj ]; then
  echo "RAPL energy counters are readable on this machine (/sys/class/powercap/intel-rapl:0)"
else
  echo "RAPL energy: not exposed on this machine"
fi
echo
echo "ratios against tuxmath (goal in brackets):"
for b in "${builds[@]}"; do
  awk -v b="$b" -v i="${idle[$b]}" -v ti="${idle[tuxmath]}" -v g="${game[$b]}" -v s="${start[$b]}" -v ts="${start[tuxmath]}" \
      -v r="${rss[$b]}" -v tr="${rss[tuxmath]}" 'BEGIN {
    printf "%s\n", b
    printf "  idle CPU on the first screen        %.2f  (<= 0.25)\n", (ti > 0 ? i / ti : 0)
    printf "  untouched game vs tuxmath idle      %.2f  (<= 0.50)\n", (ti > 0 ? g / ti : 0)
    printf "  launch -> first frame               %.2f  (<= 0.33)\n", s / ts
    printf "  resident memory on the first screen %.2f  (<= 0.33)\n", r / tr
  }'
done
