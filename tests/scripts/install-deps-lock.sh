#!/usr/bin/env bash
# install-deps against an apt-get of ours that answers as apt does while
# another package manager holds its lock: it waits through each form of the
# message (with a holder, without one, in German) and then installs; when the
# lock outlives its bound, when apt cannot open its lock at all (not root, a
# read-only system), or when apt fails for another reason, it fails and shows
# apt's own message.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# every package is missing
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
exit 1
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
# FAKE_KIND picks the message, FAKE_FAILS how many times it is given; German
# when the locale apt would read is German, as apt's translations are chosen
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_DIR/calls"
n=$(wc -l <"$FAKE_DIR/calls")
if [ "$FAKE_KIND" = other ]; then
  echo "E: Unable to locate package no-such-package"
  exit 100
fi
if [ "$n" -gt "$FAKE_FAILS" ]; then
  exit 0
fi
lang=${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}
if [ "$lang" != C ] && [ -n "${LANGUAGE:-}" ]; then lang=$LANGUAGE; fi
[ "$FAKE_KIND" = german_always ] && lang=de
case "$FAKE_KIND:$lang" in
  holder:de*)
    echo "E: Sperre /var/lib/dpkg/lock-frontend konnte nicht erlangt werden. Sie wird von Prozess 4242 (apt-get) gehalten."
    echo "E: Sperre für dpkg-Oberfläche (/var/lib/dpkg/lock-frontend) konnte nicht erlangt werden. Verwendet ein anderer Prozess diese?" ;;
  german*:de*)
    echo "E: Sperre /var/lib/apt/lists/lock konnte nicht erlangt werden - open (11: Die Ressource ist zur Zeit nicht verfügbar)"
    echo "E: Das Verzeichnis /var/lib/apt/lists/ kann nicht gesperrt werden" ;;
  denied:*)
    echo "E: Could not open lock file /var/lib/apt/lists/lock - open (13: Permission denied)"
    echo "E: Unable to lock directory /var/lib/apt/lists/" ;;
  readonly:*)
    echo "E: Could not open lock file /var/lib/dpkg/lock-frontend - open (30: Read-only file system)"
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), are you root?" ;;
  denied_german:*)
    echo "E: Sperrdatei /var/lib/apt/lists/lock konnte nicht geöffnet werden - open (13: Keine Berechtigung)"
    echo "E: Das Verzeichnis /var/lib/apt/lists/ kann nicht gesperrt werden" ;;
  holder:* | german*:*)
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)"
    echo "N: Be aware that removing the lock file is not a solution and may break your system."
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" ;;
  plain:*)
    echo "E: Could not get lock /var/lib/apt/lists/lock - open (11: Resource temporarily unavailable)"
    echo "E: Unable to lock directory /var/lib/apt/lists/" ;;
esac
exit 100
FAKE
chmod +x "$work/bin/"*

failed=0
# run KIND FAILS LANG WAIT: the script's status, its output in $work/out
run() {
  rm -f "$work/calls"
  local status=0
  env -u LC_ALL -u LC_MESSAGES -u LANGUAGE PATH="$work/bin:$PATH" FAKE_DIR="$work" FAKE_KIND=$1 FAKE_FAILS=$2 \
    LANG=$3 ${4:+LANGUAGE=$4} INSTALL_DEPS_LOCK_WAIT=$5 INSTALL_DEPS_LOCK_PAUSE=0.2 \
    "$script" --run >"$work/out" 2>&1 || status=$?
  return $status
}
check() {
  if ! grep -qE "$2" "$work/out"; then
    echo "FAIL ($1): no line matching '$2' in:"
    cat "$work/out"
    failed=1
  fi
}

# kind, locale, LANGUAGE, and what the wait says
while read -r kind lang language said; do
  [ "$language" = - ] && language=""
  if ! run "$kind" 2 "$lang" "$language" 60; then
    echo "FAIL ($kind, $lang): install-deps gave up on a lock held twice:"
    cat "$work/out"
    failed=1
    continue
  fi
  check "$kind, $lang" "$said"
  calls=$(grep -c '^update' "$work/calls")
  [ "$calls" -eq 3 ] || { echo "FAIL ($kind, $lang): apt-get update ran $calls times, not 3"; failed=1; }
  grep -q '^install -y' "$work/calls" || { echo "FAIL ($kind, $lang): nothing was installed"; failed=1; }
done <<'CASES'
holder C - waiting for apt's lock, held by process 4242 \(apt-get\)
plain C - waiting for apt's lock \(at most
holder de_DE.UTF-8 de waiting for apt's lock, held by process 4242
german_always de_DE.UTF-8 de waiting for apt's lock
CASES

# a lock that outlives the bound: a failure that shows apt's message
if run plain 1000 C "" 1; then
  echo "FAIL (outlived): install-deps succeeded"; failed=1
fi
check outlived "Could not get lock /var/lib/apt/lists/lock - open"
check outlived "held for more than 1 s"

# a lock apt cannot open is no lock held: at once, with apt's message and
# what to do, in any language
while read -r kind said; do
  if run "$kind" 1000 C "" 5; then
    echo "FAIL ($kind): install-deps succeeded"; failed=1
  fi
  check "$kind" "$said"
  check "$kind" "no other package manager holds it; run install-deps as root"
  [ "$(wc -l <"$work/calls")" -eq 1 ] || { echo "FAIL ($kind): apt-get was asked again"; failed=1; }
done <<'CASES'
denied Could not open lock file /var/lib/apt/lists/lock - open \(13: Permission denied\)
readonly Could not open lock file /var/lib/dpkg/lock-frontend - open \(30: Read-only file system\)
denied_german Sperrdatei /var/lib/apt/lists/lock konnte nicht ge.*\(13: Keine Berechtigung\)
CASES

# any other failure: at once, with apt's message
if run other 0 C "" 60; then
  echo "FAIL (other): install-deps succeeded"; failed=1
fi
check other "Unable to locate package no-such-package"
[ "$(wc -l <"$work/calls")" -eq 1 ] || { echo "FAIL (other): apt-get was asked again"; failed=1; }

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
