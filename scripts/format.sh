#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format, or with --check lists the
# files that differ from it and fails (make test runs the check).
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'bench/*.h' 'demo/*.cpp' 'demo/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'data/*.cpp')
else
  mapfile -t files < <(find src tests bench demo fuzz data \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
fi
if [ "${1:-}" = "--check" ]; then
  # One run over every file; each line it complains with starts with the file's name.
  status=0
  report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1) || status=$?
  mapfile -t unformatted < <(printf '%s\n' "$report" |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "${#unformatted[@]} of ${#files[@]} files are not formatted (run: make format):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
  fi
  if [ "$status" -ne 0 ]; then
    printf 'clang-format failed:\n%s\n' "$report" >&2
    exit 1
  fi
  echo "all ${#files[@]} files formatted"
else
  "$formatter" -i "${files[@]}"
fi
