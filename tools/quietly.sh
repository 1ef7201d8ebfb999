#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a build step with its output in a log file and prints one line for it; when the step
# fails, the end of the log is shown with the log's name, so nothing needs to scroll past.
#   tools/quietly.sh NAME LOG COMMAND...
set -uo pipefail
name="$1"
log="$2"
shift 2
mkdir -p "$(dirname "$log")"
start=$SECONDS
if "$@" >"$log" 2>&1; then
    printf '%-8s ok (%d s)\n' "$name" $((SECONDS - start))
else
    rc=$?
    tail -n 60 "$log"
    printf '%-8s FAILED (exit %d); full log: %s\n' "$name" "$rc" "$log"
    exit "$rc"
fi
