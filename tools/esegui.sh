#!/bin/sh
# Builds the program and runs its main job: all eleven examples, report and charts in out/.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$J"
mkdir -p out
./build/bin/quintaro-batch --esempio tutti --report out/esempi.txt --report out/esempi.rtf \
  --grafici out/grafici
echo "Tabulato degli undici esempi: out/esempi.txt, out/esempi.rtf; grafici in out/grafici/"
