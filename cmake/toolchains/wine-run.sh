#!/bin/sh
# SPDX-License-Identifier: MIT
# wine-run.sh WINESERVER WINE PROGRAM [ARGS...]: runs PROGRAM under Wine in
# $WINEPREFIX. Where the prefix exists, it first makes sure that a Wine
# server and Wine's services run, started here, apart from the caller:
#
# - The first program a new server runs starts the services, and they keep
#   that program's standard error open until the server ends. Were it a
#   test's pipe, CTest would wait on it and count the whole rest of the run
#   as that test's time (a unit test "taking" 100 s), and the listing of a
#   test program would wait out the server and could hit its time limit.
#   So the services get /dev/null from a start of our own.
# - A program started while the services come up can lose its output:
#   callers wait on a lock until they are up.
# - Debian's wineserver stops the moment its last program ends; this one
#   outlives each program by 60 s, so a suite does not restart it again and
#   again.
server=$1
wine=$2
shift 2
if [ -d "$WINEPREFIX" ]; then
  exec 9>"$WINEPREFIX/.wine-run.lock"
  # The bounds turn a hung Wine into a failure that says so.
  if ! flock -w 600 9; then
    echo "wine-run.sh: another run has been starting Wine in $WINEPREFIX for 10 minutes" >&2
    exit 125
  fi
  # Status 0: a new server; 2: one already runs for the prefix.
  # Neither the server nor the services may inherit the lock (9).
  "$server" -p60 </dev/null >/dev/null 2>&1 9>&-
  status=$?
  if [ $status = 0 ]; then
    timeout 300 "$wine" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 9>&-
    status=$?
    if [ $status = 124 ]; then
      echo "wine-run.sh: Wine's services did not start in $WINEPREFIX within 5 minutes" >&2
      exit 125
    elif [ $status != 0 ]; then
      echo "wine-run.sh: Wine's services did not start in $WINEPREFIX (status $status of a first run of cmd.exe)" >&2
      exit 125
    fi
  elif [ $status != 2 ]; then
    echo "wine-run.sh: $server did not start for $WINEPREFIX (status $status)" >&2
    exit 125
  fi
  exec 9>&-
fi
exec "$wine" "$@"
