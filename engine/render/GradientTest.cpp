/*
 * Checks the gradient without keys, then before, between, on and past keys whose colour and alpha
 * times differ.
 */
#include "engine/render/Gradient.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(GradientTest, ColourAndAlphaBlendBetweenTheirOwnKeysAndHoldBeyondThem) {
    engine::Gradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3F), Color(1, 1, 1, 1)) << "no keys: opaque white";
    gradient.colorKeys = {{Color(1, 0, 0, 1), 0.2F}, {Color(0, 0, 1, 1), 0.6F}};
    gradient.alphaKeys = {{1, 0}, {0, 1}};
    struct Case {
        float time;
        Color expected;
    };
    // At 0.4 the colour is halfway from 0.2 to 0.6, giving half red and half blue, while alpha has
    // run 0.4 of its way from 1 to 0, leaving 0.6.
    for (Case c : {Case{0, Color(1, 0, 0, 1)}, Case{0.4F, Color(0.5F, 0, 0.5F, 0.6F)},
                   Case{0.6F, Color(0, 0, 1, 0.4F)}, Case{2, Color(0, 0, 1, 0)}}) {
        SCOPED_TRACE(c.time);
        const Color got = gradient.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5F);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5F);
        EXPECT_NEAR(got.a, c.expected.a, 1e-5F);
    }
}

}  // namespace
