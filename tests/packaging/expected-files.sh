#!/usr/bin/env bash
# expected-files.sh APP_ID: the files an installation holds, relative to its prefix, one a line.
set -euo pipefail
id=$1
echo bin/ombrel
echo "share/applications/$id.desktop"
echo "share/metainfo/$id.metainfo.xml"
echo "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
done
