#!/usr/bin/env bash
# Installs the Debian packages Kalvora needs to build, test and run, when any is missing.
# Packages are installed without their recommendations, so every package a CMake config of ours
# pulls in is named here, even when another package only recommends it:
#   libqt6opengl6-dev       Qt6OpenGL, which the Qt6Charts config requires
#   qt6-translations-l10n   Qt's own Japanese texts (buttons, file dialogs)
#   poppler-utils           pdftotext and pdftoppm, with which the tests read the printed report
set -euo pipefail
packages=(g++ make cmake pkg-config qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-translations-l10n
          libpugixml-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-cjk xvfb xauth poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
