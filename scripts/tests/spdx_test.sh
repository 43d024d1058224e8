#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx on a small tree outside git: --check fails on each source file without the
# licence line, adding puts one line in each (after a #! line, in the file's comment style)
# and nothing in other files, and a second run changes nothing.
set -euo pipefail
spdx="$(cd "$(dirname "$0")/.." && pwd)/spdx"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "spdx_test: $*" >&2; exit 1; }

mkdir -p "$dir/src" "$dir/scripts"
printf 'int main() {}\n' >"$dir/src/a.cpp"
printf '#pragma once\n' >"$dir/src/a.h"
printf '/* C */\nint x;\n' >"$dir/src/b.c"
printf '#!/usr/bin/env node\n'"'"'use strict'"'"';\n' >"$dir/src/server.js"
printf 'export const x = 1;\n' >"$dir/src/m.mjs"
printf 'print(1)\n' >"$dir/src/t.py"
printf 'project(x)\n' >"$dir/CMakeLists.txt"
printf '#!/usr/bin/env bash\necho hi\n' >"$dir/scripts/run"
chmod +x "$dir/scripts/run" "$dir/src/server.js"
printf '// SPDX-License-Identifier: MIT\nint y;\n' >"$dir/src/theirs.cpp"
printf '# Notes\n' >"$dir/README.md"

if "$spdx" --check "$dir" 2>"$dir.err"; then fail "--check passed on files without the line"; fi
[ "$(grep -c 'has no SPDX' "$dir.err")" = 8 ] || { cat "$dir.err"; fail "--check should name the 8 files without the line"; }
rm -f "$dir.err"

"$spdx" "$dir"
"$spdx" --check "$dir" || fail "--check fails after adding"
[ "$(head -n 1 "$dir/src/a.cpp")" = "// SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "a.cpp: $(head -n 1 "$dir/src/a.cpp")"
[ "$(head -n 1 "$dir/src/b.c")" = "/* SPDX-License-Identifier: GPL-3.0-or-later */" ] || fail "b.c"
[ "$(head -n 2 "$dir/src/server.js")" = $'#!/usr/bin/env node\n// SPDX-License-Identifier: GPL-3.0-or-later' ] || fail "server.js"
[ "$(head -n 2 "$dir/scripts/run")" = $'#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later' ] || fail "scripts/run"
[ -x "$dir/scripts/run" ] || fail "scripts/run lost its mode"
[ "$(head -n 1 "$dir/CMakeLists.txt")" = "# SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "CMakeLists.txt"
[ "$(cat "$dir/src/theirs.cpp")" = $'// SPDX-License-Identifier: MIT\nint y;' ] || fail "a file with its own licence line changed"
[ "$(cat "$dir/README.md")" = "# Notes" ] || fail "README.md changed"

# The script in the tree it works on gives itself its line, and finishes all the same.
sed '2{/SPDX-License-Identifier/d}' "$spdx" >"$dir/scripts/spdx"
chmod +x "$dir/scripts/spdx"
"$dir/scripts/spdx" "$dir" || fail "the script failed on its own copy"
"$dir/scripts/spdx" --check "$dir" || fail "its own copy has no line"

before=$(cd "$dir" && find . -type f -exec md5sum {} + | sort)
"$spdx" "$dir"
after=$(cd "$dir" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "a second run changed files"
echo "spdx_test: passed"
