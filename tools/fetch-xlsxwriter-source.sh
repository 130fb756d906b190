#!/usr/bin/env bash
# Fetches the sources of Debian's libxlsxwriter and of the zlib it needs (the same releases
# the Linux build links) into FOLDER, for the Windows build, which compiles them with the
# cross compiler: Debian ships them only for its own architectures. As
# tools/fetch-libcsv-source.sh does, apt verifies the source packages against Debian's keys
# and the machine's own apt configuration is left as it is.
#
#   tools/fetch-xlsxwriter-source.sh FOLDER   FOLDER/libxlsxwriter and FOLDER/zlib afterwards
set -euo pipefail
folder=$1
[ -f "$folder/libxlsxwriter/include/xlsxwriter.h" ] && [ -f "$folder/zlib/zlib.h" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/download-debian-source.sh" "$work" libxlsxwriter zlib
mkdir -p "$work/xlsx" "$work/zlib"
tar -xzf "$work"/libxlsxwriter_*.orig.tar.gz -C "$work/xlsx" --strip-components=1
tar -xf "$work"/zlib_*.orig.tar.* -C "$work/zlib" --strip-components=1
mkdir -p "$folder"
rm -rf "$folder/libxlsxwriter" "$folder/zlib"
# What the build compiles: the library, its zip writer, temporary files and MD5; zlib's
# compressing half and its checksums.
mkdir -p "$folder/libxlsxwriter/third_party"
cp -r "$work/xlsx/include" "$work/xlsx/src" "$work/xlsx/License.txt" "$folder/libxlsxwriter/"
cp -r "$work/xlsx/third_party/minizip" "$work/xlsx/third_party/tmpfileplus" \
      "$work/xlsx/third_party/md5" "$folder/libxlsxwriter/third_party/"
mkdir -p "$folder/zlib"
cp "$work/zlib"/*.c "$work/zlib"/*.h "$work/zlib/LICENSE" "$folder/zlib/"
