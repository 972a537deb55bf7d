// The JSON of docs/jwc.md read into a data object: the header fields and the
// entity store, as the library's own reader would have filled them from the
// transfer file, so that its re-emission writes the answer.
#pragma once

#include "tools/jwc/JsonReader.h"
#include "transfer/JwwGaibu.h"

// Reads the whole document into g (a fresh object); returns the header's
// "replaceUnencodable". Throws JsonError at the first mistake; g is then half
// filled and is to be dropped.
bool ReadAnswerJson(JsonReader& r, TJGdata& g);

// Throws JsonError for the first entity whose text or font the answer's
// encoding cannot hold, naming the entity, the member and the character.
void CheckEncodable(const TJGdata& g);
