#!/usr/bin/env bash
# The folders under src/ are layers, lowest first; a folder includes only the
# folders below it, so a behaviour is found where it lives and never chased
# upward. Files directly in src/ (main.cpp) sit on top and may include anything.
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
exit $failed
