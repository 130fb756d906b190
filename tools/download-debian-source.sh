#!/usr/bin/env bash
# Downloads the source packages of Debian's PACKAGEs (the releases of this machine's Debian)
# into FOLDER, for the Windows build, which compiles them with the cross compiler: Debian
# ships their libraries only for its own architectures. apt verifies each package against
# Debian's keys; the machine's own apt configuration is left as it is (a private source list
# and package lists, in FOLDER).
#
#   tools/download-debian-source.sh FOLDER PACKAGE...   FOLDER/PACKAGE_*.orig.tar.* afterwards
set -euo pipefail
folder=$1
shift
mkdir -p "$folder/parts" "$folder/lists/partial"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$folder/parts/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$folder/parts"
             -o "Dir::State::Lists=$folder/lists" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -q update >/dev/null
(cd "$folder" && apt-get "${apt_options[@]}" -q source --download-only "$@" >/dev/null)
