# Reads ImageMagick's txt: listing of the caption buttons' strip and tells
# what the black glyphs on them are: "minimize=bar close=cross" when Wine drew
# them with Marlett (a low bar; an X, mirror-symmetric both ways). Without
# Marlett they are the letters "0" and "r" in some other font, which fail both.
# Ink is dark: every channel below 0x60. The buttons' grey edges and the greyed
# maximise box are lighter; Marlett's glyphs are black, another font's
# smoothed letters have dark cores.
NR > 1 && match($0, /#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/) {
  hex = substr($0, RSTART + 1, 6)
  if (!(dark(substr(hex, 1, 2)) && dark(substr(hex, 3, 2)) && dark(substr(hex, 5, 2)))) next
  split($1, xy, /[,:]/)
  x = xy[1] + 0; y = xy[2] + 0
  ink[x "," y] = 1
  if (!(x in col)) { col[x] = 1; xs[++n] = x }
}
END {
  if (n == 0) { print "no glyphs"; exit }
  # Sort the columns holding ink and split them where a gap of 3 or more opens.
  for (i = 2; i <= n; i++) for (j = i; j > 1 && xs[j - 1] > xs[j]; j--) { t = xs[j]; xs[j] = xs[j - 1]; xs[j - 1] = t }
  groups = 1; lo[1] = xs[1]; hi[1] = xs[1]
  for (i = 2; i <= n; i++) {
    if (xs[i] - hi[groups] > 2) { groups++; lo[groups] = xs[i] }
    hi[groups] = xs[i]
  }
  if (groups != 2) { print groups " glyphs"; exit }
  printf "minimize=%s close=%s\n", shape(lo[1], hi[1]), shape(lo[2], hi[2])
}
function dark(h) { return index("012345", toupper(substr(h, 1, 1))) > 0 }
function shape(x1, x2,    k, p, x, y, y1, y2, w, h, mirrored) {
  y1 = 1e9; y2 = -1
  for (k in ink) {
    split(k, p, ","); x = p[1] + 0; y = p[2] + 0
    if (x < x1 || x > x2) continue
    if (y < y1) y1 = y
    if (y > y2) y2 = y
  }
  w = x2 - x1 + 1; h = y2 - y1 + 1
  if (h <= 2 && w >= 4) return "bar"
  mirrored = 1
  for (k in ink) {
    split(k, p, ","); x = p[1] + 0; y = p[2] + 0
    if (x < x1 || x > x2) continue
    if (!((x1 + x2 - x) "," y in ink) || !(x "," (y1 + y2 - y) in ink)) mirrored = 0
  }
  if (mirrored && w == h && w >= 5) return "cross"
  return "other(" w "x" h ")"
}
