# midpoints.rb: a point at the midpoint of every selected line segment, on
# the current layer; the same answer as midpoints.py.
#
#   jwc read JWC_TEMP.TXT | ruby midpoints.rb | jwc write - -o JWC_TEMP.TXT
#
# Only the standard library is used. If this script fails, jwc write gets no
# complete JSON, writes nothing, and the drawing stays as it was.
require "json"

$stdin.binmode
$stdout.binmode # Windows adds no CR to the JSON
drawing = JSON.parse($stdin.read.force_encoding(Encoding::UTF_8))

points = drawing["entities"].filter_map do |e|
  # Segments with flag 4 are parts of dimensions, not the user's lines.
  next if e["kind"] != "line" || (e.fetch("flags", 0) & 4) != 0
  { "kind" => "point", "x" => (e["x1"] + e["x2"]) / 2.0, "y" => (e["y1"] + e["y2"]) / 2.0 }
end

# The header goes back as it came: the answer is written in the file's
# encoding and coordinates; the points take the current layer.
$stdout.write("{\"format\":\"jwc\",\"version\":1,\n\"header\":")
$stdout.write(JSON.generate(drawing["header"]))
$stdout.write(",\n\"entities\":[")
points.each_with_index do |point, i|
  $stdout.write(i.zero? ? "\n" : ",\n")
  $stdout.write(JSON.generate(point))
end
$stdout.write("\n]}\n")
