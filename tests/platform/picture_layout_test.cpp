#include "platform/pc/picture_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
  int window_width, window_height, picture_width, picture_height;
  PictureArea expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.picture_width << "x" << c.picture_height << " in " << c.window_width << "x" << c.window_height;
}

void ExpectPlaced(PictureArea (*fit)(int, int, int, int), const LayoutCase& c) {
  const PictureArea area = fit(c.window_width, c.window_height, c.picture_width, c.picture_height);
  EXPECT_EQ(area.x, c.expected.x);
  EXPECT_EQ(area.y, c.expected.y);
  EXPECT_EQ(area.width, c.expected.width);
  EXPECT_EQ(area.height, c.expected.height);
}

class FitPictureTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FitPictureTest, PlacesThePicture) { ExpectPlaced(FitPicture, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Windows, FitPictureTest,
    testing::Values(
        // 640 x 480: whole multiples only, centred on black.
        LayoutCase{640, 480, 640, 480, {0, 0, 640, 480}}, LayoutCase{1280, 960, 640, 480, {0, 0, 1280, 960}},
        LayoutCase{1920, 1080, 640, 480, {320, 60, 1280, 960}},  // fullscreen on a 16:9 desktop
        LayoutCase{1000, 1000, 640, 480, {180, 260, 640, 480}}, LayoutCase{1279, 959, 640, 480, {319, 239, 640, 480}},
        LayoutCase{2000, 1500, 640, 480, {40, 30, 1920, 1440}},
        // Smaller than 1x: the largest 4:3 area, fractional.
        LayoutCase{320, 400, 640, 480, {0, 80, 320, 240}}, LayoutCase{600, 300, 640, 480, {100, 0, 400, 300}},
        // 640 x 350: rows 3 times at scale 2 when the window has 1050 rows, 4 times at scale 3.
        LayoutCase{1920, 1080, 640, 350, {320, 15, 1280, 1050}}, LayoutCase{1920, 1440, 640, 350, {0, 20, 1920, 1400}},
        // ... and the 4:3 frame with uneven rows where no whole number fits.
        LayoutCase{640, 480, 640, 350, {0, 0, 640, 480}}, LayoutCase{1280, 960, 640, 350, {0, 0, 1280, 960}},
        // 640 x 200: rows 5 times at scale 2, 7 times at scale 3.
        LayoutCase{1920, 1080, 640, 200, {320, 40, 1280, 1000}}, LayoutCase{1920, 1440, 640, 200, {0, 20, 1920, 1400}},
        LayoutCase{800, 600, 640, 200, {80, 60, 640, 480}}));

class FillPictureTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FillPictureTest, TakesMostOfThePage) { ExpectPlaced(FillPicture, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Pages, FillPictureTest,
    testing::Values(
        // A whole multiple where it takes 80 % of the width or the height.
        LayoutCase{1392, 1038, 640, 480, {56, 39, 1280, 960}},    // a phone turned, 3 device pixels a pixel
        LayoutCase{3840, 2100, 640, 480, {640, 90, 2560, 1920}},  // 4K under the button bar
        LayoutCase{1920, 1050, 640, 350, {320, 0, 1280, 1050}},
        // Otherwise the largest 4:3 area.
        LayoutCase{1170, 878, 640, 480, {0, 0, 1170, 877}},   // a phone's width, 3 device pixels a pixel
        LayoutCase{1280, 872, 640, 480, {59, 0, 1162, 872}},  // a 1280 x 900 desktop page
        LayoutCase{1280, 872, 640, 350, {59, 0, 1162, 872}}, LayoutCase{1080, 1920, 640, 480, {0, 555, 1080, 810}},
        LayoutCase{360, 600, 640, 480, {0, 165, 360, 270}}, LayoutCase{0, 600, 640, 480, {0, 0, 0, 0}}));

TEST(LargestFrameScale, IsTheLargestWholeFrameThatFits) {
  EXPECT_EQ(LargestFrameScale(1920, 1080, 640), 2);
  EXPECT_EQ(LargestFrameScale(1920, 1440, 640), 3);
  EXPECT_EQ(LargestFrameScale(1024, 768, 640), 1);
  EXPECT_EQ(LargestFrameScale(600, 400, 640), 1);  // never below 1
}

TEST(StartWindowSize, IsTheFrameOrTallerForWholeRows) {
  EXPECT_EQ(StartWindowSize(2, 640, 480, 1080).height, 960);
  EXPECT_EQ(StartWindowSize(2, 640, 350, 1080).height, 1050);
  EXPECT_EQ(StartWindowSize(2, 640, 350, 1000).height, 960);  // 1050 rows do not fit: the frame
  EXPECT_EQ(StartWindowSize(2, 640, 200, 1080).height, 1000);
  EXPECT_EQ(StartWindowSize(1, 640, 200, 1080).height, 480);
  EXPECT_EQ(StartWindowSize(3, 640, 350, 1440).width, 1920);
  EXPECT_EQ(StartWindowSize(3, 640, 350, 1440).height, 1440);  // 1400 rows fit inside the frame
}

}  // namespace

namespace {

// Every window pixel over the picture leads to the picture pixel shown there,
// and the window pixel chosen for a picture pixel leads back to it.
TEST(PicturePixelAt, FollowsWhatIsShown) {
  const struct {
    PictureArea area;
    int picture_height;
  } shown[] = {
      {{320, 60, 1280, 960}, 480}, {{0, 15, 1280, 1050}, 350}, {{0, 0, 1280, 960}, 350}, {{0, 80, 320, 240}, 480}};
  for (const auto& [area, height] : shown) {
    for (const Point pixel : {Point{0, 0}, Point{639, height - 1}, Point{17, 100}, Point{320, height / 2}}) {
      const Point window = WindowPixelOf(area, 640, height, pixel);
      EXPECT_TRUE(Contains(area, window));
      if (area.width < 640) continue;  // a smaller picture leaves pixels out
      const Point back = PicturePixelAt(area, 640, height, window);
      EXPECT_EQ(back.x, pixel.x);
      EXPECT_EQ(back.y, pixel.y);
    }
  }
  // 2 x 2 window pixels a picture pixel: the pixel's top-left window pixel and the one before it.
  const PictureArea area{320, 60, 1280, 960};
  EXPECT_EQ(PicturePixelAt(area, 640, 480, Point{320 + 2 * 17, 60 + 2 * 100}).x, 17);
  EXPECT_EQ(PicturePixelAt(area, 640, 480, Point{320 + 2 * 17 - 1, 60}).x, 16);
}

TEST(PicturePixelAt, HoldsTheBlackAroundToTheEdge) {
  const PictureArea area{320, 60, 1280, 960};
  const Point left_above = PicturePixelAt(area, 640, 480, Point{10, 5});
  EXPECT_EQ(left_above.x, 0);
  EXPECT_EQ(left_above.y, 0);
  const Point right_below = PicturePixelAt(area, 640, 480, Point{1900, 1070});
  EXPECT_EQ(right_below.x, 639);
  EXPECT_EQ(right_below.y, 479);
  EXPECT_FALSE(Contains(area, Point{319, 500}));
  EXPECT_FALSE(Contains(area, Point{1600, 500}));
  EXPECT_TRUE(Contains(area, Point{1599, 1019}));
}

}  // namespace
