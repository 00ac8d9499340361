#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_loading.sh [--neorom PATH] [--mame PATH] [--port-files PATH]
#                  [--jobs N] [--mame-checksums] [--by-content] [--dat DAT]
#                  [--keep DIR] [SET...]
# Checks that neorom rebuilds NEOGEO sets as MAME loads them (mame_sets.sh
# tells how). No SET: every NEOGEO cartridge set of MAME's list. With
# --by-content, neorom gets the port's folder alone and a list of two sets,
# and names the set and each file's role by itself. With --dat, the same
# by content from another emulator's whole DAT (FinalBurn Neo's), the set's
# checksums those of the random ROMs. One line a set, then "N
# of M sets right"; status 0 when all are right, 1 when any is wrong, 2 when
# the check cannot run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/mame/mame_sets.sh
source "$here/mame_sets.sh"

build=$here/../../build/default
neorom=$build/bin/neorom
port_files=$build/helpers/mame_port_files
mame=""
jobs=2
keep=""
MS_MAME_CHECKSUMS=0
MS_BY_CONTENT=0
MS_DAT=
sets=()
while [ $# -gt 0 ]; do
  case $1 in
    --neorom) neorom=${2:?--neorom needs a path}; shift 2 ;;
    --mame) mame=${2:?--mame needs a path}; shift 2 ;;
    --port-files) port_files=${2:?--port-files needs a path}; shift 2 ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
    --mame-checksums) MS_MAME_CHECKSUMS=1; shift ;;
    --keep) keep=${2:?--keep needs a folder}; shift 2 ;;
    --by-content) MS_BY_CONTENT=1; shift ;;
    --dat) MS_DAT=$(cd "$(dirname "${2:?--dat needs a file}")" && pwd)/$(basename "$2") || ms_die "no DAT at $2"; shift 2 ;;
    -h | --help) sed -n '3,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) ms_die "unknown option $1 (--help tells the options)" ;;
    *) sets+=("$1"); shift ;;
  esac
done
[[ $jobs =~ ^[1-9][0-9]?$ ]] || ms_die "--jobs takes a number from 1 to 99"
[ -x "$neorom" ] || ms_die "no neorom at $neorom (build it, or give --neorom PATH)"
[ -x "$port_files" ] || ms_die "no mame_port_files at $port_files (build it, or give --port-files PATH)"
MS_MAME=$(ms_find_mame "$mame") || exit 2
MS_NEOROM=$neorom
MS_PORT_FILES=$port_files
export MS_MAME MS_NEOROM MS_PORT_FILES MS_MAME_CHECKSUMS MS_BY_CONTENT MS_DAT

if [ -n "$keep" ]; then
  mkdir -p "$keep" || ms_die "cannot make $keep"
  MS_WORK=$(cd "$keep" && pwd)
else
  MS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/check_loading.XXXXXX") || ms_die "no scratch folder"
  trap 'rm -rf "$MS_WORK"' EXIT
  trap 'exit 130' INT TERM
fi
export MS_WORK

if [ ${#sets[@]} = 0 ]; then
  mapfile -t sets < <(ms_all_sets)
  [ ${#sets[@]} -gt 0 ] || ms_die "MAME lists no NEOGEO cartridge set"
fi
ms_write_dump_script "$MS_WORK/dump.lua"
ms_bios_folder "$MS_WORK/bios"
mkdir -p "$MS_WORK/results"

# Each set in the background, at most $jobs at once; its lines come out
# whole when it ends. Without --keep a set's files go as soon as it is done.
for set in "${sets[@]}"; do
  ms_safe_name "$set" || ms_die "not a set name: $set"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  (
    ms_check_set "$set" >"$MS_WORK/results/$set" 2>&1
    [ -n "$keep" ] || rm -rf "${MS_WORK:?}/$set"
    cat "$MS_WORK/results/$set"
  ) &
done
wait

right=0
for set in "${sets[@]}"; do
  [ "$(head -1 "$MS_WORK/results/$set")" = "$set right" ] && right=$((right + 1))
done
echo "$right of ${#sets[@]} sets right"
[ "$right" = ${#sets[@]} ]
