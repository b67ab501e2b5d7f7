// Each ease against values worked out by hand from the standard formulas (overshoot 1.70158).
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Ease.h"

using tween::Ease;

namespace {
// One point on one curve. The name goes into the test's name as well as the failure message, so it
// may hold only letters, digits and underscores.
struct EaseCase {
  Ease ease;
  const char* name;
  // Progress through the tween, from 0 at the start to 1 at the end.
  float t;
  // The eased progress, which may leave the range 0 to 1 for the elastic and back curves.
  float expected;
};

// Three rows for each ease, kept together and in the order 0.25, 0.5, 0.8, because the test names
// are numbered by position modulo 3. The three points fall in the first half, on the middle and in
// the second half, so both branches of an in-out curve are met: InOutQuad gives 2 * 0.25 * 0.25 =
// 0.125 in the first and 1 - 0.4 * 0.4 / 2 = 0.92 in the second.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, "Linear", 0.25f, 0.25f},
    {Ease::Linear, "Linear", 0.50f, 0.5f},
    {Ease::Linear, "Linear", 0.80f, 0.8f},
    {Ease::InSine, "InSine", 0.25f, 0.07612047f},
    {Ease::InSine, "InSine", 0.50f, 0.2928932f},
    {Ease::InSine, "InSine", 0.80f, 0.690983f},
    {Ease::OutSine, "OutSine", 0.25f, 0.3826834f},
    {Ease::OutSine, "OutSine", 0.50f, 0.7071068f},
    {Ease::OutSine, "OutSine", 0.80f, 0.9510565f},
    {Ease::InOutSine, "InOutSine", 0.25f, 0.1464466f},
    {Ease::InOutSine, "InOutSine", 0.50f, 0.5f},
    {Ease::InOutSine, "InOutSine", 0.80f, 0.9045085f},
    {Ease::InQuad, "InQuad", 0.25f, 0.0625f},
    {Ease::InQuad, "InQuad", 0.50f, 0.25f},
    {Ease::InQuad, "InQuad", 0.80f, 0.64f},
    {Ease::OutQuad, "OutQuad", 0.25f, 0.4375f},
    {Ease::OutQuad, "OutQuad", 0.50f, 0.75f},
    {Ease::OutQuad, "OutQuad", 0.80f, 0.96f},
    {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
    {Ease::InOutQuad, "InOutQuad", 0.50f, 0.5f},
    {Ease::InOutQuad, "InOutQuad", 0.80f, 0.92f},
    {Ease::InCubic, "InCubic", 0.25f, 0.015625f},
    {Ease::InCubic, "InCubic", 0.50f, 0.125f},
    {Ease::InCubic, "InCubic", 0.80f, 0.512f},
    {Ease::OutCubic, "OutCubic", 0.25f, 0.578125f},
    {Ease::OutCubic, "OutCubic", 0.50f, 0.875f},
    {Ease::OutCubic, "OutCubic", 0.80f, 0.992f},
    {Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625f},
    {Ease::InOutCubic, "InOutCubic", 0.50f, 0.5f},
    {Ease::InOutCubic, "InOutCubic", 0.80f, 0.968f},
    {Ease::InQuart, "InQuart", 0.25f, 0.00390625f},
    {Ease::InQuart, "InQuart", 0.50f, 0.0625f},
    {Ease::InQuart, "InQuart", 0.80f, 0.4096f},
    {Ease::OutQuart, "OutQuart", 0.25f, 0.6835938f},
    {Ease::OutQuart, "OutQuart", 0.50f, 0.9375f},
    {Ease::OutQuart, "OutQuart", 0.80f, 0.9984f},
    {Ease::InOutQuart, "InOutQuart", 0.25f, 0.03125f},
    {Ease::InOutQuart, "InOutQuart", 0.50f, 0.5f},
    {Ease::InOutQuart, "InOutQuart", 0.80f, 0.9872f},
    {Ease::InQuint, "InQuint", 0.25f, 0.0009765625f},
    {Ease::InQuint, "InQuint", 0.50f, 0.03125f},
    {Ease::InQuint, "InQuint", 0.80f, 0.32768f},
    {Ease::OutQuint, "OutQuint", 0.25f, 0.7626953f},
    {Ease::OutQuint, "OutQuint", 0.50f, 0.96875f},
    {Ease::OutQuint, "OutQuint", 0.80f, 0.99968f},
    {Ease::InOutQuint, "InOutQuint", 0.25f, 0.015625f},
    {Ease::InOutQuint, "InOutQuint", 0.50f, 0.5f},
    {Ease::InOutQuint, "InOutQuint", 0.80f, 0.99488f},
    {Ease::InExpo, "InExpo", 0.25f, 0.005524272f},
    {Ease::InExpo, "InExpo", 0.50f, 0.03125f},
    {Ease::InExpo, "InExpo", 0.80f, 0.25f},
    {Ease::OutExpo, "OutExpo", 0.25f, 0.8232233f},
    {Ease::OutExpo, "OutExpo", 0.50f, 0.96875f},
    {Ease::OutExpo, "OutExpo", 0.80f, 0.9960938f},
    {Ease::InOutExpo, "InOutExpo", 0.25f, 0.015625f},
    {Ease::InOutExpo, "InOutExpo", 0.50f, 0.5f},
    {Ease::InOutExpo, "InOutExpo", 0.80f, 0.9921875f},
    {Ease::InCirc, "InCirc", 0.25f, 0.03175416f},
    {Ease::InCirc, "InCirc", 0.50f, 0.1339746f},
    {Ease::InCirc, "InCirc", 0.80f, 0.4f},
    {Ease::OutCirc, "OutCirc", 0.25f, 0.6614378f},
    {Ease::OutCirc, "OutCirc", 0.50f, 0.8660254f},
    {Ease::OutCirc, "OutCirc", 0.80f, 0.9797959f},
    {Ease::InOutCirc, "InOutCirc", 0.25f, 0.0669873f},
    {Ease::InOutCirc, "InOutCirc", 0.50f, 0.5f},
    {Ease::InOutCirc, "InOutCirc", 0.80f, 0.9582576f},
    {Ease::InElastic, "InElastic", 0.25f, -0.005524272f},
    {Ease::InElastic, "InElastic", 0.50f, -0.015625f},
    {Ease::InElastic, "InElastic", 0.80f, -0.125f},
    {Ease::OutElastic, "OutElastic", 0.25f, 0.9116117f},
    {Ease::OutElastic, "OutElastic", 0.50f, 1.015625f},
    {Ease::OutElastic, "OutElastic", 0.80f, 1.001953f},
    {Ease::InOutElastic, "InOutElastic", 0.25f, 0.01196944f},
    {Ease::InOutElastic, "InOutElastic", 0.50f, 0.5f},
    {Ease::InOutElastic, "InOutElastic", 0.80f, 1.003906f},
    {Ease::InBack, "InBack", 0.25f, -0.06413656f},
    {Ease::InBack, "InBack", 0.50f, -0.0876975f},
    {Ease::InBack, "InBack", 0.80f, 0.2941978f},
    {Ease::OutBack, "OutBack", 0.25f, 0.8174097f},
    {Ease::OutBack, "OutBack", 0.50f, 1.087697f},
    {Ease::OutBack, "OutBack", 0.80f, 1.046451f},
    {Ease::InOutBack, "InOutBack", 0.25f, -0.09968184f},
    {Ease::InOutBack, "InOutBack", 0.50f, 0.5f},
    {Ease::InOutBack, "InOutBack", 0.80f, 1.092556f},
    {Ease::InBounce, "InBounce", 0.25f, 0.02734375f},
    {Ease::InBounce, "InBounce", 0.50f, 0.234375f},
    {Ease::InBounce, "InBounce", 0.80f, 0.6975f},
    {Ease::OutBounce, "OutBounce", 0.25f, 0.4726562f},
    {Ease::OutBounce, "OutBounce", 0.50f, 0.765625f},
    {Ease::OutBounce, "OutBounce", 0.80f, 0.94f},
    {Ease::InOutBounce, "InOutBounce", 0.25f, 0.1171875f},
    {Ease::InOutBounce, "InOutBounce", 0.50f, 0.5f},
    {Ease::InOutBounce, "InOutBounce", 0.80f, 0.88625f},
};

// Holds no state of its own; it only ties the rows of the table to the test below through
// GetParam.
class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// Runs once for each row, so a wrong curve fails under its own name and the other rows still run.
TEST_P(EaseValues, MatchesStandardFormula) {
  const EaseCase& c = GetParam();
  // The tolerance is absolute and leaves room for the rounding of the table and of float
  // arithmetic. For tiny values it is loose in proportion: for InQuint at 0.25, about 0.00098, it
  // allows an error of some 2%.
  EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 2e-5f) << c.name << " at " << c.t;
  // Every ease starts at 0 and lands on 1.
  EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, 0.f), 0.f) << c.name;
  // The ends are compared almost bit for bit. The plain exponential curve, 2 to the power 10 * (t
  // - 1), is 1/1024 at 0 and would fail here, so such a curve has to treat its ends as special
  // cases.
  EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, 1.f), 1.f) << c.name;
}

// Names a row by its ease and its place among the three, so InSine at 0.5 is "InSine_1". Test
// names must be unique within the suite: a fourth row for one ease would repeat a number, and a
// missing row would shift the numbers of the eases after it.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseValues, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.index % 3); });

// Pins the two defaults, since tweens that set no ease of their own take their shape from them.
TEST(Ease, DefaultIsOutQuadAndBackOvershoots) {
  EXPECT_EQ(tween::kDefaultEase, Ease::OutQuad);
  EXPECT_FLOAT_EQ(tween::kDefaultOvershoot, 1.70158f);
  // Out-back peaks about 10% past the end; a larger overshoot goes further.
  EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.6f), 1.09f);
  // The third argument is the overshoot. At 0.6 the curve is 1 - (s + 1) * 0.064 + s * 0.16, which
  // gives about 1.099 for the default and 1.224 for 3.
  EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.6f, 3.f), tween::Evaluate(Ease::OutBack, 0.6f));
  // The in-out curve is symmetric about its middle, so 0.2 mirrors the table's row for 0.8: 1 -
  // 1.092556 is about -0.093, below the start.
  EXPECT_LT(tween::Evaluate(Ease::InOutBack, 0.2f), 0.f);
}

}  // namespace
