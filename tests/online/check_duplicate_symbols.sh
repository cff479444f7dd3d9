#!/bin/sh
# Fails when a strong global symbol is defined in both builds of the online
# client: the game and the community UI link both into one program.
set -eu
strong() {
  # defined, global, not weak: text, data, read-only data, bss
  nm --defined-only -g "$1" | awk 'NF == 3 && $2 ~ /^[TDRBGS]$/ { print $3 }' | sort -u
}
a=$(mktemp) b=$(mktemp)
trap 'rm -f "$a" "$b"' EXIT
strong "$1" >"$a"
strong "$2" >"$b"
[ -s "$a" ] && [ -s "$b" ] || { echo "no symbols read from $1 or $2"; exit 1; }
both=$(comm -12 "$a" "$b")
if [ -n "$both" ]; then
  echo "defined in both builds:"
  echo "$both" | c++filt
  exit 1
fi
echo "$(wc -l <"$a") and $(wc -l <"$b") global symbols, none in both"
