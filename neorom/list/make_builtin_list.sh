#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the NEOGEO part of MAME's list that neorom carries built in:
#
#   neorom/list/make_builtin_list.sh [MAME] > neorom/list/mame_neogeo.xml
#
# The neogeo BIOS machine and every machine of neogeo/neogeo.cpp with a
# cartridge slot's ROMs: each with its name, parent, BIOS, description,
# every ROM entry whole, and its protection devices; nothing else.
set -euo pipefail
mame=${1:-$(command -v mame || echo /usr/games/mame)}
"$mame" -noreadconfig -listxml 2>/dev/null | awk '
  function attr(key) {
    if (!match($0, " " key "=\"[^\"]*\"")) return ""
    return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
  }
  /<mame build=/ { printf "<?xml version=\"1.0\"?>\n<mame build=\"%s\">\n", attr("build") }
  /<machine / {
    name = attr("name"); n = 0; cart = 0
    keep = (name == "neogeo") || (attr("sourcefile") == "neogeo/neogeo.cpp" && attr("isbios") != "yes" && attr("isdevice") != "yes")
    head = "\t<machine name=\"" name "\""
    if (attr("cloneof") != "") head = head " cloneof=\"" attr("cloneof") "\""
    if (attr("romof") != "") head = head " romof=\"" attr("romof") "\""
    if (attr("isbios") == "yes") head = head " isbios=\"yes\""
    head = head ">"
    next
  }
  keep && /<description>/ { body[++n] = $0 }
  keep && /<rom / { body[++n] = $0; if (attr("region") ~ /^cslot/) cart = 1 }
  keep && /<device_ref name="[^"]*_prot"/ { body[++n] = $0 }
  /<\/machine>/ {
    if (keep && (cart || name == "neogeo")) {
      print head
      for (i = 1; i <= n; i++) { line = body[i]; sub(/^[ \t]*/, "\t\t", line); print line }
      print "\t</machine>"
    }
    keep = 0
  }
  END { print "</mame>" }'
