#!/bin/sh
# The Debian package as a user meets it, on this machine (as root; it installs and removes the
# package quintaro):
#   1. builds the package of the sources as they are and installs it;
#   2. as an ordinary user (nobody) with a temporary home, starts the installed program under
#      Xvfb, computes example 1 and saves a renamed wall from the wall editor;
#   3. builds a higher version with a new shipped material, a changed shipped wall and a
#      changed manual, upgrades to it, and checks that the user's wall is kept (the new shipped
#      walls beside it), the material and the manual arrived;
#   4. checks the package with lintian, removes it, and checks the user's data is still there.
# Screenshots go to out/pacchetto/. Everything temporary is removed at the end, also on failure.
set -e
cd "$(dirname "$0")/.."
RADICE=$(pwd)
[ "$(id -u)" -eq 0 ] || { echo "prova_pacchetto.sh: va eseguito come root (installa il pacchetto)"; exit 2; }
./tools/prepara.sh
for p in xdotool imagemagick openbox lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null
done
T=$(mktemp -d)
chmod 711 "$T"  # the user's home is inside
CASA="$T/casa"
pulisci() { rm -rf "$T"; }
trap pulisci EXIT INT TERM
OUT="$RADICE/out/pacchetto"
mkdir -p "$OUT" "$CASA"
chown nobody:nogroup "$CASA"
UTENTE="$CASA/.local/share/quintaro/archivi_pareti"
fallito() { echo "PROVA FALLITA: $*"; exit 1; }

# Sources copied, so that the next version can be made without touching the working tree.
mkdir "$T/src"
tar -C "$RADICE" --exclude=./build --exclude='./build-*' --exclude=./out --exclude=./.git -cf - . |
  tar -C "$T/src" -xf -
LANCIATORE=""
command -v ccache >/dev/null && LANCIATORE="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
export CCACHE_BASEDIR="$T"
pacchetto() {
  # Only what the package holds: the tests and benchmarks are not built here.
  cmake -S "$T/src" -B "$T/build" -DCMAKE_BUILD_TYPE=Release -DQUINTARO_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $LANCIATORE >/dev/null
  cmake --build "$T/build" -j"$(nproc 2>/dev/null || echo 2)" \
    --target quintaro quintaro-batch quintaro-meteo icone changelog >/dev/null
  (cd "$T/build" && cpack >/dev/null)
  ls "$T"/build/quintaro_*_amd64.deb | tail -1
}
installa() { DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$1" >/dev/null; }
come_utente() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$CASA" LANG=C.UTF-8 "$@"
}

# A clean start: a quintaro left installed (by hand or by an interrupted run) goes first.
dpkg-query -W -f='${Status}' quintaro 2>/dev/null | grep -q "install ok installed" &&
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quintaro >/dev/null
DEB1=$(pacchetto)
installa "$DEB1"
V1=$(dpkg-query -W -f='${Version}' quintaro)
echo "installato: quintaro $V1 ($(basename "$DEB1"))"
[ "$(quintaro --version)" = "quintaro $V1" ] || fallito "quintaro --version: $(quintaro --version)"

come_utente mkdir "$CASA/schermate"
come_utente timeout 300 xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
  set -e
  openbox >/dev/null 2>&1 &
  sleep 1
  quintaro >/dev/null 2>&1 &
  P=$!
  W=$(xdotool search --sync --name "Quintaro in regime variabile")
  sleep 1
  import -window root "$0/principale.png"
  xdotool mousemove --window "$W" 354 662 click 1          # Esempi
  S=$(xdotool search --sync --name "scelta esempio")
  sleep 0.5
  xdotool mousemove --window "$S" 100 26 click 1           # esempio 1
  sleep 1; xdotool key Return                               # conferma
  for k in 1 2 3; do sleep 1.5; xdotool key Escape; done    # tre grafici
  xdotool search --sync --name "tabulato  calcolo" >/dev/null
  sleep 1
  import -window root "$0/tabulato_esempio1.png"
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
  import -window root "$0/pareti_salvate.png"
  xdotool key Return
  sleep 1
  kill $P
' "$CASA/schermate"
cp "$CASA"/schermate/*.png "$OUT/"
ls -l "$UTENTE"
grep -q "^#PARETE DELLA PROVA DEL PACCHETTO" "$UTENTE/pareti_nuove.csv" ||
  fallito "la parete salvata non è nella cartella personale"
echo "parete salvata nella cartella personale dall'utente nobody"
cmp -s "$T/src/archivi_pareti/pareti_nuove.csv" /usr/share/quintaro/archivi_pareti/pareti_nuove.csv ||
  fallito "la cartella installata è cambiata"
[ ! -e "$UTENTE/quintaro_novembre.htm" ] || fallito "manuale copiato nella cartella personale"

# The next version: a new material, a renamed shipped wall, a changed manual, a higher version.
V2=$(echo "$V1" | awk -F. '{ print $1 "." $2 "." $3 + 1 }')
printf 'MATERIALE DELLA VERSIONE %s;0,50;1000;1500\r\n' "$V2" >>"$T/src/archivi_pareti/materiali.csv"
sed -i '0,/^#/s/^#.*/#PARETE SPEDITA CON LA VERSIONE '"$V2"'\r/' "$T/src/archivi_pareti/pareti_nuove.csv"
sed -i 's|</body>|<p id="prova-pacchetto">Manuale della versione '"$V2"'.</p>\n</body>|' \
  "$T/src/archivi_pareti/quintaro_novembre.htm"
{
  printf 'quintaro (%s) bookworm; urgency=medium\n\n  * Prova di aggiornamento.\n\n' "$V2"
  printf ' -- Quintaro maintainers <maintainers@users.noreply.c-seed-fa941857.example>  %s\n\n' "$(date -R)"
  cat "$T/src/tools/installazione/changelog"
} >"$T/changelog" && mv "$T/changelog" "$T/src/tools/installazione/changelog"
DEB2=$(pacchetto)
installa "$DEB2"
echo "aggiornato: quintaro $(dpkg-query -W -f='${Version}' quintaro) ($(basename "$DEB2"))"
[ "$(dpkg-query -W -f='${Version}' quintaro)" = "$V2" ] || fallito "versione non aggiornata"
[ "$(quintaro-batch --version)" = "quintaro-batch $V2" ] || fallito "quintaro-batch --version"

# The user's next start (the batch program follows the same rule as the desktop program).
come_utente quintaro-batch --esempio 1 --report "$CASA/esempio1.txt" ||
  fallito "quintaro-batch dopo l'aggiornamento"
cp "$CASA/esempio1.txt" "$OUT/esempio1.txt"
ls -l "$UTENTE"
grep -q "^#PARETE DELLA PROVA DEL PACCHETTO" "$UTENTE/pareti_nuove.csv" ||
  fallito "la parete dell'utente è andata persa"
echo "parete dell'utente conservata"
grep -q "^#PARETE SPEDITA CON LA VERSIONE $V2" "$UTENTE/pareti_nuove.distribuito-$V2.csv" ||
  fallito "nuove pareti distribuite non messe accanto"
echo "pareti distribuite della versione $V2 accanto: pareti_nuove.distribuito-$V2.csv"
grep -q "^MATERIALE DELLA VERSIONE $V2" "$UTENTE/materiali.csv" || fallito "il nuovo materiale non è arrivato"
echo "nuovo materiale arrivato in materiali.csv"
grep -q "Manuale della versione $V2" /usr/share/quintaro/archivi_pareti/quintaro_novembre.htm ||
  fallito "il nuovo manuale non è arrivato"
[ ! -e "$UTENTE/quintaro_novembre.htm" ] || fallito "manuale copiato nella cartella personale"
echo "nuovo manuale letto dalla cartella installata"

echo "lintian:"
if come_utente lintian --tag-display-limit 0 "$DEB2"; then echo "lintian: nessun errore"; else fallito "lintian"; fi

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quintaro >/dev/null
echo "pacchetto rimosso"
grep -q "^#PARETE DELLA PROVA DEL PACCHETTO" "$UTENTE/pareti_nuove.csv" ||
  fallito "la rimozione ha toccato i dati dell'utente"
echo "dati dell'utente intatti dopo la rimozione"
echo "PROVA DEL PACCHETTO RIUSCITA"
