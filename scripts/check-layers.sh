#!/usr/bin/env bash
# Reads the includes of the program's folders and fails on one that breaks the layer rule:
# - the core (phonebook/, and every source a folder gives the core library) includes no window code;
# - phonebook/ includes nothing outside itself;
# - widgets/ includes only itself and the core;
# - nothing but shell/ includes shell/;
# - no two folders include each other.
# A window header is one that includes a toolkit header, or a header whose source joins the windows
# library, or another window header.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

folders=(phonebook widgets search printing interchange versions sync duplicates persondetails birthdays
         namelist handover recentbooks bookwindow bookimport syncwindow shell cli)

# file -> its project includes, one "file header" pair a line.
pairs=$(for folder in "${folders[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | sed "s|^|$file |"
  done
done)

# Sources that a folder's CMakeLists gives the core library or the name sort beside it.
core_sources=$(for folder in "${folders[@]}"; do
  [ -e "$folder/CMakeLists.txt" ] || continue
  awk -v dir="$folder" '
    /target_sources\(cimtekercs_(core|namesort)/ { take = 1 }
    take { for (i = 1; i <= NF; i++) if ($i ~ /\.cpp\)?$/) { f = $i; sub(/\)$/, "", f); print dir "/" f } }
    take && /\)/ { take = 0 }' "$folder/CMakeLists.txt"
done)

window_sources=$(for folder in "${folders[@]}"; do
  [ -e "$folder/CMakeLists.txt" ] || continue
  awk -v dir="$folder" '
    /target_sources\(cimtekercs_windows/ { take = 1 }
    take { for (i = 1; i <= NF; i++) if ($i ~ /\.(cpp|h)\)?$/) { f = $i; sub(/\)$/, "", f); print dir "/" f } }
    take && /\)/ { take = 0 }' "$folder/CMakeLists.txt"
done)

# Window headers: found by the toolkit, then by the windows' sources, then passed up the includes.
declare -A window=()
for folder in "${folders[@]}"; do
  for file in "$folder"/*.h; do
    [ -e "$file" ] && grep -q '^#include <Q' "$file" && window[$file]=1
  done
done
for source in $window_sources; do window[${source%.cpp}.h]=1; done
changed=1
while [ $changed -eq 1 ]; do
  changed=0
  while read -r file header; do
    [ -n "$file" ] || continue
    if [ -n "${window[$header]:-}" ] && [ -z "${window[$file]:-}" ] && [[ $file == *.h ]]; then
      window[$file]=1
      changed=1
    fi
  done <<< "$pairs"
done

declare -A core=()
for source in $core_sources; do core[$source]=1; core[${source%.cpp}.h]=1; done
for file in phonebook/*.h phonebook/*.cpp; do core[$file]=1; done

offences=()
declare -A folder_edges=()
while read -r file header; do
  [ -n "$file" ] || continue
  from=${file%%/*}
  to=${header%%/*}
  [ "$from" = "$to" ] || folder_edges["$from $to"]="$file -> $header"
  if [ -n "${core[$file]:-}" ] && [ -z "${core[$header]:-}" ] && [ -n "${window[$header]:-}" ]; then
    offences+=("core includes window code: $file -> $header")
  fi
  if [ "$from" = phonebook ] && [ "$to" != phonebook ]; then
    offences+=("phonebook/ reaches outside the core: $file -> $header")
  fi
  if [ "$from" = widgets ] && [ "$to" != widgets ] && [ -n "${window[$header]:-}" ]; then
    offences+=("widgets/ includes a window above it: $file -> $header")
  fi
  if [ "$to" = shell ] && [ "$from" != shell ]; then
    offences+=("only shell/ includes shell/: $file -> $header")
  fi
done <<< "$pairs"

for edge in "${!folder_edges[@]}"; do
  read -r from to <<< "$edge"
  if [[ "$from" < "$to" ]] && [ -n "${folder_edges["$to $from"]:-}" ]; then
    offences+=("$from/ and $to/ include each other: ${folder_edges[$edge]}; ${folder_edges["$to $from"]}")
  fi
done

if [ ${#offences[@]} -gt 0 ]; then
  printf 'Includes that break the layers:\n' >&2
  printf '  %s\n' "${offences[@]}" >&2
  exit 1
fi
echo "Layers kept: ${#folders[@]} folders, $(wc -l <<< "$pairs") includes."
