#!/bin/sh
# Assembles a Windows icon file from PNG pictures, each kept as it is: an
# icon file may hold PNG entries (Windows Vista and later read them).
#
#   make-ico.sh OUT.ico ICON.png...   (square pictures of at most 256 x 256)
set -eu
[ $# -ge 2 ] || { echo "usage: $0 OUT.ico ICON.png..." >&2; exit 2; }
out=$1
shift

byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }

# The width of a PNG, from its header chunk (big-endian, at byte 16), when
# the picture is square.
square_width() { # PNG
    od -An -tu1 -j16 -N8 "$1" | {
        read -r w1 w2 w3 w4 h1 h2 h3 h4
        width=$((w1 << 24 | w2 << 16 | w3 << 8 | w4))
        [ "$width" -eq $((h1 << 24 | h2 << 16 | h3 << 8 | h4)) ] && echo "$width"
    }
}

for png in "$@"; do
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "$0: $png is not a PNG" >&2; exit 1; }
    width=$(square_width "$png") || { echo "$0: $png is not square" >&2; exit 1; }
    [ "$width" -le 256 ] || { echo "$0: $png is wider than an icon entry may be (256)" >&2; exit 1; }
done

{
    le16 0  # reserved
    le16 1  # an icon, not a cursor
    le16 $#
    offset=$((6 + 16 * $#))
    for png in "$@"; do
        width=$(square_width "$png")
        size=$(wc -c <"$png")
        byte "$width"  # 256 is written as 0
        byte "$width"
        byte 0         # no palette
        byte 0
        le16 1         # planes
        le16 32        # bits a pixel
        le32 "$size"
        le32 "$offset"
        offset=$((offset + size))
    done
    cat "$@"
} >"$out.tmp"
mv "$out.tmp" "$out"
