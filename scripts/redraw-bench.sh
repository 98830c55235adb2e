#!/usr/bin/env bash
# What a refresh of a window full of active tasks costs: the client against the simulated
# router's demo (a dozen tasks, half of them transferring, refreshed every 5 s) at a fixed
# window size for SECONDS, on loopback only. Prints the CPU ticks the client's process spent
# (/proc utime+stime) and, from its repaint log (FV_PAINT_LOG), how many repaints, rectangles
# and pixels each refresh cost, and which widgets painted.
#
#     scripts/redraw-bench.sh [SECONDS] [WIDTHxHEIGHT]     (120 and the skin's 683x430 unless
#                                                         given; DISPLAY is used if set)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
size=${2:-683x430}
warmup=${FV_BENCH_WARMUP:-15}
width=${size%x*}
height=${size#*x}

cmake --preset plain >/dev/null
nice cmake --build --preset plain --target ferrovane fv-routersim >/dev/null
bin=build/plain

work=$(mktemp -d /tmp/fv-redraw-XXXXXX)
chmod 700 "$work"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
fi

mkdir -p "$work/fv"
"$bin/tools/routersim/fv-routersim" --demo --no-discovery --service-port 0 --web-port 0 \
    --auth-port 0 --write-client-settings "$work/fv/FVSetup.xml" > "$work/sim.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/fv/FVSetup.xml" ] && break; sleep 0.1; done
interval=$(iconv -f UTF-16 -t UTF-8 "$work/fv/FVSetup.xml" |
    sed -n 's:.*<Autorefresh>\([0-9]*\)</Autorefresh>.*:\1:p')
[ -n "$interval" ] || { echo "no refresh interval in the settings file" >&2; exit 1; }

FV_PAINT_LOG="$work/paint.log" FV_DISCOVERY_LOOPBACK=9999 FV_DATA_DIR="$work/fv" \
    FV_RESOURCE_DIR="$PWD/resources" "$bin/src/ui/ferrovane" > "$work/ferrovane.log" 2>&1 &
fv_pid=$!
pids+=($fv_pid)

window=""
for _ in $(seq 100); do
    window=$(xdotool search --pid "$fv_pid" --name "The New Ferrovane" 2>/dev/null | head -1) &&
        [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the client's window did not show; see $work" >&2; trap - EXIT; exit 1; }
xdotool windowsize "$window" "$width" "$height"
sleep "$warmup"
[ -d "/proc/$fv_pid" ] || { echo "the client ended early; see $work" >&2; trap - EXIT; exit 1; }
shown=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
t0=$(ticks $fv_pid)
from=$(wc -l < "$work/paint.log")
sleep "$seconds"
t1=$(ticks $fv_pid)
tail -n +"$((from + 1))" "$work/paint.log" > "$work/measured.log"

python3 - "$seconds" "$(getconf CLK_TCK)" "$t0" "$t1" "$interval" "$shown" \
    "$work/measured.log" <<'PY'
import collections, sys
secs, hz, t0, t1, interval = (float(v) for v in sys.argv[1:6])
shown, log = sys.argv[6], sys.argv[7]
refreshes = secs / interval
repaints = rects = area = 0
widgets = collections.Counter()
for line in open(log, encoding="utf-8"):
    parts = line.split()
    if len(parts) < 5 or parts[1] != "FormMain":
        continue
    fields = dict(p.split("=", 1) for p in parts[2:5])
    repaints += 1
    rects += int(fields["rects"])
    area += int(fields["area"])
    if len(parts) > 5:
        widgets.update(parts[5].split(","))
ticks = t1 - t0
print(f"window {shown}, {secs:.0f} s, refresh every {interval:.0f} s ({refreshes:.0f} refreshes)")
print(f"CPU ticks {ticks:.0f} ({hz:.0f}/s): {ticks / hz * 1000 / refreshes:.2f} ms per refresh")
print(f"per refresh: {repaints / refreshes:.2f} repaints, {rects / refreshes:.1f} rectangles, "
      f"{area / refreshes:.0f} pixels")
print("widgets painted (paint events over the run):",
      ", ".join(f"{n} {c}" for n, c in widgets.most_common(12)) or "none")
PY
