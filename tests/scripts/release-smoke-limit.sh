#!/usr/bin/env bash
# The release smoke ends, and fails, within its limit, whatever the program does:
# here a program that ignores SIGTERM and never ends.
set -uo pipefail
smoke=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/stubborn" <<'STUB'
#!/usr/bin/env bash
trap '' TERM
echo $$ >"$STUBBORN_PID"
while :; do sleep 1; done
STUB
chmod +x "$work/stubborn"
status=0
STUBBORN_PID="$work/pid" RELEASE_SMOKE_LIMIT=2 "$smoke" "$work/stubborn" >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
if [ "$status" -eq 0 ]; then
  echo "FAIL: the smoke passed a program that never reached its menu"
  exit 1
fi
grep -q "did not end within 2 s" "$work/out.txt" || { echo "FAIL: the smoke did not say the program overran its limit"; exit 1; }
# killed is not yet gone: a few seconds for the kill to land (a zombie has ended)
alive() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [ "${state#Z}" = "$state" ]; }
if [ -s "$work/pid" ]; then
  pid=$(cat "$work/pid")
  for _ in $(seq 50); do alive "$pid" || break; sleep 0.2; done
  if alive "$pid"; then
    echo "FAIL: the program still runs after the smoke"
    kill -9 "$pid"
    exit 1
  fi
fi
echo "PASS"
