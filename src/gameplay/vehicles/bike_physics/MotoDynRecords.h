#pragma once
// The records MotoDynController is set up with (scene data) and reads its input from: plain data, one
// struct per concern, with the defaults a bike starts from. Units: metres, seconds, degrees; speeds in metres
// per second and accelerations in metres per second squared. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class AudioSource;
class CapsuleCollider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace MotoDyn {

class BikerAnimationTargets;

// What the rider asks for this frame, each 0 or 1 (BikeInputProvider fills it).
struct BikeInput {
    float Accelerate = 0.0f;
    float Reverse = 0.0f;
    float HandBrake = 0.0f;
    float SteeringLeft = 0.0f;
    float SteeringRight = 0.0f;
    float Wheelie = 0.0f;
};

// The parts of the bike the controller moves and reads.
struct BikeReferences {
    engine::Ref<engine::Transform> Rotator;           // carries the visual bike, aligned to the ground
    engine::Ref<engine::Transform> WheelieTransform;  // pitch pivot for wheelies (about the rear axle)
    engine::Ref<engine::Transform> LeanTransform;     // roll pivot
    engine::Ref<engine::Transform> FrontWheelParent;  // wheel mounts: their up axis is the suspension axis
    engine::Ref<engine::Transform> RearWheelParent;
    engine::Ref<engine::Transform> FrontWheel;  // wheel meshes, moved along their mount by the suspension
    engine::Ref<engine::Transform> RearWheel;
    engine::Ref<engine::Transform> BikeSteering;  // steering pivot (turns about its local y)
    engine::Ref<engine::Transform> BikeSteeringParent;
    std::vector<engine::Ref<engine::GameObject>> SteeringMeshes;
    engine::Ref<engine::GameObject> BikeModel;
    engine::Ref<engine::GameObject> BodyMesh;  // for the rider's rig
    engine::Ref<engine::Rigidbody> BikeRb;
    engine::Ref<engine::CapsuleCollider> BikeCollider;
    engine::Prefab skidmarksPrefab;  // holds a SkidmarkController
    engine::Prefab tireSmokePrefab;  // holds a ParticleSystem
    engine::Ref<MotoDyn::BikerAnimationTargets> BikerAnimationTargets;
};

struct BikeGeometry {
    float FrontWheelRadius = 0.5f;
    float FrontWheelWidth = 0.5f;
    float RearWheelRadius = 0.5f;
    float RearWheelWidth = 0.5f;
    float FrontWheelAngle = 15.0f;  // angle of the wheel's suspension ray, which lengthens it
    float RearWheelAngle = 0.0f;
};

struct BikeSuspension {
    float SpringForce = 100.0f;
    float DamperForce = 10.0f;
    float groundStickFactor = 0.2f;
    float MaxCompression = 0.5f;
};

struct BikeSettings {
    int drivableLayerMask = ~0;
    float maxSpeed = 80.0f;
    float reverseMaxSpeed = 3.0f;
    float acceleration = 10.0f;
    float reverseAcceleration = 5.0f;
    float deceleration = 40.0f;
    float handBrakeDeceleration = 10.0f;
    float maxTurnAngle = 20.0f;
    bool useLerpTurning = false;
    float turnLerpSpeed = 5.0f;
    float steeringAnimationSpeed = 5.0f;
    bool canSteerInAir = false;
    bool canLeanInAir = false;
    float turnSpeedInAir = 50.0f;  // degrees per second
    float maxLeanAngle = 40.0f;
    float leaningAnimationSpeed = 5.0f;
    float frictionCoefficient = 0.5f;
    float driftFrictionFactor = 0.5f;
    float driftTurnFactor = 2.0f;
    float rollingResistance = 1.0f;
    float gravity = 9.81f;
    float burnoutRotationSpeed = 10.0f;
    float burnoutSmoothness = 1.0f;
    float maxWheelieAngle = 30.0f;
    float wheelieAnimationSpeed = 3.0f;
    float alignRotatorSpeed_Ground = 10.0f;
    float alignRotatorSpeed_Air = 5.0f;
};

// Response curves over a 0..1 speed ratio.
struct BikeCurves {
    // A curve through (time, value) points with smooth tangents.
    static engine::AnimationCurve Smooth(std::initializer_list<engine::Keyframe> points);

    engine::AnimationCurve AccelerationCurve = Smooth({{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.5f}});
    engine::AnimationCurve ReverseAccelerationCurve = Smooth({{0.0f, 1.0f}, {1.0f, 0.2f}});
    engine::AnimationCurve SteeringCurve = Smooth({{0.0f, 1.0f}, {1.0f, 0.3f}});
    engine::AnimationCurve FrictionCurve = Smooth({{0.0f, 1.0f}, {0.1f, 0.5f}, {1.0f, 0.1f}});
    engine::AnimationCurve LeanCurve = Smooth({{0.0f, 0.2f}, {1.0f, 1.0f}});
};

struct BikeAudio {
    engine::Ref<engine::AudioSource> engineSound;  // looping
    engine::Ref<engine::AudioSource> gearShiftSound;
    engine::Ref<engine::AudioSource> SkidSound;  // looping
    float minPitch = 0.5f;
    float maxPitch = 2.0f;
};

// Hooks scene bindings may listen to.
struct BikeEvents {
    engine::UIEvent<> OnTakeOff;
    engine::UIEvent<> OnGrounded;
    engine::UIEvent<> OnGearChange;
};

}  // namespace MotoDyn
