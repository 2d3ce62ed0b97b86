#!/usr/bin/env bash
# A tour of every screen: drives the game headlessly, as a new player would, through each screen,
# dialog and state worth seeing, in English and in Japanese, and writes one PNG per view and one
# contact sheet per language into OUT. Uses $MORVEL when set, else builds ./build/morvel.
#   bash tools/tour.sh OUT
set -euo pipefail
out=${1:?usage: bash tools/tour.sh OUT}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${MORVEL:-}" ]; then
  bash "$root/tools/setup.sh"
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEL_BENCH=OFF >/dev/null
  cmake --build "$root/build" --target morvel >/dev/null
  MORVEL=$root/build/morvel
fi
for tool in montage sqlite3; do
  command -v $tool >/dev/null || { echo "tour: $tool not found; run tools/setup.sh" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The driver script of the tour; `shot NAME` stands for a screenshot of the view NAME, and
# `native` for the answer to a dialog's native-ad request, which only Japanese devices make.
# Points are design points (480 x 800, origin bottom-left).
tour_script() {
  cat <<'EOF'
frames 3
native
shot title-bonus-notice
tap 235 455
frames 2
shot title
# Help, its second page, closed.
tap 310 510
wait 1
shot help-basic
tap 355 145
wait 1
shot help-reincarnation
tap 440 765
wait 1
tap 235 455
frames 2
# The title's settings, their data-reset question answered no.
tap 410 510
wait 1
shot title-settings
tap 240 410
frames 10
native
shot data-reset-dialog
tap 135 455
frames 5
tap 410 620
wait 1
tap 250 360
wait 2
shot main-battle
# The restart question answered no, then the battle's settings.
tap 315 735
frames 10
native
shot restart-dialog
tap 135 455
frames 5
tap 415 735
frames 10
shot settings
tap 410 620
frames 5
EOF
  # The meteor, at every tap, clears stages until a clear's notice holds the battle; two such
  # runs earn the gold for the roster's purchases below.
  meteor() { for _ in $(seq 14); do printf 'tap 240 600\nwait 1\n'; done; }
  meteor
  printf 'native\ntap 235 455\n'
  meteor
  cat <<'EOF'
native
shot stage-clear
tap 235 455
# The bottom bar: units, a status page and its bonus panel, shop, achievements.
tap 146 130
wait 1
shot unit-list
# Ten levels for the archer: past level 10 its bonus panel has rows to buy.
tap 215 434
frames 10
shot unit-list-lv-up
tap 424 466
wait 2
shot status
tap 378 570
frames 10
shot status-lv-up
tap 378 635
wait 1
shot bonus-panel
tap 240 155
wait 1
tap 239 130
wait 1
shot shop
# An HP power-up bought here is started on the battle screen below.
tap 405 555
frames 10
shot shop-bought
swipe 240 250 240 600 0.5
wait 1
shot shop-scrolled
tap 427 130
wait 1
shot achievements
tap 146 130
wait 1
swipe 60 250 60 600 0.5
wait 1
shot unit-list-scrolled
tap 345 250
wait 1
shot unit-list-page-2
tap 52 130
wait 1
shot main-power-up
tap 75 265
frames 10
shot main-power-up-running
# Back to the title and on to the extra course: a party of two, its battle, result and video.
key back
wait 1
tap 235 455
frames 2
tap 350 240
wait 1
shot extra-course
tap 240 600
wait 2
shot party
tap 90 395
tap 195 395
frames 2
shot party-chosen
tap 240 555
wait 3
shot extra-battle
tap 415 735
frames 10
shot extra-settings
tap 410 620
frames 5
video ready
wait 25
native
shot extra-result
tap 410 540
frames 10
native
shot video-offer
tap 345 455
frames 15
shot video-reward
EOF
}

# One battle per map, 3 s after START on the first stage drawn on it, so the sheet shows every
# ground: a fresh install moved to that stage in its database. Numbers its views from N + 1.
run_maps() {
  local lang=$1 dir=$2 n=$3 data stage map
  while IFS='|' read -r stage map; do
    n=$((n + 1))
    data=$(mktemp -d)
    if ! { echo quit | "$MORVEL" --headless --data-dir "$data" --clock 1800000000 --lang "$lang" --script - &&
        sqlite3 "$data/GameDate.db" "UPDATE user SET stage_id = $stage" &&
        printf 'frames 3\ntap 235 455\nframes 2\ntap 250 360\nwait 3\nscreenshot %s/%02d-battle-%s.png\n' \
          "$dir" "$n" "${map%.tmx}" |
        "$MORVEL" --headless --data-dir "$data" --clock 1800000000 --lang "$lang" --script -; } >>"$dir/tour.log" 2>&1; then
      echo "tour: the $lang battle on $map failed; see $dir/tour.log" >&2
      rm -rf "$data"
      return 1
    fi
    rm -rf "$data"
  done < <(awk -F, '!seen[$2]++ { print $1 "|" $2 }' "$root/assets/CSV/stage.csv")
}

run_language() {
  local lang=$1
  local dir=$out/$lang data
  mkdir -p "$dir"
  rm -f "$dir"/*.png
  data=$(mktemp -d)
  local n=0 script=$dir/tour.txt
  : >"$script"
  while IFS= read -r line; do
    if [[ $line == shot\ * ]]; then
      n=$((n + 1))
      printf 'screenshot %s/%02d-%s.png\n' "$dir" "$n" "${line#shot }" >>"$script"
    elif [[ $line == native ]]; then
      if [ "$lang" = ja ]; then printf 'ad native\n' >>"$script"; fi
    else
      printf '%s\n' "$line" >>"$script"
    fi
  done < <(tour_script)
  if ! "$MORVEL" --headless --data-dir "$data" --clock 1800000000 --lang "$lang" --script "$script" \
      >"$dir/tour.log" 2>&1; then
    echo "tour: the $lang run failed; see $dir/tour.log" >&2
    rm -rf "$data"
    return 1
  fi
  rm -rf "$data"
  run_maps "$lang" "$dir" "$n" || return 1
  montage "$dir"/[0-9]*.png -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -tile 6x -geometry 240x400+6+6 -title "Morvel tour ($lang)" -pointsize 14 \
    -set label '%t' "$out/sheet-$lang.png"
}

run_language en &
en=$!
run_language ja &
ja=$!
status=0
wait $en || status=1
wait $ja || status=1
[ $status = 0 ] || exit 1
for lang in en ja; do
  echo "tour: $(ls "$out/$lang"/[0-9]*.png | wc -l) views in $out/$lang/, contact sheet $out/sheet-$lang.png"
done
