#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): everything, or only the targets named in
# $CIMTEKERCS_TARGETS (and what they link).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# shellcheck disable=SC2086  # the targets are words
cmake --build "$build_dir" ${CIMTEKERCS_TARGETS:+--target $CIMTEKERCS_TARGETS}
