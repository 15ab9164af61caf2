#!/usr/bin/env bash
# Makes the pictures of the program that the software centre shows: the built program on a virtual
# display (Xvfb) with a small vCard book, each window taken by itself. Run after a change of what
# the windows show; the PNG files it makes are kept in git (resources/screenshots/).
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "make-screenshots.sh needs $tool (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
CIMTEKERCS_TARGETS=cimtekercs scripts/build.sh
program="$PWD/${BUILD_DIR:-build}/shell/cimtekercs"
out="$PWD/resources/screenshots"
mkdir -p "$out"

# A short, fixed folder: the book's path shows in its window's caption.
work=/tmp/cimtekercs-kepek
rm -rf "$work"
mkdir -p "$work"
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
cat > "$work/telefonkonyv.vcf" <<'EOF'
BEGIN:VCARD
VERSION:3.0
N:Kovács;Anna;;;
FN:Kovács Anna
TEL;TYPE=CELL:+36 30 123 4567
TEL;TYPE=HOME:06 1 234 5678
EMAIL:anna.kovacs@pelda.hu
ADR;TYPE=HOME:;;Fő utca 12.;Győr;;9021;Magyarország
ORG:Példa Kft.;Könyvelés
TITLE:főkönyvelő
BDAY:1986-12-24
CATEGORIES:Család,Munka
NOTE:Kedden délután hívható.
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Nagy;Béla;;;
FN:Nagy Béla
TEL:+36 20 555 1234
EMAIL:nagy.bela@pelda.hu
ADR:;;Kossuth Lajos utca 3.;Szeged;;6720;Magyarország
CATEGORIES:Munka
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Szabó;Éva;;;
FN:Szabó Éva
TEL:+36 70 987 6543
ADR:;;Petőfi tér 1.;Pécs;;7621;Magyarország
BDAY:--01-05
END:VCARD
EOF

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x700x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"$program" "$work/telefonkonyv.vcf" &
app=$!

# The window whose title starts with `title`, once it is shown.
window() {
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window '$1'" >&2
  exit 1
}
shot() {  # window id, file name
  sleep 1
  import -window "$1" -define png:exclude-chunks=date,time -strip "PNG24:$out/$2"
  echo "$out/$2"
}

main=$(window "Címtekercs v")
shot "$main" main.png
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --window "$main" 400 300 key ctrl+d
shot "$main" details.png
