#!/usr/bin/env bash
# Fetches the source of Debian's libcsv (the same release the Linux build links) into FOLDER,
# for the Windows build, which compiles it with the cross compiler: Debian ships libcsv only
# for its own architectures. apt verifies the source package against Debian's keys; the
# machine's own apt configuration is left as it is (a private source list and package lists).
#
#   tools/fetch-libcsv-source.sh FOLDER     FOLDER/libcsv.c and FOLDER/csv.h afterwards
set -euo pipefail
folder=$1
[ -f "$folder/libcsv.c" ] && [ -f "$folder/csv.h" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/download-debian-source.sh" "$work" libcsv
tar -xzf "$work"/libcsv_*.orig.tar.gz -C "$work"
source_dir=$(dirname "$(find "$work" -name libcsv.c -print -quit)")
mkdir -p "$folder"
cp "$source_dir/libcsv.c" "$source_dir/csv.h" "$folder/"
cp "$source_dir/COPYING"* "$folder/" 2>/dev/null || true
