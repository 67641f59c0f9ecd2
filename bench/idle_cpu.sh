#!/usr/bin/env bash
# What the running game costs: CPU use (percent of one core) and resident memory over a window of
# seconds, first idle on the title screen, then playing Kelvado mode at difficulty 3 (the mouse
# clicks its way there; nobody plays, the field just rises). Also the time from starting the
# launcher to the first presented frame. Runs on a private Xvfb server. With a scale above 1 the
# window opens at that many times 1024 x 768 (--scale) and every frame is scaled up to it; the
# clicks are scaled with it.
#
#   bench/idle_cpu.sh [build dir, default build/release] [seconds, default 30] [scale, default 1]
set -euo pipefail
build="${1:-build/release}"
seconds="${2:-30}"
scale="${3:-1}"
bin="$(cd "$build/bin" && pwd)"
[ -x "$bin/kelvado" ] || { echo "no launcher in $bin: build first" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages.txt lists it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid="" game_pid=""
cleanup() {
  # The game answers a polite signal by going to its exit screen; end it outright.
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 9 -screen 0 "$((1024 * scale))x$((768 * scale))x24" -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# OpenAL's null output mixes in real time like a sound card would; ALSOFT_DRIVERS=none (no such
# driver) measures a silent game instead.
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" KELVADO_NO_MESSAGE_BOX=1 KELVADO_RANDOM_SEED=7

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
rss_kib() { awk '/VmRSS/ { print $2 }' "/proc/$game_pid/status"; }
# CPU percent of one core used by the game over the next $seconds seconds.
measure() {
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v a="$before" -v b="$after" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (b - a) / t / s }'
}

start=$(date +%s%N)
(cd "$bin" && exec ./kelvado /windowed /scale "$scale" /noupdate /log) >"$work/log" 2>&1 &
game_pid=$!
for _ in $(seq 4000); do
  grep -q "First frame presented" "$work/log" && break
  sleep 0.005
done
first_frame_ms=$(( ($(date +%s%N) - start) / 1000000 ))
window=$(xdotool search --name '^Kelvado' | head -n1)
# Positions are given on the 1024 x 768 frame.
move() { xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)); }
click() { move "$1" "$2"; xdotool click 1; sleep 1.5; }

sleep 2
# The pointer starts in the middle of the screen, on a menu entry, whose hover picture is animated.
title_cpu=$(measure)
title_rss=$(rss_kib)
move 20 20
sleep 1
still_cpu=$(measure)

click 512 397 # Play
click 727 396 # Kelvado mode
click 780 199 # difficulty Easy -> Normal (3)
click 512 586 # Play
move 900 700
game_cpu=$(measure)
game_rss=$(rss_kib)

echo "window $((1024 * scale)) x $((768 * scale))"
echo "launcher start -> first frame: ${first_frame_ms} ms"
echo "title screen, pointer on a menu entry, ${seconds} s: CPU ${title_cpu}% of one core, resident ${title_rss} KiB"
echo "title screen, pointer off the menu, ${seconds} s: CPU ${still_cpu}% of one core"
echo "Kelvado mode at difficulty 3, ${seconds} s: CPU ${game_cpu}% of one core, resident ${game_rss} KiB"
