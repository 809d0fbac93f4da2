#!/bin/sh
# Builds the Debian package, installs it on this machine, starts the installed program under
# Xvfb (with a window manager) as a new user would, computes example 1, saves the wall
# archive from the wall editor into the per-user data folder, takes screenshots into
# out/pacchetto/, and removes the package again.
set -e
cd "$(dirname "$0")/.."
./tools/prepara.sh
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
for p in xdotool imagemagick openbox; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$p" >/dev/null
done
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$J"
(cd build && cpack >/dev/null)
DEB=$(ls build/quintaro_*_amd64.deb | head -1)
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "./$DEB" >/dev/null
echo "installato: $(dpkg-query -W -f='${Package} ${Version}' quintaro)"
mkdir -p out/pacchetto
CASA=$(mktemp -d)
OUT=$(pwd)/out/pacchetto
HOME="$CASA" XDG_DATA_HOME="" xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
  set -e
  openbox >/dev/null 2>&1 &
  sleep 1
  quintaro >/dev/null 2>&1 &
  P=$!
  W=$(xdotool search --sync --name "Quintaro in regime variabile")
  sleep 1
  import -window root "'"$OUT"'/principale.png"
  xdotool mousemove --window "$W" 354 662 click 1          # Esempi
  S=$(xdotool search --sync --name "scelta esempio")
  sleep 0.5
  xdotool mousemove --window "$S" 100 26 click 1           # esempio 1
  sleep 1; xdotool key Return                               # conferma
  for k in 1 2 3; do sleep 1.5; xdotool key Escape; done    # tre grafici
  xdotool search --sync --name "tabulato  calcolo" >/dev/null
  sleep 1
  import -window root "'"$OUT"'/tabulato_esempio1.png"
  xdotool key Escape
  sleep 1
  xdotool mousemove --window "$W" 944 606 click 1          # Pareti
  E=$(xdotool search --sync --name "Archivio pareti")
  sleep 1
  xdotool mousemove --window "$E" 305 605 click 1          # nome della parete
  xdotool key ctrl+a
  xdotool type "PARETE DELLA PROVA DEL PACCHETTO"
  xdotool key alt+v                                         # Esci e salVa
  sleep 1
  import -window root "'"$OUT"'/pareti_salvate.png"
  xdotool key Return
  sleep 1
  kill $P
'
echo "cartella personale: $CASA/.local/share/quintaro/archivi_pareti"
ls -l "$CASA/.local/share/quintaro/archivi_pareti"
grep -q "^#PARETE DELLA PROVA DEL PACCHETTO" "$CASA/.local/share/quintaro/archivi_pareti/pareti_nuove.csv" &&
  echo "parete salvata nella cartella personale"
cmp -s archivi_pareti/pareti_nuove.csv /usr/share/quintaro/archivi_pareti/pareti_nuove.csv &&
  echo "cartella distribuita invariata"
quintaro-batch --esempio 1 --report "$OUT/esempio1.txt" && echo "quintaro-batch installato: esempio 1 in out/pacchetto/esempio1.txt"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq quintaro >/dev/null
echo "pacchetto rimosso"
