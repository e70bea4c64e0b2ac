#!/usr/bin/env bash
# install-into-prefix.sh BUILD_DIR PREFIX APP_ID
# Installs the build into a fresh prefix, as `cmake --install` does for a user, and checks what a
# desktop finds there: every file in its place, the icon pictures of their stated sizes, the
# desktop entry and the metainfo valid, and a binary that does not look into the build folder.
set -euo pipefail
build=$1 prefix=$2 id=$3
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

while read -r path; do
    [ -f "$prefix/$path" ] || fail "not installed: $path"
done < <("$here/expected-files.sh" "$id")

for png in "$prefix"/share/icons/hicolor/*x*/apps/"$id".png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a ${size} picture: $(file -b "$png")"
done

echo "desktop-file-validate:"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
echo "appstreamcli validate --no-net:"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

if readelf -d "$prefix/bin/ombrel" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "the installed binary still looks for libraries in the build folder"
fi

[ $failed -eq 0 ] && echo "installed into $prefix: $(find "$prefix" -type f | wc -l) files"
exit $failed
