# lengths.ps1: the length of every selected line segment, written as a text
# at its midpoint along the segment, on the current layer, as lengths.js
# does. Windows PowerShell 5.1 or PowerShell 7.
#
#   jwc read JWC_TEMP.TXT -o drawing.json
#   powershell -NoProfile -ExecutionPolicy Bypass -File lengths.ps1 drawing.json answer.json
#   jwc write answer.json -o JWC_TEMP.TXT
#
# Files rather than a pipe: PowerShell 5.1 would re-encode piped text in the
# console's code page. If this script fails, answer.json is not written
# whole, jwc write writes nothing, and the drawing stays as it was.
param([string]$In, [string]$Out)
$ErrorActionPreference = 'Stop'
$invariant = [Globalization.CultureInfo]::InvariantCulture
$utf8 = New-Object System.Text.UTF8Encoding($false)

# A number as JSON wants it, whatever the user's regional settings: "R" is
# the shortest text that reads back to the same double.
function Num([double]$x) { $x.ToString('R', $invariant) }
function Str([string]$s) {
  '"' + $s.Replace('\', '\\').Replace('"', '\"') + '"'
}

$drawing = [IO.File]::ReadAllText($In, $utf8) | ConvertFrom-Json
$lines = New-Object System.Collections.Generic.List[string]
foreach ($e in $drawing.entities) {
  # Segments with flag 4 are parts of dimensions, not the user's lines.
  if ($e.kind -ne 'line' -or ($e.flags -band 4)) { continue }
  # ConvertFrom-Json gives decimals for some numbers: reckon in doubles, as
  # JSON means them.
  $x1 = [double]$e.x1; $y1 = [double]$e.y1; $x2 = [double]$e.x2; $y2 = [double]$e.y2
  $dx = $x2 - $x1
  $dy = $y2 - $y1
  $d = [math]::Sqrt($dx * $dx + $dy * $dy)
  if ($d -eq 0) { continue }
  # The length to two decimals, half up as lengths.js rounds it.
  $text = ([math]::Floor($d * 100 + 0.5) / 100).ToString($invariant)
  $lines.Add('{"kind":"text","x1":' + (Num (($x1 + $x2) / 2)) + ',"y1":' +
    (Num (($y1 + $y2) / 2)) + ',"x2":' + (Num ($dx / $d)) + ',"y2":' + (Num ($dy / $d)) +
    ',"text":' + (Str $text) + '}')
}
# The header goes back as it came: the answer is written in the file's
# encoding and coordinates; the texts take the current layer and style.
$header = $drawing.header | ConvertTo-Json -Depth 10 -Compress
$json = '{"format":"jwc","version":1,' + "`n" + '"header":' + $header + ',' + "`n" +
  '"entities":[' + "`n" + ($lines -join (",`n")) + "`n]}`n"
[IO.File]::WriteAllText($Out, $json, $utf8)
