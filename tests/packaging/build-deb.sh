#!/usr/bin/env bash
# build-deb.sh BUILD_DIR OUT_DIR APP_ID VERSION
# Builds the Debian package with CPack, as a release does, and checks its name, its contents list
# and the dependencies dpkg-shlibdeps worked out from the libraries the program links.
set -euo pipefail
build=$1 out=$2 id=$3 version=$4
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$out"
mkdir -p "$out"
if ! (cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1); then
    cat "$out/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi

deb="$out/ombrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$out"; echo "FAIL: no $(basename "$deb")"; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

dpkg-deb -c "$deb" >"$out/contents"
while read -r path; do
    grep -qE " \./usr/$path\$" "$out/contents" || fail "not in the package: /usr/$path"
done < <("$here/expected-files.sh" "$id")
echo "contents:"
awk '$NF !~ /\/$/ { print "  " $3 "\t" $NF }' "$out/contents"

dpkg-deb -f "$deb" Package Version Architecture Installed-Size Depends Recommends
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
# Every library the packaged program links must come with a package it depends on, and the SVG
# icon engine, which Qt loads as a plugin, and Qt's Russian translations, too.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/ombrel >"$out/ombrel"
depends=$(dpkg-deb -f "$deb" Depends)
needed=$(readelf -d "$out/ombrel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
packages='libqt6svg6 qt6-translations-l10n'
for soname in $needed; do
    # awk reads to the end: an early exit would kill ldconfig with SIGPIPE, which pipefail reports.
    path=$(ldconfig -p | awk -v so="$soname" '$1 == so && /x86-64/ && !found { print $NF; found = 1 }')
    owner=''
    # With a merged /usr, dpkg knows a library by the path its package ships, /lib or /usr/lib.
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr${path}"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p') && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || { fail "no package holds $soname"; continue; }
    packages="$packages $owner"
done
depended=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
for package in $(tr ' ' '\n' <<<"$packages" | sort -u); do
    grep -qxF "$package" <<<"$depended" || fail "Depends lacks $package"
done
# GVfs for the network folder comes recommended, not required.
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in gvfs-backends gvfs-fuse; do
    grep -qE "(^|, )$package(,|$)" <<<"$recommends" || fail "Recommends lacks $package"
done
# A stripped program: the debug information stays in the build.
file -b "$out/ombrel" | grep -q 'not stripped' && fail "the packaged binary is not stripped"
exit $failed
