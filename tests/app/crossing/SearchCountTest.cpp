// Each outer segment's pairs are searched once, whatever the thread plan and
// however often its block fills up with crossings: a segment searched again
// costs its whole search again, which on a segment crossing thousands of
// others is most of the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/crossing/BlockSearch.h"
#include "app/crossing/CrossRules.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossScanSets.h"
#include "platform/ThreadPlan.h"

namespace {

namespace sets = crossscan_sets;

// The searches of each outer index, counted on whichever thread searches.
std::unique_ptr<std::atomic<int>[]> searches;
size_t searchesSize = 0;

void CountSearch(int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) < searchesSize) {
    searches[static_cast<size_t>(index)].fetch_add(1, std::memory_order_relaxed);
  }
}

struct CountedSet {
  const char* name;
  std::vector<TJwwEntLine> (*make)();
  // 0: the scan's own limit on a block's crossings.
  int blockCrossings;
};

void PrintTo(const CountedSet& c, std::ostream* os) { *os << c.name; }

// Sets where some segments have far more crossings than a block holds, at
// the start of the range, in its middle and at its end, and a grid whose
// every line does; large enough for the scan's own threads.
const CountedSet kSets[] = {
    {"HatchOf40kLinesFirst", [] { return sets::Hatch(40000, 4); }, 0},
    // Out of order, the long lines fall in the middle of blocks searched in
    // leaf order.
    {"HatchOf40kShuffled",
     [] {
       std::vector<TJwwEntLine> v = sets::Hatch(40000, 4);
       sets::Shuffle(v, 2);
       return v;
     },
     0},
    {"HatchLinesInTheMiddle", [] { return sets::Hatch(12000, 4, 6000); }, 500},
    {"HatchLinesLast", [] { return sets::Hatch(12000, 4, 12000); }, 500},
    {"GridOfLongLines", [] { return sets::LineGrid(10, 9000, 1.0); }, 2000},
    {"PieceGrid", [] { return sets::PieceGrid(68, 68, 1.0); }, 100},
    {"PlanWithDimensions",
     [] {
       std::vector<TJwwEntLine> v = sets::BuildingPlan(20000, 5);
       sets::Decorate(v, 6, 0.1, 0.1);
       return v;
     },
     200},
};

class SearchCount : public testing::TestWithParam<CountedSet> {};

TEST_P(SearchCount, EverySegmentIsSearchedOnceOnEveryPlan) {
  const std::vector<TJwwEntLine> lines = GetParam().make();
  const int n = static_cast<int>(lines.size());
  ASSERT_GE(n, 8192) << "too small for the scan's own threads";
  for (const unsigned cores : {1u, 2u, 8u}) {
    SCOPED_TRACE("plan for " + std::to_string(cores) + " cores");
    const platform::ThreadPlan plan = platform::PlanThreads(cores);
    platform::PlanExactly(&plan);
    searchesSize = lines.size();
    searches = std::make_unique<std::atomic<int>[]>(searchesSize);
    crossing_detail::SetSearchHook(CountSearch);
    size_t crossings = 0;
    CrossScanOptions options;
    options.blockCrossings = GetParam().blockCrossings;
    ScanCrossingsKeyed(
        lines, n, [](int) {}, [&](double, double, const TCrossPointSet::Key&) { ++crossings; }, {},
        options);
    crossing_detail::SetSearchHook(nullptr);
    platform::PlanExactly(nullptr);
    EXPECT_GT(crossings, 0u);
    size_t wrong = 0;
    for (int i = 0; i < n; ++i) {
      const TJwwEntLine& s = lines[static_cast<size_t>(i)];
      const int expected = i < n - 1 && !IsDimension(s) && !HasNaN(s) ? 1 : 0;
      const int got = searches[static_cast<size_t>(i)].load();
      if (got != expected && ++wrong <= 5) {
        ADD_FAILURE() << "segment " << i << " searched " << got << " times";
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, SearchCount, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<CountedSet>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
