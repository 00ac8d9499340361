# SPDX-License-Identifier: MIT
# End-to-end cases of neorom on what names and files a user may hand it:
# names in any script or with terminal escapes, a ROM that is a pipe, a
# list that gives a ROM twice, a report with nowhere to go.
# shellcheck source=neorom_cases.sh
. "$(dirname "${BASH_SOURCE[0]}")/neorom_cases.sh"

# A port folder, a list and a set whose names hold Cyrillic, Japanese and
# an emoji: every one of them is opened, walked and written.
case_names_in_any_script() {
  sample_game
  local port='порт ポート 🎮' list='список リスト 🎮.xml' out='набор セット 🎮'
  listxml "$list"
  mkdir "$port"
  cp sample_game_tiles sample_game_sfix sample_game_m68k "$port/"
  tool neorom build "$list" "$port" -o "$out"
  expect_status 0
  expect_out_has 'sample: 8 of 9 ROMs ok, 1 nodump'
  expect_out_has "$port${PATH_SEP}sample_game_tiles fed sprites"
  expect_set "$out"
  tool neorom verify "$list" "$out"
  expect_status 0
  tool neorom build "$list" "$port" -o "$out.zip"
  expect_status 0
  tool neorom verify "$list" "$out.zip"
  expect_status 0
  tool neorom verify "$list" "нет $out"
  expect_status 2
  expect_err "neorom: cannot read нет $out: No such file or directory"$'\n'
}

# A report with nowhere to go (standard output the full device) is said on
# standard error; help and version have no report to lose.
posix_case_lost_report_is_said() {
  sample_game
  listxml game.xml
  local lost=$'neorom: the report could not be written to standard output\n'
  STDOUT_TO=/dev/full tool neorom verify game.xml ref
  expect_status 2
  expect_err "$lost"
  STDOUT_TO=/dev/full tool neorom build game.xml "${SOURCES[@]}" -o set
  expect_status 2
  expect_err "$lost"
  STDOUT_TO=/dev/full tool neorom identify game.xml "${SOURCES[@]}"
  expect_status 2
  expect_err "$lost"
  STDOUT_TO=/dev/full tool neorom --help
  expect_status 2
  expect_err ''
}

# Control characters of a name, a file's in a folder or one given on the
# command line, reach the terminal as '?'.
posix_case_control_characters_of_names_are_shown_as_question_marks() {
  sample_game
  listxml game.xml
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  printf 'not a game file' >port/$'\e[31mred'
  tool neorom identify game.xml port
  expect_status 0
  expect_out_has 'port/?[31mred fed nothing (15 bytes)'
  expect_out_lacks $'\e'
  # A zip package in the folder that is none.
  printf 'PK\003\004' >port/$'\e[1mpk'
  tool neorom identify game.xml port
  expect_status 2
  grep -qF 'neorom: cannot read port/?[1mpk as a zip package: ' "$CAPTURE/err" || fail "stderr: $(cat "$CAPTURE/err")"
  ! grep -qF $'\e' "$CAPTURE/err" || fail "stderr holds an escape"
  rm port/$'\e[1mpk'
  cp sample_game_tiles $'tiles\e[7m'
  tool neorom build game.xml --tiles $'tiles\e[7m' port -o set
  expect_status 0
  expect_out_has 'tiles?[7m fed sprites'
  expect_out_lacks $'\e'
  cp -r ref $'ref\e[2J'
  rm $'ref\e[2J/sam-s1.s1'
  tool neorom verify game.xml $'ref\e[2J'
  expect_status 1
  expect_out_has 'sam-s1.s1 1024 - missing no such file in ref?[2J'
  expect_out_lacks $'\e'
  tool neorom build game.xml $'\e]0;x\a' -o out
  expect_status 2
  expect_err "neorom: cannot read ?]0;x?: No such file or directory"$'\n'
  tool neorom verify game.xml $'set\e[2J'
  expect_status 2
  expect_err "neorom: cannot read set?[2J: No such file or directory"$'\n'
}

# A ROM that is a pipe or a link to a device is named for what it is, and
# never opened: a read of it could wait for ever.
posix_case_verify_names_a_rom_that_is_no_regular_file() {
  sample_game
  listxml game.xml
  cp -r ref set
  rm set/sam-s1.s1 set/sam-m1.m1
  mkfifo set/sam-s1.s1
  ln -s /dev/zero set/sam-m1.m1
  tool neorom verify game.xml set
  expect_status 1
  local why='cannot be read: not a regular file'
  expect_out "$(report sam-s1.s1 bad "$why" - sam-m1.m1 bad "$why" -)"$'\n'
}

# A list that gives a ROM twice: one file, counted once.
case_a_rom_listed_twice_is_counted_once() {
  sample_game
  listxml once.xml
  sed '/name="sam-s1.s1"/p' once.xml >twice.xml
  [ "$(grep -c 'name="sam-s1.s1"' twice.xml)" = 2 ] || fail "twice.xml does not give sam-s1.s1 twice"
  tool neorom verify twice.xml ref
  expect_status 0
  expect_out_has 'sample: 8 of 9 ROMs ok, 1 nodump'
  printf 'x' >>ref/sam-s1.s1
  tool neorom verify twice.xml ref
  expect_status 1
  expect_out_has 'sample: 7 of 9 ROMs ok, 1 bad, 1 nodump'
}
