/*
 * Checks that next_zoom steps along a fixed ladder of levels. An off-ladder level moves to the
 * next ladder level in the chosen direction, the level stays put at 0.5 and 3.0, and Reset gives
 * 1.0. Also checks that parse_zoom reads back what format_zoom writes and rejects text, trailing
 * junk, non-finite values and levels far outside that range.
 */
#include "core/zoom.h"

#include <gtest/gtest.h>

namespace tavrello::shell {
namespace {

TEST(Zoom, StepsLikeABrowserAndStopsAtTheEnds) {
  struct Case {
    double from;
    ZoomChange change;
    double to;
  };
  const Case cases[] = {
      {1.0, ZoomChange::In, 1.1},   {1.1, ZoomChange::In, 1.25},  {1.0, ZoomChange::Out, 0.9},
      {0.5, ZoomChange::Out, 0.5},  {3.0, ZoomChange::In, 3.0},   {1.3, ZoomChange::In, 1.5},
      {1.3, ZoomChange::Out, 1.25}, {2.5, ZoomChange::Reset, 1.0}, {0.67, ZoomChange::In, 0.75},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(next_zoom(c.from, c.change), c.to) << "from " << c.from;
  }
}

TEST(Zoom, RemembersOnlyLevelsThatMakeSense) {
  EXPECT_EQ(parse_zoom(format_zoom(1.25)), 1.25);
  EXPECT_EQ(parse_zoom("0.67\n"), 0.67);
  for (const char* bad : {"", "abc", "1.25x", "0.1", "9", "nan", "inf", "-1"}) {
    EXPECT_FALSE(parse_zoom(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tavrello::shell
