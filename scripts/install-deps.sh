#!/usr/bin/env bash
# Installs the Debian packages Kalvora needs to build, test and run, when any is missing.
# Packages are installed without their recommendations, so every package a CMake config of ours
# pulls in is named here, even when another package only recommends it:
#   libqt6opengl6-dev       Qt6OpenGL, which the Qt6Charts config requires
#   qt6-translations-l10n   Qt's own Japanese texts (buttons, file dialogs)
#   poppler-utils           pdftotext and pdftoppm, with which the tests read the printed report
#   libxlsxwriter-dev       the calculation workbook (.xlsx) of the report writers
#   python3-openpyxl        the tests read the workbook as a spreadsheet program shows it
#   python3-jsonschema      the tests check calc --json against its schema
#   dpkg-dev                dpkg-shlibdeps, with which `cpack -G DEB` finds the package's dependencies
#   desktop-file-utils, appstream, groff-base
#                           the tests validate the desktop entry, its software-centre description
#                           and the manual pages of the package
set -euo pipefail
packages=(g++ make cmake pkg-config qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-translations-l10n
          libpugixml-dev libssl-dev libxlsxwriter-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-cjk xvfb xauth poppler-utils python3-openpyxl python3-jsonschema
          dpkg-dev desktop-file-utils appstream groff-base)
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
