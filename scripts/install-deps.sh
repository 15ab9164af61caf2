#!/usr/bin/env bash
# Installs the Debian packages the build needs, and those named as arguments (a script's own tools),
# when run as root and something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libdeflate-dev  # the printed PDF's compression
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  libicu-dev  # Hungarian collation: the sort by name
  clang libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core
  qt6-translations-l10n  # the toolkit's own texts in Hungarian
  poppler-utils  # pdftotext and pdfinfo: the printing tests read their PDF files back
  desktop-file-utils appstream libxml2-utils groff-base  # CI checks the desktop files and man page
  vdirsyncer libsecret-tools  # sync: the engine the program runs, the keyring's password command
  radicale  # the CardDAV server the sync tests run on 127.0.0.1
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them (as root: apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
