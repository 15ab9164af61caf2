#!/usr/bin/env bash
# Builds the Debian package build/cimtekercs_<version>_amd64.deb with CPack, from a build of the
# programs alone (in build-deb/, with Debian's hardening flags), and checks it with lintian: an
# error fails the script; the warnings left are explained in the README.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the binaries need; lintian checks the result.
scripts/install-deps.sh dpkg-dev file lintian
deb_build=${DEB_BUILD_DIR:-build-deb}
out=${BUILD_DIR:-build}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$deb_build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCIMTEKERCS_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$deb_build" --target cimtekercs cimtekercs-cli cimtekercs-cli-sort cimtekercs-cli-print

rm -f "$deb_build"/cimtekercs_*.deb
(cd "$deb_build" && cpack -G DEB >/dev/null)
deb=$(ls "$deb_build"/cimtekercs_*_amd64.deb)
mkdir -p "$out"
rm -f "$out"/cimtekercs_*_amd64.deb
mv "$deb" "$out"/
deb="$out/$(basename "$deb")"
echo "Built $deb"
dpkg-deb --field "$deb"

echo "lintian:"
lintian --fail-on error "$deb"
echo "lintian: no error"
