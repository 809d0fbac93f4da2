#!/bin/bash
# From a Windows build with Qt (costruisci.sh): the program folder with what it needs to run
# on a Windows machine, the portable zip and the NSIS installer.
#   tools/windows/pacchetto.sh <build folder>
set -euo pipefail
QUI=$(cd "$(dirname "$0")" && pwd)
SORGENTI=$(cd "$QUI/../.." && pwd)
BUILD=$(cd "$1" && pwd)
CACHE=${QUINTARO_CACHE:-$HOME/.cache/quintaro}
QT=${QUINTARO_QT_WIN:-$CACHE/qt-6.4.2-mingw64}
MINGW=x86_64-w64-mingw32

VERSIONE=$(sed -n '1s/^quintaro (\([0-9.]*\)).*/\1/p' "$SORGENTI/tools/installazione/changelog")
CARTELLA=$BUILD/Quintaro-$VERSIONE
rm -rf "$CARTELLA"
mkdir -p "$CARTELLA"/{platforms,styles,printsupport,imageformats,translations,font,documenti}

cp "$BUILD"/bin/quintaro.exe "$BUILD"/bin/quintaro-batch.exe "$BUILD"/bin/quintaro-meteo.exe "$CARTELLA/"
# The shipped data folder as the build left it, without what a build run saved there.
cp -r "$SORGENTI/archivi_pareti" "$CARTELLA/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$QT/bin/$dll.dll" "$CARTELLA/"; done
cp "$QT/plugins/platforms/qwindows.dll" "$CARTELLA/platforms/"
cp "$QT"/plugins/styles/*.dll "$CARTELLA/styles/" 2>/dev/null || true
cp "$QT"/plugins/printsupport/*.dll "$CARTELLA/printsupport/" 2>/dev/null || true
cp "$QT"/plugins/imageformats/*.dll "$CARTELLA/imageformats/" 2>/dev/null || true
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    f=$($MINGW-g++-posix -print-file-name=$dll)
    [ -f "$f" ] || f=/usr/$MINGW/lib/$dll
    cp "$f" "$CARTELLA/"
done
# Qt's own dialogs in Italian, from the host's translations (the same Qt version).
cp /usr/share/qt6/translations/qtbase_it.qm "$CARTELLA/translations/" 2>/dev/null || true
printf '[Paths]\nPrefix=.\nPlugins=.\nTranslations=translations\n' > "$CARTELLA/qt.conf"
# The charts' faces: the same glyphs and widths as on Linux.
cp /usr/share/fonts/truetype/liberation/Liberation{Serif,Sans,Mono}-*.ttf "$CARTELLA/font/"
cp /usr/share/doc/fonts-liberation/copyright "$CARTELLA/font/LICENZA-Liberation.txt" 2>/dev/null || true
cp "$SORGENTI/tools/installazione/copyright" "$CARTELLA/documenti/copyright.txt"
cp "$SORGENTI/README.md" "$CARTELLA/documenti/LEGGIMI.md"

# The portable copy: unpacked anywhere the user may write, the data folder beside the
# program is used as it is.
( cd "$BUILD" && rm -f "Quintaro-$VERSIONE-portatile.zip" && zip -qr "Quintaro-$VERSIONE-portatile.zip" "Quintaro-$VERSIONE" )
echo "Zip portatile: $BUILD/Quintaro-$VERSIONE-portatile.zip"

makensis -V2 -DVERSIONE="$VERSIONE" -DCARTELLA="$CARTELLA" -DUSCITA="$BUILD/Quintaro-$VERSIONE-setup.exe" \
    -DICONA="$SORGENTI/archivi_pareti/quintaro_icon1.ico" "$QUI/quintaro.nsi"
echo "Installatore: $BUILD/Quintaro-$VERSIONE-setup.exe"
