#!/bin/bash
# Builds Qt 6 (Core, Gui, Widgets, PrintSupport) for 64-bit Windows with MinGW, from Debian's
# own source package of the host's Qt version, so the host's moc/rcc/uic serve the cross build.
# Built once into a cache folder outside the repository and reused when present.
#
#   tools/windows/costruisci_qt.sh            # build (or reuse) the cache
#   QUINTARO_QT_WIN=/path tools/windows/costruisci_qt.sh
#
# Needs: a deb-src entry for Debian (see README), g++-mingw-w64-x86-64-posix, ninja-build,
# qt6-base-dev and qt6-base-dev-tools (host tools), perl.
set -euo pipefail

QT_VERSIONE=6.4.2
CACHE=${QUINTARO_CACHE:-$HOME/.cache/quintaro}
PREFISSO=${QUINTARO_QT_WIN:-$CACHE/qt-$QT_VERSIONE-mingw64}
SORGENTI=$CACHE/src
COSTRUZIONE=$CACHE/build-qt-$QT_VERSIONE-mingw64
LAVORI=${QUINTARO_LAVORI:-2}
QUI=$(cd "$(dirname "$0")" && pwd)

if [ -f "$PREFISSO/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && \
   [ -f "$PREFISSO/plugins/platforms/qwindows.dll" ]; then
    echo "Qt per Windows già presente in $PREFISSO"
    exit 0
fi

ospite=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
case "$ospite" in
    $QT_VERSIONE*) ;;
    *) echo "Serve qt6-base-dev $QT_VERSIONE sull'ospite (trovato: '${ospite:-nessuno}')" >&2; exit 1 ;;
esac

mkdir -p "$SORGENTI"
sorgente=$(ls -d "$SORGENTI"/qt6-base-$QT_VERSIONE* 2>/dev/null | head -1 || true)
if [ -z "$sorgente" ]; then
    (cd "$SORGENTI" && apt-get source qt6-base="$ospite") || {
        echo "apt-get source qt6-base non riuscito: serve una voce deb-src (vedi README, Installazione su Windows)" >&2
        exit 1
    }
    sorgente=$(ls -d "$SORGENTI"/qt6-base-$QT_VERSIONE* | head -1)
fi

# Tablet support off: Debian's source leaves out the Wintab header the Windows plugin needs,
# and the program has no use for tablets.
mkdir -p "$COSTRUZIONE"
cd "$COSTRUZIONE"
if [ ! -f build.ninja ]; then
    nice -n 19 cmake -G Ninja "$sorgente" \
        -DCMAKE_TOOLCHAIN_FILE="$QUI/mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFISSO" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_testlib=OFF \
        -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF
fi
inizio=$(date +%s)
nice -n 19 ninja -j"$LAVORI"
nice -n 19 ninja install
echo "Qt per Windows costruito in $(( ($(date +%s) - inizio) / 60 )) minuti: $PREFISSO"
