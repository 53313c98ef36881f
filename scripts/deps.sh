# Shared by ./play and ./test: make sure the Debian packages a command needs are there.
# As root the missing ones are installed; otherwise the one apt-get line that is needed is printed.

telva_need_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "telva: this is not a Debian-like system; install a C++20 compiler, CMake, Ninja," \
         "ncursesw and, for pitched tones and the tests, ALSA (libasound) and GoogleTest" >&2
    return 0
  fi
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "telva: installing ${missing[*]}" >&2
    # apt and debconf speak on both outputs even when all goes well (debconf's "delaying package
    # configuration" where apt-utils is missing): what they said is shown only when a step fails.
    local said
    said=$(mktemp)
    if ! { apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    } >"$said" 2>&1; then
      cat "$said" >&2
      rm -f "$said"
      echo "telva: installing ${missing[*]} failed" >&2
      exit 1
    fi
    rm -f "$said"
  else
    echo "telva needs these packages first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# The options of the project's own builds (./test, CI, scripts/soak): warnings are errors there,
# and only there, so a newer compiler's new warning breaks no one else's build; the debug
# information is line tables only, enough for backtraces and the sanitizers' reports, and a
# seventh quicker to build than all of it; and the sources are compiled eight to a unit (CMake's
# unity build), which takes well under half the time on two cores. CI's build types compile
# each file alone, as users and packagers do, so a file that leans on another's includes shows.
TELVA_OWN_BUILD=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVA_WERROR=ON
                 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON)

# True when a build folder is configured, with exactly these options.
telva_configured() {
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] && [ "$(cat "$dir/telva-options" 2>/dev/null)" = "$*" ]
}

# Configures a build folder with these options once; later runs only rebuild what changed (CMake
# reconfigures by itself when a CMakeLists.txt changes). A folder configured with other options
# is configured afresh with these, so that none of the old ones lingers in its cache.
telva_configure() {
  telva_configure_by cmake "$@"
}

# The web page's build folder: the same sources through Emscripten (emcmake), in Release so the
# page carries no debug information.
telva_configure_web() {
  local dir=$1; shift
  telva_configure_by "emcmake cmake" "$dir" "$@" -DCMAKE_BUILD_TYPE=Release
}

# telva_configure_by TOOL DIR [OPTION...]: configures DIR with TOOL ("cmake", "emcmake cmake").
telva_configure_by() {
  local tool=$1 dir=$2; shift 2
  telva_configured "$dir" "$@" && return 0
  local errors status=0
  rm -f "$dir/CMakeCache.txt"
  # Only what goes to standard error shows (such as a missing ALSA), less emcmake's echo of its
  # command. The tool is a command and its first argument:
  # shellcheck disable=SC2086
  errors=$($tool -S . -B "$dir" -G Ninja "$@" 2>&1 >/dev/null) || status=$?
  [ -z "$errors" ] || printf '%s\n' "$errors" | grep -v '^configure: ' >&2 || true
  [ "$status" -eq 0 ] || return "$status"
  printf '%s\n' "$*" >"$dir/telva-options"
}

# The Debian package's build dependencies, from debian/control (dpkg-checkbuilddeps is dpkg-dev's):
# installed as root, otherwise the command that installs them is printed.
telva_need_build_deps() {
  command -v dpkg-checkbuilddeps >/dev/null 2>&1 || telva_need_packages dpkg-dev
  local unmet
  unmet=$(dpkg-checkbuilddeps 2>&1) && return 0
  unmet=$(sed -n 's/.*Unmet build dependencies: //p' <<<"$unmet")
  if [ "$(id -u)" -eq 0 ]; then
    echo "telva: installing the package's build dependencies: $unmet" >&2
    local said
    said=$(mktemp)
    if ! { apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./
    } >"$said" 2>&1; then
      cat "$said" >&2
      rm -f "$said"
      echo "telva: installing the build dependencies failed" >&2
      exit 1
    fi
    rm -f "$said"
  else
    echo "telva's package needs its build dependencies first ($unmet):" >&2
    echo "  sudo apt-get build-dep ./" >&2
    exit 1
  fi
}
