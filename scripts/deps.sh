# Shared by ./play and ./test: make sure the Debian packages a command needs are there.
# As root the missing ones are installed; otherwise the one apt-get line that is needed is printed.

telva_need_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "telva: this is not a Debian-like system; install a C++20 compiler, CMake, Ninja," \
         "ncursesw, ALSA (libasound) and GoogleTest by hand" >&2
    return 0
  fi
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "telva: installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "telva needs these packages first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Configures a build folder once; later runs only rebuild what changed.
telva_configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

# The web page's build folder: the same sources through Emscripten (emcmake), in Release so the
# page carries no debug information.
telva_configure_web() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
}
