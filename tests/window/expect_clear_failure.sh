#!/usr/bin/env bash
# Runs a program that must refuse to start: exit status 1, one line on stderr matching a pattern,
# and no abort or core dump.
set -u
pattern=$1
shift
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$@" >/dev/null 2>"$err"
status=$?
lines=$(wc -l <"$err")
if [[ $status -ne 1 ]]; then
  echo "expected exit status 1, got $status; stderr:"; cat "$err"; exit 1
fi
if [[ $lines -ne 1 ]] || ! grep -q -- "$pattern" "$err"; then
  echo "expected one line matching '$pattern' on stderr, got $lines:"; cat "$err"; exit 1
fi
echo "refused as expected: $(cat "$err")"
