#!/bin/bash
# Cross-builds Quintaro for 64-bit Windows on Debian with MinGW-w64, runs its tests under
# Wine and, when a Qt for Windows is there (costruisci_qt.sh), builds the programs, the
# installer and the portable zip.
#
#   tools/windows/costruisci.sh            # core and tests; the programs too if Qt is built
#   tools/windows/costruisci.sh --nucleo   # core and tests only, even with Qt
#
# Output in build-windows/ (folder given by QUINTARO_BUILD_WIN). Libraries built once for
# Windows (GoogleTest, zlib) are kept in ~/.cache/quintaro/mingw64-extra.
set -euo pipefail

QUI=$(cd "$(dirname "$0")" && pwd)
SORGENTI=$(cd "$QUI/../.." && pwd)
CACHE=${QUINTARO_CACHE:-$HOME/.cache/quintaro}
EXTRA=$CACHE/mingw64-extra
QT=${QUINTARO_QT_WIN:-$CACHE/qt-6.4.2-mingw64}
BUILD=${QUINTARO_BUILD_WIN:-$SORGENTI/build-windows}
LAVORI=${QUINTARO_LAVORI:-2}
TOOLCHAIN=$QUI/mingw64.cmake
MINGW=x86_64-w64-mingw32

solo_nucleo=0
[ "${1:-}" = "--nucleo" ] && solo_nucleo=1
if [ ! -f "$QT/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; then
    [ $solo_nucleo = 1 ] || echo "Qt per Windows assente ($QT): solo il nucleo e i suoi test"
    solo_nucleo=1
fi

for p in $MINGW-g++-posix wine cmake ninja; do
    command -v "$p" >/dev/null || { echo "Manca $p (tools/prepara.sh --windows)" >&2; exit 1; }
done

inizio=$(date +%s)

# The JSON header (header only) and GoogleTest from Debian's sources, built for Windows.
if [ ! -f "$EXTRA/lib/libgtest.a" ]; then
    mkdir -p "$EXTRA/include" "$EXTRA/share/cmake"
    cp -r /usr/include/nlohmann "$EXTRA/include/"
    cp -r /usr/share/cmake/nlohmann_json "$EXTRA/share/cmake/"
    rm -rf "$CACHE/build-gtest-mingw64"
    nice -n 10 cmake -G Ninja -S /usr/src/googletest -B "$CACHE/build-gtest-mingw64" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$EXTRA" -DBUILD_GMOCK=OFF -Dgtest_force_shared_crt=ON
    nice -n 10 cmake --build "$CACHE/build-gtest-mingw64" -j"$LAVORI"
    cmake --install "$CACHE/build-gtest-mingw64"
fi

export QUINTARO_WIN_PREFISSI="$EXTRA;$QT"
# A Wine of its own, made once.
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$CACHE/wine}
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
mkdir -p "$BUILD/bin"
lanciatore=()
command -v ccache >/dev/null && lanciatore=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
nice -n 10 cmake -G Ninja -S "$SORGENTI" -B "$BUILD" \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release "${lanciatore[@]}" \
    -DQUINTARO_SOLO_NUCLEO=$([ $solo_nucleo = 1 ] && echo ON || echo OFF) \
    -DQUINTARO_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine
# The MinGW runtime beside the programs, as on a Windows machine without MinGW (the build
# itself runs one, the data folder's copier, under Wine).
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    f=$($MINGW-g++-posix -print-file-name=$dll)
    [ -f "$f" ] || f=$(ls /usr/$MINGW/lib/$dll 2>/dev/null || true)
    [ -f "$f" ] && cp -u "$f" "$BUILD/bin/"
done
nice -n 10 cmake --build "$BUILD" -j"$LAVORI"
echo "Costruzione per Windows: $(( $(date +%s) - inizio )) s"


# The tests under Wine: each test program once, with its own report.
esito=0
for t in "$BUILD"/bin/quintaro_*tests.exe; do
    nome=$(basename "$t" .exe)
    echo "== $nome (Wine)"
    if (cd "$BUILD" && wine "$t" --gtest_brief=1 > "$BUILD/$nome.log" 2>&1); then
        tail -3 "$BUILD/$nome.log"
    else
        esito=1
        grep -E '^\[  FAILED|Failure|impronta' "$BUILD/$nome.log" | head -40
        tail -3 "$BUILD/$nome.log"
    fi
done
[ $esito = 0 ] && echo "Test sotto Wine: tutti superati" || echo "Test sotto Wine: qualcuno NON superato (log in $BUILD)"

if [ $solo_nucleo = 0 ]; then
    "$QUI/pacchetto.sh" "$BUILD"
fi
echo "Durata totale: $(( $(date +%s) - inizio )) s"
exit $esito
