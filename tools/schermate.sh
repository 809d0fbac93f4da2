#!/bin/sh
# Starts the desktop program under Xvfb at 1366x768 and at 1920x1080 and captures every
# window into out/schermate/<size>/.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$J" --target quintaro-schermate
for d in 1366x768 1920x1080; do
  mkdir -p "out/schermate/$d"
  xvfb-run -a -s "-screen 0 ${d}x24" ./build/bin/quintaro-schermate "out/schermate/$d"
done
