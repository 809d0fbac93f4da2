#!/bin/sh
# Builds the readers' fuzz targets with clang and libFuzzer (address, undefined and
# float-cast-overflow sanitizers) and runs one of them.
#   tools/fuzz.sh BERSAGLIO [SECONDI] [altre opzioni di libFuzzer]
# BERSAGLIO: province, clima, pdc, materiali, pareti, meteo, progetto. Crashes go to build-fuzz/crash-*.
# Each target prints "[accettazione] ..." on its 1st, 2nd, 4th... accepted input: the proof
# that the run reached the reader's accepting path. The fuzzer runs at the lowest priority.
set -e
cd "$(dirname "$0")/.."
B=${1:?"bersaglio: province clima pdc materiali pareti meteo progetto"}
S=${2:-600}
[ $# -ge 2 ] && shift 2 || shift 1
./tools/prepara.sh fuzz
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTARO_SANITIZE=ON \
  -DQUINTARO_FUZZ=ON -DQUINTARO_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target fuzz_"$B" >/dev/null
mkdir -p build-fuzz/corpus/"$B"
cd build-fuzz
ASAN_OPTIONS=detect_leaks=1 nice -n 19 ./bin/fuzz_"$B" -max_total_time="$S" -max_len=8192 \
  -print_final_stats=1 corpus/"$B" ../tests/fuzz/semi/"$B" "$@"
