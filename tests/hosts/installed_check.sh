#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# installed_check.sh install|package: installs the build with `cmake
# --install`, or packs it with CPack and unpacks the archive, then checks the
# tree: the programs of neo_tool() that are installed (PROGRAMS) are all that
# bin/ holds, start and print their usage as their texts (MESSAGES) have
# it, pellimar converts a tile, each manual page (MAN_DIR/NAME.1.gz, or on
# Windows MAN_DIR/NAME.txt) quotes every message its program can print and
# names its sibling pages, and DOC_DIR holds the README and the licence.
# Programs run from the tree's own folder with no other place to find a DLL
# in; on Windows bin/ also holds the DLLs of WINDOWS_DLLS, unchanged, and
# neorom alone in an empty folder must fail to start without them.
# The environment comes from CTest: BUILD_DIR SCRATCH CMAKE_COMMAND
# CPACK_COMMAND MESSAGES NEOROM_TEXTS TILEVIEW_TEXTS EXE_SUFFIX PACKAGE_SUFFIX
# PROGRAMS TOOL_EMULATOR MAN_DIR MAN_FORM (roff.gz or text) DOC_DIR
# LICENSE_NAME SOURCE_DIR WINDOWS_DLLS (Debian's DLL files, :-separated).
set -u
mode=$1

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH" || exit 1
cd "$SCRATCH" || exit 1

case $mode in
  install)
    "$CMAKE_COMMAND" --install "$BUILD_DIR" --prefix "$SCRATCH/prefix" >install.log 2>&1 ||
      fail "cmake --install failed: $(cat install.log)"
    tree=$SCRATCH/prefix
    ;;
  package)
    "$CPACK_COMMAND" --config "$BUILD_DIR/CPackConfig.cmake" -B "$SCRATCH/out" >cpack.log 2>&1 ||
      fail "cpack failed: $(cat cpack.log)"
    archives=()
    for f in out/*; do [ -f "$f" ] && archives+=("$f"); done
    [ "${#archives[@]}" = 1 ] || fail "expected one archive, CPack made: ${archives[*]}"
    [[ ${archives[0]} == *"$PACKAGE_SUFFIX" ]] || fail "${archives[0]} is not a $PACKAGE_SUFFIX"
    mkdir unpacked || exit 1
    (cd unpacked && "$CMAKE_COMMAND" -E tar xf "../${archives[0]}") || fail "cannot unpack ${archives[0]}"
    tops=(unpacked/*)
    [ "${#tops[@]}" = 1 ] || fail "the archive holds ${#tops[@]} top entries, not one folder"
    [ -d "${tops[0]}" ] || fail "the archive's top entry ${tops[0]} is not a folder"
    tree=$SCRATCH/${tops[0]}
    printf 'package: %s\n' "${archives[0]##*/}"
    ;;
  *) fail "unknown mode $mode" ;;
esac

# isolated COMMAND...: COMMAND with nothing outside the tree to find a DLL
# in: Wine searches the program's folder, the current folder, its prefix
# and WINEPATH (a Windows host would search PATH too, so no build folder
# stays on it); WINEDLLPATH could add Wine's own DLL folders.
isolated() {
  env -u WINEDLLPATH WINEPATH= PATH=/usr/bin:/bin "$@"
}

# started STATUS: why a program run ended with STATUS, where it says more
# than the number.
started() {
  if [ -n "$TOOL_EMULATOR" ] && [ "$1" = 53 ]; then
    printf 'status 53: Windows found no DLL it needs (STATUS_DLL_NOT_FOUND)'
  else
    printf 'status %s' "$1"
  fi
}

# message NAME [FILE]: the text of a message of FILE, else of the files of
# MESSAGES (the frame's texts and each tool's, separated by colons), escapes
# undone.
message() {
  local text
  local -a files
  if [ $# -ge 2 ]; then files=("$2"); else IFS=: read -ra files <<<"$MESSAGES"; fi
  text=$(awk -v name="$1" '
    { all = all $0 "\n" }
    END {
      i = index(all, "const char* " name " =")
      if (i == 0) exit 1
      rest = substr(all, i)
      rest = substr(rest, 1, index(rest, "\";"))
      out = ""
      while (match(rest, /"([^"\\]|\\.)*"/)) {
        out = out substr(rest, RSTART + 1, RLENGTH - 2)
        rest = substr(rest, RSTART + RLENGTH)
      }
      printf "%s", out
    }' "${files[@]}") || fail "no message $1 in ${files[*]}"
  printf '%b' "$text"
}

# page_source PAGE: the page as installed, uncompressed.
page_source() {
  if [ "$MAN_FORM" = roff.gz ]; then gzip -dc "$1"; else cat "$1"; fi
}

# A manual page as plain lines: macro names, quotes and font changes gone
# (a page set as text has none of them).
page_text() {
  page_source "$1" | sed -e 's/^\.[A-Z][A-Z]* *//' -e 's/"//g' -e 's/\\f[BIRP]//g' \
      -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g' -e 's/ *$//'
}

# has_line PAGE_TEXT_FILE LINE: some line of the page holds LINE, with each
# %s standing for any text.
has_line() {
  local want=$2 line rest piece ok
  local -a pieces=()
  while [[ $want == *%s* ]]; do
    pieces+=("${want%%%s*}")
    want=${want#*%s}
  done
  pieces+=("$want")
  while IFS= read -r line; do
    rest=$line
    ok=1
    for piece in "${pieces[@]}"; do
      if [[ $rest == *"$piece"* ]]; then rest=${rest#*"$piece"}; else ok=0; break; fi
    done
    [ $ok = 1 ] && return 0
  done <"$1"
  return 1
}

usage_names() {
  case $1 in
    pellimar) echo kPellimarUsage kPellimarExample ;;
    galdrun) echo kGaldrunBanner kGaldrunUsage kGaldrunExample ;;
    ostrim) echo kOstrimBanner kOstrimUsage kOstrimExample ;;
    vendrel) echo kVendrelUsage kVendrelExample ;;
    *) fail "no usage text known for $1: add it here" ;;
  esac
}

# Every message each program can print.
message_names() {
  local frame="kInputLine kOutputLine kNotFound kIsInputFile kCreateError kReadError kNoBuffer kWriteError"
  case $1 in
    pellimar) echo "$(usage_names pellimar) kNotFound kReadError kNotMeasurable kTooLarge kNoMemory" \
      kSuccess kLengthLine kStartPrompt kParityPrompt kSizePrompt kNamePrompt kDone kOutsideImage \
      kAnswersEnded kAnswersUnreadable kAnswerTooLong kIsTileFile kBadName kCreateError kWriteError ;;
    galdrun) echo "$(usage_names galdrun) $frame" ;;
    ostrim) echo "$(usage_names ostrim) $frame kDone" ;;
    vendrel) echo "$(usage_names vendrel) $frame kStartLine kCutSizeLine kDone" ;;
  esac
}

[ -n "$PROGRAMS" ] || fail "no program is installed"
if [ "$MAN_FORM" = roff.gz ]; then page_suffix=.1.gz; else page_suffix=.txt; fi

# bin/ holds the programs, the DLLs and nothing else (no test or helper program).
IFS=: read -ra dlls <<<"${WINDOWS_DLLS:-}"
dll_names=" "
for dll in "${dlls[@]}"; do dll_names+="${dll##*/} "; done
for file in "$tree"/bin/*; do
  name=${file##*/}
  [[ $dll_names == *" $name "* ]] && continue
  name=${name%"$EXE_SUFFIX"}
  [[ " $PROGRAMS " == *" $name "* ]] || fail "bin/ holds ${file##*/}, which is not a program of the project"
done
# Each DLL as Debian ships it, with the licence and where its source is.
for dll in "${dlls[@]}"; do
  name=${dll##*/}
  cmp -s "$tree/bin/$name" "$dll" || fail "bin/$name is missing or differs from Debian's $dll"
  grep -q "bin.$name: Debian's .*source package" "$tree/licences/DLLs.txt" 2>/dev/null ||
    fail "licences/DLLs.txt does not say where bin/$name comes from"
  printf 'DLL: bin/%s\n' "$name"
done
if [ ${#dlls[@]} -gt 0 ]; then
  grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$tree/licences/LGPL-2.1.txt" 2>/dev/null ||
    fail "licences/LGPL-2.1.txt is missing"
  # neorom alone in an empty folder must not start: nothing outside the
  # tree supplies the DLLs, so the runs below show the tree is enough.
  if [[ " $PROGRAMS " == *" neorom "* ]]; then
    mkdir alone && cp "$tree/bin/neorom$EXE_SUFFIX" alone/ || exit 1
    (cd alone && isolated $TOOL_EMULATOR "./neorom$EXE_SUFFIX" --help </dev/null >../alone.out 2>&1)
    status=$?
    [ $status != 0 ] || fail "neorom started without its DLLs, so they are found outside the tree: $(cat alone.out)"
    grep -q usage alone.out && fail "neorom printed its usage without its DLLs: $(cat alone.out)"
    printf 'neorom alone without its DLLs: %s\n' "$(started $status)"
  fi
fi
# The README and the licence, as in the sources.
cmp -s "$tree/$DOC_DIR/README.md" "$SOURCE_DIR/README.md" || fail "$DOC_DIR/README.md is missing or differs"
cmp -s "$tree/$DOC_DIR/$LICENSE_NAME" "$SOURCE_DIR/LICENSE" || fail "$DOC_DIR/$LICENSE_NAME is missing or differs"

for tool in $PROGRAMS; do
  program=$tree/bin/$tool$EXE_SUFFIX
  page=$tree/$MAN_DIR/$tool$page_suffix
  [ -f "$program" ] || fail "$program is missing"
  [ -n "$EXE_SUFFIX" ] || [ -x "$program" ] || fail "$program is not executable"
  [ -f "$page" ] || fail "$page is missing"

  # SEE ALSO names every other program's page.
  page_text "$page" | sed -n '/^SEE ALSO/,$p' | tr -d ' \n' >"$tool.see"
  for other in $PROGRAMS; do
    [ "$other" = "$tool" ] && continue
    grep -q "$other(1)" "$tool.see" || fail "$page: SEE ALSO does not name $other(1)"
  done

  # neorom and tileview have conventional options: their help, on standard
  # output with status 0.
  if [ "$tool" = neorom ] || [ "$tool" = tileview ]; then
    # shellcheck disable=SC2086  # the emulator prefix is meant to split into words
    (cd "$tree" && isolated $TOOL_EMULATOR "$program" --help </dev/null >"$SCRATCH/$tool.out.raw" 2>"$SCRATCH/$tool.err")
    status=$?
    [ $status = 0 ] || fail "$tool --help: $(started $status): $(cat "$tool.err")"
    tr -d '\r' <"$tool.out.raw" >"$tool.out"
    if [ "$tool" = neorom ]; then texts=$NEOROM_TEXTS; shown='neorom verify'; else texts=$TILEVIEW_TEXTS; shown='tileview --sprites'; fi
    message kUsage "$texts" >"$tool.usage"
    cmp -s "$tool.out" "$tool.usage" || fail "$tool --help printed [$(cat "$tool.out")]"
    page_text "$page" | grep -q "^ *$shown" || fail "$page does not show $shown"
    printf '%s: %s and %s\n' "$tool" "${program#"$tree"/}" "${page#"$tree"/}"
    continue
  fi

  # shellcheck disable=SC2086  # the emulator prefix is meant to split into words
  (cd "$tree" && isolated $TOOL_EMULATOR "$program" </dev/null >"$SCRATCH/$tool.out.raw" 2>"$SCRATCH/$tool.err")
  status=$?
  [ $status = 1 ] || fail "$tool without arguments: $(started $status), expected status 1"
  [ -s "$tool.err" ] && fail "$tool printed on stderr: $(cat "$tool.err")"
  tr -d '\r' <"$tool.out.raw" >"$tool.out"
  : >"$tool.usage"
  for name in $(usage_names "$tool"); do message "$name" >>"$tool.usage"; done
  cmp -s "$tool.out" "$tool.usage" || fail "$tool printed [$(cat "$tool.out")], expected [$(cat "$tool.usage")]"

  page_text "$page" >"$tool.page"
  for name in $(message_names "$tool"); do
    while IFS= read -r want; do
      want=${want%"${want##*[! ]}"}  # trailing blanks
      [ -z "$want" ] && continue
      has_line "$tool.page" "$want" || fail "$page does not quote $name: [$want]"
    done < <(message "$name"; echo)
  done
  printf '%s: %s and %s\n' "$tool" "${program#"$tree"/}" "${page#"$tree"/}"
done

# One tile (every row 10 32 54 76 98 BA DC FE) through the installed pellimar.
for ((i = 0; i < 16; i++)); do printf '\x10\x32\x54\x76\x98\xba\xdc\xfe'; done >tile.swp
printf '0 0 4 c1.bin -1\n' >answers
# shellcheck disable=SC2086
isolated $TOOL_EMULATOR "$tree/bin/pellimar$EXE_SUFFIX" tile.swp <answers >pellimar.run 2>&1
status=$?
[ $status = 0 ] || fail "pellimar on one tile: $(started $status): $(cat pellimar.run)"
[ "$(od -An -tx1 c1.bin | tr -d ' \n')" = aaccaacc ] || fail "c1.bin holds $(od -An -tx1 c1.bin)"
printf 'PASS: %s\n' "$mode"
