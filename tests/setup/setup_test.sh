#!/usr/bin/env bash
# scripts/setup on machines where it cannot install: it exits 1 and names what to install, and it
# touches nothing when everything is there. The package tools are stand-ins on a PATH of their own.
set -uo pipefail
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH holding grep, env and tee, `id -u` answering $2, and the stand-ins named after it.
#   machine NAME UID [dpkg-query|apt-get|sudo]...
machine() {
  local bin=$work/$1
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  ln -s "$(command -v env)" "$bin/env"
  ln -s "$(command -v tee)" "$bin/tee"
  printf '#!%s\necho %s\n' "$BASH" "$2" >"$bin/id"
  shift 2
  for tool in "$@"; do cp "$work/stand-in-$tool" "$bin/$tool"; done
  chmod +x "$bin"/*
  echo "$bin"
}
# dpkg-query: every package is installed but those listed in $work/absent.
printf '#!%s\nfor p; do :; done\ngrep -qx "$p" "%s/absent" 2>/dev/null || printf "install ok installed"\n' \
  "$BASH" "$work" >"$work/stand-in-dpkg-query"
# apt-get: the update works, an install fails; each call is noted.
printf '#!%s\necho "$*" >>"%s/apt-calls"\n[ "$1" = update ]\n' "$BASH" "$work" >"$work/stand-in-apt-get"
printf '#!%s\n"$@"\n' "$BASH" >"$work/stand-in-sudo"

# expect NAME STATUS PATH [TEXT]... [!TEXT]...: setup exits STATUS, its output holds each TEXT and
# no !TEXT.
expect() {
  local name=$1 status=$2 path=$3 out
  shift 3
  out=$(PATH=$path "$BASH" "$setup" 2>&1)
  local got=$?
  [ "$got" = "$status" ] || { echo "FAIL $name: exit $got, expected $status: $out"; failures=$((failures + 1)); }
  for text in "$@"; do
    if [ "${text:0:1}" = "!" ]; then
      case $out in *"${text:1}"*) echo "FAIL $name: says \"${text:1}\": $out"; failures=$((failures + 1)) ;; esac
    else
      case $out in *"$text"*) ;; *) echo "FAIL $name: does not say \"$text\": $out"; failures=$((failures + 1)) ;; esac
    fi
  done
}

# apt's lists: with deb-src lines unless a case takes them away
mkdir -p "$work/apt/sources.list.d"
printf 'Types: deb-src\n' >"$work/apt/sources.list.d/src.sources"
export RAILYARD_APT_SOURCES=$work/apt

printf 'openssl\nlibsdl2-dev\n' >"$work/absent"
expect "no package manager" 1 "$(machine bare 0)" "no apt-get here" "libcurl4-openssl-dev" "openssl"
expect "not root, no sudo" 1 "$(machine user 1000 dpkg-query apt-get)" "not root and no sudo" "openssl" \
  "libsdl2-dev" "!libcurl4-openssl-dev"
expect "apt-get fails" 1 "$(machine sudoer 1000 dpkg-query apt-get sudo)" "apt-get install failed" "openssl" \
  "libsdl2-dev" "!libcurl4-openssl-dev"
grep -q "install .*openssl" "$work/apt-calls" || { echo "FAIL apt-get fails: no install was tried"; failures=$((failures + 1)); }

: >"$work/absent"
rm -f "$work/apt-calls"
expect "all installed" 0 "$(machine complete 1000 dpkg-query apt-get)"
[ ! -e "$work/apt-calls" ] || { echo "FAIL all installed: apt-get ran: $(cat "$work/apt-calls")"; failures=$((failures + 1)); }

# without deb-src lines scripts/web cannot fetch the sources it compiles: they are set up, or named
rm "$work/apt/sources.list.d/src.sources"
expect "no deb-src lines" 1 "$(machine nosources 1000 dpkg-query apt-get)" "not root and no sudo" "deb-src"
rm -f "$work/apt-calls"
expect "deb-src lines added" 0 "$(machine rootnosources 0 dpkg-query apt-get)" "adding Debian's source packages"
grep -q "Types: deb-src" "$work/apt/sources.list.d/railyard-deb-src.sources" 2>/dev/null ||
  { echo "FAIL deb-src lines added: no list written"; failures=$((failures + 1)); }
grep -qx "update -qq" "$work/apt-calls" 2>/dev/null ||
  { echo "FAIL deb-src lines added: apt-get update did not run"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "scripts/setup: every case as expected"
exit $((failures > 0))
