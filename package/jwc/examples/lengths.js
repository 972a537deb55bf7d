// lengths.js: the length of every selected line segment, written as a text
// at its midpoint along the segment, on the current layer. The drawing comes
// as JSON from "jwc read" on standard input; the answer goes as JSON to
// "jwc write" on standard output:
//
//   jwc read JWC_TEMP.TXT | node lengths.js | jwc write - -o JWC_TEMP.TXT
//
// Only Node's own modules are used. If this script fails, jwc write gets no
// complete JSON, writes nothing, and the drawing stays as it was.
"use strict";

// The length to two decimals, without trailing zeros: 12.5, 1000.
function lengthText(d) {
  return String(Math.round(d * 100) / 100);
}

function lengths(drawing) {
  const texts = [];
  for (const e of drawing.entities) {
    // Segments with flag 4 are parts of dimensions, not the user's lines.
    if (e.kind !== "line" || ((e.flags ?? 0) & 4) !== 0) continue;
    const dx = e.x2 - e.x1;
    const dy = e.y2 - e.y1;
    const d = Math.sqrt(dx * dx + dy * dy);  // as lengths.ps1 computes it, to the bit
    if (d === 0) continue;
    // x2, y2 of a text are its direction: along the segment.
    texts.push({
      kind: "text",
      x1: (e.x1 + e.x2) / 2,
      y1: (e.y1 + e.y2) / 2,
      x2: dx / d,
      y2: dy / d,
      text: lengthText(d),
    });
  }
  return texts;
}

const chunks = [];
process.stdin.on("data", (chunk) => chunks.push(chunk));
process.stdin.on("end", () => {
  const drawing = JSON.parse(Buffer.concat(chunks).toString("utf8"));
  // The header goes back as it came: the answer is written in the file's
  // encoding and coordinates; the texts take the current layer and style.
  const lines = lengths(drawing).map((t) => JSON.stringify(t));
  process.stdout.write(
    '{"format":"jwc","version":1,\n"header":' + JSON.stringify(drawing.header) +
      ',\n"entities":[\n' + lines.join(",\n") + "\n]}\n");
});
