#!/bin/sh
# Checks that tools/prepara.sh installs everything the build and the package need, on a clean
# Debian 12 root made with debootstrap (minbase) in a folder: inside it, prepara.sh, then the
# configuration, the programs and the Debian package. As root; needs only the package mirror.
#   tools/prova_debian_pulita.sh [FOLDER [configura]]
# FOLDER: the root (default: a new temporary folder, removed at the end); "configura": stop
# after the configuration and the check of the packaging tools (no compilation).
set -e
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "prova_debian_pulita.sh: va eseguito come root"; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
if [ -n "$1" ]; then
  R="$1"
else
  R=$(mktemp -d)
  trap 'umount "$R/proc" 2>/dev/null || true; rm -rf "$R"' EXIT INT TERM
fi
[ -x "$R/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$R" http://deb.debian.org/debian >/dev/null
mkdir -p "$R/src"
tar --exclude=./build --exclude='./build-*' --exclude=./out --exclude=./.git -cf - . | tar -C "$R/src" -xf -
cp /etc/resolv.conf "$R/etc/resolv.conf" 2>/dev/null || true
mountpoint -q "$R/proc" || mount -t proc proc "$R/proc"
chroot "$R" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root SOLO="$2" sh -c '
  set -e
  cd /src
  ./tools/prepara.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUINTARO_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  for s in file dpkg-shlibdeps gzip xvfb-run; do command -v $s >/dev/null || { echo "manca $s"; exit 1; }; done
  [ "$SOLO" = configura ] && { echo "configurazione riuscita, strumenti del pacchetto presenti"; exit 0; }
  cmake --build build -j2 --target quintaro quintaro-batch quintaro-meteo icone changelog >/dev/null
  (cd build && cpack >/dev/null)
  ls build/quintaro_*_amd64.deb
'
umount "$R/proc"
echo "Debian 12 pulita: prova superata${2:+ ($2)}"
