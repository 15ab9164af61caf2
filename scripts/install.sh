#!/usr/bin/env bash
# Builds the two programs in build/ (or $BUILD_DIR) as they are configured, reusing what is built,
# and installs them stripped, with the desktop files, under PREFIX (default ~/.local).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-$HOME/.local}
CIMTEKERCS_TARGETS="cimtekercs cimtekercs-cli" scripts/build.sh
cmake --install "${BUILD_DIR:-build}" --prefix "$prefix" --strip
# A desktop learns of a new file type and icon once its caches are refreshed.
if command -v update-mime-database >/dev/null && [ -d "$prefix/share/mime/packages" ]; then
  update-mime-database "$prefix/share/mime" || true
fi
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$prefix/share/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q "$prefix/share/icons/hicolor" || true
fi
