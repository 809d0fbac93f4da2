#!/bin/sh
# Builds the program and runs its main job.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$J"
./build/app/quintaro-demo
