#!/usr/bin/env bash
# Every help context that the program asks for (the rows of the table of
# help requests, tests/common/help_requests.txt: window, control, context,
# topic) must map, in the compiled velmora.chm, to the row's topic, which the
# file holds under a name relative to the file itself (HTML Help finds no
# topic under a path of the machine that compiled it), and the topic must be
# a page with a title. Every page of the contents must be inside the file as
# well.
#   help_contexts_test.sh <velmora.chm> <help_requests.txt>
set -uo pipefail
chm=$1 table=$2
[ -f "$chm" ] || { echo "FAIL: no help file at $chm"; exit 1; }
[ -f "$table" ] || { echo "FAIL: no table of help requests at $table"; exit 1; }
table=$(cd "$(dirname "$table")" && pwd)/$(basename "$table")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$chm" "$work/velmora.chm"
cd "$work"
chmls extractalias velmora.chm >/dev/null 2>&1
[ -f velmora.ali ] || { echo "FAIL: the help file has no context map"; exit 1; }
chmls -n list velmora.chm > names.txt 2>/dev/null

failed=0 passed=0
rows=0
while read -r window control context expected name; do
  case $window in ''|'#'*) continue ;; esac
  rows=$((rows + 1))
  name="$window, control $control: $name"
  topic=$(sed -n "s/^helpid$context=//p" velmora.ali | tr -d '\r')
  if [ -z "$topic" ]; then
    echo "FAIL: case $context ($name): expected topic $expected, got no entry in the context map"
    failed=$((failed + 1)); continue
  fi
  if [ "$topic" != "/$expected" ]; then
    echo "FAIL: case $context ($name): expected topic /$expected, got '$topic'"
    failed=$((failed + 1)); continue
  fi
  if ! grep -Fxq -- "$topic" names.txt; then
    echo "FAIL: case $context ($name): expected the name of a topic inside the file, got '$topic'"
    failed=$((failed + 1)); continue
  fi
  rm -f page.htm
  chmls extract velmora.chm "$topic" page.htm </dev/null >/dev/null 2>&1
  title=$(tr -d '\r\n' < page.htm 2>/dev/null | sed -n 's:.*<title>\([^<]*\)</title>.*:\1:Ip')
  if [ -z "$title" ]; then
    echo "FAIL: case $context ($name): topic '$topic' expected to be a page with a title, got $(wc -c < page.htm 2>/dev/null || echo 0) bytes without one"
    failed=$((failed + 1)); continue
  fi
  echo "ok: case $context ($name) -> $topic \"$title\""
  passed=$((passed + 1))
done < "$table"
if [ "$rows" = 0 ]; then
  echo "FAIL: case table: expected rows in $table, got none"
  failed=$((failed + 1))
fi
# every page of the contents is inside the file too
chmls extract velmora.chm /velmora.hhc contents.hhc >/dev/null 2>&1
pages=$(tr -d '\r' 2>/dev/null < contents.hhc | sed -n 's/.*name="Local" value="\([^"]*\)".*/\1/p' | sort -u)
if [ -z "$pages" ]; then
  echo "FAIL: case contents: expected pages in /velmora.hhc, got none"
  failed=$((failed + 1))
fi
for page in $pages; do
  if grep -Fxq -- "/$page" names.txt; then
    passed=$((passed + 1))
  else
    echo "FAIL: case contents page $page: expected /$page inside the file, got no such entry"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
