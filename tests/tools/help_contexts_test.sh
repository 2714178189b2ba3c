#!/usr/bin/env bash
# Every help context that the program asks for must map, in the compiled
# velmora.chm, to a topic that the file holds under a name relative to the
# file itself (HTML Help finds no topic under a path of the machine that
# compiled it), and the topic must be a page with a title. Every page of
# the contents must be inside the file as well, and the title that the help
# window shows as its caption must not hold the product's name.
#   help_contexts_test.sh <velmora.chm>
set -uo pipefail
chm=$1
[ -f "$chm" ] || { echo "FAIL: no help file at $chm"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$chm" "$work/velmora.chm"
cd "$work"
chmls extractalias velmora.chm >/dev/null 2>&1
[ -f velmora.ali ] || { echo "FAIL: the help file has no context map"; exit 1; }
chmls -n list velmora.chm > names.txt 2>/dev/null

# context number and where the program asks for it
cases=(
  "101|the simulator chooser"
  "105|the main window, its Help button and Cancel"
  "108|the Used-by window"
  "1003|the gauge list"
  "1004|Scan"
  "1005|Kill"
  "1006|Report"
  "1007|About"
  "1009|the kill options"
  "1013|the status line"
)
failed=0 passed=0
for entry in "${cases[@]}"; do
  context=${entry%%|*} name=${entry#*|}
  topic=$(sed -n "s/^helpid$context=//p" velmora.ali | tr -d '\r')
  if [ -z "$topic" ]; then
    echo "FAIL: case $context ($name): expected a topic, got no entry in the context map"
    failed=$((failed + 1)); continue
  fi
  if ! grep -Fxq -- "$topic" names.txt; then
    echo "FAIL: case $context ($name): expected the name of a topic inside the file, got '$topic'"
    failed=$((failed + 1)); continue
  fi
  rm -f page.htm
  chmls extract velmora.chm "$topic" page.htm >/dev/null 2>&1
  title=$(tr -d '\r\n' < page.htm 2>/dev/null | sed -n 's:.*<title>\([^<]*\)</title>.*:\1:Ip')
  if [ -z "$title" ]; then
    echo "FAIL: case $context ($name): topic '$topic' expected to be a page with a title, got $(wc -c < page.htm 2>/dev/null || echo 0) bytes without one"
    failed=$((failed + 1)); continue
  fi
  echo "ok: case $context ($name) -> $topic \"$title\""
  passed=$((passed + 1))
done
# The help window's caption, the file's title, must not hold the product's
# name: a starting copy would take an open help window for a running copy.
chmls extract velmora.chm /#SYSTEM system.bin >/dev/null 2>&1
if [ ! -s system.bin ]; then
  echo "FAIL: case help window caption: expected a /#SYSTEM entry, got none"
  failed=$((failed + 1))
elif grep -aq "Velmora" system.bin; then
  echo "FAIL: case help window caption: expected no 'Velmora' in the file's title, got '$(strings system.bin | grep Velmora | head -n 1)'"
  failed=$((failed + 1))
else
  passed=$((passed + 1))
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
