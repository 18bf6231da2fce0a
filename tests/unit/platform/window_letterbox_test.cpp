// The picture's rectangle in a window of another shape.
#include <gtest/gtest.h>

#include "platform/plat_window.h"

namespace {

TEST(LetterboxTest, LargestCentredRectangleOfThePicturesShape) {
    struct Case {
        int aw, ah, pw, ph;
        plat::ViewRect want;
    } cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},       // same size
        {1280, 1024, 800, 600, {0, 32, 1280, 960}},   // taller desktop: bars above and below
        {1920, 1080, 800, 600, {240, 0, 1440, 1080}}, // wider desktop: bars at the sides
        {1600, 1200, 640, 480, {0, 0, 1600, 1200}},   // same shape, larger
        {1366, 768, 1024, 768, {171, 0, 1024, 768}},  // odd margin: the extra pixel goes right
        {800, 600, 0, 0, {0, 0, 800, 600}},           // no picture: the whole area
        {0, 0, 800, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        plat::ViewRect r = plat::LetterboxRect(c.aw, c.ah, c.pw, c.ph);
        EXPECT_EQ(r.x, c.want.x) << c.aw << "x" << c.ah;
        EXPECT_EQ(r.y, c.want.y) << c.aw << "x" << c.ah;
        EXPECT_EQ(r.w, c.want.w) << c.aw << "x" << c.ah;
        EXPECT_EQ(r.h, c.want.h) << c.aw << "x" << c.ah;
    }
}

} // namespace
