#!/usr/bin/env bash
# scripts/link-cache, ./test's object cache for the page's links: a link whose inputs were linked
# before, in this clone or another, is brought back without running; any change of an input's
# contents, an argument or the linker links again; a failed link is not kept.
set -euo pipefail
cache_tool=$(realpath "$1")
dir=$(mktemp -d)
trap '[ -n "${KEEP_DIR:-}" ] || rm -rf "$dir"' EXIT
export TELVA_LINK_CACHE=$dir/cache
failures=0
fail() { echo "link_cache: $*"; failures=$((failures + 1)); }

# A linker that counts its runs: X.js and X.wasm from its objects and flags, or a failure when
# asked. It reads a list file given as -sLIST=@FILE, as the page's links do.
cat >"$dir/fake-ld" <<'LD'
#!/usr/bin/env bash
if [ "$1" = --version ]; then echo "fake-ld ${FAKE_LD_VERSION:-1}"; exit 0; fi
echo run >>"$FAKE_LD_RUNS"
out= fail= inputs=()
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift ;;
    -sFAIL) fail=1 ;;
    -sLIST=@*) inputs+=("${1#-sLIST=@}") ;;
    @*) read -r -a listed <"${1#@}"; inputs+=("${listed[@]}") ;;
    -*) ;;
    *) inputs+=("$1") ;;
  esac
  shift
done
cat "${inputs[@]}" >"$out"
cat "${inputs[@]}" | rev >"${out%.js}.wasm"
# As a real linker may, it fails after writing its files.
if [ -n "${fail:-}" ]; then echo "fake-ld: told to fail" >&2; exit 3; fi
echo "fake-ld: linked $out"
LD
chmod +x "$dir/fake-ld"

# clone NAME: a folder with its objects and list, as a build tree of a clone.
clone() {
  mkdir -p "$dir/$1/build/out"
  echo "object one" >"$dir/$1/build/a.o"
  echo "object two" >"$dir/$1/build/b.o"
  echo "main" >"$dir/$1/build/out/page.waits"
}
# link CLONE [ARGUMENT...]: the link of out/page.js in that clone's tree; prints its output.
link() {
  local name=$1
  shift
  (cd "$dir/$name/build" && TELVA_LINK_CACHE_BASE=$dir/$name FAKE_LD_RUNS=$dir/runs \
    "$cache_tool" "$dir/fake-ld" -O2 -sLIST=@"$dir/$name/build/out/page.waits" a.o b.o \
    "$@" -o out/page.js)
}
runs() { wc -l <"$dir/runs" 2>/dev/null || echo 0; }

clone one
# The list file beside the output, written just before the link, is an input, not a file of it.
touch -d "@$(($(date +%s) + 5))" "$dir/one/build/out/page.waits"
waits_time=$(stat -c %y "$dir/one/build/out/page.waits")
said=$(link one)
[ "$(runs)" -eq 1 ] || fail "the first link did not run the linker"
[ "$said" = "fake-ld: linked out/page.js" ] || fail "the first link printed \"$said\""
first_js=$(cat "$dir/one/build/out/page.js")
first_wasm=$(cat "$dir/one/build/out/page.wasm")
[ -n "$first_wasm" ] || fail "the linker wrote no page.wasm"

# The same link again, its outputs gone: brought back, with what the linker printed, unrun.
rm "$dir/one/build/out/page.js" "$dir/one/build/out/page.wasm"
said=$(link one)
[ "$(runs)" -eq 1 ] || fail "the same link ran the linker again"
[ "$said" = "fake-ld: linked out/page.js" ] || fail "the link brought back printed \"$said\""
if [ "$(cat "$dir/one/build/out/page.js")" != "$first_js" ] ||
  [ "$(cat "$dir/one/build/out/page.wasm")" != "$first_wasm" ]; then
  fail "the files brought back differ from the ones linked"
fi
[ "$(stat -c %y "$dir/one/build/out/page.waits")" = "$waits_time" ] ||
  fail "the list file beside the output, an input, was written over"

# Another clone in another folder, the same sources: the same link.
clone two
link two >/dev/null
[ "$(runs)" -eq 1 ] || fail "a clone in another folder linked again"
[ "$(cat "$dir/two/build/out/page.js")" = "$first_js" ] || fail "the other clone's page differs"

# Whatever changes, the link runs again: an object's contents, the list's, an argument, the
# linker's version.
echo "object two, changed" >"$dir/two/build/b.o"
link two >/dev/null
[ "$(runs)" -eq 2 ] || fail "a changed object did not link again"
grep -q "changed" "$dir/two/build/out/page.js" || fail "the changed object is not in the page"
# Changed back, it is the first link again, whatever the last one left in place.
echo "object two" >"$dir/two/build/b.o"
link two >/dev/null
[ "$(runs)" -eq 2 ] || fail "the object changed back linked again"
[ "$(cat "$dir/two/build/out/page.js")" = "$first_js" ] || fail "changed back, the page differs"
echo "object two, changed" >"$dir/two/build/b.o"
link two >/dev/null
echo "main wait" >"$dir/two/build/out/page.waits"
link two >/dev/null
[ "$(runs)" -eq 3 ] || fail "a changed list file did not link again"
link two -O3 >/dev/null
[ "$(runs)" -eq 4 ] || fail "another argument did not link again"
FAKE_LD_VERSION=2 link two -O3 >/dev/null
[ "$(runs)" -eq 5 ] || fail "another linker did not link again"

# Objects named in a response file (@FILE) count as named on the line.
printf 'a.o b.o\n' >"$dir/two/build/objects.rsp"
rsp_link() {
  (cd "$dir/two/build" && TELVA_LINK_CACHE_BASE=$dir/two FAKE_LD_RUNS=$dir/runs \
    "$cache_tool" "$dir/fake-ld" @objects.rsp -o out/page.js >/dev/null)
}
rsp_link
before=$(runs)
echo "object two, changed again" >"$dir/two/build/b.o"
rsp_link
[ "$(runs)" -eq $((before + 1)) ] || fail "an object named in a response file changed unseen"
grep -q "changed again" "$dir/two/build/out/page.js" || fail "the response file's object is stale"

# An Emscripten configuration names the programs the link runs: one of them changed (a package
# upgrade), the link runs again.
printf "NODE_JS = '%s' # executable\n" "$dir/node" >"$dir/emscripten.config"
echo "node 1" >"$dir/node"
EM_CONFIG=$dir/emscripten.config rsp_link
before=$(runs)
EM_CONFIG=$dir/emscripten.config rsp_link
[ "$(runs)" -eq "$before" ] || fail "the same toolchain linked again"
echo "node 2, upgraded" >"$dir/node"
EM_CONFIG=$dir/emscripten.config rsp_link
[ "$(runs)" -eq $((before + 1)) ] || fail "a changed program of the toolchain linked nothing anew"

# A failed link fails as the linker did, with its message, and is not kept.
status=0
said=$(link two -sFAIL 2>&1) || status=$?
[ "$status" -eq 3 ] || fail "a failed link exited $status, not the linker's 3"
[ "$said" = "fake-ld: told to fail" ] || fail "a failed link printed \"$said\""
failed_before=$(runs)
link two -sFAIL >/dev/null 2>&1 || true
[ "$(runs)" -eq $((failed_before + 1)) ] || fail "a failed link was kept"

[ "$failures" -eq 0 ] || exit 1
echo "link_cache: kept and brought back across clones; each change of input linked again"
