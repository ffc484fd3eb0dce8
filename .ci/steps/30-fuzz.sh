#!/usr/bin/env bash
# The fuzz targets, built with clang and its sanitizers, each run for a
# bounded time on a scratch copy of its seed corpus, so the repository is
# left as it is. A crash, a hang or a leak fails the step; the input that
# did it is kept in the scratch folder and its path printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh
root=$PWD

seconds=${LABS_FUZZ_SECONDS:-40}
# The targets of the number forms check against MPFR; libFuzzer and the
# sanitizers' runtimes come with clang's.
missing=()
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
command -v clang++-14 >/dev/null || missing+=(clang-14)
compgen -G '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || missing+=(libclang-rt-14-dev)
install_packages "${missing[@]}"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DLABS_FUZZ=ON
cmake --build build-fuzz -j"$(nproc)" --target tokens_fuzz realtext_fuzz input_fuzz dialogue_fuzz

scratch=$(mktemp -d)
failed=0
for target in tokens realtext input dialogue; do
  mkdir -p "$scratch/$target"
  cp fuzz/corpus/$target/* "$scratch/$target/"
  dict=()
  [ -e fuzz/$target.dict ] && dict=(-dict="$root/fuzz/$target.dict")
  started=$(date +%s)
  if (cd "$scratch" && "$root/build-fuzz/fuzz/${target}_fuzz" "${dict[@]}" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$scratch/$target-" "$scratch/$target" >"$scratch/$target.log" 2>&1); then
    result=ok
  else
    result=FAILED
    failed=1
    grep -v '^#[0-9]' "$scratch/$target.log" | tail -40
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")
  echo "fuzz $target: $result, ${runs:-?} runs in $(( $(date +%s) - started )) s"
done
if [ "$failed" = 0 ]; then
  rm -rf "$scratch"
else
  echo "inputs that failed: $scratch/*-crash-* $scratch/*-timeout-* $scratch/*-leak-*"
fi
exit "$failed"
