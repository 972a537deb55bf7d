// The JSON Schema of the format, as tools/jwc/jwc.schema.json holds it.
#pragma once

#include <string_view>

std::string_view JwcSchemaText();
