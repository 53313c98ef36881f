#!/usr/bin/env bash
# `cmake --install --strip` of a built tree into a fresh prefix: the program stripped, the
# manual page compressed and naming where TELVA.DOC went under that prefix, the docs and the
# licence beside it, the desktop entry (starting the program under that prefix), its icon and
# metadata, and man able to read the page. BINDIR is the program's folder under the prefix; LAYOUT
# is debian for a tree configured as the Debian package (no LICENSE: debian/copyright has it).
# Usage: install.sh BUILD_DIR BINDIR plain|debian
set -euo pipefail
build=$1
bindir=$2
layout=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/telva-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >"$prefix.log" 2>&1 ||
  { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

licence=share/doc/telva/LICENSE
expected=("$bindir/telva" share/man/man6/telva.6.gz share/doc/telva/TELVA.DOC
  share/doc/telva/protocol.md share/doc/telva/examples/telva_client.py)
[ "$layout" = debian ] || expected+=("$licence")
for f in "${expected[@]}" share/applications/telva.desktop share/icons/hicolor/scalable/apps/telva.svg \
  share/metainfo/io.github.telva.telva.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "no $f under the prefix: $(cd "$prefix" && find . -type f | sort)"
done
[ "$layout" != debian ] || [ ! -e "$prefix/$licence" ] || fail "the Debian layout installs $licence"
"$prefix/$bindir/telva" --version | grep -q '^telva [0-9]' || fail "the installed telva does not run"
# The desktop entry starts the program installed under this prefix, not the configured one's.
exec_line=$(grep '^Exec=' "$prefix/share/applications/telva.desktop")
[ "$exec_line" = "Exec=$prefix/$bindir/telva" ] || fail "the desktop entry says $exec_line"
! readelf -S "$prefix/$bindir/telva" | grep -q '\.symtab' || fail "the installed telva is not stripped"
page=$(gzip -dc "$prefix/share/man/man6/telva.6.gz") || fail "the manual page is no gzip file"
grep -qF "$prefix/share/doc/telva/TELVA.DOC" <<<"$page" ||
  fail "the manual's FILES does not name $prefix/share/doc/telva/TELVA.DOC: $(grep -A2 '^\.SH FILES' <<<"$page")"
# What the manual points to is installed where it says.
for f in protocol.md examples/telva_client.py; do
  grep -qF "$prefix/share/doc/telva/$f" <<<"$page" || fail "the manual does not name $prefix/share/doc/telva/$f"
done
! grep -q 'doc/protocol.md' <<<"$page" || fail "the manual points to the sources' doc/protocol.md"
! grep -q '@[A-Z_]*@' <<<"$page" || fail "the manual page has unfilled names: $(grep -o '@[A-Z_]*@' <<<"$page" | head -3)"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$prefix/share/man/man6/telva.6.gz" 2>&1 | grep -q '^SYNOPSIS' ||
    fail "man cannot read the installed page"
fi
echo "install: all checks passed"
