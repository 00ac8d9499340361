# SPDX-License-Identifier: MIT
# vendrel end to end.

case_worked_example_and_number_texts() {
  head -c $((0x500000)) /dev/urandom >mslugx_game_m68k
  tail -c $((0x400000)) mslugx_game_m68k >expected
  local start
  for start in 100000 0x100000 0X100000 '  100000' 100000h; do
    tool vendrel mslugx_game_m68k 250-p2.bin "$start" 400000
    expect_status 0
    expect_out $'Input  file : mslugx_game_m68k\nOutput file : 250-p2.bin\nStart  addr : 1048576(00100000) bytes.\nCuttingsize : 4194304(00400000) bytes.\nDone.\n'
    expect_same 250-p2.bin expected
  done
}

case_whole_copy_and_empty_cut() {
  head -c 5000 /dev/urandom >in.bin
  tool vendrel in.bin copy.bin 0 1388
  expect_status 0
  expect_same in.bin copy.bin
  local size
  for size in 0 zz; do
    printf 'longer than nothing' >cut.bin
    tool vendrel in.bin cut.bin 10 "$size"
    expect_status 0
    expect_out_has 'Cuttingsize : 0(00000000) bytes.'
    expect_size cut.bin 0
  done
}

case_range_past_the_end_is_zero_filled() {
  bytes 01 02 03 04 05 06 07 08 >in.bin
  tool vendrel in.bin a.bin 6 5
  expect_status 0
  expect_bytes a.bin 07 08 00 00 00
  tool vendrel in.bin b.bin 8 3
  expect_bytes b.bin 00 00 00
  tool vendrel in.bin c.bin 1000 2
  expect_bytes c.bin 00 00
  printf '%s' 0123456789abcdef0123456789 >long.bin
  tool vendrel in.bin long.bin 0 2
  expect_bytes long.bin 01 02
}

case_printed_numbers() {
  bytes 01 02 >in.bin
  tool vendrel in.bin a.bin 80000000 1
  expect_out_has 'Start  addr : -2147483648(80000000) bytes.'
  expect_bytes a.bin 00
  tool vendrel in.bin b.bin -1 0
  expect_out_has 'Start  addr : -1(FFFFFFFF) bytes.'
  expect_size b.bin 0
}

case_start_past_2_gib_read_from_its_true_offset() {
  # A sparse file with bytes just past 0x80000000: never read from offset 0.
  bytes 01 02 03 >head.bin
  { cat head.bin; } >big.bin
  truncate -s $((0x80000010)) big.bin || fail "cannot make a sparse file"
  bytes AA BB CC >>big.bin
  tool vendrel big.bin cut.bin 80000010 4
  expect_status 0
  expect_bytes cut.bin aa bb cc 00
}

posix_case_input_from_a_pipe_is_skipped_to_the_start() {
  bytes 01 02 03 04 05 06 >in.bin
  mkfifo fifo
  cat in.bin >fifo &
  tool vendrel fifo out.bin 2 3
  wait
  expect_status 0
  expect_bytes out.bin 03 04 05
}

# A regular file is sought to the start, not read up to it: counted by the
# bytes the run has read (rchar of /proc/PID/io), taken while the run waits
# to write into a FIFO that is read only afterwards. Its first byte arrives
# after the start was reached, so by then the count holds the skip.
posix_case_regular_file_is_sought_not_read_up_to_the_start() {
  [ -r /proc/self/io ] || fail "/proc/PID/io is needed for this case"
  # 1 GiB of hole, then the range.
  truncate -s $((0x40000000)) big.bin || fail "cannot make a sparse file"
  head -c $((0x400000)) /dev/urandom >expected
  cat expected >>big.bin
  mkfifo out.fifo
  exec 3<>out.fifo
  # shellcheck disable=SC2086  # the emulator prefix is meant to split into words
  $TOOL_EMULATOR "$VENDREL" big.bin out.fifo 40000000 400000 </dev/null >"$CAPTURE/out" 2>"$CAPTURE/err" &
  local pid=$!
  head -c 1 <&3 >got.bin
  local read_bytes
  read_bytes=$(sed -n 's/^rchar: //p' "/proc/$pid/io")
  head -c $((0x400000 - 1)) <&3 >>got.bin
  wait "$pid"
  STATUS=$?
  exec 3>&-
  sanitizer_clean vendrel "$CAPTURE/err"
  expect_status 0
  expect_same got.bin expected
  # The range is read a MiB at a time; reading up to the start adds 1 GiB.
  [ -n "$read_bytes" ] && [ "$read_bytes" -lt $((0x4000000)) ] ||
    fail "vendrel read $read_bytes bytes to cut 4 MiB at 1 GiB: it read up to the start"
}

case_negative_number_too_long_reads_as_one() {
  bytes 01 02 03 >in.bin
  tool vendrel in.bin a.bin -100000000 -100000000
  expect_status 0
  expect_out_has 'Start  addr : 1(00000001) bytes.'
  expect_out_has 'Cuttingsize : 1(00000001) bytes.'
  expect_bytes a.bin 02
}
