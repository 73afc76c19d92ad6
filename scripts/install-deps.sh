#!/usr/bin/env bash
# Installs the Debian packages Kalvora needs to build, test and run, when any is missing.
set -euo pipefail
packages=(g++ make cmake pkg-config qt6-base-dev qt6-charts-dev libpugixml-dev libssl-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk xvfb xauth)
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
