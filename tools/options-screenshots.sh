#!/bin/bash
# Takes a picture of each page of the Options dialog for the README: the program in a folder of
# its own on a private X server with openbox. Needs Xvfb, openbox, xdotool and ImageMagick's import.
# Usage: tools/options-screenshots.sh BUILD_DIR OUT_DIR
set -eu
build=$1
out=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cp "$build/vexilon" "$work/"
printf '[Interface]\r\nShowToolBar=0\r\nShowStatusBar=0\r\nShowMenu=0\r\n[Position]\r\nPredefined=0\r\nLeft=0\r\nTop=580\r\nWidth=200\r\nHeight=180\r\n[UnmovableWindows]\r\nTitle0=Clock\r\nClass0=XClock\r\nTitle1=\r\nClass1=Pager\r\n' >"$work/vexilon.ini"
exec 3<> "$work/displayfd" 2>/dev/null || true
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
sleep 1
"$work/vexilon" &
for _ in $(seq 100); do xdotool search --name '^Vexilon 3.0$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
# Both buttons over the grid pop up its menu; Options is its second item.
xdotool mousemove 100 680 mousedown 1 mousedown 3 mouseup 3 mouseup 1
sleep 0.5
xdotool key Down Down Return
for _ in $(seq 100); do xdotool search --name '^Options$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
id=$(xdotool search --name '^Options$' | head -1)
mkdir -p "$out"
# The tabs, by the middle of each as the default font draws them.
for tab in common-interface:68 unmovable-windows:210 colors:316 hints:374 position:437 auto-hide:514; do
    xdotool mousemove --window "$id" "${tab#*:}" 12 click 1 mousemove --window "$id" 300 -30
    sleep 0.5
    import -window "$id" -frame "$out/options-${tab%%:*}.png"
done
