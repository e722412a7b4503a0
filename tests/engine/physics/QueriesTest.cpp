/*
 * Checks ray casts, sphere casts, overlaps, layer masks and debug drawing against a row of three 1
 * m boxes on the z axis. Their near faces lie at z = 2.5, 4.5 and 9.5, and the expected distances
 * follow from these. The fixture builds the row afresh for each test, and no test here steps the
 * simulation, so a query must find colliders that were only just added.
 */
#include "PhysicsFixture.h"

using namespace engine;

namespace ruzo::test {
namespace {

// Along +z from the origin: a trigger at z = 3, box "Near" at z = 5 (layer 0), box "Far" at z = 10 (layer 8).
class Queries : public PhysicsTest {
protected:
    Queries() {
        Box("Zone", {0, 0, 3}, {1, 1, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Box("Near", {0, 0, 5}, {1, 1, 1});
        Box("Far", {0, 0, 10}, {1, 1, 1}, 0.0f, 8);
    }
};

struct RayCase {
    int mask;
    QueryTriggerInteraction triggers;
    // Counts only when the query says UseGlobal. The first two cases set it against their explicit
    // Collide or Ignore to show that the explicit choice wins.
    bool globalHitsTriggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

class RayMasks : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, HitTheNearestAcceptedCollider) {
    const RayCase c = GetParam();
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z = 0 along +z, so the hit's z equals its distance, and the face it meets
    // points back at -z.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayMasks,
    ::testing::Values(RayCase{Physics::AllLayers, QueryTriggerInteraction::Collide, false, "Zone", 2.5f},
                      RayCase{Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "Near", 4.5f},
                      RayCase{Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, "Zone", 2.5f},
                      RayCase{Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, "Near", 4.5f},
                      RayCase{1 << 8, QueryTriggerInteraction::Collide, true, "Far", 9.5f},
                      RayCase{1 << 3, QueryTriggerInteraction::Collide, true, nullptr, 0.0f}));

TEST_F(Queries, RaycastAllListsEveryHitNearestFirstWithinReach) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Zone");
    EXPECT_EQ(hits[1].collider->gameObject().name, "Near");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Far");
    // Reach 4 ends before the face of "Near" at 4.5, and the trigger at 2.5 is ignored, so the
    // list is empty.
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 4.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        0u);
    // A zero direction has no line to follow and must count as no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(Queries, RayStartingInsideABoxIgnoresIt) {
    RaycastHit hit;
    // The ray starts at the centre of "Near", so the first hit is "Far": 9.5 - 5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(Queries, SphereCastSweepsItsRadius) {
    RaycastHit hit;
    // Passing 0.8 m beside the boxes: a ray misses, a sphere of radius 0.5 touches "Near" at 4.5 - 0.3 along.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
    // The box edge at x = 0.5 is 0.3 from the sweep line. The sphere meets it when its centre is
    // sqrt(0.5^2 - 0.3^2) = 0.4 short of the face, at z = 4.1.
    EXPECT_NEAR(hit.distance, 4.5f - 0.4f, 0.03f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, 1 << 8,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
}

TEST_F(Queries, OverlapAndCheckSphereHonourMasksAndTriggers) {
    // Sorted, so the tests do not depend on the order in which an overlap returns its colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->gameObject().name);
        std::sort(n.begin(), n.end());
        return n;
    };
    // The sphere spans z = 2.8 to 5.2, reaching the trigger (2.5 to 3.5) and "Near" (4.5 to 5.5).
    // With no trigger argument the trigger is included.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 1.2f)), (std::vector<std::string>{"Near", "Zone"}));
    EXPECT_EQ(
        names(Physics::OverlapSphere({0, 0, 4}, 1.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
        std::vector<std::string>{"Near"});
    // The sphere reaches z = 9.6, just past the face at 9.5. The same sphere with the mask for
    // layer 0 finds nothing.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 9}, 0.6f, 1 << 8));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 9}, 0.6f, 1 << 0));
    // This one spans 6.5 to 8.5, inside the gap between the boxes.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 7.5f}, 1.0f));
    // The second argument holds half extents: 7.5 +/- 3 spans 4.5 to 10.5 and meets both boxes,
    // while a full size of 3 would reach neither.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 3.0f})),
              (std::vector<std::string>{"Far", "Near"}));
}

TEST_F(Queries, OverlapsFindABodyOfSeveralColliders) {
    // A body of two boxes is one compound shape: the query's probe meets each of its children.
    GameObject* car = Box("Car", {20, 0.5f, 0}, {2, 1, 4}, 1000.0f);
    car->AddComponent<BoxCollider>()->SetSize({1.5f, 0.6f, 2});
    // Results count colliders, not bodies.
    EXPECT_EQ(Physics::OverlapBox({20, 0.5f, 0}, {3, 2, 3}).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({20, 0.5f, 0}, 3.0f).size(), 2u);
}

TEST_F(Queries, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(8, "Buildings");
    EXPECT_EQ(LayerMask::GetMask("Default", "Buildings"), (1 << 0) | (1 << 8));
    EXPECT_EQ(LayerMask::GetMask("Buildings", "Nope"), 1 << 8);
    EXPECT_TRUE(world.log().Contains("unknown layer name 'Nope'"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::GetMask("Buildings")));
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
}

TEST_F(Queries, DebugDrawOutlinesEveryCollider) {
    int lines = 0;
    // The bounds start inside out, so the first line drawn sets both corners.
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    physics().DebugDraw([&](const Vector3& a, const Vector3& b, const Color&) {
        ++lines;
        lo = Vector3::Min(lo, Vector3::Min(a, b));
        hi = Vector3::Max(hi, Vector3::Max(a, b));
    });
    EXPECT_EQ(lines, 3 * 12) << "three boxes, twelve edges each";
    EXPECT_NEAR(lo.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hi.z, 10.5f, 1e-3f);
}

TEST_F(Queries, MovedStaticColliderIsFoundAfterSync) {
    GameObject* near = GameObject::Find("Near");
    near->transform().SetPosition({0, 0, 20});
    Physics::SyncTransforms();
    RaycastHit hit;
    // The mask leaves out "Far", which would now be nearer than the moved box, and Ignore leaves
    // out the trigger. The new face is at 20 - 0.5 = 19.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1 << 0, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

}  // namespace
}  // namespace ruzo::test
