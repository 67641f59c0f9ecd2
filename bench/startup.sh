#!/usr/bin/env bash
# Start-up cost of the whole game: time from starting the launcher to the first presented frame,
# and the process's resident memory once the title screen runs. Several runs; min / median / max.
#
#   bench/startup.sh [build dir, default build/release] [runs, default 5] [language...]
#
# With languages (such as "en de"), the game starts in each of them in turn within every run
# (LANGUAGE set, under an English locale, as gettext reads it), and the medians of each are
# compared with those of the first.
# Runs under Xvfb when it is installed (a real X window), else under SDL's dummy video driver.
set -euo pipefail
build="${1:-build/release}"
runs="${2:-5}"
shift $(($# < 2 ? $# : 2))
languages=("$@")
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

# One start: appends its milliseconds to first frame and its resident KiB to the arrays named
# times_<key> and rss_<key>.
start_once() {
  local key="$1" log start end pid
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
  eval "times_$key+=($(((end - start) / 1000000)))"
  eval "rss_$key+=($(awk '/VmRSS/ {print $2}' "/proc/$pid/status"))"
  if [ "$key" != all ] && ! grep -q "The game speaks language $LANGUAGE\\." "$log"; then
    echo "the game did not start in language $LANGUAGE:" >&2
    grep -i language "$log" >&2 || true
    exit 1
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$log"
}

stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "min %s  median %s  max %s", a[1], a[int((NR+1)/2)], a[NR]}'; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "video: $driver, runs: $runs"
if [ ${#languages[@]} -eq 0 ]; then
  times_all=() rss_all=()
  for _ in $(seq "$runs"); do start_once all; done
  echo "launcher start -> first frame (ms): $(stats "${times_all[@]}")"
  echo "resident memory after start-up (KiB): $(stats "${rss_all[@]}")"
  exit 0
fi

for language in "${languages[@]}"; do eval "times_$language=() rss_$language=()"; done
for _ in $(seq "$runs"); do
  for language in "${languages[@]}"; do
    LANG=en_GB.UTF-8 LANGUAGE="$language" start_once "$language"
  done
done
first="${languages[0]}"
eval "base_time=\$(median \"\${times_$first[@]}\") base_rss=\$(median \"\${rss_$first[@]}\")"
for language in "${languages[@]}"; do
  eval "t=(\"\${times_$language[@]}\") r=(\"\${rss_$language[@]}\")"
  echo "LANGUAGE=$language: first frame (ms) $(stats "${t[@]}"); resident (KiB) $(stats "${r[@]}")"
  awk -v t="$(median "${t[@]}")" -v r="$(median "${r[@]}")" -v bt="$base_time" -v br="$base_rss" -v l="$language" \
    -v f="$first" 'BEGIN { printf "  %s against %s: time %.3f, memory %.3f (median ratios)\n", l, f, t / bt, r / br }'
done
