#!/usr/bin/env bash
# Installs everything the program and its tests need, from Debian's packages only.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PKGS="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools \
  qt6-translations-l10n libsqlite3-dev libsodium-dev libgtest-dev \
  fonts-wqy-microhei poppler-utils"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
