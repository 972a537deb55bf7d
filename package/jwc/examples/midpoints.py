#!/usr/bin/env python3
# midpoints.py: a point at the midpoint of every selected line segment, on
# the current layer. The drawing comes as JSON from "jwc read" on standard
# input; the answer goes as JSON to "jwc write" on standard output:
#
#   jwc read JWC_TEMP.TXT | python midpoints.py | jwc write - -o JWC_TEMP.TXT
#
# Only the standard library is used. If this script fails, jwc write gets no
# complete JSON, writes nothing, and the drawing stays as it was.
import json
import sys


def midpoints(drawing):
    for e in drawing["entities"]:
        # Segments with flag 4 are parts of dimensions, not the user's lines.
        if e["kind"] != "line" or e.get("flags", 0) & 4:
            continue
        yield {"kind": "point", "x": (e["x1"] + e["x2"]) / 2, "y": (e["y1"] + e["y2"]) / 2}


def main():
    drawing = json.load(sys.stdin.buffer)
    out = sys.stdout.buffer  # binary: Windows adds no CR to the JSON
    # The header goes back as it came: the answer is written in the file's
    # encoding and coordinates; the points take the current layer.
    out.write(b'{"format":"jwc","version":1,\n"header":')
    out.write(json.dumps(drawing["header"], ensure_ascii=False).encode("utf-8"))
    out.write(b',\n"entities":[')
    for i, point in enumerate(midpoints(drawing)):
        out.write((",\n" if i else "\n").encode("ascii"))
        out.write(json.dumps(point).encode("utf-8"))
    out.write(b"\n]}\n")


if __name__ == "__main__":
    main()
