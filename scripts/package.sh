#!/usr/bin/env bash
# Installs what is missing, builds a release and makes the Debian package with CPack:
# terravue_<version>_<arch>.deb in the top folder, ready for `apt install ./terravue_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the program needs.
bash scripts/setup.sh dpkg-dev file
# Debian's hardening flags (fortified functions, full RELRO, stack protector), as dpkg-buildflags
# gives them to every Debian package; none of them touches floating-point arithmetic.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j "$(nproc)"
rm -f build-package/terravue_*.deb
(cd build-package && cpack)
mv build-package/terravue_*.deb .
ls terravue_*.deb
