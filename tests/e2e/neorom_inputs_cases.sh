# SPDX-License-Identifier: MIT
# End-to-end cases of neorom's inputs that are no port's files: each is
# refused at once, whatever names it, before the output is made.

# tiny_list FILE: a list of the BIOS and one set of one 64 KiB program ROM.
tiny_list() {
  {
    printf '<mame><machine name="neogeo" isbios="yes"><description>Neo-Geo</description>'
    printf '<rom name="sp-s2.sp1" bios="euro" size="131072" crc="9036d879" region="mainbios" offset="0"/></machine>'
    printf '<machine name="tiny" romof="neogeo"><description>Tiny</description>'
    printf '<rom name="t-p1.p1" size="65536" crc="12345678" region="cslot1:maincpu" offset="0"/></machine></mame>\n'
  } >"$1"
}

# A pipe without a writer is never opened (the open would wait for ever),
# and a device is not read as a file.
posix_case_pipes_and_devices_are_refused_unopened() {
  tiny_list game.xml
  mkfifo fifo
  local before input form command
  before=$(ls -A | tr '\n' ' ')
  for input in fifo /dev/zero; do
    for form in "--program $input" "--tiles $input" "--fix $input" "--region audiocpu=$input" "$input"; do
      for command in "build game.xml -o set" "identify game.xml"; do
        # shellcheck disable=SC2086  # the command and the form split into words
        TOOL_EMULATOR="timeout 60 ${TOOL_EMULATOR:-}" tool neorom $command $form
        [ "$STATUS" = 2 ] || fail "$command $form: status $STATUS"
        expect_err "neorom: cannot read $input: not a regular file"$'\n'
        expect_out ''
        [ "$(ls -A | tr '\n' ' ')" = "$before" ] || fail "$command $form left [$(ls -A | tr '\n' ' ')]"
      done
    done
  done
}
