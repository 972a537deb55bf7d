#!/usr/bin/env python3
"""What `jwc read` writes is valid against the schema `jwc schema` prints.

    schema.py JWC DIFFGEN WORK FILE...

Each FILE, and drawings from DIFFGEN, is read with `jwc read`; every output
must be valid JSON that meets the schema, with one entity to a line.
"""
import json
import pathlib
import subprocess
import sys

import jsonschema


def main():
    jwc, diffgen, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    subprocess.run([diffgen, str(work / "gen"), "12", "40"], check=True, stdout=subprocess.DEVNULL)
    files = [str(p / "JWC_TEMP.TXT") for p in sorted((work / "gen").iterdir())] + sys.argv[4:]
    schema = json.loads(subprocess.run([jwc, "schema"], check=True, capture_output=True).stdout)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    kinds = set()
    for f in files:
        out = subprocess.run([jwc, "read", f], check=True, capture_output=True).stdout
        doc = json.loads(out)
        errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.path))
        if errors:
            e = errors[0]
            sys.exit(f"FAIL: {f}: /{'/'.join(map(str, e.path))}: {e.message}")
        lines = out.decode("utf-8", "surrogatepass").split("\n")
        start = lines.index('"entities":[') + 1
        entity_lines = lines[start:start + len(doc["entities"])]
        for line, entity in zip(entity_lines, doc["entities"]):
            if json.loads(line.rstrip(",")) != entity:
                sys.exit(f"FAIL: {f}: an entity is not on a line of its own: {line[:80]}")
        kinds.update(e["kind"] for e in doc["entities"])
    # The schema is worth as much as what it was tried on: every kind came by.
    every = set(schema["definitions"]["entity"]["properties"]["kind"]["enum"])
    if kinds != every:
        sys.exit(f"FAIL: kinds never seen: {sorted(every - kinds)}")
    # And it refuses what jwc write refuses.
    bad = {"format": "jwc", "version": 1, "entities": [{"kind": "circle", "x": 0, "y": 0}]}
    if validator.is_valid(bad):
        sys.exit("FAIL: the schema takes a circle without its radius")
    print(f"PASS: {len(files)} files valid against the schema")


main()
