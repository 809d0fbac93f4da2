#!/bin/sh
# Installs the Debian packages the build and the tests need, only those missing.
#   tools/prepara.sh [fuzz|windows|browser]
set -e
PACCHETTI="g++ cmake make pkg-config dpkg-dev googletest libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libxcb1-dev nlohmann-json3-dev zlib1g-dev libgl-dev file fonts-liberation qt6-translations-l10n xvfb xauth poppler-utils"
# "browser": headless Chromium, to look at the calculation document's web page (no test needs it).
[ "$1" = "browser" ] && PACCHETTI="$PACCHETTI chromium"
# "fuzz": also clang and its libFuzzer runtime, for tools/fuzz.sh (the tests need only g++).
[ "$1" = "fuzz" ] && PACCHETTI="$PACCHETTI clang libclang-rt-14-dev"
# "windows": the MinGW-w64 cross compilers, Wine, NSIS and what the Qt for Windows build
# needs (tools/windows/; Qt's own source also needs a deb-src entry, see the README).
[ "$1" = "windows" ] && PACCHETTI="$PACCHETTI g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine nsis ninja-build qt6-base-dev-tools perl zip dpkg-dev"
MANCANTI=""
for p in $PACCHETTI; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || MANCANTI="$MANCANTI $p"
done
if [ -n "$MANCANTI" ]; then
  echo "Installazione pacchetti:$MANCANTI"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $MANCANTI
fi
