# SPDX-License-Identifier: MIT
# End-to-end cases of neorom. The game is made here: the demo's sample port
# files, the ROMs that the four tools cut from them (the known-good set, in
# ref/), and ROM lists written from those ROMs' checksums with the host's
# own gzip and sha1sum.

# name region offset(hex), in the list's order after the BIOS entry.
SAMPLE_ROMS="sam-p1.p1 maincpu 0
sam-p2.sp2 maincpu 100000
sam-s1.s1 fixed 0
sam-m1.m1 audiocpu 0
sam-c1.c1 sprites 0
sam-c2.c2 sprites 1
sam-c3.c3 sprites 4000
sam-c4.c4 sprites 4001"
SAMPLE_NAMES="sam-c1.c1 sam-c2.c2 sam-c3.c3 sam-c4.c4 sam-m1.m1 sam-p1.p1 sam-p2.sp2 sam-s1.s1"
SOURCES=(--tiles sample_game_tiles --fix sample_game_sfix --program sample_game_m68k
  --region audiocpu=sample_game_m68k)

# The CRC32 of a file, from the gzip trailer (little-endian).
crc_of() {
  local b
  b=$(gzip -c <"$1" | tail -c8 | head -c4 | od -An -tx1 | tr -d ' \n')
  printf '%s' "${b:6:2}${b:4:2}${b:2:2}${b:0:2}"
}
sha_of() { sha1sum <"$1" | cut -c1-40; }
size_of() { wc -c <"$1" | tr -d ' '; }

# The port files, and in ref/ the ROMs that the four tools make of them.
sample_game() {
  tool make_samples .
  expect_status 0
  mkdir ref
  tool galdrun sample_game_tiles ref/tiles.swp
  expect_status 0
  # 32 KiB of tiles: two C ROM pairs of 8 KiB each.
  answers "0 0 2000 ref/sam-c1.c1 0 1 2000 ref/sam-c2.c2 2000 0 2000 ref/sam-c3.c3 2000 1 2000 ref/sam-c4.c4 -1"
  tool pellimar ref/tiles.swp
  expect_status 0
  tool ostrim sample_game_sfix ref/sam-s1.s1
  expect_status 0
  tool vendrel sample_game_m68k ref/sam-p1.p1 0 100000
  tool vendrel sample_game_m68k ref/sam-p2.sp2 100000 80000
  tool vendrel sample_game_m68k ref/sam-m1.m1 0 10000
  expect_status 0
  rm ref/tiles.swp
}

# rom_attributes NAME: name, size and checksums of ref/NAME.
rom_attributes() {
  printf 'name="%s" size="%s" crc="%s" sha1="%s"' "$1" "$(size_of "ref/$1")" "$(crc_of "ref/$1")" "$(sha_of "ref/$1")"
}

# listxml FILE [P2_OFFSET]: a MAME -listxml list of the BIOS, the sample
# game with slot-prefixed regions, its BIOS entry and a nodump entry, and a device.
listxml() {
  local name region offset
  {
    printf '<?xml version="1.0"?>\n<!DOCTYPE mame [\n<!ELEMENT mame (machine+)>\n<!ATTLIST mame build CDATA #IMPLIED>\n]>\n'
    printf '<mame build="0.262 (mame0262)" debug="no" mameconfig="10">\n'
    printf '\t<machine name="neogeo" sourcefile="neogeo/neogeo.cpp" isbios="yes">\n\t\t<description>Neo-Geo</description>\n'
    printf '\t\t<rom name="sp-s2.sp1" bios="euro" size="131072" crc="9036d879" sha1="4f5ed7105b7128794654ce82b51723e16e389543" region="mainbios" offset="0"/>\n'
    printf '\t</machine>\n'
    printf '\t<machine name="sample" sourcefile="neogeo/neogeo.cpp" romof="neogeo">\n\t\t<description>Sample &amp; Friends</description>\n\t\t<year>2026</year>\n'
    printf '\t\t<rom name="sp-s2.sp1" merge="sp-s2.sp1" bios="euro" size="131072" crc="9036d879" sha1="4f5ed7105b7128794654ce82b51723e16e389543" region="mainbios" offset="0"/>\n'
    while read -r name region offset; do
      [ "$name" = sam-p2.sp2 ] && offset=${2:-$offset}
      printf '\t\t<rom %s region="cslot1:%s" offset="%s"/>\n' "$(rom_attributes "$name")" "$region" "$offset"
    done <<<"$SAMPLE_ROMS"
    printf '\t\t<rom name="sam-x1.x1" size="65536" status="nodump" region="cslot1:extra" offset="0"/>\n'
    printf '\t\t<device_ref name="68000"/>\n\t\t<chip type="cpu" tag="maincpu" name="68000" clock="12000000"/>\n'
    printf '\t</machine>\n\t<machine name="68000" sourcefile="m68000.cpp" isdevice="yes" runnable="no"/>\n</mame>\n'
  } >"$1"
}

# dat FILE: a Logiqx DAT of the same game, with no regions and no offsets.
dat() {
  local name region offset
  {
    printf '<?xml version="1.0"?>\n<!DOCTYPE datafile PUBLIC "-//Logiqx//DTD ROM Management Datafile//EN" "http://www.logiqx.com/Dats/datafile.dtd">\n'
    printf '<datafile>\n\t<header><name>Sample</name></header>\n\t<game name="sample" romof="neogeo">\n'
    printf '\t\t<description>Sample</description>\n'
    while read -r name region offset; do
      printf '\t\t<rom %s/>\n' "$(rom_attributes "$name")"
    done <<<"$SAMPLE_ROMS"
    printf '\t</game>\n</datafile>\n'
  } >"$1"
}

# line NAME VERDICT [REASON] [FILE]: a report line; the CRC32 is FILE's
# (ref/NAME by default), or - for none.
line() {
  local name=$1 verdict=$2 reason=${3:-} file=${4:-ref/$1} size crc
  size=$(size_of "ref/$name")
  if [ "$file" = - ]; then crc=-; else crc=$(crc_of "$file"); fi
  printf '%s %s %s %s%s\n' "$name" "$size" "$crc" "$verdict" "${reason:+ $reason}"
}

# report [NAME VERDICT REASON FILE]...: the whole report of the sample game,
# every ROM ok but those given.
report() {
  local name region offset ok=0 counts="" bad=0 missing=0 unbuilt=0 verdict reason file i
  local -a over=("$@")
  while read -r name region offset; do
    verdict=ok reason="" file=ref/$name
    for ((i = 0; i < ${#over[@]}; i += 4)); do
      if [ "${over[i]}" = "$name" ]; then
        verdict=${over[i + 1]} reason=${over[i + 2]} file=${over[i + 3]}
      fi
    done
    line "$name" "$verdict" "$reason" "$file"
    case $verdict in
      ok) ok=$((ok + 1)) ;;
      bad) bad=$((bad + 1)) ;;
      missing) missing=$((missing + 1)) ;;
      unbuilt) unbuilt=$((unbuilt + 1)) ;;
    esac
  done <<<"$SAMPLE_ROMS"
  printf 'sam-x1.x1 65536 - nodump the list gives no checksums\n'
  printf '1 BIOS ROM is in the neogeo set\n'
  [ $bad -gt 0 ] && counts+=", $bad bad"
  [ $missing -gt 0 ] && counts+=", $missing missing"
  [ $unbuilt -gt 0 ] && counts+=", $unbuilt unbuilt"
  printf 'sample: %s of 9 ROMs ok%s, 1 nodump\n' "$ok" "$counts"
}

# built OUT [NAME VERDICT REASON FILE]...: the report of a build of the
# sample into OUT, and the line that says where it goes.
built() {
  local out=$1 whole note=""
  shift
  whole=$(report "$@")
  case $out in
    sample | sample.zip) ;;
    *.zip) note="note: MAME and FinalBurn Neo look for sample.zip; this set is written as $out"$'\n' ;;
    *) note="note: MAME and FinalBurn Neo look for sample.zip or a folder sample; this set is written as $out"$'\n' ;;
  esac
  printf '%s\n%s%s\nnext: MAME and FinalBurn Neo load %s from their ROM folder, with neogeo.zip beside it\n' \
    "${whole%$'\n'*}" "$note" "${whole##*$'\n'}" "$out"
}

# expect_set DIR: DIR holds the sample's ROMs, each as the tools made it.
expect_set() {
  local name
  [ "$(cd "$1" && ls -A | tr '\n' ' ')" = "$SAMPLE_NAMES " ] || fail "$1 holds [$(ls -A "$1" | tr '\n' ' ')]"
  for name in $SAMPLE_NAMES; do expect_same "$1/$name" "ref/$name"; done
}

case_build_folder_holds_what_the_tools_make() {
  sample_game
  listxml game.xml
  tool neorom build game.xml "${SOURCES[@]}" -o set
  expect_status 0
  expect_out "$(built set)"$'\n'
  expect_err ''
  expect_set set
  # A second run over the same folder replaces the set and leaves no other file.
  printf 'stale' >set/sam-p1.p1
  tool neorom build game.xml "${SOURCES[@]}" -o set
  expect_status 0
  expect_set set
}

case_build_zip_is_deflated_sorted_repeatable_and_verifies() {
  sample_game
  listxml game.xml
  tool neorom build game.xml "${SOURCES[@]}" -o sample.zip
  expect_status 0
  expect_out "$(built sample.zip)"$'\n'
  [ "$(unzip -Z1 sample.zip | tr '\n' ' ')" = "$SAMPLE_NAMES " ] || fail "zip entries: $(unzip -Z1 sample.zip | tr '\n' ' ')"
  local name
  for name in $SAMPLE_NAMES; do
    unzip -p sample.zip "$name" >entry
    expect_same entry "ref/$name"
  done
  unzip -tq sample.zip >/dev/null || fail "unzip -t: $(unzip -t sample.zip)"
  [ "$(unzip -v sample.zip | grep -c 'Defl:')" = 8 ] || fail "not every entry is deflated: $(unzip -v sample.zip)"
  unzip -v sample.zip | grep -q '1980-01-01 00:00\|01-01-1980 00:00' || fail "no fixed time: $(unzip -v sample.zip)"
  touch -d '2001-02-03' sample_game_tiles sample_game_m68k
  # A zip named otherwise is written all the same, with a word on its name.
  tool neorom build game.xml "${SOURCES[@]}" -o again.zip
  expect_status 0
  expect_out "$(built again.zip)"$'\n'
  expect_same sample.zip again.zip
  tool neorom verify game.xml sample.zip
  expect_status 0
  expect_out "$(report)"$'\n'
  expect_only again.zip game.xml ref sample_game_m68k sample_game_sfix sample_game_tiles sample.zip entry
}

# clone_list FILE: the sample and a clone of it that shares every ROM but
# its P1 (in the parent as sam-p1.p1, in the clone the same bytes as samc-p1.p1).
clone_list() {
  local name region offset
  listxml parent.xml
  {
    sed '/<\/mame>/d' parent.xml
    printf '\t<machine name="samplec" sourcefile="neogeo/neogeo.cpp" cloneof="sample" romof="sample">\n\t\t<description>Sample (clone)</description>\n'
    printf '\t\t<rom name="sp-s2.sp1" merge="sp-s2.sp1" bios="euro" size="131072" crc="9036d879" sha1="4f5ed7105b7128794654ce82b51723e16e389543" region="mainbios" offset="0"/>\n'
    while read -r name region offset; do
      if [ "$name" = sam-p1.p1 ]; then
        printf '\t\t<rom %s region="cslot1:%s" offset="%s"/>\n' "$(rom_attributes "$name" | sed 's/name="sam-p1.p1"/name="samc-p1.p1"/')" "$region" "$offset"
      else
        printf '\t\t<rom %s merge="%s" region="cslot1:%s" offset="%s"/>\n' "$(rom_attributes "$name")" "$name" "$region" "$offset"
      fi
    done <<<"$SAMPLE_ROMS"
    printf '\t</machine>\n</mame>\n'
  } >"$1"
}

case_clone_builds_whole_or_split() {
  sample_game
  clone_list clone.xml
  cp ref/sam-p1.p1 ref/samc-p1.p1
  tool neorom build clone.xml --game samplec "${SOURCES[@]}" -o whole.zip
  expect_status 0
  expect_out_has "$(line samc-p1.p1 ok '' ref/samc-p1.p1)"
  expect_out_has "$(line sam-c4.c4 ok '' ref/sam-c4.c4)"
  expect_out_has '1 BIOS ROM is in the neogeo set'
  expect_out_has 'samplec: 8 of 8 ROMs ok'
  [ "$(unzip -Z1 whole.zip | tr '\n' ' ')" = "sam-c1.c1 sam-c2.c2 sam-c3.c3 sam-c4.c4 sam-m1.m1 sam-p2.sp2 sam-s1.s1 samc-p1.p1 " ] ||
    fail "zip entries: $(unzip -Z1 whole.zip | tr '\n' ' ')"
  tool neorom verify clone.xml --game samplec whole.zip
  expect_status 0
  tool neorom build clone.xml --game samplec "${SOURCES[@]}" --split -o split
  expect_status 0
  expect_out_has "$(line samc-p1.p1 ok '' ref/samc-p1.p1)"
  expect_out_has 'sam-c4.c4 8192 - parent in the parent set sample'
  expect_out_has 'samplec: 1 of 8 ROMs ok, 7 in the parent set sample'
  [ "$(ls split | tr '\n' ' ')" = "samc-p1.p1 " ] || fail "split holds $(ls split | tr '\n' ' ')"
  # A split set checks as one: the shared ROMs are the parent's.
  tool neorom verify clone.xml --game samplec split
  expect_status 0
  expect_out_has 'samplec: 1 of 8 ROMs ok, 7 in the parent set sample'
  tool neorom verify clone.xml --game samplec --split split
  expect_status 2
  grep -qF "option '--split' is for build, not verify" "$CAPTURE/err" || fail "stderr: $(cat "$CAPTURE/err")"
}

case_verify_the_tools_own_set() {
  sample_game
  listxml game.xml
  tool neorom verify game.xml ref
  expect_status 0
  expect_out "$(report)"$'\n'
  tool neorom verify --game sample game.xml ref
  expect_status 0
  # Any case, as MAME takes it; a name misspelt gets the closest.
  tool neorom verify --game SAMPLE game.xml ref
  expect_status 0
  expect_out "$(report)"$'\n'
  tool neorom verify --game sampel game.xml ref
  expect_status 2
  expect_err $'neorom: no machine named \'sampel\' in game.xml; did you mean sample?\n'
}

# A report that cannot be printed (standard output the full device) leaves
# the run undone: status 2, whatever the report would have said, and a
# build's set made in full all the same.
posix_case_lost_report_is_status_2() {
  sample_game
  listxml game.xml
  STDOUT_TO=/dev/full tool neorom verify game.xml ref
  expect_status 2
  cp -r ref bad
  printf 'x' >>bad/sam-s1.s1
  tool neorom verify game.xml bad
  expect_status 1
  STDOUT_TO=/dev/full tool neorom verify game.xml bad
  expect_status 2
  STDOUT_TO=/dev/full tool neorom build game.xml "${SOURCES[@]}" -o set
  expect_status 2
  expect_set set
  local option
  for option in --help --version; do
    STDOUT_TO=/dev/full tool neorom "$option"
    expect_status 2
    expect_err ''
  done
}

case_dat_without_offsets_finds_every_rom() {
  sample_game
  dat game.dat
  tool neorom build game.dat "${SOURCES[@]}" -o set
  expect_status 0
  expect_set set
  expect_out_has "$(line sam-p1.p1 ok)"
  expect_out_has "$(line sam-c4.c4 ok)"
  expect_out_has 'sample: 8 of 8 ROMs ok'
  tool neorom verify game.dat set
  expect_status 0
  expect_out_has 'sample: 8 of 8 ROMs ok'
}

case_build_mends_known_slips() {
  sample_game
  listxml game.xml
  # The tile file already through galdrun, the program with its words swapped.
  tool galdrun sample_game_tiles tiles.swp
  dd if=sample_game_m68k of=m68k.swab conv=swab status=none
  dd if=sample_game_tiles of=tiles.swab conv=swab status=none
  local nib='mended: the tile file was already nibble-reversed'
  tool neorom build game.xml --tiles tiles.swp --fix sample_game_sfix --program m68k.swab \
    --region audiocpu=sample_game_m68k -o set
  expect_status 0
  expect_out "$(built set sam-p1.p1 ok 'mended: m68k.swab has its 16-bit words byte-swapped' ref/sam-p1.p1 \
    sam-p2.sp2 ok 'mended: m68k.swab has its 16-bit words byte-swapped' ref/sam-p2.sp2 \
    sam-c1.c1 ok "$nib" ref/sam-c1.c1 sam-c2.c2 ok "$nib" ref/sam-c2.c2 \
    sam-c3.c3 ok "$nib" ref/sam-c3.c3 sam-c4.c4 ok "$nib" ref/sam-c4.c4)"$'\n'
  expect_set set

  rm -r set
  local words='mended: tiles.swab has its 16-bit words byte-swapped'
  tool neorom build game.xml --tiles tiles.swab --fix sample_game_sfix --program sample_game_m68k \
    --region audiocpu=sample_game_m68k -o set
  expect_status 0
  expect_out "$(built set sam-c1.c1 ok "$words" ref/sam-c1.c1 sam-c2.c2 ok "$words" ref/sam-c2.c2 \
    sam-c3.c3 ok "$words" ref/sam-c3.c3 sam-c4.c4 ok "$words" ref/sam-c4.c4)"$'\n'
  expect_set set

  # The list puts P2 at 0x80000; its bytes are at 0x100000.
  rm -r set
  listxml moved.xml 80000
  tool neorom build moved.xml "${SOURCES[@]}" -o set
  expect_status 0
  expect_out_has "$(line sam-p2.sp2 ok 'mended: found at offset 0x100000 of sample_game_m68k, not 0x80000')"
  expect_set set
}

case_verify_names_each_slip() {
  sample_game
  listxml game.xml
  # The C ROMs of a tile file that skipped galdrun.
  answers "0 0 2000 unswapped-c1 -1"
  tool pellimar sample_game_tiles
  expect_status 0
  local kind
  for kind in exchanged swapped nibbles short flipped missing; do
    rm -rf chk
    cp -r ref chk
    case $kind in
      exchanged)
        mv chk/sam-c1.c1 chk/x && mv chk/sam-c2.c2 chk/sam-c1.c1 && mv chk/x chk/sam-c2.c2
        want=$(report sam-c1.c1 bad 'holds the bytes of sam-c2.c2' ref/sam-c2.c2 \
          sam-c2.c2 bad 'holds the bytes of sam-c1.c1' ref/sam-c1.c1)
        ;;
      swapped)
        dd if=ref/sam-p1.p1 of=chk/sam-p1.p1 conv=swab status=none
        want=$(report sam-p1.p1 bad '16-bit words byte-swapped' chk/sam-p1.p1)
        ;;
      nibbles)
        cp unswapped-c1 chk/sam-c1.c1
        want=$(report sam-c1.c1 bad 'nibble-reversed sprite data' chk/sam-c1.c1)
        ;;
      short)
        head -c 512 ref/sam-s1.s1 >chk/sam-s1.s1
        want=$(report sam-s1.s1 bad 'wrong size: 512 bytes' -)
        ;;
      flipped)
        printf '\x5a' | dd of=chk/sam-p2.sp2 bs=1 seek=300000 conv=notrunc status=none
        want=$(report sam-p2.sp2 bad "checksums differ from the list (CRC32 $(crc_of ref/sam-p2.sp2) expected)" chk/sam-p2.sp2)
        ;;
      missing)
        rm chk/sam-m1.m1
        want=$(report sam-m1.m1 missing 'no such file in chk' -)
        ;;
    esac
    tool neorom verify game.xml chk
    [ "$STATUS" = 1 ] || fail "$kind: status $STATUS"
    expect_out "$want"$'\n'
  done
}

case_build_reports_bad_and_unbuilt() {
  sample_game
  listxml game.xml
  cp sample_game_m68k flipped
  printf '\x5a' | dd of=flipped bs=1 seek=4660 conv=notrunc status=none
  head -c $((0x120000)) sample_game_m68k >short
  tool neorom build game.xml --tiles sample_game_tiles --program flipped --region audiocpu=short -o set
  expect_status 1
  cmp -s set/sam-p1.p1 ref/sam-p1.p1 && fail "the flipped byte did not reach sam-p1.p1"
  expect_out "$(built set sam-p1.p1 bad "checksums differ from the list (CRC32 $(crc_of ref/sam-p1.p1) expected)" set/sam-p1.p1 \
    sam-s1.s1 unbuilt 'no source for region cslot1:fixed' -)"$'\n'
  expect_absent set/sam-s1.s1

  rm -r set
  tool neorom build game.xml --program short -o set
  expect_status 1
  expect_out_has "$(line sam-p2.sp2 unbuilt 'short is too short: the ROM ends at 0x180000, the source at 0x120000' -)"
  expect_out_has 'sample: 1 of 9 ROMs ok, 7 unbuilt, 1 nodump'
  [ "$(ls set)" = sam-p1.p1 ] || fail "set holds $(ls set)"
}

# Each row: a name, then how the run goes wrong. Nothing may be written.
case_failures_write_nothing() {
  sample_game
  listxml game.xml
  head -n 15 game.xml >cut.xml
  sed 's/sam-p1.p1/..\/evil.p1/' game.xml >evil.xml
  sed 's/sam-p1.p1/sample_game_m68k/' game.xml >clash.xml
  printf '<?xml version="1.0"?>\n<!DOCTYPE mame [\n<!ENTITY a "aaaaaaaaaaaaaaaa">\n<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">\n]>\n<mame>&b;</mame>\n' >bomb.xml
  mkdir folder folder.zip
  printf 'a file' >plain
  local before kind
  before=$(ls -A | tr '\n' ' ')
  while IFS='|' read -r kind list out message; do
    # shellcheck disable=SC2086  # the extra arguments split into words
    tool neorom build $list "${SOURCES[@]}" -o "$out"
    [ "$STATUS" = 2 ] || fail "$kind: status $STATUS"
    # {sep}: where neorom joins the output folder and a ROM's name.
    expect_err "neorom: ${message//\{sep\}/"$PATH_SEP"}"$'\n'
    expect_out ''
    [ "$(ls -A | tr '\n' ' ')" = "$before" ] || fail "$kind left [$(ls -A | tr '\n' ' ')]"
  done <<'EOF'
malformed|cut.xml|set|cut.xml:16: malformed list: no element found
hostile|bomb.xml|set|bomb.xml:3: entity declarations are not accepted in a ROM list
unsafe name|evil.xml|set|evil.xml: ROM name '../evil.p1' of sample is not a plain file name; refusing it
unknown game|game.xml --game nope|set|no machine named 'nope' in game.xml
no list|none.xml|set|cannot read the list none.xml: No such file or directory
output is a source|clash.xml|.|the output .{sep}sample_game_m68k is the source sample_game_m68k; refusing to overwrite it
output is a file|game.xml|plain|the output plain exists and is not a folder
zip is a folder|game.xml|folder.zip|the output folder.zip exists and is not a folder
EOF
  tool neorom build game.xml --tiles missing -o set
  expect_status 2
  expect_err $'neorom: cannot read missing: No such file or directory\n'
  tool neorom build game.xml --tiles folder -o set.zip
  expect_status 2
  expect_err $'neorom: cannot read folder: it is a folder\n'
  expect_absent set
  expect_absent set.zip
  tool neorom verify game.xml nothere
  expect_status 2
  expect_err $'neorom: cannot read nothere: No such file or directory\n'
  tool neorom verify game.xml plain
  expect_status 2
  expect_err $'neorom: cannot read plain: Not a zip archive\n'
  expect_out ''
}

# A ROM that cannot take its name (a folder is in the way, which rename
# never replaces) fails the run after others have taken theirs: they go
# back, the files they replaced come back, and nothing else is left.
case_build_failed_rename_leaves_the_folder_as_it_was() {
  sample_game
  listxml game.xml
  mkdir -p set/sam-s1.s1
  printf 'keep' >set/sam-s1.s1/inside
  printf 'mine' >set/notes.txt
  local name
  # sam-c2.c2 is new to the folder; the others replace a file.
  for name in $SAMPLE_NAMES; do
    case $name in sam-s1.s1 | sam-c2.c2) ;; *) printf 'old %s' "$name" >"set/$name" ;; esac
  done
  local before
  before=$(cd set && ls -A | tr '\n' ' ')
  tool neorom build game.xml "${SOURCES[@]}" -o set
  expect_status 2
  expect_out ''
  local want="neorom: cannot write set${PATH_SEP}sam-s1.s1: "
  [ "$(head -c ${#want} "$CAPTURE/err")" = "$want" ] || fail "stderr: $(cat "$CAPTURE/err")"
  [ "$(cd set && ls -A | tr '\n' ' ')" = "$before" ] || fail "set holds [$(ls -A set | tr '\n' ' ')], not [$before]"
  for name in $SAMPLE_NAMES; do
    case $name in
      sam-s1.s1) [ "$(ls -A set/sam-s1.s1)" = inside ] && [ "$(cat set/sam-s1.s1/inside)" = keep ] ||
        fail "the folder sam-s1.s1 changed" ;;
      sam-c2.c2) expect_absent set/sam-c2.c2 ;;
      *) [ "$(cat "set/$name")" = "old $name" ] || fail "set/$name holds $(head -c 40 "set/$name" | od -An -c)" ;;
    esac
  done
  [ "$(cat set/notes.txt)" = mine ] || fail "notes.txt changed"
}

# rival_list FILE: the sample and a second release of it whose P2 differs
# (samp-p2.sp2, bytes the program does not hold).
rival_list() {
  local name region offset
  listxml "$1.parent"
  {
    sed '/<\/mame>/d' "$1.parent"
    printf '\t<machine name="samplep" sourcefile="neogeo/neogeo.cpp" cloneof="sample" romof="sample">\n\t\t<description>Sample (other release)</description>\n'
    while read -r name region offset; do
      [ "$name" = sam-p2.sp2 ] && name=samp-p2.sp2
      printf '\t\t<rom %s region="cslot1:%s" offset="%s"/>\n' "$(rom_attributes "$name")" "$region" "$offset"
    done <<<"$SAMPLE_ROMS"
    printf '\t</machine>\n</mame>\n'
  } >"$1"
  rm "$1.parent"
}

# No --game and no roles: the files, a folder of them or a package of them
# name the set by what they prove, and the set is built and checked.
case_sets_by_content_from_files_folder_and_package() {
  sample_game
  tool vendrel sample_game_tiles ref/samp-p2.sp2 0 4000
  expect_status 0
  rival_list mame.xml
  mkdir -p port/assets
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/assets/
  printf 'not a game file' >port/notes.txt
  (cd port && cmake -E tar cf ../port.apk --format=zip assets notes.txt) || fail "cannot pack port.apk"
  local port
  for port in "sample_game_tiles sample_game_sfix sample_game_m68k" port port.apk; do
    # shellcheck disable=SC2086  # the files split into words
    tool neorom identify mame.xml $port
    expect_status 0
    expect_out_has 'sample (8 of 8 ROMs proven, a parent set): Sample & Friends'
    expect_out_has 'samplep (7 of 8 ROMs proven, clone of sample): Sample (other release)'
    expect_out_has 'sample_game_tiles fed sprites'
    expect_out_has 'sample_game_m68k fed maincpu'
    expect_out_has 'sample_game_m68k fed audiocpu'
  done
  expect_out_has 'port.apk:notes.txt fed nothing (15 bytes)'
  tool neorom build mame.xml port.apk -o set.zip
  expect_status 0
  expect_out_has 'identified as sample: Sample & Friends'
  expect_out_has 'sample: 8 of 9 ROMs ok, 1 nodump'
  local name
  for name in $SAMPLE_NAMES; do
    unzip -p set.zip "$name" >entry
    expect_same entry "ref/$name"
  done
  tool neorom verify mame.xml set.zip
  expect_status 0
  expect_out_has 'identified as sample: Sample & Friends'
  # A patched program proves neither release whole: nothing is built.
  cp -r port patched
  printf 'X' | dd of=patched/assets/sample_game_m68k bs=1 seek=$((0x100010)) conv=notrunc status=none
  tool neorom build mame.xml patched -o patched.zip
  expect_status 2
  expect_err "neorom: no one set of mame.xml is wholly proven by these sources; name it with --game"$'\n'
  expect_out_has 'sample (7 of 8 ROMs proven, a parent set)'
  expect_out_has '  lacks sam-p2.sp2 (bad)'
  expect_absent patched.zip
}

# A DAT of two releases names no regions: the program, sound and tile files
# are found by their checksums alone.
# two_dat FILE: the DAT and a clone of it whose P1 is another.
two_dat() {
  dat one.dat
  {
    sed '/<\/datafile>/d' one.dat
    sed -n '/<game /,/<\/game>/p' one.dat | sed 's/name="sample"/name="samplez"/; s/<game /<game cloneof="sample" /' |
      sed "s/crc=\"$(crc_of ref/sam-p1.p1)\"/crc=\"00000000\"/"
    printf '</datafile>\n'
  } >"$1"
}

case_sets_by_content_from_a_dat() {
  sample_game
  two_dat two.dat
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  tool neorom identify two.dat port
  expect_status 0
  expect_out_has 'sample (8 of 8 ROMs proven, a parent set): Sample'
  expect_out_has 'samplez (7 of 8 ROMs proven, clone of sample): Sample'
  tool neorom build two.dat port -o set
  expect_status 0
  expect_set set
}

# text_dat FILE: the DAT as ClrMamePro writes it, CRLF lines.
text_dat() {
  local name region offset
  {
    printf 'clrmamepro (\r\n\tname "Sample"\r\n)\r\n\r\ngame (\r\n\tname sample\r\n\tdescription "Sample"\r\n'
    while read -r name region offset; do
      printf '\trom ( name %s size %s crc %s sha1 %s )\r\n' "$name" "$(size_of "ref/$name")" "$(crc_of "ref/$name")" "$(sha_of "ref/$name")"
    done <<<"$SAMPLE_ROMS"
    printf ')\r\n'
  } >"$1"
}

case_lists_of_every_shape_and_the_dat_written() {
  sample_game
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  text_dat sample.txt
  tool neorom build port sample.txt -o set
  expect_status 0
  expect_set set
  # A list written as a DAT serves as the list it came from.
  listxml mame.xml
  tool neorom dat mame.xml
  expect_status 0
  cp "$CAPTURE/out" written.dat
  expect_out_has '<game name="neogeo" isbios="yes">'
  expect_out_has "<game name=\"sample\" romof=\"neogeo\">"
  expect_out_has "<rom $(rom_attributes sam-p1.p1)/>"
  tool neorom identify written.dat port
  expect_status 0
  expect_out_has 'sample (8 of 8 ROMs proven, a parent set): Sample & Friends'
  tool neorom dat sample.txt
  expect_status 0
  expect_out_has '<game name="sample">'
  # With none given, the list built in; each set's parents as MAME gives them.
  tool neorom dat
  expect_status 0
  expect_out_has $'<description>MAME 0.251\'s NEOGEO list (built in)</description>'
  expect_out_has '<game name="kof97h" cloneof="kof97" romof="kof97">'
  expect_out_has '<rom name="232-p1.p1" size="1048576" crc="7db81ad9" sha1="8bc42be872fd497eb198ca13bf004852b88eb1dc"/>'
  tool neorom dat port/sample_game_sfix
  expect_status 2
  expect_err $'neorom: port/sample_game_sfix is neither a MAME -listxml list nor a Logiqx or ClrMamePro DAT\n'
}

# A package's hundreds of other files are counted, not listed, unless -v.
case_files_that_fed_nothing_are_counted() {
  sample_game
  listxml game.xml
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  local i
  for i in 1 2 3 4 5 6; do printf 'junk %s' "$i" >"port/res$i.png"; done
  tool neorom identify game.xml port
  expect_status 0
  expect_out_has '  6 other files of port fed nothing (-v names each)'
  expect_out_lacks 'res1.png'
  tool neorom build game.xml port -o set --verbose
  expect_status 0
  for i in 1 2 3 4 5 6; do expect_out_has "res$i.png fed nothing (6 bytes)"; done
  expect_out_lacks 'other files'
  rm port/res[3-6].png
  tool neorom identify game.xml port
  expect_out_has 'res2.png fed nothing (6 bytes)'
}

# A set of which the files prove nothing is not written; the sets they do
# prove are named.
case_a_set_of_nothing_proven_is_not_written() {
  sample_game
  dat one.dat
  {
    sed '/<\/datafile>/d' one.dat
    sed -n '/<game /,/<\/game>/p' one.dat | sed 's/name="sample"/name="other"/; s/crc="[0-9a-f]*"/crc="00000000"/; s/ sha1="[0-9a-f]*"//'
    printf '</datafile>\n'
  } >two.dat
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  tool neorom build two.dat port --game other -o other.zip
  expect_status 1
  expect_out_has 'no ROM of other is proven by these sources: nothing written'
  expect_out_has 'closest sets of two.dat:'
  expect_out_has 'sample (8 of 8 ROMs proven, a parent set): Sample'
  expect_only one.dat two.dat port ref sample_game_m68k sample_game_sfix sample_game_tiles
  # Forced, what is made is written, every ROM bad; where nothing is made,
  # no zip is, and none is said to be.
  tool neorom build two.dat port --game other -o other.zip --force
  expect_status 1
  expect_out_has 'other: 0 of 8 ROMs ok, 8 unbuilt'
  expect_out_lacks 'next:'
  expect_absent other.zip
  listxml game.xml
  sed 's/crc="[0-9a-f]*"/crc="00000000"/; s/ sha1="[0-9a-f]*"//' game.xml >zero.xml
  tool neorom build zero.xml port -o zero.zip
  expect_status 1
  expect_absent zero.zip
  tool neorom build zero.xml port -o zero.zip --force
  expect_status 1
  expect_out_has 'sample: 0 of 9 ROMs ok, 7 bad'
  [ "$(unzip -Z1 zero.zip | wc -l)" = 7 ] || fail "zero.zip holds [$(unzip -Z1 zero.zip)]"
}

# A ROM folder holds each set as MAME looks for it; a set in place as good
# as the build stays, unless --force.
case_rom_folder_keeps_a_set_as_good() {
  sample_game
  listxml game.xml
  mkdir port
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  cp -r port patched
  printf "X" | dd of=patched/sample_game_m68k bs=1 seek=$((0x20000)) conv=notrunc status=none
  local next='next: give roms/ to MAME or FinalBurn Neo as a ROM folder; it needs neogeo.zip there too'
  tool neorom build game.xml port -o roms/
  expect_status 0
  expect_out_has 'sample: 8 of 9 ROMs ok, 1 nodump'
  expect_out_has "$next"
  [ "$(ls roms)" = sample.zip ] || fail "roms holds [$(ls roms)]"
  cp roms/sample.zip good.zip
  local out port kept
  # An existing folder is a ROM folder too; a worse build leaves the set in place.
  for out in roms roms/; do
    for port in port patched; do
      tool neorom build game.xml $port -o $out
      expect_status 1
      [ $port = port ] && kept=8 || kept=7
      expect_out_has "sample.zip stays: the set in place has 8 of 8 ROMs ok, this build $kept (--force replaces it)"
      expect_same roms/sample.zip good.zip
    done
  done
  tool neorom build game.xml patched -o roms/ --force
  expect_status 1
  expect_out_has 'sample: 7 of 9 ROMs ok, 1 bad, 1 nodump'
  cmp -s roms/sample.zip good.zip && fail "--force did not replace the set"
  # A better build replaces a worse set.
  tool neorom build game.xml port -o roms/
  expect_status 0
  expect_same roms/sample.zip good.zip
  tool neorom build game.xml port -o roms --unzipped
  expect_status 0
  expect_set roms/sample
  expect_out_has 'next: give roms to MAME or FinalBurn Neo as a ROM folder'
  # Quiet: the summary and what to do.
  tool neorom build game.xml port -o quiet.zip -q
  expect_status 0
  expect_out $'sample: 8 of 9 ROMs ok, 1 nodump\nnext: MAME and FinalBurn Neo load quiet.zip from their ROM folder, with neogeo.zip beside it\n'
  tool neorom verify game.xml quiet.zip --quiet
  expect_status 0
  expect_out $'sample: 8 of 9 ROMs ok, 1 nodump\n'
}

# second_game: in two/ a second port, one added to every byte of the
# sample's files, and in ref/ its ROMs as the four tools make them (two-*).
second_game() {
  local f
  mkdir two
  for f in sample_game_tiles sample_game_sfix sample_game_m68k; do
    LC_ALL=C tr '\000-\376\377' '\001-\377\000' <"$f" >"two/$f"
  done
  tool galdrun two/sample_game_tiles two.swp
  answers "0 0 2000 ref/two-c1.c1 0 1 2000 ref/two-c2.c2 2000 0 2000 ref/two-c3.c3 2000 1 2000 ref/two-c4.c4 -1"
  tool pellimar two.swp
  tool ostrim two/sample_game_sfix ref/two-s1.s1
  tool vendrel two/sample_game_m68k ref/two-p1.p1 0 100000
  tool vendrel two/sample_game_m68k ref/two-p2.sp2 100000 80000
  tool vendrel two/sample_game_m68k ref/two-m1.m1 0 10000
  expect_status 0
  rm two.swp
}

# two_games FILE: the sample's list and the second game's, which lists no
# P2 and no M1: its files prove fewer of its ROMs before the tiles.
two_games() {
  local name region offset
  listxml "$1.one"
  {
    sed '/<\/mame>/d' "$1.one"
    printf '\t<machine name="two" sourcefile="neogeo/neogeo.cpp" romof="neogeo">\n\t\t<description>Two</description>\n'
    while read -r name region offset; do
      case $name in sam-p2.sp2 | sam-m1.m1) continue ;; esac
      printf '\t\t<rom %s region="cslot1:%s" offset="%s"/>\n' "$(rom_attributes "two-${name#sam-}")" "$region" "$offset"
    done <<<"$SAMPLE_ROMS"
    printf '\t</machine>\n</mame>\n'
  } >"$1"
  rm "$1.one"
}

# Many ports at once: every set they prove goes in the ROM folder, a line
# each, and the run ends with one line for all.
case_every_port_at_once() {
  sample_game
  second_game
  two_games games.xml
  mkdir port junk
  cp sample_game_tiles sample_game_sfix sample_game_m68k port/
  printf 'not a game' >junk/readme.txt
  tool neorom identify games.xml port two
  expect_status 0
  expect_out_has 'sample (8 of 8 ROMs proven, a parent set): Sample & Friends'
  expect_out_has 'two (6 of 6 ROMs proven, a parent set): Two'
  local sep=/
  on_windows && sep=\\
  expect_out_has "two${sep}sample_game_tiles fed sprites"
  expect_out_has "port${sep}sample_game_tiles fed sprites"
  tool neorom build games.xml port two junk -o roms/
  expect_status 0
  expect_out "sample: 8 of 9 ROMs ok, 1 nodump (in roms/sample.zip)
two: 6 of 6 ROMs ok (in roms/two.zip)
junk${sep}readme.txt fed nothing (10 bytes)
junk proved no set of games.xml
2 sets built, 1 port proved nothing
next: give roms/ to MAME or FinalBurn Neo as a ROM folder; it needs neogeo.zip there too"$'\n'
  local set name
  for set in 'sample 8 of 9' 'two 6 of 6'; do
    tool neorom verify games.xml "roms/${set%% *}.zip"
    expect_status 0
    expect_out_has "${set%% *}: ${set#* } ROMs ok"
  done
  # A port that proves its set in part is named, and not built.
  cp -r two twox
  printf "X" | dd of=twox/sample_game_tiles bs=1 seek=16 conv=notrunc status=none
  tool neorom build games.xml port twox -o part/
  expect_status 1
  expect_out_has 'two: 4 of 6 ROMs proven, not built (--game two builds what is proven)'
  expect_out_has '1 set built, 1 not built'
  [ "$(ls part)" = sample.zip ] || fail "part holds [$(ls part)]"
  # Both packed as APKs in one folder: the same sets, kept as they are as good.
  mkdir apks
  (cd port && cmake -E tar cf ../apks/one.apk --format=zip .) || fail "cannot pack one.apk"
  (cd two && cmake -E tar cf ../apks/two.apk --format=zip .) || fail "cannot pack two.apk"
  cp roms/two.zip two.zip
  tool neorom build games.xml apks -o roms -q
  expect_status 1
  expect_out $'0 sets built, 2 kept\nnext: give roms to MAME or FinalBurn Neo as a ROM folder; it needs neogeo.zip there too\n'
  expect_same roms/two.zip two.zip
  tool neorom build games.xml apks -o unzipped --unzipped
  expect_status 0
  expect_out_has '2 sets built'
  for name in $SAMPLE_NAMES; do
    case $name in sam-p2.sp2 | sam-m1.m1) expect_absent "unzipped/two/two-${name#sam-}" ;;
      *) expect_same "unzipped/two/two-${name#sam-}" "ref/two-${name#sam-}" ;; esac
  done
  expect_set unzipped/sample
}

# tileview draws a built set from its zip as from its ROM files, and says
# of an encrypted set that its C ROMs look like noise by design.
case_tileview_draws_a_set_from_its_zip() {
  sample_game
  listxml game.xml
  tool neorom build game.xml "${SOURCES[@]}" -o sample.zip
  expect_status 0
  # The pairs end to end, as the zip's sheet reads them.
  cat ref/sam-c1.c1 ref/sam-c3.c3 >even
  cat ref/sam-c2.c2 ref/sam-c4.c4 >odd
  tool tileview --sprites even odd -o want.png
  expect_status 0
  tool tileview --fix ref/sam-s1.s1 -o want-fix.png
  expect_status 0
  tool tileview sample.zip -o sheet.png
  expect_status 0
  expect_out_has 'sheet.png: tiles 0 to FF of 100'
  expect_out_has 'sheet-fix.png: tiles 0 to 1F of 20'
  expect_out_lacks 'encrypted'
  expect_same sheet.png want.png
  expect_same sheet-fix.png want-fix.png
  cp sample.zip kof99.zip
  tool tileview kof99.zip -o kof99.png --count 10
  expect_status 0
  expect_out_has 'kof99: its C ROMs are encrypted (CMC42), as on the cartridge, so they look like noise by design'
  # A zip without a pair, and one whose pair is broken, are refused by name.
  tool tileview game.xml -o none.png
  expect_status 1
  expect_absent none.png
  (mkdir half && cd half && cp ../ref/sam-c1.c1 ../ref/sam-s1.s1 . && cmake -E tar cf ../half.zip --format=zip .) ||
    fail "cannot pack half.zip"
  tool tileview half.zip -o half.png
  expect_status 1
  expect_err $'tileview: half.zip: sam-c1.c1 has no partner C2 of its size\n'
  expect_absent half.png
}

# A broken set is checked as the set it is closest to, as --game checks it.
case_verify_says_the_same_with_and_without_game() {
  sample_game
  two_dat two.dat
  cp -r ref broken
  rm broken/sam-c3.c3
  tool neorom verify --game sample two.dat broken
  expect_status 1
  expect_out_has 'sam-c3.c3 8192 - missing'
  cp "$CAPTURE/out" named.out
  tool neorom verify two.dat broken
  expect_status 1
  expect_out "closest set sample: Sample (7 of 8 ROMs proven)"$'\n'"$(cat named.out)"$'\n'
}

case_usage_errors() {
  tool neorom
  expect_status 2
  expect_err $'neorom: no command given: build, verify, identify or dat\nTry \'neorom --help\'.\n'
  tool neorom --help
  expect_status 0
  expect_out_has 'usage: neorom build [LIST]'
  tool neorom --version
  expect_status 0
  expect_out $'neorom 1.0.0\n'
  local args
  while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    tool neorom $args
    expect_status 2
    expect_err "neorom: $message"$'\nTry \'neorom --help\'.\n'
    expect_out ''
  done <<'EOF'
make x.xml|unknown command 'make': build, verify, identify or dat
dat --game kof97|option '--game' is not for dat, which writes the whole list
dat a.dat -o out|option '-o' is not for dat, which writes the whole list
dat a.dat b|unexpected argument 'b'
build|build needs -o OUT
build x.xml --tiles t|build needs -o OUT
build x.xml -o out|build needs at least one source: a port's files, folder or package, or --tiles, --fix, --program or --region
build x.xml --tiles a --tiles b -o out|option '--tiles' given twice
build x.xml --region audiocpu -o out|--region takes NAME=FILE, not 'audiocpu'
build x.xml --tiles t -o sets/x.7z|-o sets/x.7z: neorom writes a folder or a .zip, not a .7z archive; name the output SET.zip
build x.xml --tiles t -o X.RAR|-o X.RAR: neorom writes a folder or a .zip, not a .rar archive; name the output SET.zip
build x.xml --colour red|unknown option '--colour'
build x.xml --tiles t -o x.zip --unzipped|--unzipped writes a folder of ROM files, not the zip x.zip
build x.xml --tiles t -o out -q -v|-q and -v ask for opposite reports: give one
identify x.xml t -q|option '-q' is not for identify, whose report is a summary
identify x.xml t --force|option '--force' is for build, not identify
verify x.xml set --unzipped|option '--unzipped' is for build, not verify
build x.xml --game|option '--game' needs a value
build x.xml --game --tiles t -o out|option '--game' needs a value
--bogus --help|unknown option '--bogus'
verify x.xml|verify needs the folder or zip to check
verify x.xml set --tiles t|option '--tiles' is for build, not verify
verify x.xml a b|unexpected argument 'b'
EOF
  expect_only
}
