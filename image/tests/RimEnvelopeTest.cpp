// SPDX-License-Identifier: MIT
#include "image/RimEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace zv {
namespace {

constexpr double kX = 400, kY = 300, kR = 320; // tolerance r/160 = 2 px

// One point per sector, at the middle of the sector, radius(s) from the
// centre.
TRimEnvelope Envelope(const std::function<double(int sector)>& radius) {
    TRimEnvelope envelope;
    for (int s = 0; s < kEnvelopeSectors; ++s) {
        const double a = (s + 0.5) * 2 * std::numbers::pi / kEnvelopeSectors;
        envelope.Points[s] = {kX + radius(s) * std::cos(a), kY + radius(s) * std::sin(a)};
        envelope.Sector[s] = s;
    }
    envelope.Count = kEnvelopeSectors;
    return envelope;
}

TEST(RimEnvelope, TheRimWinsOverPointsInsideIt) {
    const std::function<double(int)> cases[] = {
        // rim in 20 sectors spread round the turn, canopy far inside elsewhere
        [](int s) { return s % 12 < 5 ? kR : kR - 40 - s; },
        // an even canopy top just inside the rim, in more sectors than the
        // rim: the circle through it has the rim's points just beyond it
        [](int s) { return s % 12 < 5 ? kR : kR - 3.5; },
    };
    for (const auto& radius : cases) {
        const std::optional<TImageCircle> circle = FitRimEnvelope(Envelope(radius), 10, 1000);
        ASSERT_TRUE(circle);
        EXPECT_NEAR(circle->CenterX, kX, 0.01);
        EXPECT_NEAR(circle->CenterY, kY, 0.01);
        EXPECT_NEAR(circle->Radius, kR, 0.01);
    }
}

TEST(RimEnvelope, RefusesWhatDoesNotPinACircle) {
    const std::function<double(int)> cases[] = {
        // the rim in 16 sectors only
        [](int s) { return s % 3 == 0 ? kR : kR - 40; },
        // the rim over half the turn only
        [](int s) { return s < 24 ? kR : kR - 40; },
        // four sectors well beyond the circle the others lie on
        [](int s) { return s % 12 == 6 ? kR + 30 : kR; },
    };
    for (const auto& radius : cases) {
        EXPECT_FALSE(FitRimEnvelope(Envelope(radius), 10, 1000));
    }
}

} // namespace
} // namespace zv
