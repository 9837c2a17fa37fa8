#!/usr/bin/env bash
# Fails when a C++ source of the project does not follow the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/')
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
# GCC 12 makes the frame of a coroutine that awaits in an if or while condition too small:
# await in a statement of its own or in the if's initialiser (`if (const bool ok = co_await
# X; !ok)`) instead.
if grep -nE '\b(if|while) \(!?co_await|(&&|\|\|) !?co_await' "${files[@]}"; then
  echo "format: the lines above await in a condition; await before it or in its initialiser"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
