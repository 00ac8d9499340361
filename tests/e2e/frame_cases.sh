# SPDX-License-Identifier: MIT
# Cases of the frame that galdrun, ostrim and vendrel share, each a table
# over the three tools. The arguments after the two names are vendrel's numbers.
# The tables of faults (missing input, same file, full device, read error)
# take pellimar as a fourth row: its input is the tile file, its output a
# split file named in its answers.

FILE_TOOLS="galdrun ostrim vendrel"
FAULT_TOOLS="$FILE_TOOLS pellimar"
START_PROMPT='Start Address (-1=Quit) : '
PELLIMAR_REQUEST='Start Address (-1=Quit) : Odd Line or Even Line(0=Odd 1=Even) : Split Size : Out FileName : '

usage_of() {
  case $1 in
    galdrun) printf '%s\n' 'Android NEOGEO game_tiles Byte Swapper v0.00' \
      'usage: galdrun [Input File] [Output File]' ' (galdrun mslugx_tiles 250-c.bin)' ;;
    ostrim) printf '%s\n' 'Android NEOGEO game_sfix Byte Swapper v0.00' \
      'usage: ostrim [Input File] [Output File]' ' (ostrim blazstar_game_sfix 239-s1.bin)' ;;
    vendrel) printf '%s\n' 'usage: vendrel [Target file] [Out file] [Start addr(HEX)] [Cut size(HEX)]' \
      ' (vendrel mslugx_game_m68k 250-p2.bin 100000 400000)' ;;
  esac
}

numbers_of() { [ "$1" = vendrel ] && printf '%s\n' 0 40; }

# writes TOOL INPUT OUTPUT [SIZE]: a run from INPUT to OUTPUT. SIZE (hex,
# 40 by default) is vendrel's cut size; pellimar splits half of it.
writes() {
  local t=$1 in=$2 out=$3 size=${4:-40}
  case $t in
    pellimar)
      answers "0 0 $(printf %X $((16#$size / 2))) $out -1"
      tool pellimar "$in"
      ;;
    vendrel) tool vendrel "$in" "$out" 0 "$size" ;;
    *) tool "$t" "$in" "$out" ;;
  esac
}

# opening TOOL INPUT OUTPUT [SIZE]: sets OPENING to what `writes` prints
# before the output's first byte is written.
opening() {
  local t=$1 in=$2 out=$3 size=${4:-40} length
  case $t in
    pellimar)
      length=$(wc -c <"$in" | tr -d ' ')
      printf -v OPENING 'Success.\n- 2nd Stage : ROM Split mode -\nLength = %08X (%d bytes)\n%s' \
        "$length" "$length" "$PELLIMAR_REQUEST"
      ;;
    vendrel)
      printf -v OPENING 'Input  file : %s\nOutput file : %s\nStart  addr : 0(00000000) bytes.\nCuttingsize : %d(%08X) bytes.\n' \
        "$in" "$out" $((16#$size)) $((16#$size))
      ;;
    *) printf -v OPENING 'Input  file : %s\nOutput file : %s\n' "$in" "$out" ;;
  esac
}

# refusal TOOL INPUT OUTPUT: sets REFUSAL to all a run prints when OUTPUT is
# its input by another name.
refusal() {
  if [ "$1" = pellimar ]; then
    opening pellimar "$2" "$3"
    REFUSAL="${OPENING}File $3 is the tile file."$'\n'
  else
    REFUSAL="File $3 is the input file."$'\n'
  fi
}

some_input() { repeat 2 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f >in.bin; }

case_usage_without_arguments() {
  local t
  for t in $FILE_TOOLS; do
    tool "$t"
    expect_status 1
    expect_out "$(usage_of "$t")
"
    [ -z "$(ls)" ] || fail "$t left files: $(ls)"
  done
}

case_missing_input_leaves_output_alone() {
  local t
  for t in $FAULT_TOOLS; do
    printf 'keep me' >out.bin
    writes "$t" missing.bin out.bin
    expect_status 1
    expect_out $'File missing.bin not found.\n'
    expect_bytes out.bin 6b 65 65 70 20 6d 65
    expect_only out.bin
    # The input is looked for before any other argument is missed.
    tool "$t" missing.bin
    expect_status 1
    expect_out $'File missing.bin not found.\n'
  done
}

case_too_few_arguments_give_usage_and_create_nothing() {
  some_input
  local t args
  for t in $FILE_TOOLS; do
    for args in "in.bin" "in.bin out.bin" "in.bin out.bin 0"; do
      [ "$t" != vendrel ] && [ "$args" != in.bin ] && continue
      # shellcheck disable=SC2086
      tool "$t" $args
      expect_status 1
      expect_out "$(usage_of "$t")
"
      expect_absent out.bin
    done
  done
}

case_create_error() {
  some_input
  local t
  for t in $FILE_TOOLS; do
    # shellcheck disable=SC2046
    tool "$t" in.bin nodir/out.bin $(numbers_of "$t")
    expect_status 1
    expect_out $'File nodir/out.bin create error.\n'
    expect_absent nodir
  done
}

case_same_file_refused() {
  some_input
  cp in.bin orig.bin
  local t name
  for t in $FAULT_TOOLS; do
    for name in in.bin ./in.bin ../work/in.bin; do
      writes "$t" in.bin "$name"
      expect_status 1
      refusal "$t" in.bin "$name"
      expect_out "$REFUSAL"
      expect_same in.bin orig.bin
      expect_only in.bin orig.bin
    done
  done
}

case_hard_link_refused() {
  some_input
  cp in.bin orig.bin
  ln in.bin link.bin
  local t
  for t in $FAULT_TOOLS; do
    writes "$t" in.bin link.bin
    expect_status 1
    refusal "$t" in.bin link.bin
    expect_out "$REFUSAL"
    expect_same in.bin orig.bin
    expect_only in.bin orig.bin link.bin
  done
}

posix_case_symbolic_link_or_absolute_path_refused() {
  some_input
  cp in.bin orig.bin
  ln -s in.bin sym.bin
  local t pair
  for t in $FAULT_TOOLS; do
    # input:output, the output naming the input by a link or a full path
    for pair in "in.bin:sym.bin" "sym.bin:in.bin" "in.bin:$PWD/in.bin" "sym.bin:$PWD/sym.bin"; do
      writes "$t" "${pair%%:*}" "${pair#*:}"
      expect_status 1
      refusal "$t" "${pair%%:*}" "${pair#*:}"
      expect_out "$REFUSAL"
      expect_same in.bin orig.bin
      expect_only in.bin orig.bin sym.bin
    done
  done
}

posix_case_full_device_is_a_write_error() {
  some_input
  # 4 MiB: there a write itself fails, not only the flush at the end.
  head -c $((0x400000)) /dev/zero >big.bin
  local t in size
  for t in $FAULT_TOOLS; do
    for in in in.bin big.bin; do
      size=40
      [ "$in" = big.bin ] && size=400000
      writes "$t" "$in" /dev/full "$size"
      expect_status 1
      opening "$t" "$in" /dev/full "$size"
      expect_out "${OPENING}File /dev/full write error."$'\n'
      expect_out_lacks Done.
      expect_only in.bin big.bin
    done
  done
  # pellimar's split files before the full one are complete, none after it.
  answers '0 0 20 whole.bin -1'
  tool pellimar in.bin
  expect_status 0
  answers '0 0 20 a.bin 0 1 20 /dev/full 0 0 1 never.bin -1'
  tool pellimar in.bin
  expect_status 1
  opening pellimar in.bin a.bin
  expect_out "${OPENING}Done.
${PELLIMAR_REQUEST}File /dev/full write error.
"
  expect_same a.bin whole.bin
  expect_only in.bin big.bin whole.bin a.bin
}

# Standard output the full device: every line is lost, but the output is
# made in full all the same, and the run ends with 1 as it could not print.
posix_case_lost_console_is_status_1() {
  some_input
  local t
  for t in $FAULT_TOOLS; do
    writes "$t" in.bin want.bin
    expect_status 0
    STDOUT_TO=/dev/full writes "$t" in.bin out.bin
    expect_status 1
    expect_err ''
    expect_same out.bin want.bin
    rm want.bin out.bin
  done
  # The usage, a failure already, keeps its 1.
  for t in $FAULT_TOOLS; do
    STDOUT_TO=/dev/full tool "$t"
    expect_status 1
  done
  expect_only in.bin
}

# An input that opens but cannot be read is caught before the output is
# opened: an existing output keeps its content, nothing is printed before.
posix_case_directory_is_a_read_error() {
  mkdir dir.bin
  local t size
  for t in $FAULT_TOOLS; do
    # vendrel's 0: a cut of nothing would read nothing either.
    for size in 40 0; do
      [ "$size" = 0 ] && [ "$t" != vendrel ] && continue
      printf 'keep me' >out.bin
      writes "$t" dir.bin out.bin "$size"
      expect_status 1
      expect_out $'File dir.bin read error.\n'
      expect_bytes out.bin 6b 65 65 70 20 6d 65
      expect_only dir.bin out.bin
    done
  done
}

case_extra_arguments_ignored() {
  some_input
  local t
  for t in $FILE_TOOLS; do
    # shellcheck disable=SC2046
    tool "$t" in.bin a.bin $(numbers_of "$t")
    expect_status 0
    cp "$CAPTURE/out" "$CAPTURE/first"
    # shellcheck disable=SC2046
    tool "$t" in.bin b.bin $(numbers_of "$t") extra 1 2
    expect_status 0
    expect_same a.bin b.bin
    sed 's/b\.bin/a.bin/' "$CAPTURE/out" | cmp -s - "$CAPTURE/first" || fail "$t printed otherwise"
  done
}

# Writes that fail by what would otherwise be a signal: a FIFO whose reader
# has gone (SIGPIPE) and the file size limit (SIGXFSZ). Either is a write
# error like a full disk: reported, status 1, no done line, nothing else made.
posix_case_signal_write_failures_are_write_errors() {
  head -c $((0x400000)) /dev/urandom >big.bin
  local t kind out
  for t in $FAULT_TOOLS; do
    for kind in gone_reader size_limit; do
      case $kind in
        gone_reader)
          out=out.fifo
          mkfifo $out
          # Opens the FIFO, so the tool's open returns, and goes unread.
          { : <$out; } &
          writes "$t" big.bin $out 400000
          wait
          ;;
        size_limit)
          out=out.bin
          TOOL_LIMIT='-f 64' writes "$t" big.bin $out 400000
          ;;
      esac
      expect_status 1
      opening "$t" big.bin $out 400000
      expect_out "${OPENING}File $out write error."$'\n'
      expect_only big.bin $out
      rm $out
    done
  done
}

# A console that has gone away does not stop pellimar: every ROM file asked
# for is written in full, and the run ends with 1 as it could not print.
posix_case_pellimar_console_gone_still_writes_every_rom() {
  head -c 1024 /dev/urandom >t.swp
  answers '0 0 100 a.bin 0 1 100 b.bin 80 0 80 c.bin -1'
  tool pellimar t.swp
  expect_status 0
  mkdir whole
  mv a.bin b.bin c.bin whole/
  # Standard output: a FIFO whose only reader is closed before the run.
  mkfifo console
  exec 3<>console
  exec 4>console
  exec 3<&-
  # shellcheck disable=SC2086  # the emulator prefix is meant to split into words
  $TOOL_EMULATOR "$PELLIMAR" t.swp <"$CAPTURE/answers" >&4 2>"$CAPTURE/err"
  STATUS=$?
  exec 4>&-
  sanitizer_clean pellimar "$CAPTURE/err"
  expect_status 1
  local f
  for f in a.bin b.bin c.bin; do expect_same $f whole/$f; done
  expect_only t.swp console whole a.bin b.bin c.bin
}

# Standard descriptors closed at start are opened on the null device before
# any file, so no file takes number 0, 1 or 2: an output holds its bytes
# alone, and pellimar reads no answers out of its tile file.
posix_case_closed_standard_descriptors() {
  some_input
  local t
  for t in $FILE_TOOLS; do
    tool "$t" in.bin want.bin $(numbers_of "$t")
    expect_status 0
    # shellcheck disable=SC2046,SC2086
    $TOOL_EMULATOR "$(program_path "$t")" in.bin out.bin $(numbers_of "$t") <&- >&- 2>&-
    STATUS=$?
    expect_status 0
    expect_same out.bin want.bin
    rm want.bin out.bin
  done
  # A tile file that reads as answers: taken as standard input, it would
  # make made.bin.
  { printf '0 0 10 made.bin -1 '; repeat 110 20; } >t.swp
  # shellcheck disable=SC2086
  $TOOL_EMULATOR "$PELLIMAR" t.swp <&- >&- 2>&-
  STATUS=$?
  expect_status 0
  expect_only in.bin t.swp
}

# pellimar's answers that cannot be read (standard input a directory) end
# the run with a message and 1: no end of input, which would end it with 0.
posix_case_pellimar_unreadable_answers() {
  some_input
  mkdir answers.d
  STDIN_FROM=answers.d tool pellimar in.bin
  expect_status 1
  opening pellimar in.bin x
  expect_out "${OPENING%"$PELLIMAR_REQUEST"}${START_PROMPT}
The answers cannot be read: standard input read error.
"
  expect_only in.bin answers.d
}

# Out of memory, under an address space limit: a message naming what did not
# fit and status 1, with no file made and an existing one left as it was.
# (Cases named *_under_memory_limit are left out of the sanitizer run,
# whose shadow memory no such limit leaves room for.)
posix_case_out_of_memory_under_memory_limit() {
  bytes 01 02 03 >t.swp
  printf 'keep me' >keep.bin
  local row
  for row in image answer; do
    case $row in
      image)
        # Just under 2 GiB: the image cannot be had in 1 GiB of address space.
        truncate -s $((0x7FFF0000)) huge.swp || fail "cannot make a sparse file"
        answers '0 0 1 keep.bin -1'
        TOOL_LIMIT='-v 1048576' tool pellimar huge.swp
        expect_out $'File huge.swp does not fit in memory.\n'
        rm huge.swp
        ;;
      answer)
        # One answer of 1 GiB of NUL bytes, none of them white space.
        truncate -s 1G "$CAPTURE/long_answer" || fail "cannot make a sparse file"
        STDIN_FROM=$CAPTURE/long_answer TOOL_LIMIT='-v 1048576' tool pellimar t.swp
        expect_out "Success.
- 2nd Stage : ROM Split mode -
Length = 00000003 (3 bytes)
${START_PROMPT}
An answer does not fit in memory.
"
        rm "$CAPTURE/long_answer"
        ;;
    esac
    expect_status 1
    expect_bytes keep.bin 6b 65 65 70 20 6d 65
    expect_only t.swp keep.bin
  done
}
