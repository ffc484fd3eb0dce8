#!/usr/bin/env bash
# The C++ sources must be as clang-format 14 writes them with the project's
# .clang-format: a file it would change fails the step, with the changes
# shown. `clang-format-14 -i FILE...` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

if ! command -v clang-format-14 >/dev/null; then
  install_packages clang-format-14
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run -Werror "${sources[@]}"
echo "format: ${#sources[@]} files as clang-format-14 writes them"
