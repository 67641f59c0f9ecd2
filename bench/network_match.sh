#!/usr/bin/env bash
# What a networked match costs and how quickly it shows: the end-to-end match between two games
# in two network namespaces on a veth pair (tests/EndToEnd/network_match.sh) played several
# times, then one single-player game on the same machine for comparison (bench/idle_cpu.sh).
#
# - Clear to the opponent's view: from the host's log line of a clear to the other game's log
#   line of the first picture that carries the new score (both games stamp their lines with the
#   same clock; the picture is drawn in the frame that takes it). Median of every clear of every
#   run; the goal is 100 ms.
# - Bytes a second on the wire each way, from the veth's counters (Ethernet, IP and TCP included)
#   over a measured stretch of the match.
# - CPU (percent of one core) of each game during that stretch, against a single-player Kelvado
#   game at difficulty 3 over as long.
#
#   bench/network_match.sh [build dir, default build/release] [runs, default 5] [seconds, default 10]
# The field planner comes from the build dir's tests/ (KV_FIELD_PLAN names another). Needs root
# (ip netns), Xvfb and xdotool. Sends nothing outside the namespaces it creates.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build/release}"
runs="${2:-5}"
seconds="${3:-10}"
bin="$(cd "$build/bin" && pwd)"
planner="${KV_FIELD_PLAN:-$(cd "$build" && pwd)/tests/e2e_field_plan}"
[ -x "$bin/kelvado" ] || { echo "no launcher in $bin: build first" >&2; exit 1; }
[ -x "$planner" ] || { echo "no field planner at $planner: build e2e_field_plan or set KV_FIELD_PLAN" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for run in $(seq 1 "$runs"); do
    echo "run $run of $runs"
    if ! KELVADO_BIN_DIR="$bin" E2E_MEASURE_SECONDS="$seconds" E2E_SEED="${E2E_SEED:-16}" \
        "$here/../tests/EndToEnd/network_match.sh" "$planner" >"$work/run$run.log" 2>&1; then
        echo "run $run failed:" >&2
        tail -n 40 "$work/run$run.log" >&2
        exit 1
    fi
    grep -F "[ figures  ]" "$work/run$run.log"
done

cat "$work"/run*.log | grep -F "clear to the other game's picture" | sed -E 's/.*: ([0-9]+) ms/\1/' >"$work/latency"
cat "$work"/run*.log | grep -F "wire bytes a second" | sed -E 's/.*host sends ([0-9]+), the other player sends ([0-9]+)/\1 \2/' >"$work/bytes"
cat "$work"/run*.log | grep -F "CPU during the match" | sed -E 's/.*host ([0-9.]+) %, the other player ([0-9.]+) %.*/\1 \2/' >"$work/cpu"

echo "single-player game for comparison ($seconds s)"
single=$("$here/idle_cpu.sh" "$build" "$seconds" | grep -F "Kelvado mode at difficulty 3" | sed -E 's/.*CPU ([0-9.]+)%.*/\1/')

host_cpu=$(cut -d' ' -f1 "$work/cpu" | median)
join_cpu=$(cut -d' ' -f2 "$work/cpu" | median)
echo
echo "clear to the opponent's view: median $(median <"$work/latency") ms over $(wc -l <"$work/latency") clears (min $(sort -n "$work/latency" | head -n1), max $(sort -n "$work/latency" | tail -n1)); goal 100 ms"
echo "on the wire: host sends $(cut -d' ' -f1 "$work/bytes" | median) B/s, the other player $(cut -d' ' -f2 "$work/bytes" | median) B/s (median of $runs runs)"
echo "CPU of one core: match host ${host_cpu}%, the other player ${join_cpu}%; single-player game ${single}%"
awk -v h="$host_cpu" -v j="$join_cpu" -v s="$single" 'BEGIN { if (s > 0) printf "CPU ratio to the single-player game: host %.2f, the other player %.2f\n", h / s, j / s }'
