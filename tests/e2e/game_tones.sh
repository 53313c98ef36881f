#!/usr/bin/env bash
# The tones in a real terminal where no sound device opens: nothing of the sound library is
# loaded until the first tone, which then rings the bell; with --tones=off a tone does neither.
# ALSA is pointed at an empty configuration, so that no device opens on any machine.
# Usage: game_tones.sh TELVA
. "$(dirname "$0")/game_lib.sh"

bells() { tr -cd '\a' <"$E2E_DIR/output" | wc -c; }
bells_are() { [ "$(bells)" -eq "$1" ]; }
expect_bells() { e2e_poll 3 bells_are "$1" || e2e_fail "$WHAT: $(bells) beeps, not $1"; }
# The build looks for ALSA's library by its name only where it was built with ALSA.
alsa_build=false
grep -qa 'libasound\.so\.2' "$TELVA" && alsa_build=true
loaded() { grep -q 'libasound' "/proc/$(e2e_pid)/maps"; }
: >"$E2E_DIR/no-sound.conf"

for tones in auto off; do
  WHAT="--tones=$tones"
  e2e_start env LC_ALL=C.UTF-8 LANG=C.UTF-8 ALSA_CONFIG_PATH="$E2E_DIR/no-sound.conf" \
    "$TELVA" F --seed 7 "--tones=$tones"
  e2e_wait_for "Your turn." 10
  ! loaded || e2e_fail "$WHAT: the sound library is loaded before any tone"
  bells_are 0 || e2e_fail "$WHAT: $(bells) beeps before any tone"
  e2e_keys S  # the sound prompt on: one tone
  e2e_wait_for "SOUND prompt ON" 3
  if [ "$tones" = auto ]; then
    expect_bells 1
    if $alsa_build; then loaded || e2e_fail "$WHAT: the first tone did not look for a device"; fi
  else
    e2e_nap 0.3
    bells_are 0 || e2e_fail "$WHAT: $(bells) beeps"
    ! loaded || e2e_fail "$WHAT: the sound library is loaded"
  fi
  e2e_keys Escape
  ends_with 0
done
echo "game tones: all checks passed"
