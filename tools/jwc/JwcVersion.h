// The tool's version, the project's (set by CMake).
#pragma once

constexpr const char* kJwcVersion = JWC_VERSION;
