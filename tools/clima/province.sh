#!/bin/sh
# Writes archivi_pareti/province.csv from the province facts (UTF-8, ';'-separated):
# fixed positions 1-2 code, 4-21 name, 23-26 altitude, 30-34 design temperature,
# 36- degree-days (left-aligned, so columns 36-40 give the same number), Windows-1252, CRLF.
# Usage: tools/clima/province.sh [facts.csv] [output]
set -eu
dir=$(dirname "$0")
fatti=${1:-$dir/fonti/province_110.csv}
uscita=${2:-$dir/../../archivi_pareti/province.csv}
awk -F';' 'NR > 1 {
  nome = $3
  if (nome == "Forli") nome = "Forlì"
  # pad to 18 characters counting UTF-8 characters, not bytes
  n = length(nome); extra = gsub(/[\200-\277]/, "&", nome)
  pad = 18 - (n - extra)
  if (pad < 0) { print "nome troppo lungo: " nome > "/dev/stderr"; exit 1 }
  printf "%s %s%*s %4d   %5.1f %d\r\n", $2, nome, pad, "", $5, $8, $6
}' "$fatti" | iconv -f UTF-8 -t WINDOWS-1252 > "$uscita.tmp"
mv "$uscita.tmp" "$uscita"
