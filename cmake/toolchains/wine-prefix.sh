#!/bin/sh
# SPDX-License-Identifier: MIT
# wine-prefix.sh WINESERVER WINE MARK: makes $WINEPREFIX afresh with
# wineboot, then touches MARK. Wine's first start now and then fails for
# reasons of its own (a server of the old prefix still going, a service
# slow to come up); a fresh try from nothing mends it, so up to three are
# made, and each failure shows what wineboot said.
server=$1
wine=$2
mark=$3
log="$WINEPREFIX-boot.log"
attempt=1
while :; do
  # A server still up for an earlier prefix at this path must not serve the new one.
  "$server" -k </dev/null >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
  # wineboot's output goes to a file: the services it starts keep it open
  # until the server ends, and a pipe would hold the build up that long.
  timeout 600 "$wine" wineboot -i </dev/null >"$log" 2>&1
  status=$?
  if [ $status = 0 ]; then
    # The registry is written when the server ends; the tests start from it.
    timeout 120 "$server" -w </dev/null >/dev/null 2>&1
    touch "$mark" && exit 0
    exit 1
  fi
  echo "wine-prefix.sh: wineboot -i failed in $WINEPREFIX (try $attempt of 3, status $status); it said:" >&2
  sed 's/^/  /' "$log" >&2
  if [ $attempt = 3 ]; then
    exit 1
  fi
  attempt=$((attempt + 1))
done
