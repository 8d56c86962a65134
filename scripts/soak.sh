#!/usr/bin/env bash
# The random-input soak run of the simulator: starts it on a virtual display (Xvfb) and feeds
# it random mouse moves, clicks, drags and developer keys (everything but Escape) for MINUTES
# (default 10), taking screenshots (F3, Ctrl+F3) and clipboard copies (Shift+F3) on the way.
# Checks, and fails when one does not hold:
#   - the simulator is alive at the end;
#   - its memory (resident set) at the end is at most 5 % above what it was after the first
#     minute (printed every minute);
#   - every screenshot is a valid BMP: "BM", the file size in its header, 24 or 32 bits, at least the
#     display's size (a skinned window is larger), and all its pixel rows inside the file;
#   - no child process of the simulator is left a zombie.
# The simulator is stopped by its process id before the virtual display.
#
#   scripts/soak.sh [MINUTES] [SIMULATOR]    (default: build/bin/norvax_simulator)
#
# With HMI_XVFB_DISPLAYS=FIRST-LAST (for example 200-299) the virtual display takes a free
# number of that range only, so the run keeps beside other X servers; the window tests do the
# same (tests/e2e).
#
# A sanitizer build keeps freed memory in quarantine, which fills over the first minutes (to
# about 320 MB resident here) and so reads as growth. Run it with the quarantine off:
#   ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0 scripts/soak.sh 10 build-sanitize/bin/norvax_simulator
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-10}"
simulator="${2:-$root/build/bin/norvax_simulator}"
work="$(mktemp -d /tmp/soak.XXXXXX)"
log="$work/simulator.txt"
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "soak: $tool is not installed"; exit 1; }
done
[ -x "$simulator" ] || { echo "soak: $simulator is not built"; exit 1; }
simulator="$(realpath "$simulator")" # the run happens in its own folder

if [ -n "${HMI_XVFB_DISPLAYS:-}" ]; then
    # Only the display numbers given (FIRST-LAST), so the run keeps beside other X servers.
    first="${HMI_XVFB_DISPLAYS%-*}"
    last="${HMI_XVFB_DISPLAYS#*-}"
    xvfb=""
    for n in $(seq "$first" "$last"); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$xvfb" 2>/dev/null && break
            sleep 0.1
        done
        if kill -0 "$xvfb" 2>/dev/null; then
            export DISPLAY=":$n"
            break
        fi
        xvfb=""
    done
    [ -n "$xvfb" ] || { echo "soak: no free display in $HMI_XVFB_DISPLAYS"; exit 1; }
else
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display")"
fi
sim=""
cleanup() {
    if [ -n "$sim" ] && kill -0 "$sim" 2>/dev/null; then
        kill "$sim"
        wait "$sim" 2>/dev/null || true
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

cd "$work"
SDL_VIDEODRIVER=x11 "$simulator" >"$log" 2>&1 &
sim=$!
window=""
for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^MyApplication' 2>/dev/null | tail -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "soak: no simulator window"; exit 1; }

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$sim/status"; }
# SOAK_KEYS replaces the keys pressed (space separated), for example to leave one out.
read -r -a keys <<<"${SOAK_KEYS:-F1 F2 F3 ctrl+F3 shift+F3 F4 F5 F9 F10 F10 space a Return}"
RANDOM=12345
end=$((SECONDS + minutes * 60))
minute=0
first=""
events=0
while [ $SECONDS -lt $end ]; do
    kill -0 "$sim" 2>/dev/null || { echo "soak: the simulator ended after $SECONDS s"; cat "$log"; exit 1; }
    w="$(xdotool search --onlyvisible --name '^MyApplication' 2>/dev/null | tail -n 1 || true)"
    [ -n "$w" ] && window="$w"
    x=$((RANDOM % 260 - 10))
    y=$((RANDOM % 340 - 10))
    case $((RANDOM % 6)) in
        0 | 1) xdotool mousemove --window "$window" "$x" "$y" >/dev/null 2>&1 || true ;;
        2) xdotool mousemove --window "$window" "$x" "$y" click 1 >/dev/null 2>&1 || true ;;
        3) xdotool mousemove --window "$window" "$x" "$y" mousedown 1 \
               mousemove --window "$window" $((RANDOM % 240)) $((RANDOM % 320)) mouseup 1 >/dev/null 2>&1 || true ;;
        *) xdotool key --window "$window" "${keys[$((RANDOM % ${#keys[@]}))]}" >/dev/null 2>&1 || true ;;
    esac
    events=$((events + 1))
    if [ $SECONDS -ge $(((minute + 1) * 60)) ]; then
        minute=$((minute + 1))
        now="$(rss)"
        [ -n "$first" ] || first="$now"
        echo "soak: minute $minute: resident $now kB, $events input events"
    fi
    sleep 0.05
done

status=0
kill -0 "$sim" 2>/dev/null || { echo "soak: the simulator is not alive at the end"; exit 1; }
last="$(rss)"
first="${first:-$last}"
echo "soak: resident after the first minute $first kB, at the end $last kB"
if [ "$last" -gt $((first + first / 20)) ]; then
    echo "soak: memory grew by more than 5 %"
    status=1
fi
zombies="$(ps -o stat= --ppid "$sim" | grep -c '^Z' || true)"
echo "soak: $zombies zombie children"
[ "$zombies" -eq 0 ] || status=1

shots=0
bad=0
for f in "$work"/screenshots/*.bmp; do
    [ -e "$f" ] || continue
    shots=$((shots + 1))
    if ! python3 - "$f" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
ok = len(data) >= 54 and data[:2] == b'BM'
if ok:
    size, offset = struct.unpack_from('<I', data, 2)[0], struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    bits = struct.unpack_from('<H', data, 28)[0]
    row = (width * bits // 8 + 3) & ~3
    ok = size == len(data) and bits in (24, 32) and width >= 240 and abs(height) >= 240 and \
        offset + row * abs(height) <= len(data)
sys.exit(0 if ok else 1)
PY
    then
        echo "soak: not a valid BMP: $f"
        bad=$((bad + 1))
    fi
done
echo "soak: $shots screenshots, $bad invalid"
[ "$bad" -eq 0 ] || status=1

kill "$sim"
wait "$sim" 2>/dev/null || true
sim=""
echo "soak: $events input events in $minutes minutes; $( [ $status -eq 0 ] && echo clean || echo FAILED )"
exit $status
