/*
 * Converts colours between RGB, HSV, gamma, linear and 8-bit forms and compares them with worked
 * values. Several conversions are also run backwards and must return the starting colour. Float
 * results allow for rounding where EXPECT_NEAR is used, while byte results must match exactly.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(Color, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h;
        float s;
        float v;
    };
    // In the last row the largest channel is 0.4 and the smallest 0.2, so s = 0.2 / 0.4 = 0.5;
    // green leads, so h = (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12.
    const Case cases[] = {{Color::red(), 0, 1, 1},
                          {Color::green(), 1 / 3.0f, 1, 1},
                          {Color::blue(), 2 / 3.0f, 1, 1},
                          {Color::yellow(), 1 / 6.0f, 1, 1},
                          {Color::magenta(), 5 / 6.0f, 1, 1},
                          {Color::gray(), 0, 0, 0.5f},
                          {Color::black(), 0, 0, 0},
                          {Color(0.2f, 0.4f, 0.3f), 5 / 12.0f, 0.5f, 0.4f}};
    for (const Case& c : cases) {
        // Starting at -1 shows that all three outputs are written, even for grays, which have no
        // real hue.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        // HSV carries no alpha, so the way back is compared with alpha 1.
        EXPECT_TRUE(Color::HSVToRGB(h, s, v) == c.rgb.WithAlpha(1)) << Color::HSVToRGB(h, s, v);
    }
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1, 1) == Color::red());  // hue wraps
    EXPECT_TRUE(Color::HSVToRGB(0, 0, 2.0f, false) == Color::white());
}

TEST(Color, ArithmeticLerpAndGrayscale) {
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    EXPECT_TRUE(Color::red() * Color(0.5f, 1, 1, 0.5f) == Color(0.5f, 0, 0, 0.5f));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red().grayscale(), 0.299f, 1e-6f);
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_TRUE(Color::grey() == Color::gray());
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().gamma().r, 0.5f, 1e-5f);
}

TEST(Color, BytesConvertWithRoundingAndClamping) {
    // 0.5 * 255 = 127.5 rounds up to 128; -0.3 and 2.0 are clamped to the ends.
    const Color32 c(Color(1.0f, 0.5f, -0.3f, 2.0f));
    EXPECT_EQ(c, Color32(255, 128, 0, 255));
    // Casting NaN to an integer is undefined in C++, so it has to become 0 before the cast.
    EXPECT_EQ(Color32(Color(std::nanf(""), 0, 0, 0)).r, 0);
    for (int b : {0, 1, 77, 128, 254, 255}) {
        const Color32 original(static_cast<std::uint8_t>(b), 0, 0, 255);
        EXPECT_EQ(Color32(original.ToColor()), original) << b;
    }
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(128, 50, 5, 128));
    // 200 * 2 = 400 must saturate at 255; wrapping would give 144.
    EXPECT_EQ(Color32::LerpUnclamped(Color32(0, 0, 0, 0), Color32(200, 200, 200, 200), 2.0f),
              Color32(255, 255, 255, 255));
    EXPECT_EQ(Color32::FromRGBA(0x11223344u).ToRGBA(), 0x11223344u);
}

}  // namespace
}  // namespace engine
