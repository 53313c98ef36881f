#!/usr/bin/env bash
# `cmake --install --strip` of a built tree into a fresh prefix: the program stripped, the
# manual page compressed and naming where TELVA.DOC went under that prefix, the docs and the
# licence beside it, the desktop entry, its icon and metadata, and man able to read the page.
# Usage: install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/telva-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >"$prefix.log" 2>&1 ||
  { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

for f in bin/telva share/man/man6/telva.6.gz share/doc/telva/TELVA.DOC share/doc/telva/LICENSE \
  share/doc/telva/protocol.md share/doc/telva/examples/telva_client.py \
  share/applications/telva.desktop share/icons/hicolor/scalable/apps/telva.svg \
  share/metainfo/io.github.telva.telva.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "no $f under the prefix: $(cd "$prefix" && find . -type f | sort)"
done
"$prefix/bin/telva" --version | grep -q '^telva [0-9]' || fail "the installed telva does not run"
! readelf -S "$prefix/bin/telva" | grep -q '\.symtab' || fail "the installed telva is not stripped"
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
