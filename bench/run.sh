#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times each tool against `dd bs=1M` copying the same page-cached file, in
# alternating runs, and reports the ratio of the medians and the tool's peak
# memory (resident set, from /usr/bin/time).
#
#   bench/run.sh [BUILD_DIR] [RUNS] [PARTS]
#
# (default: build/default, 11 runs, every part). PARTS names the lines to
# run, e.g. "zip kof2003": kernels pellimar galdrun ostrim vendrel neorom
# zip arrange kof2003 list hostile identify.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/default}" && pwd)
runs=${2:-11}
parts=${3:-}
bin=$(cd "$build/bin" && pwd)
helpers=$(cd "$build/helpers" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/neo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

now_ns() { date +%s%N; }

# wants PART...: whether any of them is to run.
wants() {
  local part
  [ -z "$parts" ] && return 0
  for part in "$@"; do
    [[ " $parts " == *" $part "* ]] && return 0
  done
  return 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# bench NAME INPUT LIMIT_RATIO MEMORY_LIMIT_KIB COMMAND...: the command runs
# with the answers file as standard input, output discarded.
bench() {
  local name=$1 input=$2 limit=$3 mem_limit=$4
  shift 4
  : >tool.times
  : >dd.times
  : >tool.mem
  cat "$input" >/dev/null  # into the page cache
  local i t0 t1
  for ((i = 0; i < runs; i++)); do
    # Each run starts with no old output to truncate and no dirty pages of
    # the last run still being written back.
    rm -f out.bin c1.bin c2.bin copy
    sync
    t0=$(now_ns)
    /usr/bin/time -f %M -o mem.out "$@" <answers >/dev/null
    t1=$(now_ns)
    echo $((t1 - t0)) >>tool.times
    cat mem.out >>tool.mem
    rm -f out.bin c1.bin c2.bin copy
    sync
    t0=$(now_ns)
    /usr/bin/time -f %M -o mem.out dd if="$input" of=copy bs=1M status=none
    t1=$(now_ns)
    echo $((t1 - t0)) >>dd.times
  done
  local tool_ms dd_ms ratio peak
  tool_ms=$(median <tool.times | awk '{ printf "%.1f", $1 / 1e6 }')
  dd_ms=$(median <dd.times | awk '{ printf "%.1f", $1 / 1e6 }')
  ratio=$(awk -v a="$tool_ms" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')
  peak=$(sort -n tool.mem | tail -1)
  printf '%-9s %8s ms  dd %8s ms  ratio %5s (limit %s)  peak %6d KiB (limit %d KiB)\n' \
    "$name" "$tool_ms" "$dd_ms" "$ratio" "$limit" "$peak" "$mem_limit"
  rm -f out.bin c1.bin c2.bin copy
}

# Each kernel alone, every variant the processor runs.
if wants kernels && [ -x "$build/bench/kernel_bench" ]; then
  "$build/bench/kernel_bench"
fi
if wants kernels && [ -x "$build/bench/crypto_bench" ]; then
  "$build/bench/crypto_bench"
fi

echo "making inputs in $work ..."
if wants pellimar neorom zip kof2003; then
  head -c $((64 << 20)) /dev/urandom >tiles64
fi
if wants galdrun ostrim vendrel; then
  head -c $((256 << 20)) /dev/urandom >data256
fi

# pellimar: load, convert, then the full even/odd split, 32 MiB each.
if wants pellimar; then
  printf '0 0 2000000 c1.bin 0 1 2000000 c2.bin -1\n' >answers
  bench pellimar tiles64 1.3 $(((64 + 16) << 10)) "$bin/pellimar" tiles64
fi
: >answers
if wants galdrun; then
  bench galdrun data256 1.15 $((8 << 10)) "$bin/galdrun" data256 out.bin
fi
if wants ostrim; then
  bench ostrim data256 1.15 $((8 << 10)) "$bin/ostrim" data256 out.bin
fi
if wants vendrel; then
  bench vendrel data256 1.05 $((8 << 10)) "$bin/vendrel" data256 out.bin 0 10000000
fi

# neorom: a 64 MiB port tile file and an 8 MiB program into eight 8 MiB C
# ROMs and two P ROMs, every one checked by CRC32 and SHA-1, against the
# manual route (galdrun, pellimar cutting the same eight, two vendrel cuts)
# with no checking, in alternating runs.
if [ -x "$bin/neorom" ] && [ -x "$helpers/make_list" ]; then
  if wants neorom zip; then
    head -c $((8 << 20)) /dev/urandom >prog8
    cut_answers=""
    specs=()
    for n in 0 1 2 3; do
      start=$(printf '%X' $((n * 0x800000)))
      cut_answers+="$start 0 800000 c$((2 * n + 1)) $start 1 800000 c$((2 * n + 2)) "
      odd=$(printf '%x' $((n * 0x1000000)))
      even=$(printf '%x' $((n * 0x1000000 + 1)))
      specs+=("c$((2 * n + 1))=c$((2 * n + 1))@cslot1:sprites:$odd" "c$((2 * n + 2))=c$((2 * n + 2))@cslot1:sprites:$even")
    done
    printf '%s-1\n' "$cut_answers" >manual.answers
    manual() {
      "$bin/galdrun" tiles64 tiles.swp >/dev/null &&
        "$bin/pellimar" tiles.swp <manual.answers >/dev/null &&
        "$bin/vendrel" prog8 p1 0 100000 >/dev/null &&
        "$bin/vendrel" prog8 p2 100000 400000 >/dev/null
    }
    manual
    "$helpers/make_list" bench bench.xml "${specs[@]}" p1=p1@cslot1:maincpu:0 p2=p2@cslot1:maincpu:100000
  fi

  if wants neorom; then
    : >manual.times
    : >neorom.times
    : >neorom.mem
    for ((i = 0; i < runs; i++)); do
      rm -rf tiles.swp c[1-8] p1 p2 set
      sync
      t0=$(now_ns)
      manual
      t1=$(now_ns)
      echo $((t1 - t0)) >>manual.times
      rm -rf tiles.swp c[1-8] p1 p2 set
      sync
      t0=$(now_ns)
      /usr/bin/time -f %M -o mem.out "$bin/neorom" build bench.xml --tiles tiles64 --program prog8 -o set >neorom.out ||
        { cat neorom.out; exit 1; }
      t1=$(now_ns)
      echo $((t1 - t0)) >>neorom.times
      cat mem.out >>neorom.mem
    done
    manual_ms=$(median <manual.times | awk '{ printf "%.1f", $1 / 1e6 }')
    neorom_ms=$(median <neorom.times | awk '{ printf "%.1f", $1 / 1e6 }')
    printf '%-9s %8s ms  manual %6s ms  ratio %5s (limit 1.5)  peak %6d KiB (limit %d KiB)\n' \
      neorom "$neorom_ms" "$manual_ms" "$(awk -v a="$neorom_ms" -v b="$manual_ms" 'BEGIN { printf "%.2f", a / b }')" \
      "$(sort -n neorom.mem | tail -1)" $(((64 + 32) << 10))
  fi

  # The same set to a zip, against `zip -q -6 -r` of the ROMs in a folder.
  if wants zip; then
    rm -rf tiles.swp c[1-8] p1 p2 set
    "$bin/neorom" build bench.xml --tiles tiles64 --program prog8 -o set >neorom.out || { cat neorom.out; exit 1; }
    : >zip.times
    : >neozip.times
    : >neozip.mem
    for ((i = 0; i < runs; i++)); do
      rm -f set.zip other.zip
      sync
      t0=$(now_ns)
      (cd set && zip -q -6 -r ../other.zip .)
      t1=$(now_ns)
      echo $((t1 - t0)) >>zip.times
      rm -f set.zip other.zip
      sync
      t0=$(now_ns)
      /usr/bin/time -f %M -o mem.out "$bin/neorom" build bench.xml --tiles tiles64 --program prog8 -o set.zip >neorom.out ||
        { cat neorom.out; exit 1; }
      t1=$(now_ns)
      echo $((t1 - t0)) >>neozip.times
      cat mem.out >>neozip.mem
    done
    zip_ms=$(median <zip.times | awk '{ printf "%.1f", $1 / 1e6 }')
    neozip_ms=$(median <neozip.times | awk '{ printf "%.1f", $1 / 1e6 }')
    printf '%-9s %8s ms  zip -6 %6s ms  ratio %5s (limit 0.6)  peak %6d KiB (limit %d KiB)\n' \
      "neorom zip" "$neozip_ms" "$zip_ms" "$(awk -v a="$neozip_ms" -v b="$zip_ms" 'BEGIN { printf "%.2f", a / b }')" \
      "$(sort -n neozip.mem | tail -1)" $(((64 + 32) << 10))
    rm -rf set set.zip other.zip prog8
  fi

  # A 2 MiB P1 whose halves the program holds swapped, and no rule that
  # says so: the arrangement search finds it. Its cost is the time over a
  # build of the same ROM from a program that holds it in order.
  if wants arrange; then
    head -c $((2 << 20)) /dev/urandom >p1
    { tail -c $((1 << 20)) p1; head -c $((1 << 20)) p1; } >prog.swapped
    "$helpers/make_list" swapped swapped.xml p1=p1@cslot1:maincpu:0
    : >straight.times
    : >swapped.times
    for ((i = 0; i < runs; i++)); do
      for kind in straight swapped; do
        if [ $kind = straight ]; then program=p1; else program=prog.swapped; fi
        rm -rf set
        t0=$(now_ns)
        "$bin/neorom" build swapped.xml --program $program -o set >neorom.out || { cat neorom.out; exit 1; }
        t1=$(now_ns)
        echo $((t1 - t0)) >>$kind.times
      done
    done
    grep -q 'halves swapped' neorom.out || { cat neorom.out; exit 1; }
    straight_ms=$(median <straight.times | awk '{ printf "%.1f", $1 / 1e6 }')
    swapped_ms=$(median <swapped.times | awk '{ printf "%.1f", $1 / 1e6 }')
    printf '%-9s %8s ms  in order %6s ms  search %5s ms (limit 50)\n' \
      arrange "$swapped_ms" "$straight_ms" "$(awk -v a="$swapped_ms" -v b="$straight_ms" 'BEGIN { printf "%.1f", a - b }')"
    rm -rf p1 prog.swapped set
  fi

  # kof2003 from its port's files, every scheme at once (CMC50 sprites and
  # M1, the PCM2 scramble, PVC, P ROMs on word lanes): about 90 MiB of ROMs
  # to a zip, against a plain set of the same ROMs' sizes from the same
  # files. Each list is made from a first build's own ROMs, so every ROM
  # checks at its place.
  if wants kof2003; then
    head -c $((0x900000)) /dev/urandom >prog9
    head -c $((0x80000)) /dev/urandom >sound
    head -c $((16 << 20)) /dev/urandom >samples
    protected_specs() {
      printf '%s\n' "271-p1c.p1=$1/271-p1c.p1@cslot1:maincpu:0" "271-p2c.p2=$1/271-p2c.p2@cslot1:maincpu:2" \
        "271-p3c.p3=$1/271-p3c.p3@cslot1:maincpu:800000" "271-m1c.m1=$1/271-m1c.m1@cslot1:audiocrypt:0" \
        "271-v1c.v1=$1/271-v1c.v1@cslot1:ymsnd:adpcma:0" "271-v2c.v2=$1/271-v2c.v2@cslot1:ymsnd:adpcma:800000"
      for n in 0 1 2 3; do
        printf '%s\n' "271-c$((2 * n + 1))c.c$((2 * n + 1))=$1/271-c$((2 * n + 1))c.c$((2 * n + 1))@cslot1:sprites:$(printf '%x' $((n * 0x1000000)))" \
          "271-c$((2 * n + 2))c.c$((2 * n + 2))=$1/271-c$((2 * n + 2))c.c$((2 * n + 2))@cslot1:sprites:$(printf '%x' $((n * 0x1000000 + 1)))"
      done
    }
    mkdir -p blank
    for f in p1c.p1:4194304 p2c.p2:4194304 p3c.p3:1048576 m1c.m1:524288 v1c.v1:8388608 v2c.v2:8388608 \
      c1c.c1:8388608 c2c.c2:8388608 c3c.c3:8388608 c4c.c4:8388608 c5c.c5:8388608 c6c.c6:8388608 c7c.c7:8388608 c8c.c8:8388608; do
      head -c "${f#*:}" /dev/zero >"blank/271-${f%%:*}"
    done
    mapfile -t specs < <(protected_specs blank)
    "$helpers/make_list" kof2003 seed.xml "${specs[@]}"
    sources=(--tiles tiles64 --program prog9 --region audiocpu=sound --region ymsnd:adpcma=samples)
    "$bin/neorom" build seed.xml "${sources[@]}" -o seed --force >/dev/null || true
    mapfile -t specs < <(protected_specs seed)
    "$helpers/make_list" kof2003 kof2003.xml "${specs[@]}"
    # The plain set: the same names and sizes, placed plainly, and no scheme.
    mapfile -t specs < <(protected_specs seed | sed 's/@cslot1:maincpu:2$/@cslot1:maincpu:400000/; s/@cslot1:audiocrypt:/@cslot1:audiocpu:/')
    "$helpers/make_list" plainset plain-seed.xml "${specs[@]}"
    "$bin/neorom" build plain-seed.xml "${sources[@]}" -o plain-seed --force >/dev/null || true
    mapfile -t specs < <(protected_specs plain-seed | sed 's/@cslot1:maincpu:2$/@cslot1:maincpu:400000/; s/@cslot1:audiocrypt:/@cslot1:audiocpu:/')
    "$helpers/make_list" plainset plain.xml "${specs[@]}"
    : >kof2003.times
    : >plain.times
    : >kof2003.mem
    for ((i = 0; i < runs; i++)); do
      for kind in plain kof2003; do
        rm -f set.zip
        sync
        t0=$(now_ns)
        /usr/bin/time -f %M -o mem.out "$bin/neorom" build $kind.xml "${sources[@]}" -o set.zip >neorom.out ||
          { cat neorom.out; exit 1; }
        t1=$(now_ns)
        echo $((t1 - t0)) >>$kind.times
        [ $kind = kof2003 ] && cat mem.out >>kof2003.mem
      done
    done
    grep -q '^kof2003: 14 of 14 ROMs ok' neorom.out || { cat neorom.out; exit 1; }
    plain_ms=$(median <plain.times | awk '{ printf "%.1f", $1 / 1e6 }')
    kof2003_ms=$(median <kof2003.times | awk '{ printf "%.1f", $1 / 1e6 }')
    printf '%-9s %8s ms  plain set %6s ms  ratio %5s (limit 2)  peak %6d KiB (limit %d KiB)\n' \
      kof2003 "$kof2003_ms" "$plain_ms" "$(awk -v a="$kof2003_ms" -v b="$plain_ms" 'BEGIN { printf "%.2f", a / b }')" \
      "$(sort -n kof2003.mem | tail -1)" $(((64 + 32) << 10))
    rm -rf prog9 sound samples blank seed plain-seed set.zip
  fi

  # A list of 60,000 machines (about 70 MB), the game asked for the last one.
  if wants list; then
    awk 'BEGIN {
      print "<?xml version=\"1.0\"?>\n<mame build=\"bench\">"
      for (m = 0; m < 60000; m++) {
        printf "\t<machine name=\"m%05d\" sourcefile=\"bench.cpp\" romof=\"neogeo\">\n\t\t<description>Machine %d</description>\n", m, m
        for (r = 0; r < 7; r++)
          printf "\t\t<rom name=\"m%05d-%d.bin\" size=\"1048576\" crc=\"%08x\" sha1=\"%040d\" region=\"cslot1:maincpu\" offset=\"%x\"/>\n", m, r, m * 8 + r, m, r * 1048576
        print "\t</machine>"
      }
      print "</mame>"
    }' >big.xml
    mkdir -p empty
    t0=$(now_ns)
    /usr/bin/time -f %M -o mem.out "$bin/neorom" verify big.xml --game m59999 empty >/dev/null || true
    t1=$(now_ns)
    printf '%-9s %8s ms  list of %d MB, 60000 machines  peak %6d KiB (limit %d KiB)\n' \
      "list" "$(awk -v t=$((t1 - t0)) 'BEGIN { printf "%.1f", t / 1e6 }')" $(($(wc -c <big.xml) / 1000000)) \
      "$(tail -1 mem.out)" $((64 << 10))
  fi

  # The worst lists found for the search, each under 10 MB: 60,000 small
  # ROMs that are nowhere, and ROMs with the CRC32 of zeros but another
  # SHA-1 over a program of zeros; built and identified by content.
  if wants hostile; then
    hostile_list() {  # NAME ROMS SIZE CRC
      awk -v n="$2" -v size="$3" -v crc="$4" 'BEGIN {
        srand(7)
        print "<?xml version=\"1.0\"?>\n<mame build=\"bench\">\n\t<machine name=\"hx\" romof=\"neogeo\">"
        print "\t\t<rom name=\"c1\" size=\"8388608\" crc=\"12345678\" region=\"cslot1:sprites\" offset=\"0\"/>"
        for (r = 0; r < n; r++)
          printf "\t\t<rom name=\"r%d\" size=\"%d\" crc=\"%s\" sha1=\"%08x%032d\" region=\"cslot1:maincpu\" offset=\"%x\"/>\n",
            r, size, crc == "" ? sprintf("%08x", int(rand() * 4294967295)) : crc, int(rand() * 4294967295), r, 16777216 + r * size
        print "\t</machine>\n</mame>"
      }' >"$1"
    }
    hostile_list nowhere.xml 60000 1024 ""
    hostile_list zeros.xml 2000 65536 "$(head -c 65536 /dev/zero | gzip -c | tail -c8 | head -c4 | od -An -tx4 | tr -d ' \n')"
    mkdir -p hport hzeros
    head -c $((8 << 20)) /dev/urandom >hport/hx_game_m68k
    head -c $((16 << 20)) /dev/urandom >hport/hx_game_tiles
    head -c $((8 << 20)) /dev/zero >hzeros/hx_game_m68k
    cp hport/hx_game_tiles hzeros/
    for c in "nowhere.xml hport" "zeros.xml hzeros"; do
      set -- $c
      for command in identify build; do
        rm -f hostile.zip
        out=(); [ $command = build ] && out=(-o hostile.zip)
        t0=$(now_ns)
        /usr/bin/time -f %M -o mem.out "$bin/neorom" $command "$1" "$2" "${out[@]}" >/dev/null 2>&1 || true
        t1=$(now_ns)
        printf '%-9s %8s ms  %s of %d KB, %s  peak %6d KiB (limits 10000 ms, %d KiB)\n' \
          hostile "$(awk -v t=$((t1 - t0)) 'BEGIN { printf "%.1f", t / 1e6 }')" "$1" $(($(wc -c <"$1") / 1000)) \
          $command "$(tail -1 mem.out)" $(((64 + 64) << 10))
      done
    done
    rm -rf hport hzeros nowhere.xml zeros.xml hostile.zip
  fi

  # identify over MAME's whole list, where MAME is installed: a plain set
  # (kof97) and one with CMC42 sprites (mslug3h), each from random port files
  # of its sizes, the list's checksums of its ROMs (and of every entry of the
  # same bytes elsewhere) those of the ROMs a first build made. Timed against
  # neorom reading the same list to its end, in alternating runs.
  mame=$(command -v mame || { [ -x /usr/games/mame ] && echo /usr/games/mame; } || true)
  if [ -n "$mame" ] && wants identify; then
    "$mame" -noreadconfig -listxml >mame.xml 2>/dev/null
    crc_of() {
      local b
      b=$(gzip -c <"$1" | tail -c8 | head -c4 | od -An -tx1 | tr -d ' \n')
      printf '%s' "${b:6:2}${b:4:2}${b:2:2}${b:0:2}"
    }
    # identify_bench SET LIMIT TILES SFIX PROGRAM SOUND SAMPLES (sizes in bytes)
    identify_bench() {
      local set=$1 limit=$2 name crc sha line
      rm -rf port seed
      mkdir -p port empty
      head -c "$3" /dev/urandom >"port/${set}_game_tiles"
      head -c "$4" /dev/urandom >"port/${set}_game_sfix"
      head -c "$5" /dev/urandom >"port/${set}_game_m68k"
      head -c "$6" /dev/urandom >"port/${set}_z80"
      head -c "$7" /dev/urandom >"port/${set}_samples"
      "$bin/neorom" build --game "$set" mame.xml --tiles "port/${set}_game_tiles" --fix "port/${set}_game_sfix" \
        --program "port/${set}_game_m68k" --region "audiocpu=port/${set}_z80" \
        --region "ymsnd:adpcma=port/${set}_samples" -o seed --force >/dev/null || true
      awk -v s="$set" '/<machine /{ p = index($0, "name=\"" s "\"") > 0 } p && /<rom / && !/bios=/' mame.xml |
        while read -r line; do
          name=$(sed -n 's/.* name="\([^"]*\)".*/\1/p' <<<"$line")
          crc=$(sed -n 's/.* crc="\([^"]*\)".*/\1/p' <<<"$line")
          sha=$(sed -n 's/.* sha1="\([^"]*\)".*/\1/p' <<<"$line")
          [ -f "seed/$name" ] || continue
          printf 's/crc="%s" sha1="%s"/crc="%s" sha1="%s"/g\n' "$crc" "$sha" "$(crc_of "seed/$name")" \
            "$(sha1sum <"seed/$name" | cut -c1-40)"
        done | sort -u >relist.sed
      sed -f relist.sed mame.xml >ident.xml
      # The same list cut as the built-in one is (its NEOGEO sets alone),
      # for identify of a port that proves its set.
      printf '#!/bin/sh\ncat "%s"\n' "$PWD/ident.xml" >listxml.sh
      chmod +x listxml.sh
      bash "$here/../neorom/list/make_builtin_list.sh" "$PWD/listxml.sh" >neogeo.xml
      : >read.times
      : >ident.times
      : >ident.mem
      : >build.times
      : >verify.times
      : >unzip.times
      : >builtin.times
      : >builtin_read.times
      : >whole.times
      : >neogeo.times
      for ((i = 0; i < runs; i++)); do
        # The list built in against MAME's whole list: read to its end, and
        # identify of the same port (whose random bytes prove no set of
        # either, so that every candidate is made in full).
        t0=$(now_ns)
        "$bin/neorom" verify --game no-such-set empty >/dev/null 2>&1 || true
        t1=$(now_ns)
        echo $((t1 - t0)) >>builtin_read.times
        t0=$(now_ns)
        "$bin/neorom" identify port >/dev/null || true
        t1=$(now_ns)
        echo $((t1 - t0)) >>builtin.times
        t0=$(now_ns)
        "$bin/neorom" identify mame.xml port >/dev/null || true
        t1=$(now_ns)
        echo $((t1 - t0)) >>whole.times
        t0=$(now_ns)
        "$bin/neorom" verify --game no-such-set ident.xml empty >/dev/null 2>&1 || true
        t1=$(now_ns)
        echo $((t1 - t0)) >>read.times
        t0=$(now_ns)
        /usr/bin/time -f %M -o mem.out "$bin/neorom" identify ident.xml port >ident.out || { cat ident.out; exit 1; }
        t1=$(now_ns)
        echo $((t1 - t0)) >>ident.times
        cat mem.out >>ident.mem
        t0=$(now_ns)
        "$bin/neorom" identify neogeo.xml port >neogeo.out || { cat neogeo.out; exit 1; }
        t1=$(now_ns)
        echo $((t1 - t0)) >>neogeo.times
        # Built by content: the plan identify made is the one written.
        rm -f built.zip
        t0=$(now_ns)
        "$bin/neorom" build ident.xml port -o built.zip >build.out || { cat build.out; exit 1; }
        t1=$(now_ns)
        echo $((t1 - t0)) >>build.times
        # Verified by content, each entry read once: against unzip -t, which
        # inflates each once and checks its CRC32.
        t0=$(now_ns)
        "$bin/neorom" verify ident.xml built.zip >verify.out || { cat verify.out; exit 1; }
        t1=$(now_ns)
        echo $((t1 - t0)) >>verify.times
        t0=$(now_ns)
        unzip -tq built.zip >/dev/null
        t1=$(now_ns)
        echo $((t1 - t0)) >>unzip.times
      done
      grep -q "^$set (\([0-9]*\) of \1 ROMs proven" ident.out || { cat ident.out; exit 1; }
      local read_ms ident_ms files_kib
      read_ms=$(median <read.times | awk '{ printf "%.1f", $1 / 1e6 }')
      ident_ms=$(median <ident.times | awk '{ printf "%.1f", $1 / 1e6 }')
      files_kib=$(du -sk port | cut -f1)
      printf '%-9s %8s ms  list read %6s ms  ratio %5s (limit %s)  peak %6d KiB, %d KiB beyond the port files (limit %d KiB)\n' \
        "id $set" "$ident_ms" "$read_ms" "$(awk -v a="$ident_ms" -v b="$read_ms" 'BEGIN { printf "%.2f", a / b }')" \
        "$limit" "$(sort -n ident.mem | tail -1)" $(($(sort -n ident.mem | tail -1) - files_kib)) $((64 << 10))
      local build_ms verify_ms unzip_ms
      build_ms=$(median <build.times | awk '{ printf "%.1f", $1 / 1e6 }')
      verify_ms=$(median <verify.times | awk '{ printf "%.1f", $1 / 1e6 }')
      unzip_ms=$(median <unzip.times | awk '{ printf "%.1f", $1 / 1e6 }')
      printf '%-9s %8s ms  identify %6s ms  ratio %5s (limit 1.3)\n' \
        "bc $set" "$build_ms" "$ident_ms" "$(awk -v a="$build_ms" -v b="$ident_ms" 'BEGIN { printf "%.2f", a / b }')"
      local builtin_ms whole_ms builtin_read_ms
      builtin_ms=$(median <builtin.times | awk '{ printf "%.1f", $1 / 1e6 }')
      builtin_read_ms=$(median <builtin_read.times | awk '{ printf "%.1f", $1 / 1e6 }')
      whole_ms=$(median <whole.times | awk '{ printf "%.1f", $1 / 1e6 }')
      printf '%-9s %8s ms  list read %6s ms  ratio %5s (limit 0.1); identify, nothing proven: %s ms, with -listxml %s ms\n' \
        "ib $set" "$builtin_read_ms" "$read_ms" "$(awk -v a="$builtin_read_ms" -v b="$read_ms" 'BEGIN { printf "%.3f", a / b }')" \
        "$builtin_ms" "$whole_ms"
      local neogeo_ms
      neogeo_ms=$(median <neogeo.times | awk '{ printf "%.1f", $1 / 1e6 }')
      printf '%-9s %8s ms  whole list %6s ms  ratio %5s (limit 0.1): identify of a port that proves its set, the NEOGEO sets alone as built in\n' \
        "ip $set" "$neogeo_ms" "$ident_ms" "$(awk -v a="$neogeo_ms" -v b="$ident_ms" 'BEGIN { printf "%.3f", a / b }')"
      printf '%-9s %8s ms  unzip -t %6s ms, list read %6s ms  ratio to both %5s\n' \
        "vz $set" "$verify_ms" "$unzip_ms" "$read_ms" \
        "$(awk -v a="$verify_ms" -v b="$unzip_ms" -v c="$read_ms" 'BEGIN { printf "%.2f", a / (b + c) }')"
      # Progress on a terminal against none, both under script(1): the
      # build's stderr a pseudo-terminal, or /dev/null.
      if command -v script >/dev/null; then
        : >plain.times
        : >shown.times
        for ((i = 0; i < runs; i++)); do
          rm -f pty.zip
          t0=$(now_ns)
          script -qefc "'$bin/neorom' build ident.xml port -o pty.zip 2>/dev/null" /dev/null >/dev/null
          t1=$(now_ns)
          echo $((t1 - t0)) >>plain.times
          rm -f pty.zip
          t0=$(now_ns)
          script -qefc "'$bin/neorom' build ident.xml port -o pty.zip" /dev/null >/dev/null
          t1=$(now_ns)
          echo $((t1 - t0)) >>shown.times
        done
        local plain_ms shown_ms
        plain_ms=$(median <plain.times | awk '{ printf "%.1f", $1 / 1e6 }')
        shown_ms=$(median <shown.times | awk '{ printf "%.1f", $1 / 1e6 }')
        printf '%-9s %8s ms  no progress %6s ms  ratio %5s (limit 1.01): build on a terminal\n' \
          "pg $set" "$shown_ms" "$plain_ms" "$(awk -v a="$shown_ms" -v b="$plain_ms" 'BEGIN { printf "%.3f", a / b }')"
      fi
      # Kept for the build of both ports at once.
      mv port "port_$set"
      mv relist.sed "relist_$set.sed"
      rm -rf seed ident.xml built.zip listxml.sh neogeo.xml pty.zip
    }
    identify_bench kof97 2 $((48 << 20)) $((128 << 10)) $((5 << 20)) $((128 << 10)) $((12 << 20))
    identify_bench mslug3h 4 $((64 << 20)) $((512 << 10)) $((5 << 20)) $((512 << 10)) $((16 << 20))
    # Both ports into a ROM folder in one run, against a run for each.
    sed -f relist_kof97.sed -f relist_mslug3h.sed mame.xml >both.xml
    : >two.times
    : >one.times
    for ((i = 0; i < runs; i++)); do
      rm -rf r1 r2 r3
      t0=$(now_ns)
      "$bin/neorom" build both.xml port_kof97 -o r1/ >two.out || { cat two.out; exit 1; }
      "$bin/neorom" build both.xml port_mslug3h -o r2/ >two.out || { cat two.out; exit 1; }
      t1=$(now_ns)
      echo $((t1 - t0)) >>two.times
      t0=$(now_ns)
      "$bin/neorom" build both.xml port_kof97 port_mslug3h -o r3/ >one.out || { cat one.out; exit 1; }
      t1=$(now_ns)
      echo $((t1 - t0)) >>one.times
      [ -f r3/kof97.zip ] && [ -f r3/mslug3h.zip ] || { cat one.out; exit 1; }
    done
    two_ms=$(median <two.times | awk '{ printf "%.1f", $1 / 1e6 }')
    one_ms=$(median <one.times | awk '{ printf "%.1f", $1 / 1e6 }')
    printf '%-9s %8s ms  a run each %6s ms  ratio %5s (limit 1.1): kof97 and mslug3h into a ROM folder\n' \
      "2p" "$one_ms" "$two_ms" "$(awk -v a="$one_ms" -v b="$two_ms" 'BEGIN { printf "%.3f", a / b }')"
    rm -rf mame.xml both.xml port_kof97 port_mslug3h relist_*.sed r1 r2 r3
  fi
fi
