# SPDX-License-Identifier: MIT
# neorom against MAME's own loading of NEOGEO sets. For a set: random ROM
# files of the sizes MAME lists, loaded by MAME, which dumps its cartridge
# regions; the dumps become port files (mame_port_files); neorom builds the
# set from them and MAME loads that. The set is right when MAME's regions
# come out the same both times.
#
# The caller sets MS_MAME, MS_NEOROM, MS_PORT_FILES (programs), MS_WORK (a
# scratch folder of its own) and MS_MAME_CHECKSUMS (1: give neorom MAME's
# checksums instead of the random files').

# Regions of the BIOS and the board, not of the cartridge.
MS_BOARD_REGIONS='^(mainbios|fixedbios|audiobios|spritegen:zoomy)$'

ms_die() {
  printf '%s\n' "$*" >&2
  exit 2
}

# ms_find_mame [PATH]: the given MAME, or the one on PATH, or Debian's.
ms_find_mame() {
  if [ -n "${1:-}" ]; then
    [ -x "$1" ] || ms_die "no MAME at $1"
    printf '%s' "$1"
  elif command -v mame >/dev/null 2>&1; then
    command -v mame
  elif [ -x /usr/games/mame ]; then
    printf '%s' /usr/games/mame
  else
    ms_die "no MAME found (on Debian: apt-get install mame; or give --mame PATH)"
  fi
}

# ms_listxml SET OUT: MAME's list of one set (the set, then its devices).
ms_listxml() {
  "$MS_MAME" -noreadconfig -listxml "$1" >"$2" 2>/dev/null && grep -q "<machine name=\"$1\"" "$2"
}

# ms_all_sets: every NEOGEO cartridge set of MAME's whole list.
ms_all_sets() {
  "$MS_MAME" -noreadconfig -listxml 2>/dev/null | awk -v board="$MS_BOARD_REGIONS" '
    function attr(key,   at) {
      if (!match($0, " " key "=\"[^\"]*\"")) return ""
      at = substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
      return at
    }
    /<machine / {
      name = attr("name"); roms = 0
      keep = attr("sourcefile") == "neogeo/neogeo.cpp" && attr("isbios") != "yes" && attr("isdevice") != "yes"
    }
    /<rom / && keep && attr("bios") == "" && attr("status") != "nodump" && attr("region") !~ board { roms++ }
    # The systems without a cartridge (ng_mv*) have board ROMs alone.
    /<rom / && keep && attr("region") ~ /^cslot/ { cart = 1 }
    /<machine / { cart = 0 }
    /<\/machine>/ { if (keep && roms > 0 && cart) print name; keep = 0 }'
}

# ms_roms LIST SET: the cartridge ROMs of SET that MAME needs, one a line:
# name size crc sha1 region offset. BIOS entries and ROMs with no dump are
# left out; a clone's shared ROMs are in, under the clone's names.
ms_roms() {
  awk -v set="$2" -v board="$MS_BOARD_REGIONS" '
    function attr(key) {
      if (!match($0, " " key "=\"[^\"]*\"")) return ""
      return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
    }
    /<machine / { inside = attr("name") == set }
    /<\/machine>/ { inside = 0 }
    /<rom / && inside && attr("bios") == "" && attr("status") != "nodump" && attr("region") !~ board {
      print attr("name"), attr("size"), attr("crc"), attr("sha1"), attr("region"), attr("offset")
    }' "$1"
}

# ms_board_roms LIST SET: BIOS entries that SET holds itself (no merge), as
# irrmaze's own BIOS: name size. Not a cartridge ROM, but MAME needs it.
ms_board_roms() {
  awk -v set="$2" -v board="$MS_BOARD_REGIONS" '
    function attr(key) {
      if (!match($0, " " key "=\"[^\"]*\"")) return ""
      return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
    }
    /<machine / { inside = attr("name") == set }
    /<\/machine>/ { inside = 0 }
    /<rom / && inside && (attr("bios") != "" || attr("region") ~ board) && attr("merge") == "" && attr("status") != "nodump" {
      print attr("name"), attr("size")
    }' "$1"
}

# A ROM name from the list becomes a file name: nothing that leaves the folder.
ms_safe_name() { [[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9._+-]*$ ]] && [ ${#1} -le 128 ]; }

# The largest ROM we make up: larger than any NEOGEO ROM.
MS_MAX_ROM=$((128 << 20))

# ms_random_rom NAME SIZE DIR: DIR/NAME of SIZE random bytes; one name listed
# twice (a ROM loaded twice) is made once.
ms_random_rom() {
  ms_safe_name "$1" || { echo "unsafe ROM name [$1]"; return 1; }
  [[ $2 =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] && [ "$2" -le "$MS_MAX_ROM" ] || { echo "$1: size [$2] out of range"; return 1; }
  if [ -e "$3/$1" ]; then
    [ "$(wc -c <"$3/$1")" -eq "$2" ] || { echo "$1 listed twice with two sizes"; return 1; }
    return 0
  fi
  head -c "$2" /dev/urandom >"$3/$1"
}

# ms_bios_folder DIR: DIR/neogeo/ of random files, every ROM of the BIOS
# machine, which lets any cartridge start.
ms_bios_folder() {
  local list=$1/neogeo.xml name size rest
  mkdir -p "$1/neogeo"
  ms_listxml neogeo "$list" || ms_die "MAME lists no neogeo machine"
  awk '/<rom / {
      match($0, / name="[^"]*"/); n = substr($0, RSTART + 7, RLENGTH - 8)
      match($0, / size="[^"]*"/); s = substr($0, RSTART + 7, RLENGTH - 8)
      print n, s }' "$list" | sort -u | while read -r name size rest; do
    ms_random_rom "$name" "$size" "$1/neogeo" >&2 || exit 2
  done || ms_die "cannot make the random BIOS"
  rm "$list"
}

# The CRC32 of a file, from gzip's trailer (little-endian).
ms_crc() {
  local b
  b=$(gzip -1 -c <"$1" | tail -c8 | head -c4 | od -An -tx1 | tr -d ' \n')
  printf '%s' "${b:6:2}${b:4:2}${b:2:2}${b:0:2}"
}

# ms_checksummed_list LIST SET ROMDIR OUT: the list with each cartridge ROM's
# crc and sha1 those of its random file, as a true dump's list matches it.
ms_checksummed_list() {
  local sums=$4.sums name size crc sha1 region offset
  : >"$sums"
  while read -r name size crc sha1 region offset; do
    printf '%s %s %s\n' "$name" "$(ms_crc "$3/$name")" "$(sha1sum <"$3/$name" | cut -c1-40)" >>"$sums"
  done < <(ms_roms "$1" "$2")
  awk -v set="$2" -v board="$MS_BOARD_REGIONS" '
    FNR == NR { crc[$1] = $2; sha[$1] = $3; next }
    function attr(key) {
      if (!match($0, " " key "=\"[^\"]*\"")) return ""
      return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
    }
    /<machine / { inside = attr("name") == set }
    /<\/machine>/ { inside = 0 }
    /<rom / && inside && (attr("name") in crc) && attr("bios") == "" && attr("region") !~ board {
      n = attr("name")
      sub(/ crc="[^"]*"/, " crc=\"" crc[n] "\"")
      sub(/ sha1="[^"]*"/, " sha1=\"" sha[n] "\"")
    }
    { print }' "$sums" "$1" >"$4"
  rm "$sums"
}

# ms_checksummed_dat DAT SET ROMDIR OUT: another emulator's DAT, each ROM of
# SET's entry with the crc (and sha1, if any) of the random file of its name.
ms_checksummed_dat() {
  local sums=$4.sums name
  : >"$sums"
  for name in "$3"/*; do
    printf '%s %s %s\n' "${name##*/}" "$(ms_crc "$name")" "$(sha1sum <"$name" | cut -c1-40)" >>"$sums"
  done
  awk -v set="$2" '
    FNR == NR { crc[$1] = $2; sha[$1] = $3; next }
    function attr(key) {
      if (!match($0, " " key "=\"[^\"]*\"")) return ""
      return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
    }
    /<(game|machine)[ >]/ { inside = attr("name") == set; seen = seen || inside }
    /<\/(game|machine)>/ { inside = 0 }
    /<rom / && inside && (attr("name") in crc) {
      n = attr("name")
      sub(/ crc="[^"]*"/, " crc=\"" crc[n] "\"")
      sub(/ sha1="[^"]*"/, " sha1=\"" sha[n] "\"")
    }
    { print }
    END { if (!seen) exit 1 }' "$sums" "$1" >"$4"
  local status=$?
  rm "$sums"
  return $status
}

# The Lua script that has MAME dump the cartridge's regions (and the board's
# mcu, which the cartridge's ROM fills) to NAME.bin in the current folder,
# and list them in regions.txt once every dump is written.
ms_write_dump_script() {
  cat >"$1" <<'EOF'
local debugger = manager.machine.debugger
local listed = {}
for tag, region in pairs(manager.machine.memory.regions) do
  local name = nil
  if tag:find("^:cslot1:") then name = tag:sub(9):gsub(":", "_") elseif tag == ":mcu" then name = "mcu" end
  if name then
    debugger:command(string.format("saver %s.bin,0,%x,%s", name, region.size, tag))
    listed[#listed + 1] = string.format("%s %d", name, region.size)
  end
end
local file = io.open("regions.txt", "w")
for _, line in ipairs(listed) do file:write(line, "\n") end
file:close()
manager.machine:exit()
EOF
}

# ms_mame_dump SET ROMPATH DUMPDIR HOME: MAME loads SET and dumps its regions
# into DUMPDIR; HOME takes whatever MAME writes. Says why on failure.
ms_mame_dump() {
  local set=$1 rompath=$2 dumps=$3 home=$4 name size
  mkdir -p "$dumps" "$home"
  # MAME 0.251 may crash on its way out after the dumps; the list of
  # regions, written last, and the dump sizes tell whether they are whole.
  (cd "$dumps" && HOME=$home exec "$MS_MAME" "$set" -noreadconfig -rompath "$rompath" \
    -homepath "$home" -cfg_directory "$home/cfg" -nvram_directory "$home/nvram" \
    -input_directory "$home/inp" -state_directory "$home/sta" -snapshot_directory "$home/snap" \
    -diff_directory "$home/diff" -comment_directory "$home/comments" -share_directory "$home/share" \
    -video none -sound none -nothrottle -skip_gameinfo -debug -debugger none \
    -autoboot_script "$MS_WORK/dump.lua" -seconds_to_run 5) >"$home/mame-${dumps##*/}.out" 2>&1
  if [ ! -s "$dumps/regions.txt" ]; then
    local missing
    missing=$(grep -E 'NOT FOUND' "$home/mame-${dumps##*/}.out" | awk '{print $1}' | sort -u | ms_first 8)
    if [ -n "$missing" ]; then
      echo "MAME cannot load it, missing: $missing"
    else
      echo "MAME dumped nothing: $(grep -v -E 'WRONG|EXPECTED|FOUND|XDG_|ALSA|Debug Build|WARNING' "$home/mame-${dumps##*/}.out" | head -3 | tr '\n' ' ')"
    fi
    return 1
  fi
  while read -r name size; do
    [ -f "$dumps/$name.bin" ] && [ "$(wc -c <"$dumps/$name.bin")" -eq "$size" ] ||
      { echo "MAME's dump of $name is not whole"; return 1; }
  done <"$dumps/regions.txt"
}

# ms_first N: the first N lines of standard input on one line, and how many
# more there were, so that one line a set stays readable.
ms_first() {
  awk -v n="$1" 'NR <= n { printf "%s%s", (NR > 1 ? ", " : ""), $0 } END { if (NR > n) printf " and %d more", NR - n; print "" }'
}

# ms_region_args LIST SET PORTDIR: neorom's source options for the regions
# SET's cartridge ROMs sit in, one a line.
ms_region_args() {
  local region
  while read -r region; do
    case $region in
      maincpu) printf '%s\n' --program "$3/game_m68k" ;;
      sprites) printf '%s\n' --tiles "$3/game_tiles" ;;
      fixed) printf '%s\n' --fix "$3/game_sfix" ;;
      audiocpu) printf '%s\n' --region "audiocpu=$3/game_m1" ;;
      *) printf '%s\n' --region "$region=$3/game_${region//:/_}" ;;
    esac
  # A port holds the sound program as the CPU runs it: the CMC50's
  # encrypted M1 (region audiocrypt) comes from it too.
  done < <(ms_roms "$1" "$2" | awk '{ sub(/^cslot1:/, "", $5); if ($5 == "audiocrypt") $5 = "audiocpu"; print $5 }' | sort -u)
}

# ms_compare_dumps FIRST SECOND: every region of the first load, byte for
# byte, in the second. Names the regions that differ.
ms_compare_dumps() {
  local name size at differ=()
  while read -r name size; do
    if [ ! -f "$2/$name.bin" ]; then
      differ+=("$name missing")
    elif ! at=$(cmp "$1/$name.bin" "$2/$name.bin" 2>&1); then
      at=$(sed -n 's/.*differ: byte \([0-9]*\).*/\1/p' <<<"$at")
      if [ -n "$at" ]; then
        differ+=("$(printf '%s from 0x%x' "$name" $((at - 1)))")
      else
        differ+=("$name of another size")
      fi
    fi
  done <"$1/regions.txt"
  [ ${#differ[@]} = 0 ] && return 0
  local IFS=,
  echo "${differ[*]}" | sed 's/,/, /g'
  return 1
}

# ms_compare_roms LIST SET ROMDIR ZIP: how many built ROMs equal their random
# originals, and which do not.
ms_compare_roms() {
  local name rest total=0 same=0 off=()
  while read -r name rest; do
    total=$((total + 1))
    if unzip -p "$4" "$name" 2>/dev/null | cmp -s - "$3/$name"; then
      same=$((same + 1))
    elif unzip -l "$4" "$name" >/dev/null 2>&1; then
      off+=("$name differs")
    else
      off+=("$name not built")
    fi
  done < <(ms_roms "$1" "$2" | sort -u -k1,1)
  printf 'roms: %s of %s built ROMs equal their originals' "$same" "$total"
  [ ${#off[@]} = 0 ] || printf ': %s' "$(printf '%s\n' "${off[@]}" | ms_first 8)"
  echo
  [ "$same" = "$total" ]
}

# ms_check_set SET: the whole round for one set, in MS_WORK/SET. Prints
# "SET right" or "SET wrong: why", then indented notes; status 0 when right.
ms_check_set() {
  local set=$1 dir=$MS_WORK/$1 why
  mkdir -p "$dir/roms/$set" "$dir/out"
  local list=$dir/$set.xml roms=$dir/roms/$set
  if ! ms_listxml "$set" "$list"; then
    echo "$set wrong: MAME has no set of that name"
    return 1
  fi
  local name size rest
  while read -r name size rest; do
    why=$(ms_random_rom "$name" "$size" "$roms") || { echo "$set wrong: $why"; return 1; }
  done < <(ms_roms "$list" "$set")
  if [ -z "$(ls -A "$roms")" ]; then
    echo "$set wrong: no cartridge ROMs in MAME's list"
    return 1
  fi
  # Its own BIOS ROMs sit beside the shared BIOS, for both loads.
  mkdir -p "$dir/board/$set"
  while read -r name size; do
    why=$(ms_random_rom "$name" "$size" "$dir/board/$set") || { echo "$set wrong: $why"; return 1; }
  done < <(ms_board_roms "$list" "$set")

  why=$(ms_mame_dump "$set" "$dir/roms;$dir/board;$MS_WORK/bios" "$dir/first" "$dir/home") ||
    { echo "$set wrong: the random ROMs: $why"; return 1; }
  mkdir -p "$dir/port"
  why=$("$MS_PORT_FILES" "$dir/first" "$dir/port" 2>&1 >/dev/null) ||
    { echo "$set wrong: port files: $why"; return 1; }

  local built_list=$list
  if [ "${MS_MAME_CHECKSUMS:-0}" != 1 ]; then
    built_list=$dir/$set.checksums.xml
    ms_checksummed_list "$list" "$set" "$roms" "$built_list"
  fi
  local args=()
  mapfile -t args < <(ms_region_args "$list" "$set" "$dir/port")
  local zip=$dir/out/$set.zip
  if [ -n "${MS_DAT:-}" ]; then
    # Another emulator's whole DAT, with this set's checksums those of the
    # random ROMs, and the port's folder alone: by content, no --game.
    ms_checksummed_dat "$MS_DAT" "$set" "$roms" "$dir/$set.dat" || { echo "$set wrong: not in $MS_DAT"; return 1; }
    "$MS_NEOROM" build "$dir/$set.dat" "$dir/port" -o "$zip" >"$dir/neorom.out" 2>&1
  elif [ "${MS_BY_CONTENT:-0}" = 1 ]; then
    # The port's folder alone, and a list of two sets: this one and another
    # (its parent, or joyjoy) with MAME's own checksums, which the random
    # ROMs never match. neorom must name the set and every file's role.
    local other=joyjoy
    other=$(sed -n "s/.*<machine name=\"$set\".* cloneof=\"\([^\"]*\)\".*/\1/p" "$list" | head -1)
    [ -n "$other" ] || other=joyjoy
    [ "$other" != "$set" ] || other=puzzledp
    ms_listxml "$other" "$dir/other.xml" || { echo "$set wrong: MAME has no set $other"; return 1; }
    { sed '/<\/mame>/d' "$built_list"; sed -n '/<machine /,$p' "$dir/other.xml"; } >"$dir/both.xml"
    "$MS_NEOROM" build "$dir/both.xml" "$dir/port" -o "$zip" >"$dir/neorom.out" 2>&1
  else
    "$MS_NEOROM" build "$built_list" --game "$set" "${args[@]}" -o "$zip" >"$dir/neorom.out" 2>&1
  fi
  local status=$?
  # The report's lines of cartridge ROMs that are not ok.
  local notes=()
  mapfile -t notes < <(ms_roms "$list" "$set" | awk '{ print $1 }' | sort -u |
    awk 'FNR == NR { rom[$1] = 1; next } ($1 in rom) && $4 != "ok" { print "  neorom: " $0 }' - "$dir/neorom.out" |
    awk 'NR <= 8 { print } END { if (NR > 8) printf "  neorom: and %d more ROMs not ok\n", NR - 8 }')
  local roms_note roms_same=1
  roms_note="  $(ms_compare_roms "$list" "$set" "$roms" "$zip")" || roms_same=0

  if [ ! -f "$zip" ]; then
    echo "$set wrong: neorom wrote no set (status $status: $(grep -v '^ ' "$dir/neorom.out" | tail -1))"
  elif ! why=$(ms_mame_dump "$set" "$dir/out;$dir/board;$MS_WORK/bios" "$dir/second" "$dir/home"); then
    echo "$set wrong: neorom's set: $why"
  elif ! why=$(ms_compare_dumps "$dir/first" "$dir/second"); then
    echo "$set wrong: regions differ: $why"
  else
    echo "$set right"
    [ ${#notes[@]} = 0 ] || printf '%s\n' "${notes[@]}"
    [ $roms_same = 1 ] || echo "$roms_note"
    return 0
  fi
  [ ${#notes[@]} = 0 ] || printf '%s\n' "${notes[@]}"
  echo "$roms_note"
  return 1
}
