#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as a desktop's menu and a software centre read
# them: both validate, the metadata launches the entry the project installs, and the entry names
# the icon installed with it and opens a terminal.
# Usage: desktop.sh SOURCE_DIR METAINFO
set -euo pipefail
src=$1
metainfo=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    fail "$tool is needed (Debian: desktop-file-utils, appstream; ./test installs them)"
done
entry=$src/packaging/telva.desktop
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
grep -q '^[IWEP]: ' <<<"$out" && fail "appstreamcli has remarks: $out"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
  fail "the metadata does not launch $(basename "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$src/packaging/$icon.svg" ] || fail "the entry's icon $icon has no packaging/$icon.svg"
grep -qx 'Terminal=true' "$entry" || fail "the entry does not open a terminal"
echo "desktop: all checks passed"
