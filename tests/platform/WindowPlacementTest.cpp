// Where a window asked to sit somewhere is placed: kept while the user can
// still grab its title bar on some monitor, otherwise moved onto the nearest
// work area, whatever values a settings file hands in.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/Toolkit_headless.h"
#include "platform/WindowPlacement.h"

namespace {

using tk::ScreenPoint;
using tk::ScreenRect;

// The dialog as the real window measures it: 493 x 239 with a 23-pixel
// title bar (frame and caption). A third of its width is 165 pixels.
constexpr tk::WindowExtent kDialog{493, 239, 23};

// Work areas: the primary monitor less a 40-pixel taskbar at its bottom,
// and a second monitor to its left, taller and higher up.
const ScreenRect kPrimary{0, 0, 1920, 1040};
const ScreenRect kLeftOfPrimary{-1280, -200, 0, 824};

struct PlacementCase {
  const char* name;
  int left, top;
  std::vector<ScreenRect> areas;
  ScreenPoint expected;
};

std::string RowName(const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; }

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsOrMovesOntoTheNearestWorkArea) {
  const PlacementCase& c = GetParam();
  const ScreenPoint p = tk::ReachablePosition(c.left, c.top, kDialog, c.areas);
  EXPECT_EQ(p.x, c.expected.x);
  EXPECT_EQ(p.y, c.expected.y);
}

const std::vector<ScreenRect> kOne{kPrimary};
const std::vector<ScreenRect> kTwo{kPrimary, kLeftOfPrimary};

INSTANTIATE_TEST_SUITE_P(
    Rows, Placement,
    testing::Values(
        PlacementCase{"WhollyInside", 100, 200, kOne, {100, 200}},
        PlacementCase{"NoWorkAreaKeepsThePosition", -5000, 9000, {}, {-5000, 9000}},
        // The body may hang off the screen while the title bar is reachable.
        PlacementCase{"BodyBelowTheWorkArea", 300, 1040 - 23, kOne, {300, 1040 - 23}},
        PlacementCase{"TitleBarOneRowTooLow", 300, 1040 - 22, kOne, {300, 1040 - 239}},
        PlacementCase{"TitleBarOneRowAboveTheTop", 300, -1, kOne, {300, 0}},
        // Exactly a third of the width (165 of 493) on the screen, and one less.
        PlacementCase{"ThirdOfTheTitleBarOnTheRight", 1920 - 165, 100, kOne, {1920 - 165, 100}},
        PlacementCase{"LessThanAThirdOnTheRight", 1920 - 164, 100, kOne, {1920 - 493, 100}},
        PlacementCase{"ThirdOfTheTitleBarOnTheLeft", 165 - 493, 100, kOne, {165 - 493, 100}},
        PlacementCase{"LessThanAThirdOnTheLeft", 164 - 493, 100, kOne, {0, 100}},
        // Touching the screen by one pixel is no longer enough.
        PlacementCase{"OnePixelOnTheScreen", 1919, 500, kOne, {1920 - 493, 500}},
        // Under the taskbar, which is outside the work area.
        PlacementCase{"TitleBarOnTheTaskbar", 400, 1050, kOne, {400, 1040 - 239}},
        // The second monitor lies at negative coordinates.
        PlacementCase{"OnTheLeftMonitor", -1000, -150, kTwo, {-1000, -150}},
        PlacementCase{"AboveTheLeftMonitorsTop", -1000, -300, kTwo, {-1000, -200}},
        // Stored while the left monitor was there; now it is gone.
        PlacementCase{"LeftMonitorUnplugged", -1000, -150, kOne, {0, 0}},
        // Straddling both monitors: the title bar lies half on each.
        PlacementCase{"StraddlingTheTwoMonitors", -246, 300, kTwo, {-246, 300}},
        // Above the primary where only the left monitor reaches: moves onto
        // the primary, whose area it overlaps most.
        PlacementCase{"AboveThePrimary", 600, -150, kTwo, {600, 0}},
        // Far off to the left: nearest is the left monitor.
        PlacementCase{"FarLeft", -100000, 100, kTwo, {-1280, 100}},
        // Values at the ends of an int, as a settings file may hold them.
        PlacementCase{"IntMaxBoth", INT_MAX, INT_MAX, kOne, {1920 - 493, 1040 - 239}},
        PlacementCase{"IntMinBoth", INT_MIN, INT_MIN, kOne, {0, 0}},
        PlacementCase{"IntMaxLeftIntMinTop", INT_MAX, INT_MIN, kTwo, {1920 - 493, 0}},
        PlacementCase{"IntMinLeftIntMaxTop", INT_MIN, INT_MAX, kTwo, {-1280, 824 - 239}},
        // A work area smaller than the window: its top-left corner.
        PlacementCase{"WorkAreaSmallerThanTheWindow", 5000, 5000, {{10, 20, 300, 200}}, {10, 20}},
        // An empty work area is no place to go.
        PlacementCase{
            "EmptyWorkAreaIgnored", 5000, 100, {{0, 0, 0, 0}, kPrimary}, {1920 - 493, 100}}),
    RowName);

// The in-memory window follows the same rule once it has work areas, so that
// the dialog's own tests see where the real window would go.
TEST(HeadlessPlacement, FormsMadeAfterTheWorkAreasAreSetUseThem) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{u"T"};
  tk::TForm plain(toolkit, app, {});
  plain.MoveTo(-5000, 20);
  EXPECT_EQ(plain.Left(), -5000);  // no screen known: as asked
  toolkit.SetWorkAreas({kPrimary});
  tk::TForm placed(toolkit, app, {});
  placed.MoveTo(-5000, 20);
  EXPECT_EQ(placed.Left(), 0);
  EXPECT_EQ(placed.Top(), 20);
}

}  // namespace
