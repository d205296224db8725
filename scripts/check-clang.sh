#!/usr/bin/env bash
# Whether clang accepts every source file of the program and of the fuzz targets: the fuzzing
# build compiles them with clang, the test build with GCC, and the two do not accept the same C++
# (a structured binding captured by a lambda, for one). Each file is only parsed and checked
# (-fsyntax-only), with the flags the build gives it, so that the check costs a fraction of a
# clang build.
#     scripts/check-clang.sh <build folder>   (after the build: it reads compile_commands.json)
# Exit 77 when there is no clang++ (the test is then skipped).
set -euo pipefail
BUILD=$(cd "${1:?build folder}" && pwd)
SRC=$(cd "$(dirname "$0")/.." && pwd)
CLANG=${CLANGXX:-clang++}
if ! command -v "$CLANG" >/dev/null 2>&1; then
  echo "no $CLANG: not checked"
  exit 77
fi
DB=$BUILD/compile_commands.json
[ -f "$DB" ] || { echo "no $DB"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One command a line for the sources of src/ and fuzz/, the JSON escapes undone; GCC's own flags
# (sanitizers, its precompiled header) left out.
grep '^ *"command": ' "$DB" \
  | sed -e 's/^ *"command": "//' -e 's/",\{0,1\}$//' \
        -e 's/\\\\/\x01/g' -e 's/\\"/"/g' -e 's/\x01/\\/g' \
  | grep -E -- " -c $SRC/(src|fuzz)/" \
  | sed -E -e 's/^[^ ]+ //' \
        -e 's/ -o [^ ]+//' -e 's/ -c / /' -e 's/ -Winvalid-pch//g' \
        -e 's/ -fsanitize[^ ]*//g' -e 's/ -fno-sanitize[^ ]*//g' -e 's/ -no-pie//g' \
  > "$WORK/all"
count=$(wc -l < "$WORK/all")
[ "$count" -gt 0 ] || { echo "no sources found in $DB"; exit 1; }

# The layers' sources share one set of definitions and GCC's precompiled header (the Qt headers
# every file may lean on): clang gets the same header, precompiled once with those flags, Qt's
# widgets with it; should that fail, each file reads the header itself.
first=$(grep -m1 -E -- '-include [^ ]*cmake_pch[^ ]*\.hxx' "$WORK/all" || true)
if [ -n "$first" ]; then
  shared=$(printf '%s\n' "$first" | grep -oE -- '-include [^ ]*cmake_pch[^ ]*\.hxx' | sed 's/^-include //')
  { grep -v '^#pragma' "$shared"; printf '#include <QtWidgets>\n'; } > "$WORK/shared.h"
  flags=$(printf '%s\n' "$first" | grep -oE -- '(-D|-isystem |-std=|-fPIC|-fPIE)[^ ]*' | tr '\n' ' ')
  if eval "\"\$CLANG\" -x c++-header -w $flags \"$WORK/shared.h\" -o \"$WORK/shared.pch\"" 2> "$WORK/pch.log"; then
    use="-include-pch $WORK/shared.pch"
  else
    use="-include $WORK/shared.h"
  fi
  sed -E -e "s| -include [^ ]*cmake_pch[^ ]*\.hxx| $use|" "$WORK/all" > "$WORK/commands"
else
  cp "$WORK/all" "$WORK/commands"
fi

jobs=${CHECK_CLANG_JOBS:-$(nproc)}
export CLANG WORK
# A file's diagnostics go to a file of their own; a failure is shown whole at the end.
nl -ba -w1 -s' ' "$WORK/commands" | xargs -P "$jobs" -L 1 -d '\n' bash -c '
  n=${0%% *}; args=${0#* }
  cd "$WORK" && eval "\"\$CLANG\" -fsyntax-only -w $args" > "$WORK/out.$n" 2>&1 || echo "$n" >> "$WORK/failed"
' || true
if [ -s "$WORK/failed" ]; then
  for n in $(sort -n "$WORK/failed"); do cat "$WORK/out.$n"; done
  echo "clang refuses $(wc -l < "$WORK/failed") of $count source files"
  exit 1
fi
echo "clang accepts all $count source files"
