#!/usr/bin/env bash
# tessellora-cli create --jpg/--bmp/--png: each file in its own format, read
# back by ImageMagick's identify; a name that names another format is
# refused before anything is written; the automatic save names its files
# after the picture without a double extension.
source "$(dirname "$0")/common.sh"
picture="$2"
command -v identify > /dev/null || { echo "identify (ImageMagick) not found: skipped"; exit 0; }

"$cli" create "$picture" --width 24 --jpg "$work/m.jpg" --bmp "$work/m.bmp" --png "$work/m.png" --json \
  > "$work/m.json" || fail "pictures"
size=$(python3 -c "import json,sys; d=json.load(open(sys.argv[1]))['picture']; print(d['width'], d['height'])" \
  "$work/m.json")
# A 24-bit BMP with the version 3 header is "BMP3" to ImageMagick.
for pair in "m.jpg JPEG" "m.bmp BMP3" "m.png PNG"; do
  set -- $pair
  [ "$(identify -format '%m %w %h' "$work/$1")" = "$2 $size" ] || fail "$1 is not a $2 of $size"
done

# Refused with a reason naming the option, and nothing written.
for option in "--bmp x.png" "--png x.jpg" "--jpg x.bmp" "--png x.gif"; do
  set -- $option
  if "$cli" create "$picture" --width 16 "$1" "$work/$2" > /dev/null 2> "$work/err.txt"; then
    fail "accepted: $option"
  fi
  grep -q -- "$1" "$work/err.txt" || { cat "$work/err.txt"; fail "no reason for $option"; }
  [ ! -e "$work/$2" ] || fail "$option wrote $2"
done

# A picture that cannot be written names its file.
if "$cli" create "$picture" --width 16 --png "$work/no/such/x.png" --quiet 2> "$work/err.txt"; then
  fail "unwritable picture exited 0"
fi
grep -q "$work/no/such/x.png" "$work/err.txt" || { cat "$work/err.txt"; fail "the failure does not name the file"; }

# The automatic save in the format of the settings, beside the picture.
cp "$picture" "$work/cat.png"
printf '[Settings]\nAutomaticSave=1\nSaveAsPNG=0\nSaveAsBMP=1\n' > "$work/auto.ini"
"$cli" create "$work/cat.png" --settings "$work/auto.ini" --width 16 --auto-save --quiet || fail "auto-save"
[ "$(identify -format '%m' "$work/cat_Result.bmp")" = BMP3 ] || fail "no BMP cat_Result.bmp"
[ ! -e "$work/cat_Result.png" ] && [ ! -e "$work/cat.png.bmp" ] || fail "saved in the wrong format or name"
# An automatic save that fails exits non-zero and names its file.
mkdir "$work/ro" && cp "$picture" "$work/ro/dog.png" && mkdir "$work/ro/dog_Result.bmp"
if "$cli" create "$work/ro/dog.png" --settings "$work/auto.ini" --width 16 --auto-save --quiet 2> "$work/err.txt"; then
  fail "failed automatic save exited 0"
fi
grep -q "Error E036" "$work/err.txt" && grep -q "$work/ro/dog_Result.bmp" "$work/err.txt" \
  || { cat "$work/err.txt"; fail "the failed automatic save is not named"; }
echo "cli picture outputs: all passed"
