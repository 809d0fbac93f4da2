#!/bin/sh
# Starts the desktop program's full-screen windows again and again under Xvfb with a window
# manager (openbox) and reads, from the X server, where each frame ended up: every frame must
# lie inside the screen and fill it. The main window is started AVVII times, the studies and the
# wall editor a fifth as often.
#   tools/posto_finestre.sh [AVVII=50] [SCHERMO=1366x768] [FATTORE_SCALA=1]
# Prints one line per start and a summary; exit 1 when any placement was bad.
set -e
cd "$(dirname "$0")/.."
AVVII=${1:-50}
SCHERMO=${2:-1366x768}
SCALA=${3:-1}
for p in openbox x11-utils xvfb xauth; do
  dpkg -s "$p" >/dev/null 2>&1 && continue
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$p" >/dev/null
done
./tools/prepara.sh
J=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$J" --target quintaro-posto >/dev/null
LAVORO=$(mktemp -d)
trap 'rm -rf "$LAVORO"' EXIT
cat > "$LAVORO/giro.sh" <<'FINE'
#!/bin/sh
# Runs inside the X server: the window manager, then the starts one by one.
AVVII=$1; SW=$2; SH=$3; LAVORO=$4
openbox >/dev/null 2>&1 &
sleep 1
cattive=0; totale=0
misura() {  # finestra, numero
  out="$LAVORO/id"
  : > "$out"
  HOME="$LAVORO/casa" ./build/bin/quintaro-posto "$1" > "$out" 2>/dev/null &
  pid=$!
  n=0
  while [ ! -s "$out" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  sleep 1.5  # framing, and the window's own correction after it
  id=$(head -n 1 "$out")
  if [ -z "$id" ]; then
    echo "$1 $2: finestra non comparsa"; cattive=$((cattive + 1))
  else
    info=$(xwininfo -id "$id")
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(echo "$info" | sed -n 's/.*Width: *//p')
    h=$(echo "$info" | sed -n 's/.*Height: *//p')
    # left, right, top, bottom
    set -- "$1" "$2" $(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
    l=${3:-0}; r=${4:-0}; t=${5:-0}; b=${6:-0}
    fx=$((x - l)); fy=$((y - t)); fw=$((w + l + r)); fh=$((h + t + b))
    esito="bene"
    if [ $fx -lt 0 ] || [ $fy -lt 0 ] || [ $((fx + fw)) -gt "$SW" ] || [ $((fy + fh)) -gt "$SH" ]; then
      esito="FUORI DALLO SCHERMO"
    elif [ $fw -lt $((SW - 6)) ] || [ $fh -lt $((SH - 6)) ]; then
      esito="NON RIEMPIE LO SCHERMO"
    fi
    [ "$esito" = "bene" ] || cattive=$((cattive + 1))
    echo "$1 $2: cornice ${fw}x${fh}+${fx}+${fy} (cliente ${w}x${h}+${x}+${y}, bordi $l $r $t $b) $esito"
  fi
  totale=$((totale + 1))
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
}
i=1
while [ $i -le "$AVVII" ]; do
  misura principale $i
  if [ $((i % 5)) -eq 0 ]; then misura studi $i; misura pareti $i; fi
  i=$((i + 1))
done
echo "avvii: $totale, posizionamenti cattivi: $cattive"
[ $cattive -eq 0 ]
FINE
SW=${SCHERMO%x*}; SH=${SCHERMO#*x}
QT_SCALE_FACTOR=$SCALA xvfb-run -a -s "-screen 0 ${SCHERMO}x24" \
  sh "$LAVORO/giro.sh" "$AVVII" "$SW" "$SH" "$LAVORO"
