#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
# The desktop's message boxes under Xvfb draw with the X server's own fonts (xfonts-base).
# The real-window tests drive the program under Xvfb through XTest (libxtst-dev).
# Only missing packages are installed, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libvorbis-dev libogg-dev libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libpng-dev zlib1g-dev
  xvfb xdotool evilwm xfonts-base libxtst-dev clang clang-14 libclang-rt-14-dev clang-format libdeflate-dev libimgui-dev liblua5.4-dev
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
