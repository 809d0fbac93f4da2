#!/bin/sh
# Builds the desktop program and starts it. With no display, or one that cannot be reached,
# runs its main job headless instead: all eleven examples, report and charts in out/.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$J"
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  # A display named but not reachable (a closed SSH forwarding, a stopped X server) would
  # stop the program at start: try it first.
  if timeout 20 ./build/bin/quintaro --prova-schermo >/dev/null 2>&1; then
    exec ./build/bin/quintaro
  fi
  echo "Display ${DISPLAY:-$WAYLAND_DISPLAY} non raggiungibile: il programma a finestre non può partire."
else
  echo "Nessun display: il programma a finestre non può partire."
fi
echo "Eseguo gli undici esempi senza finestre in out/."
mkdir -p out
./build/bin/quintaro-batch --esempio tutti --report out/esempi.txt --report out/esempi.rtf \
  --grafici out/grafici
echo "Tabulato degli undici esempi: out/esempi.txt, out/esempi.rtf; grafici in out/grafici/"
