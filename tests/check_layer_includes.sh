#!/usr/bin/env bash
# The folders under src/ are layers, lowest first; a folder includes only the
# folders below it, so a behaviour is found where it lives and never chased
# upward. Files directly in src/ (main.cpp) sit on top and may include anything.
# Inside src/platform/ its rooms are layers the same way (below).
cd "${1:-.}" || exit 1
order=(platform toolkit grid music files app)
failed=0
for folder in src/*/; do
  folder=$(basename "$folder")
  if [[ ! " ${order[*]} " =~ " $folder " ]]; then
    echo "src/$folder/ has no place in the layer order (${order[*]}): add it to the order here and in src/README.md"
    failed=1
  fi
done
for i in "${!order[@]}"; do
  above=$(IFS='|'; echo "${order[*]:$((i + 1))}")
  [ -n "$above" ] || continue
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}
    include=$(sed -E 's/.*include[[:space:]]*"([^"]*)".*/\1/' <<<"${rest#*:}")
    echo "$file:$line includes \"$include\", a layer above ${order[$i]} (order: ${order[*]})"
    failed=1
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($above)/" "src/${order[$i]}")
done

# The platform's rooms, lowest first. Its loose files (Platform, text out)
# are "base", except machine.*, which picks the running machine and sits on top.
rooms=(base raster files pc audio media midi realtime headless window page machine)
room_of() {  # path under src/platform/
  case $1 in
    machine.*) echo machine ;;
    */*) echo "${1%%/*}" ;;
    *) echo base ;;
  esac
}
rank_of() {  # room
  local i
  for i in "${!rooms[@]}"; do [ "${rooms[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
for path in $(cd src/platform && find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort); do
  room=$(room_of "$path") rank=$(rank_of "$(room_of "$path")")
  if [ "$rank" -lt 0 ]; then
    echo "src/platform/$path: src/platform/$room/ has no place in the platform's order (${rooms[*]})"
    failed=1
    continue
  fi
  while IFS=: read -r line include; do
    [ -n "$line" ] || continue
    included=$(room_of "$include")
    if [ "$(rank_of "$included")" -gt "$rank" ]; then
      echo "src/platform/$path:$line includes \"platform/$include\" from $included/, a room above $room (order: ${rooms[*]})"
      failed=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/' "src/platform/$path" |
           sed -E 's/^([0-9]+):.*"platform\/([^"]*)".*/\1:\2/')
done
exit $failed
