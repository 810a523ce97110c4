#!/usr/bin/env bash
# Installs the Debian packages Vexilon needs to build and test, when any is missing.
# Runs apt-get update only when something has to be installed.
set -euo pipefail

# libxcb-xtest0-dev: the real-X tests move the pointer and press buttons as a user would.
# xdotool: the real-X tests of the whole program click, drag and type into it as a user would.
# icewm, fluxbox, twm, wmctrl: the workspace tests run under several window managers and change
# workspaces from outside as a user would; xfonts-base: twm needs the core fonts to start.
# desktop-file-utils: the tests validate the launcher and the autostart entry (desktop-file-validate).
# trayer: a notification area for the real-X test of the tray icon.
# xdg-utils: xdg-open, through which the program opens its help page and home page.
# libfontconfig-dev: the program reads the font configuration ahead on a thread while it starts.
# clang, libclang-rt-14-dev: the fuzz targets (libFuzzer) of the readers of outside input.
packages=(
  cmake g++ make pkg-config clang libclang-rt-14-dev
  qt6-base-dev libgl-dev libfontconfig-dev
  libxcb1-dev libxcb-icccm4-dev libxcb-ewmh-dev libxcb-randr0-dev libxcb-shape0-dev libxcb-util-dev libxcb-xtest0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xterm x11-utils xdotool
  icewm fluxbox twm wmctrl xfonts-base
  desktop-file-utils trayer xdg-utils
)
if [ "${1:-}" = "--run-only" ]; then
  packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libfontconfig-dev
            libxcb1-dev libxcb-icccm4-dev libxcb-ewmh-dev libxcb-randr0-dev libxcb-shape0-dev libxcb-util-dev libxcb-xtest0-dev
            libgtest-dev libgmock-dev x11-utils xdg-utils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
