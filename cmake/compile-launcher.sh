#!/usr/bin/env bash
# Compiler launcher: compile-launcher.sh <ccache> <compiler> <args...>
# Runs the compile through ccache. A precompiled header names the build
# folder it was made in, so hashing it (as ccache does for every source that
# uses it) would tie the cached objects to one checkout. After making one,
# this writes <header>.sum beside it: a digest of the compiler, the flags
# (folders of the checkout left out) and the preprocessed text with its
# macros; ccache hashes that instead (CCACHE_PCH_EXTSUM).
set -euo pipefail
ccache=$1
shift
# ccache leaves the build folder in arguments passed through -Xclang (the
# header CMake forces in): relative to the working folder (the build folder)
# they read the same in every checkout.
args=()
out=
xclang=0
for a in "$@"; do
  if ((xclang)) && [[ $a == "$PWD"/* ]]; then
    a=${a#"$PWD"/}
  fi
  [[ $a == -Xclang ]] && xclang=1 || xclang=0
  args+=("$a")
done
set -- "${args[@]}"
for ((i = 1; i <= $#; i++)); do
  if [[ ${!i} == -o ]]; then
    j=$((i + 1))
    out=${!j}
  fi
done
if [[ $out != *.pch && $out != *.gch ]]; then
  exec "$ccache" "$@"
fi

# Made by the compiler itself: a cached header would name another checkout's files.
rm -f "$out.sum"
"$@"

# The same command, preprocessing: no output file, dependency file or header emission.
pre=()
skip=0
drop_xclang=0
for a in "$@"; do
  if ((skip)); then
    skip=0
    continue
  fi
  case $a in
    -o | -MF | -MT | -MQ) skip=1 ;;
    -MD | -MMD) ;;
    -Xclang) drop_xclang=1 ;;
    -emit-pch) drop_xclang=0 ;;
    *)
      if ((drop_xclang)); then
        pre+=(-Xclang)
        drop_xclang=0
      fi
      pre+=("$a")
      ;;
  esac
done
# Without a digest ccache hashes the header itself: slower to share, never wrong.
if {
  "$1" --version
  printf '%s\n' "$@" | grep -vE '^-(o|MF|MT|MQ|MD|MMD)$' | grep -vF "$(basename "$out")" |
    sed -e "s|${PWD}|.|g" -e "s|${CCACHE_BASEDIR:-${PWD}}|.|g"
  "${pre[@]}" -E -P -dD -o -
} 2>/dev/null | sha256sum | cut -d' ' -f1 >"$out.sum.tmp"; then
  mv "$out.sum.tmp" "$out.sum"
else
  rm -f "$out.sum.tmp"
fi
