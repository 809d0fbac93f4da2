#!/bin/sh
# Writes the two files of the map of Italy into the data folder (Windows-1252, CRLF,
# ';'-separated, '.' as decimal point, one heading line):
# - province_coordinate.csv: sigla;capoluogo;lat;lon of each capital, from the province facts;
# - italia_contorno.csv: anello;lon;lat, the outline (Natural Earth 1:10m, public domain).
# Usage: tools/mappa/mappa.sh [facts.csv] [outline.csv] [data folder]
set -eu
dir=$(dirname "$0")
fatti=${1:-$dir/../clima/fonti/province_110.csv}
contorno=${2:-$dir/fonti/italia_contorno.csv}
cartella=${3:-$dir/../../archivi_pareti}
awk -F';' 'NR == 1 { printf "sigla;capoluogo;lat;lon\r\n"; next }
  { nome = $3; if (nome == "Forli") nome = "Forlì"
    printf "%s;%s;%s;%s\r\n", $2, nome, $9, $10 }' "$fatti" |
  iconv -f UTF-8 -t WINDOWS-1252 > "$cartella/province_coordinate.csv.tmp"
mv "$cartella/province_coordinate.csv.tmp" "$cartella/province_coordinate.csv"
sed 's/\r$//; s/$/\r/' "$contorno" | iconv -f UTF-8 -t WINDOWS-1252 > "$cartella/italia_contorno.csv.tmp"
mv "$cartella/italia_contorno.csv.tmp" "$cartella/italia_contorno.csv"
