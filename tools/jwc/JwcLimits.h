// How much jwc takes in. The JSON is read as a stream, so its size never
// costs memory by itself; what it describes goes into the data object, whose
// size follows the entities. A limit far above any drawing the host hands
// over keeps a runaway or hostile file from taking the machine's memory
// (a 1M-segment plan gives about 150 MB of JSON).
#pragma once

#include <cstdint>

constexpr std::uint64_t kJsonLimit = std::uint64_t{1} << 30;  // 1 GiB
