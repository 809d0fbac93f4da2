#!/bin/sh
# Starts the desktop program under Xvfb at 1366x768 and at 1920x1080 and captures every
# window into out/schermate/<size>/; once more at 1366x768 under a window manager (openbox),
# into out/schermate/1366x768_wm/; and at scale factor 2 on a 2560x1440 screen, into
# out/schermate/2560x1440_x2/. Then the pictures of the manual's first steps, at 1366x768,
# into archivi_pareti/ (manuale_primi_*.png), so that the manual shows the program as it is.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
if ! command -v openbox >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq openbox >/dev/null
fi
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$J" --target quintaro-schermate
for d in 1366x768 1920x1080; do
  mkdir -p "out/schermate/$d"
  xvfb-run -a -s "-screen 0 ${d}x24" ./build/bin/quintaro-schermate "out/schermate/$d"
done
mkdir -p out/schermate/1366x768_wm
xvfb-run -a -s "-screen 0 1366x768x24" \
  sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec ./build/bin/quintaro-schermate out/schermate/1366x768_wm'
mkdir -p out/schermate/2560x1440_x2
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2560x1440x24" \
  ./build/bin/quintaro-schermate out/schermate/2560x1440_x2
cmake --build build -j"$J" --target archivi_pareti
xvfb-run -a -s "-screen 0 1366x768x24" ./build/bin/quintaro-schermate --primi-passi archivi_pareti
