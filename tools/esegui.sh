#!/bin/sh
# Builds the desktop program and starts it. With no display, runs its main job headless
# instead: all eleven examples, report and charts in out/.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$J"
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec ./build/bin/quintaro
fi
echo "Nessun display: il programma a finestre non puo' partire; eseguo gli undici esempi senza finestre in out/."
mkdir -p out
./build/bin/quintaro-batch --esempio tutti --report out/esempi.txt --report out/esempi.rtf \
  --grafici out/grafici
echo "Tabulato degli undici esempi: out/esempi.txt, out/esempi.rtf; grafici in out/grafici/"
