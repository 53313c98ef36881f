#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as a desktop's menu and a software centre read
# them: both validate, the metadata launches the entry the project installs, and the entry names
# the icon installed with it, opens a terminal and starts telva by its full path (a menu's PATH may
# lack the folder).
# Usage: desktop.sh SOURCE_DIR DESKTOP_ENTRY METAINFO
set -euo pipefail
src=$1
entry=$2
metainfo=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    fail "$tool is needed (Debian: desktop-file-utils, appstream; ./test installs them)"
done
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
grep -q '^[IWEP]: ' <<<"$out" && fail "appstreamcli has remarks: $out"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
  fail "the metadata does not launch $(basename "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$src/packaging/$icon.svg" ] || fail "the entry's icon $icon has no packaging/$icon.svg"
grep -qx 'Terminal=true' "$entry" || fail "the entry does not open a terminal"
grep -qx 'Exec=/.*/telva' "$entry" || fail "the entry does not start telva by its full path: $(grep '^Exec=' "$entry")"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metadata has no default screenshot"
while IFS= read -r picture; do
  [ -f "$src/doc/$picture" ] || fail "the metadata's screenshot $picture is not in doc/"
done < <(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
echo "desktop: all checks passed"
