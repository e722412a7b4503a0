// The motorbike's companions on their own: the skid-mark ring (spacing, strips, opacity, the wrap at 2048),
// the crash's bone copy between skeletons that differ in their optional bones, the bike switcher (an empty
// list, one bike on at a time), the rider shown for a stored character outside the roster, and the input
// provider on a HUD without bike buttons.

#include <cmath>
#include <string>
#include <vector>

#include "BikeFixture.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Skeleton.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Mesh.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "gameplay/vehicles/bike_physics/BikeSwitcher.h"
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"
#include "gameplay/vehicles/bike_physics/ResetBike.h"
#include "gameplay/vehicles/bike_physics/SkidmarkController.h"

namespace ruzo::test {
namespace {

using engine::HumanBodyBones;
using engine::Vector3;
using MotoDyn::SkidmarkController;

// Runs the skid-mark component without any bike: the tests call AddSkidMark themselves and read
// the sections it stored.
class Skidmarks : public ::testing::Test {
protected:
    Skidmarks() : gw(1.0 / 60.0) {
        engine::GameObject* go = gw.world.Create("Skidmarks");
        // Placed off the origin on purpose, so that the first check can tell the component moved
        // itself back to zero.
        go->transform().SetPosition({5.0f, 1.0f, 5.0f});
        marks = go->AddComponent<SkidmarkController>();
    }
    // `last` is the index returned for the previous mark, which the new one may join; -1 means
    // there is nothing to join.
    int Add(float x, float z, float opacity, int last) {
        return marks->AddSkidMark({x, 0.0f, z}, Vector3::up(), opacity, last);
    }
    GameplayWorld gw;
    SkidmarkController* marks = nullptr;
};

TEST_F(Skidmarks, StripsFollowTheSpacingAndTheOpacity) {
    EXPECT_EQ(marks->transform().position(), Vector3::zero()) << "marks are world positions";
    struct Case {
        const char* what;
        float z, opacity;
        int expected;   // index returned (-2: the previous call's result)
        int lastIndex;  // of the written section (-1 starts a strip)
        int alpha;
    };
    // The rows depend on their order, as each passes on the index the one before returned. After
    // the mark at 1.9 the zero-opacity row returns -1, so the mark at 2.9 starts a new strip. Half
    // opacity is 0.5 * 255 = 127.5, stored as 128.
    const Case cases[] = {
        {"first mark starts a strip", 0.0f, 1.0f, 0, -1, 255},
        {"0.2 m on is too close", 0.2f, 1.0f, -2, 0, 255},
        {"0.5 m on joins the strip", 0.5f, 0.5f, 1, 0, 128},
        {"opacity above 1 counts as 1", 1.0f, 3.0f, 2, 1, 255},
        {"a gap of 0.9 m starts a new strip", 1.9f, 1.0f, 3, -1, 255},
        {"zero opacity adds nothing", 2.4f, 0.0f, -1, -1, 0},
        {"after it the next mark starts a strip", 2.9f, 1.0f, 4, -1, 255},
        {"negative opacity adds nothing", 3.4f, -0.5f, -1, -1, 0},
    };
    int last = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int got = Add(0.0f, c.z, c.opacity, last);
        EXPECT_EQ(got, c.expected == -2 ? last : c.expected);
        // Rows that wrote no section have nothing to compare, so their lastIndex and alpha values
        // are not read.
        if (got >= 0 && c.expected != -2) {
            EXPECT_EQ(marks->section(got).LastIndex, c.lastIndex);
            EXPECT_EQ(marks->section(got).Colour[3], c.alpha);
            EXPECT_NEAR(marks->section(got).Pos.y, SkidmarkController::kGroundOffset, 1e-6f);
        }
        last = got;
    }
    // A joined section spans the mark's width across its way.
    const auto& joined = marks->section(1);
    EXPECT_NEAR(Vector3::Distance(joined.Posl, joined.Posr), marks->SkidmarkWidth, 1e-4f);
    // The strip runs along z, so both edges must share the centre's z and differ from it only
    // sideways.
    EXPECT_NEAR(joined.Posl.z, joined.Pos.z, 1e-4f);
}

TEST_F(Skidmarks, TheRingWrapsAfter2048AndOverwritesTheOldest) {
    int last = -1;
    // Half a metre is a spacing that joins, so this lays one unbroken strip that fills slots 0 to
    // 2047.
    for (int i = 0; i < SkidmarkController::kMaxMarks; ++i)
        last = Add(0.0f, 0.5f * static_cast<float>(i), 1.0f, last);
    EXPECT_EQ(last, SkidmarkController::kMaxMarks - 1);
    // markIndex is the slot the next mark goes to; after the last slot it is back at 0.
    EXPECT_EQ(marks->markIndex(), 0);
    const float z = 0.5f * static_cast<float>(SkidmarkController::kMaxMarks);
    EXPECT_EQ(Add(0.0f, z, 1.0f, last), 0) << "the 2049th mark takes the first slot";
    EXPECT_EQ(marks->markIndex(), 1);
    EXPECT_NEAR(marks->section(0).Pos.z, z, 1e-3f);
    // The strip goes on across the wrap: slot 0 now links back to slot 2047.
    EXPECT_EQ(marks->section(0).LastIndex, SkidmarkController::kMaxMarks - 1);
    // No frames are stepped in this test, so the mesh is uploaded by hand. Every section owns four
    // vertices, 8192 in all.
    marks->UploadIfUpdated();
    ASSERT_NE(marks->mesh(), nullptr);
    EXPECT_EQ(marks->mesh()->vertexCount(), 4 * SkidmarkController::kMaxMarks);
}

TEST(RagdollBones, TheCopySkipsBonesEitherSkeletonLacks) {
    GameplayWorld gw;
    // Builds a skeleton of hips, spine and head plus one extra bone that the other skeleton lacks.
    // Parents are added first because children refer to them by the index AddBone returns.
    auto build = [&](const char* name, HumanBodyBones extra, float at) {
        engine::GameObject* go = gw.world.Create(name);
        go->transform().SetPosition({at, 0.0f, 0.0f});
        auto* s = go->AddComponent<engine::Skeleton>();
        const int hips = s->AddBone("Hips", HumanBodyBones::Hips, -1, {0.0f, 1.0f, 0.0f});
        const int spine = s->AddBone("Spine", HumanBodyBones::Spine, hips, {0.0f, 0.2f, 0.0f});
        s->AddBone("Head", HumanBodyBones::Head, spine, {0.0f, 0.5f, 0.0f});
        s->AddBone(std::string(engine::HumanBodyBoneName(extra)), extra, hips, {0.1f, -0.5f, 0.2f});
        return s;
    };
    engine::Skeleton* live = build("Live", HumanBodyBones::LeftToes, 0.0f);
    engine::Skeleton* ragdoll = build("Ragdoll", HumanBodyBones::Jaw, 10.0f);
    // Bends the live spine so the two poses differ; without it a copy that ignored rotation could
    // pass.
    live->GetBone(HumanBodyBones::Spine)->SetLocalRotation(engine::Quaternion::Euler(30.0f, 0.0f, 0.0f));
    const Vector3 jawBefore = ragdoll->GetBone(HumanBodyBones::Jaw)->localPosition();
    // The result counts the bones copied: hips, spine and head. The toes exist only on the live
    // side and the jaw only on the ragdoll.
    EXPECT_EQ(MotoDyn::RagdollActivator::CopyBonePoses(*live, *ragdoll), 3);
    for (HumanBodyBones kind : {HumanBodyBones::Hips, HumanBodyBones::Spine, HumanBodyBones::Head}) {
        // The skeletons were built 10 m apart, so matching world positions show that the ragdoll
        // was brought to where the live body is.
        EXPECT_LT(Vector3::Distance(ragdoll->GetBone(kind)->position(), live->GetBone(kind)->position()),
                  1e-4f);
        EXPECT_LT(
            engine::Quaternion::Angle(ragdoll->GetBone(kind)->rotation(), live->GetBone(kind)->rotation()),
            0.01f);
    }
    EXPECT_EQ(ragdoll->GetBone(HumanBodyBones::LeftToes), nullptr);
    EXPECT_EQ(ragdoll->GetBone(HumanBodyBones::Jaw)->localPosition(), jawBefore)
        << "the jaw only follows its parent";
}

TEST(BikeSwitcherTest, AnEmptyListDoesNothingAndOnlyTheCurrentBikeIsOn) {
    GameplayWorld gw;
    auto* empty = gw.world.Create("EmptySwitcher")->AddComponent<MotoDyn::BikeSwitcher>();
    empty->SwitchToNextBike();
    empty->SwitchToPreviousBike();
    EXPECT_EQ(empty->GetCurrentBike(), nullptr);

    std::vector<engine::GameObject*> bikes;
    for (const char* name : {"A", "B", "C"}) bikes.push_back(gw.world.Create(name));
    engine::GameObject* holder = gw.world.Create("Switcher");
    // The holder is off while the list is filled, so the switcher starts up with all three bikes
    // in it. No frame is stepped before the first check: switching the holder on is enough to
    // leave just A on.
    holder->SetActive(false);
    auto* switcher = holder->AddComponent<MotoDyn::BikeSwitcher>();
    for (engine::GameObject* b : bikes) switcher->bikes.push_back(b);
    holder->SetActive(true);
    // One character per bike, its name if on and a dash if off, so "A--" shows at once that
    // exactly one is on.
    auto on = [&] {
        std::string s;
        for (engine::GameObject* b : bikes) s += b->activeSelf() ? b->name : "-";
        return s;
    };
    EXPECT_EQ(on(), "A--");
    // Going back from the first bike wraps to the last. The two steps forward then go from C over
    // the end to A and on to B.
    switcher->SwitchToPreviousBike();
    EXPECT_EQ(on(), "--C");
    switcher->SwitchToNextBike();
    switcher->SwitchToNextBike();
    EXPECT_EQ(on(), "-B-");
    EXPECT_EQ(switcher->GetCurrentBike(), bikes[1]);
}

class Riders : public BikeTest {};

TEST_F(Riders, TheResetButtonsPutTheCurrentBikeBackAndBringACrashedOneBack) {
    MotoDyn::MotoDynController& b = Spawn({3.0f, 0.0f, 4.0f});
    engine::GameObject* host = gw.world.Create("Buttons");
    // Kept off until the switcher, the bike and both buttons are wired, so that ResetBike finds
    // them when it starts.
    host->SetActive(false);
    auto* switcher = host->AddComponent<MotoDyn::BikeSwitcher>();
    switcher->bikes.push_back(&b.gameObject());
    auto* reset = host->AddComponent<MotoDyn::ResetBike>();
    reset->bikeSwitcher = switcher;
    auto* resetButton = gw.world.Create("Reset")->AddComponent<engine::Button>();
    auto* unRagdoll = gw.world.Create("UnRagdoll")->AddComponent<engine::Button>();
    reset->resetBikeButton = resetButton;
    reset->UnRagdollBikeButton = unRagdoll;
    host->SetActive(true);
    Ride({.accelerate = 1}, 1.0);
    resetButton->onClick.Invoke();
    // The reset goes to the local origin, not to the spawn point (3, 0, 4), and takes the speed
    // away as well.
    EXPECT_EQ(b.transform().localPosition(), Vector3::zero());
    EXPECT_EQ(body().velocity(), Vector3::zero());
    auto* activator = b.GetComponent<MotoDyn::RagdollActivator>();
    activator->ForceActivateRagdoll();
    gw.world.Step(5);
    unRagdoll->onClick.Invoke();
    EXPECT_FALSE(activator->activated());
    EXPECT_TRUE(b.gameObject().activeSelf());
}

TEST_F(Riders, AStoredCharacterOutsideTheRosterRidesAsTheFirstAndASwitchChangesTheRider) {
    // Stored before Spawn, because the bike picks its rider while it starts up.
    engine::PlayerPrefs::SetInt("SelectedCharacter", 99);
    MotoDyn::MotoDynController& b = Spawn();
    ASSERT_GE(b.Players.size(), 2u);
    // Index of the one rider that is on, or -1 when none or several are, so a single comparison
    // also rules out two riders at once.
    auto shown = [&] {
        int count = 0, which = -1;
        for (std::size_t i = 0; i < b.Players.size(); ++i)
            if (b.Players[i]->activeSelf()) ++count, which = static_cast<int>(i);
        return count == 1 ? which : -1;
    };
    EXPECT_EQ(shown(), 0);
    bool warned = false;
    for (const auto& line : gw.world.log().Messages(engine::LogLevel::Warning))
        warned = warned || line.find("has no rider model") != std::string::npos;
    EXPECT_TRUE(warned);
    b.SelectCharacterIndex(1);
    EXPECT_EQ(shown(), 1);
    // A negative index falls back to the first rider, just like one beyond the end.
    b.SelectCharacterIndex(-3);
    EXPECT_EQ(shown(), 0);
}

TEST_F(Riders, TheInputProviderRidesOnKeysWithoutBikeButtons) {
    MotoDyn::MotoDynController& b = Spawn();
    auto* provider = b.GetComponent<MotoDyn::BikeInputProvider>();
    // Spawn switches the provider off so that tests can feed inputs directly; here the provider
    // itself is under test.
    provider->SetEnabled(true);
    gw.world.StepSeconds(1.2);  // past the button lookup, with no HUD
    EXPECT_FALSE(provider->AccelerateButton);
    // Both keys are held for 20 frames. After 5 they still read as pressed; 30 more make 35, so by
    // then they are up and the throttle must have gone back to 0 while the bike rolls on.
    gw.device.Hold(engine::KeyCode::W, 20);
    gw.device.Hold(engine::KeyCode::A, 20);
    gw.world.Step(5);
    EXPECT_EQ(provider->accelerate(), 1.0f);
    EXPECT_EQ(provider->steerLeft(), 1.0f);
    EXPECT_EQ(b.bikeInput.Accelerate, 1.0f);
    EXPECT_EQ(b.bikeInput.Reverse, 0.0f);
    gw.world.Step(30);
    EXPECT_EQ(b.bikeInput.Accelerate, 0.0f);
    EXPECT_GT(b.localBikeVelocity().z, 0.5f);
}

}  // namespace
}  // namespace ruzo::test
