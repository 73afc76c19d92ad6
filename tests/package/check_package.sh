#!/usr/bin/env bash
# Builds the Debian package of a build folder and checks what it installs: the programs, the
# initial material set, the desktop entry and its description, the icon, the MIME type, the manual
# pages, the shell completion and the JSON Schema; its dependencies; and, where the validators are
# installed, the desktop entry, the description and the manual pages as the desktop, the software
# centres and man read them.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# gzip instead of xz: the check needs the package's contents, not its smallest form.
(cd "$build" && cpack -G DEB -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$work"/kalvora_*.deb)
[ -f "$deb" ] || fail "no kalvora_*.deb"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for file in ./usr/bin/kalvora ./usr/bin/kalvora-cli \
            ./usr/share/kalvora/InitializeFile/Material/Wall.txt \
            ./usr/share/kalvora/InitializeFile/Material/StandardCityList.txt \
            ./usr/share/applications/jp.kalvora.Kalvora.desktop \
            ./usr/share/metainfo/jp.kalvora.Kalvora.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/kalvora.svg \
            ./usr/share/icons/hicolor/256x256/apps/kalvora.png \
            ./usr/share/mime/packages/kalvora.xml \
            ./usr/share/man/man1/kalvora-cli.1.gz ./usr/share/man/man1/kalvora.1.gz \
            ./usr/share/bash-completion/completions/kalvora-cli \
            ./usr/share/kalvora/schema/kalvora-calc.schema.json; do
  grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the build itself travels along.
if grep -E '/(tests?|CMakeFiles|_CPack_Packages)/|/usr/local/' "$work/files"; then fail "stray files in the package"; fi

dpkg-deb -f "$deb" Package Version Architecture Depends >"$work/control"
grep -q '^Package: kalvora$' "$work/control" || fail "package name"
dpkg-deb -f "$deb" Description | grep -q '^ ;' && fail "the description's lines are a CMake list"
for dependency in libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libssl3 libxlsxwriter fonts-noto-cjk; do
  grep -q "$dependency" "$work/control" || fail "Depends lacks $dependency: $(cat "$work/control")"
done

dpkg-deb -x "$deb" "$work/root"
# pugixml is linked into the programs where the system has its static library; a program that
# loads the shared one needs the package that holds it.
if readelf -d "$work/root/usr/bin/kalvora-cli" | grep -q 'NEEDED.*libpugixml'; then
  grep -q libpugixml1v5 "$work/control" || fail "Depends lacks libpugixml1v5: $(cat "$work/control")"
fi
share="$work/root/usr/share"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/jp.kalvora.Kalvora.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/jp.kalvora.Kalvora.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
fi
for page in "$share"/man/man1/*.1.gz; do
  if zcat "$page" | grep -q '@[A-Z_]*@'; then fail "$(basename "$page") has an unreplaced @VARIABLE@"; fi
done
if command -v groff >/dev/null; then
  for page in "$share"/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  done
fi
echo "ok: $(basename "$deb"), $(wc -l <"$work/files") entries"
