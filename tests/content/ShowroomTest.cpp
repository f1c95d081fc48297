// The showroom as a stage: the vehicle on show turns on the turntable, the cash counter answers
// a purchase, and the lineup shows the whole range.
#include <gtest/gtest.h>

#include <cmath>

#include "content/BuildList.h"
#include "content/common/CounterPulse.h"
#include "content/shell/Turntable.h"
#include "game/shell/CarSelectionScreen.h"
#include "platform/engine.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class ShowroomTest : public ::testing::Test {
protected:
    void SetUp() override { content::InstallBuildList(); }
    engine::testing::Harness h;
};

// Heading about the vertical axis in degrees: 0 along +z, 90 along +x. The result jumps between
// 180 and -180, so turns are measured with DeltaAngle and not by subtraction.
float Yaw(const Transform* t) {
    return std::atan2(t->forward().x, t->forward().z) * Mathf::Rad2Deg;
}

TEST_F(ShowroomTest, TheTurntableTurnsTheVehicleOnShowInPlace) {
    h.LoadScene("CarSelection");
    h.Advance(1.0);  // standing on the table
    auto* table = FindObjectOfType<Turntable>();
    ASSERT_NE(table, nullptr);
    vehicle::VehicleController* shown = vehicle::ActivePlayerVehicle();
    ASSERT_NE(shown, nullptr);
    const Vector3 at = shown->transform()->position();
    const float yaw = Yaw(shown->transform()), tableYaw = Yaw(table->transform());
    h.Advance(2.0);
    const float turned = Mathf::DeltaAngle(yaw, Yaw(shown->transform()));
    // Two seconds at the table's own rate, within 2 degrees. DeltaAngle gives the shorter way
    // round, so this holds only while the table turns less than 180 degrees in that time.
    EXPECT_NEAR(turned, 2.0f * table->degreesPerSecond, 2.0f);
    // Vehicle and table must turn by the same amount: the vehicle is carried round and does not
    // slip.
    EXPECT_NEAR(Mathf::DeltaAngle(tableYaw, Yaw(table->transform())), turned, 2.0f);
    const Vector3 now = shown->transform()->position();
    // Height is set to zero on both points, so only drift across the table counts and not movement
    // on the suspension.
    EXPECT_LT(Vector3::Distance({now.x, 0, now.z}, {at.x, 0, at.z}), 0.05f);
    EXPECT_GT(shown->transform()->up().y, 0.99f);
    EXPECT_TRUE(shown->IsGrounded());
    EXPECT_LT(shown->speed(), 1.0f);

    // The next vehicle comes on at its place and turns from there; the one put away stays.
    auto* screen = FindObjectOfType<CarSelectionScreen>();
    screen->NextVehicle();
    h.Advance(1.0);
    // Read once the vehicle is off the stage. `shown` still points to it, because the showroom
    // keeps the vehicles it puts away.
    const float hiddenYaw = Yaw(shown->transform());
    EXPECT_NE(vehicle::ActivePlayerVehicle(), shown);
    h.Advance(1.0);
    // Compared almost exactly, unlike the turns above: a hidden vehicle must not move with the
    // table at all.
    EXPECT_FLOAT_EQ(Yaw(shown->transform()), hiddenYaw);
}

TEST_F(ShowroomTest, TheCashCounterPulsesWhenAPurchaseSpendsCash) {
    Settings::SetInt("Cash", 5000);
    h.LoadScene("CarSelection");
    h.Advance(1.0);
    auto* pulse = FindObjectOfType<content::CounterPulse>();
    ASSERT_NE(pulse, nullptr);
    ASSERT_TRUE(pulse->label);
    EXPECT_EQ(pulse->label->text, "5000");
    EXPECT_FALSE(pulse->pulsing());  // the cash shown on arrival is no change

    auto* screen = FindObjectOfType<CarSelectionScreen>();
    screen->NextVehicle();
    // Buys the vehicle on show, here number 1 at 4000, which takes the counter from 5000 to 1000.
    screen->BuyGun();
    h.Frame();
    h.Frame();
    EXPECT_EQ(pulse->label->text, "1000");
    EXPECT_TRUE(pulse->pulsing());
    // Caught in mid-pulse, while the label is enlarged. A second later it must be back at exactly
    // 1, so that repeated pulses cannot leave it larger.
    EXPECT_GT(pulse->label->transform()->localScale().x, 1.0f);
    h.Advance(1.0);
    EXPECT_FALSE(pulse->pulsing());
    EXPECT_FLOAT_EQ(pulse->label->transform()->localScale().x, 1.0f);
}

TEST_F(ShowroomTest, TheLineupParksEveryVehicleSideBySide) {
    h.LoadScene("showroom-lineup");
    h.Advance(1.5);
    auto vehicles = FindObjectsOfType<vehicle::VehicleController>();
    // One vehicle for each template. The loop relies on the search returning them in template
    // order, which it checks through templateIndex.
    ASSERT_EQ(static_cast<int>(vehicles.size()), vehicle::TemplateCount());
    for (size_t i = 0; i < vehicles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vehicles[i]->templateIndex, static_cast<int>(i));
        EXPECT_TRUE(vehicles[i]->IsGrounded());
        EXPECT_GT(vehicles[i]->transform()->up().y, 0.99f);
        if (i > 0) {
            // Each vehicle stands more than 2 units further along x than the one before it, so
            // that neighbours do not overlap.
            EXPECT_GT(vehicles[i]->transform()->position().x,
                      vehicles[i - 1]->transform()->position().x + 2.0f);
        }
    }
    // The lineup is for display only: none of its vehicles may become the player's.
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);
}

}  // namespace
