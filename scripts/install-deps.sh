#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and a screenshot need.
# Quiet, idempotent, and fast when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libsqlite3-dev libzip-dev zip unzip libpugixml-dev libxlsxwriter-dev libfreexl-dev mdbtools-dev mdbtools
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick openbox fonts-noto-cjk poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
