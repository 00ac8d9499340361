# SPDX-License-Identifier: MIT
# End-to-end cases of neorom's output as an unlucky or hostile user meets
# it: signals, names at the file system's limit. The game and its helpers
# are those of neorom_cases.sh.
# shellcheck source=neorom_cases.sh
. "$(dirname "${BASH_SOURCE[0]}")/neorom_cases.sh"

# big_list FILE SIZE: a game of two C ROMs of SIZE bytes each, whose
# checksums nothing matches (they are built all the same, as bad).
big_list() {
  {
    printf '<?xml version="1.0"?>\n<mame build="0.262 (mame0262)">\n'
    printf '\t<machine name="big" sourcefile="neogeo/neogeo.cpp">\n\t\t<description>Big</description>\n'
    printf '\t\t<rom name="big-c%s.c%s" size="%s" crc="00000000" sha1="%040d" region="sprites" offset="%s"/>\n' \
      1 1 "$2" 0 0 2 2 "$2" 0 1
    printf '\t</machine>\n</mame>\n'
  } >"$1"
}

# A signal that ends a build removes every temporary file and folder it
# made, leaves the earlier output as it was, and ends the run as a signal.
posix_case_signal_leaves_no_temporary_file() {
  local size=$((48 << 20)) out pid status i
  big_list big.xml "$size"
  head -c $((2 * size)) /dev/urandom >big_tiles
  mkdir set
  printf 'earlier' >set/big-c1.c1
  printf 'earlier' >set.zip
  local names
  names=$(ls -A . set | wc -l)
  for out in set set.zip; do
    # shellcheck disable=SC2086  # the emulator prefix splits into words
    $TOOL_EMULATOR "$(program_path neorom)" build big.xml --tiles big_tiles -o "$out" >/dev/null 2>"$CAPTURE/err" &
    pid=$!
    # Until a name the run made appears beside the output or in it.
    for ((i = 0; i < 3000; i++)); do
      [ "$(ls -A . set | wc -l)" -gt "$names" ] && break
      sleep 0.01
    done
    # Held still while the signal waits, so that it finds the run mid-way.
    kill -STOP "$pid"
    [ "$i" -lt 3000 ] || fail "$out: no temporary file appeared"
    kill -TERM "$pid"
    kill -CONT "$pid"
    wait "$pid"
    status=$?
    [ "$status" = 143 ] || fail "$out: status $status, not that of SIGTERM ($(cat "$CAPTURE/err"))"
    expect_only big.xml big_tiles set set.zip
    [ "$(ls -A set)" = big-c1.c1 ] || fail "$out: set holds [$(ls -A set | tr '\n' ' ')]"
    [ "$(cat set/big-c1.c1)" = earlier ] && [ "$(cat set.zip)" = earlier ] || fail "$out: the earlier output changed"
  done
}

# Names as long as a file system takes (255 bytes) are outputs like any
# other; one longer fails and leaves no folder made on the way to it.
posix_case_long_output_names() {
  sample_game
  listxml game.xml
  local long
  long=$(printf 'a%.0s' {1..246})
  tool neorom build game.xml "${SOURCES[@]}" -o "$long.zip"
  expect_status 0
  [ "$(unzip -Z1 "$long.zip" | tr '\n' ' ')" = "$SAMPLE_NAMES " ] || fail "zip entries: $(unzip -Z1 "$long.zip")"
  tool neorom build game.xml "${SOURCES[@]}" -o "${long}bcde"
  expect_status 0
  expect_set "${long}bcde"
  rm -r "$long.zip" "${long}bcde"
  local before tail
  before=$(ls -A | tr '\n' ' ')
  for tail in "" .zip; do
    tool neorom build game.xml "${SOURCES[@]}" -o "new/sub/$long$long$tail"
    expect_status 2
    [ "$(ls -A | tr '\n' ' ')" = "$before" ] || fail "$tail: left [$(ls -A | tr '\n' ' ')]"
  done
}

# On a terminal each long step is drawn on standard error, in place, and
# wiped before the report and at the end; where standard error is a file,
# nothing is drawn.
posix_case_progress_on_a_terminal_only() {
  command -v script >/dev/null || fail "script (util-linux) is needed to run a pseudo-terminal"
  sample_game
  listxml game.xml
  local neorom steps='reading the list|looking at the sources|making the ROMs|converting the sprites|writing sample'
  neorom=$(program_path neorom)
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  script -qefc "$TOOL_EMULATOR '$neorom' build game.xml port -o roms/" typescript >/dev/null 2>&1 ||
    fail "the build on a terminal failed: $(cat typescript)"
  grep -qE "$steps" typescript || fail "no step was drawn: $(cat -v typescript)"
  grep -q 'sample: 8 of 9 ROMs ok' typescript || fail "no report: $(cat -v typescript)"
  # What the terminal shows in the end: each line past its last carriage return.
  ! sed 's/\r$//; s/.*\r//' typescript | grep -E "$steps" || fail "a step was left drawn: $(cat -v typescript)"
  tool neorom build game.xml port -o roms/ --force
  expect_status 0
  expect_err ''
}
