#!/usr/bin/env bash
# Start-up cost of the whole game: time from starting the launcher to the first presented frame,
# and the process's resident memory once the title screen runs. Several runs; min / median / max.
#
#   bench/startup.sh [build dir, default build/release] [runs, default 5]
#
# Runs under Xvfb when it is installed (a real X window), else under SDL's dummy video driver.
set -euo pipefail
build="${1:-build/release}"
runs="${2:-5}"
launcher="$build/bin/kelvado"
[ -x "$launcher" ] || { echo "no launcher at $launcher: build first" >&2; exit 1; }

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  export DISPLAY="$display"
  driver="x11 (Xvfb)"
  unset SDL_VIDEODRIVER
else
  export SDL_VIDEODRIVER=dummy
  driver="dummy"
fi
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null KELVADO_NO_MESSAGE_BOX=1

times=()
rss=()
for _ in $(seq "$runs"); do
  log="$(mktemp)"
  start=$(date +%s%N)
  "$launcher" /windowed /noupdate /log "$log" &
  pid=$!
  for _ in $(seq 2000); do
    grep -q "First frame presented" "$log" 2>/dev/null && break
    sleep 0.005
  done
  end=$(date +%s%N)
  sleep 1 # let the title screen settle before reading memory
  times+=($(( (end - start) / 1000000 )))
  rss+=($(awk '/VmRSS/ {print $2}' "/proc/$pid/status"))
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$log"
done

stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "min %s  median %s  max %s", a[1], a[int((NR+1)/2)], a[NR]}'; }
echo "video: $driver, runs: $runs"
echo "launcher start -> first frame (ms): $(stats "${times[@]}")"
echo "resident memory after start-up (KiB): $(stats "${rss[@]}")"
