#!/usr/bin/env bash
# tools/release packages the build into velmora-<file version>.zip holding
# exactly the program, its help file, a sample exclusion list and a readme
# with Windows line ends, and the program in it carries its version resource.
#   release_package_test.sh <source folder> <build folder>
set -uo pipefail
source=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0
check() {   # check <case> <expected> <actual>
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: case $1: expected '$2', got '$3'"
    failed=$((failed + 1))
  fi
}

if ! VELMORA_BUILD_DIR=$build VELMORA_RELEASE_DIR=$work/out "$source/tools/release" --no-build > "$work/log" 2>&1; then
  cat "$work/log"; echo "FAIL: tools/release failed"; exit 1
fi

# the version, read from the resource script the way a reader of it would
version=$(grep -m1 -E '^[[:space:]]*FILEVERSION' "$source/res/velmora.rc" | tr -dc '0-9,' | tr ',' '.')
check "zip name" "velmora-$version.zip" "$(ls "$work/out")"
zip_file=$work/out/velmora-$version.zip
[ -f "$zip_file" ] || { echo "$passed passed, $((failed + 1)) failed"; exit 1; }

check "zip contents" "exclude.lst readme.txt velmora.chm velmora.exe" "$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ' | sed 's/ $//')"
mkdir "$work/unzipped"
unzip -q "$zip_file" -d "$work/unzipped"
u=$work/unzipped

check "help file is the build's" "$(md5sum < "$build/velmora.chm")" "$(md5sum < "$u/velmora.chm" 2>/dev/null)"
for text in readme.txt exclude.lst; do
  lines=$(wc -l < "$u/$text" 2>/dev/null || echo 0)
  check "$text ends every line with CR LF" "$lines" "$(grep -c $'\r$' "$u/$text" 2>/dev/null || echo 0)"
  check "$text is not empty" "yes" "$([ "$lines" -gt 3 ] && echo yes || echo no)"
done
# the sample hides no gauge: every line that is not empty is a comment
check "exclude.lst holds only comments" "0" "$(tr -d '\r' < "$u/exclude.lst" | grep -cv -E '^(;.*)?$')"
for topic in "unzip" "Recycle Bin" "moved" "velmora.ini" "exclude.lst" "$version"; do
  check "readme.txt mentions '$topic'" "1" "$(grep -c -i -m1 -F -- "$topic" "$u/readme.txt")"
done

# the program: a 32-bit Windows GUI image with its version resource
check "velmora.exe format" "pei-i386" "$(i686-w64-mingw32-objdump -f "$u/velmora.exe" 2>/dev/null | sed -n 's/.*file format //p')"
i686-w64-mingw32-windres -i "$u/velmora.exe" -O rc > "$work/resources.rc" 2>/dev/null
check "FILEVERSION" "$version" "$(grep -m1 '^ FILEVERSION' "$work/resources.rc" | tr -dc '0-9,' | tr ',' '.')"
for entry in 'ProductName|Velmora' 'OriginalFilename|velmora.exe' "FileVersion|${version//./, }"; do
  key=${entry%%|*} value=${entry#*|}
  check "version string $key" "$value" "$(sed -n "s/^ *VALUE \"$key\", \"\(.*\)\"$/\1/p" "$work/resources.rc")"
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
