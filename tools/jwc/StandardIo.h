// The process's own standard streams as a JwcIo, in binary mode.
#pragma once

#include <memory>

#include "tools/jwc/JwcCommand.h"

std::unique_ptr<JwcIo> MakeStandardIo();
