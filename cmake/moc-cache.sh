#!/usr/bin/env bash
# moc through a cache that every build tree of every checkout shares:
#   moc-cache.sh <moc> <source root> <build root> <build root below the source root> <cache folder> <moc arguments...>
# moc follows each header into the toolkit's headers and takes the best part
# of a second per header; the optimised, sanitizer and fuzz trees used to run
# it on the same headers each, on every fresh clone, and ccache does not
# serve moc. An entry is found by the header's text, moc's arguments (the
# checkout's and the tree's folders left out) and the places of the header
# and the output; it is used while every project file moc read has the same
# text and every system file (moc included) the same size and time.
# CCACHE_DIR, when set, moves the cache with ccache's.
# A hit costs four small processes, so the work stays in bash built-ins.
set -uo pipefail
moc=$1 src=$2 build=$3 layout=$4 cache=$5
shift 5
[[ -n ${CCACHE_DIR:-} ]] && cache=$CCACHE_DIR/orvik-moc

out='' depfile=0 predefs=''
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    -o) out=${args[i + 1]:-} ;;
    --output-dep-file) depfile=1 ;;
    --include) predefs=${args[i + 1]:-} ;;
  esac
done
in=${args[-1]:-}
if [[ -z $out || -z $in || $in == -* || ! -f $in ]] || ((!depfile)); then
  exec "$moc" "$@"
fi

norm() { # $1 -> $REPLY with the tree's and the checkout's folders as placeholders
  REPLY=${1//"$build"/@B@}
  REPLY=${REPLY//"$src"/@S@}
}

key=$({
  # moc names the header relative to the output: where the tree lies counts.
  printf 'moc-cache 1\n%s\n' "$layout"
  for a in "${args[@]}"; do
    [[ $a == "$out" ]] && continue
    norm "$a"
    printf '%s\n' "$REPLY"
  done
  norm "$out"
  printf '%s\n' "$REPLY"
  cat -- "$in" ${predefs:+"$predefs"}
} | sha256sum)
key=${key:0:40}
entry=$cache/${key:0:2}/$key

# The state of what an entry depends on (placeholder paths in $1): text for
# the tree's own files, size and time for the system's and for moc.
state_of() {
  local f real line
  local -a own=() system=("$moc")
  while IFS= read -r f; do
    real=${f/#@B@/$build}
    real=${real/#@S@/$src}
    if [[ $f == @[SB]@* ]]; then own+=("$real"); else system+=("$real"); fi
  done <"$1"
  if ((${#own[@]})); then
    while IFS= read -r line; do
      norm "$line"
      printf '%s\n' "$REPLY"
    done < <(sha256sum -- "${own[@]}" 2>&1)
  fi
  stat -L -c '%n %s %Y' -- "${system[@]}" 2>&1
}

if [[ -f $entry/out && -f $entry/deps && -f $entry/state ]]; then
  IFS= read -r -d '' stored <"$entry/state"
  current=$(state_of "$entry/deps")
  if [[ "$current"$'\n' == "$stored" ]] && cp -- "$entry/out" "$out"; then
    line="$out:"
    while IFS= read -r f; do
      f=${f/#@B@/$build}
      line+=" ${f/#@S@/$src}"
    done <"$entry/deps"
    printf '%s\n' "$line" >"$out.d"
    exit 0
  fi
fi

"$moc" "$@" || exit
# Only outputs that name no folder of this tree are shared.
if [[ -f $out.d ]] && ! grep -qF -e "$build" -e "$src" -- "$out"; then
  mkdir -p "$cache" && tmp=$(mktemp -d "$cache/tmp.XXXXXX") || exit 0
  sed -e '1s|^[^:]*:||' -e 's|\\$||' -- "$out.d" | tr -s ' \t' '\n\n' | sed '/^$/d' |
    sed -e "s|^$build|@B@|" -e "s|^$src|@S@|" >"$tmp/deps"
  if cp -- "$out" "$tmp/out" && state_of "$tmp/deps" >"$tmp/state"; then
    mkdir -p "${entry%/*}" && rm -rf "$entry" && mv -T "$tmp" "$entry" 2>/dev/null
  fi
  rm -rf "$tmp"
fi
exit 0
