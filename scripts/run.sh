#!/usr/bin/env bash
# Builds the desktop program alone (not the tests and benchmarks) and starts it; arguments are
# phone books to open.
set -euo pipefail
cd "$(dirname "$0")/.."
CIMTEKERCS_TARGETS=cimtekercs scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Címtekercs needs a graphical desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi
exec "${BUILD_DIR:-build}/shell/cimtekercs" "$@"
