#pragma once
// MotoDynController: the motorbike the player rides once a bike interaction has spawned it, an arcade ride
// model on one rigid body. Two ray-cast wheels give ground contact and suspension compression; a separate
// orientation object (the rotator, BikeReferences::Rotator) carries the visual bike and is aligned to the
// ground; everything else is applied to the body as accelerations (mass-independent): gravity, spring and
// damper, sideways friction, a speed-capped drive, reverse, brake, hand brake (drift), burnout with
// on-the-spot rotation. On top: wheelies, lean and steering animations, five gears with an engine pitch
// model, wheel slip for skid marks (SkidmarkController), tire smoke and skid sound. BikeInputProvider feeds
// its input; the bike in use is `Instance` (published on creation).
//
// Per frame (Update) the model places the wheels (one suspension ray each), derives the ground frame, aligns
// the rotator and does steering, lean, burnout rotation, wheelie, wheel spin, sound and slip effects. Per
// physics step (FixedUpdate) it applies gravity, suspension, friction, drive and burnout forces and updates
// the gear. The body keeps no rotation of its own: it turns only about world up, with the rotator's heading,
// so that its collider (a capsule along the bike) follows the bike.
//
// Sections of the implementation: MotoDynController.cpp (creation, the frame: wheels, ground, rotator,
// steering, lean, wheelie, wheel spin), MotoDynPhysics.cpp (the physics step and the gear),
// MotoDynEffects.cpp (engine sound, slip, skid marks, smoke), MotoDynRide.cpp (getting off, starting and
// stopping, the rider shown).
//
// A bike missing its parts (no body, no rotator, no wheels) skips what needs them: it never moves, but the
// player can still get off. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "gameplay/vehicles/bike_physics/MotoDynRecords.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace MotoDyn {

class SkidmarkController;

class MotoDynController : public engine::Component {
public:
    static engine::Ref<MotoDynController> Instance;

    BikeInput bikeInput;
    BikeReferences bikeReferences;
    BikeGeometry bikeGeometry;
    BikeSuspension bikeSuspension;
    BikeSettings bikeSettings;
    BikeCurves bikeCurves;
    BikeAudio bikeAudio;
    BikeEvents bikeEvents;
    std::vector<int> gearSpeeds{40, 80, 120, 160, 220};  // speed thresholds of the gears (m/s, as speeds)
    int currentGear = 1;
    std::vector<engine::Ref<engine::GameObject>> Players;  // rider models, one per selectable character
    engine::Ref<engine::GameObject> DummyBike;
    engine::Ref<engine::Transform> bikecamera;  // followed by the radar while the bike is ridden
    bool isPlayerDriving = false;               // set by the bike interaction
    engine::Ref<engine::Transform> playerGetOutPoint;
    bool canAccelerate = true;
    bool canTurn = true;

    // Stores the six inputs (each 0 or 1).
    void provideInput(float accelerate, float reverse, float handBrake, float steerLeft, float steerRight,
                      float wheelie);
    // GetOutVehicle(playerGetOutPoint, true); called by the HUD's VehicleOut().
    void Leave();
    // The get-off sequence: the player back on foot at `gettingOutPoint`, the parked bike shown where this
    // bike stands, this bike destroyed.
    void GetOutVehicle(engine::Transform* gettingOutPoint, bool isMotor);
    void StartBike();  // drive and steering allowed, engine sound on
    void StopBike();   // neither, engine sound muted
    // Shows the rider model of the stored "SelectedCharacter" (the first one when the stored index is not
    // one of the rider models) and hides the others.
    void SelectCharacter();
    // The same for `Index` (its callers store it under "SelectedCharacter" first).
    void SelectCharacterIndex(int Index);

    // Read-only state.
    engine::Vector3 localBikeVelocity() const { return localBikeVelocity_; }  // in the rotator's frame
    int CurrentSteerInput() const { return currentSteerInput_; }              // -1, 0, 1
    SkidmarkController* skidmarkController() const { return skidmarks_.get(); }
    bool isDoingBurnout() const { return isDoingBurnout_; }
    float currentLeanAngle() const { return currentLeanAngle_; }  // degrees about the lean pivot's z
    int CurrntGearProperty() const { return lastReportedGear_; }
    // Setting it reports a gear change (the shift sound and the short drive block while accelerating).
    void SetCurrntGearProperty(int gear);

    bool bikeIsGrounded() const { return bikeIsGrounded_; }
    bool frontWheelIsGrounded() const { return frontWheelIsGrounded_; }
    bool rearWheelIsGrounded() const { return rearWheelIsGrounded_; }
    bool isDoingWheelie() const { return isDoingWheelie_; }
    bool isApplyingBrake() const { return isApplyingBrake_; }
    bool isApplyingHandBrake() const { return isApplyingHandBrake_; }
    float frontCompression() const { return frontCompression_; }
    float rearCompression() const { return rearCompression_; }
    float totalCompression() const { return totalCompression_; }
    float wheelbase() const { return wheelbase_; }
    float currentSteerAngle() const { return currentSteerAngle_; }
    float frontSlip() const { return frontTotalSlip_; }
    float rearSlip() const { return rearTotalSlip_; }
    engine::Vector3 projectedBikeForward() const { return projectedBikeForward_; }
    engine::Vector3 projectedBikeUp() const { return projectedBikeUp_; }
    engine::Vector3 groundNormal() const { return groundNormal_; }

    // `vector` turned by `degree` degrees about `axis`.
    static engine::Vector3 RotateVector(const engine::Vector3& vector, const engine::Vector3& axis,
                                        float degree);
    // Removes `factor` times the velocity along projectedBikeUp from the body's velocity.
    void reduceSurfaceNormalDownVelocity(float factor);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Wheel {
        float maxRay = 0.0f;
        bool grounded = false;
        engine::RaycastHit hit;
        engine::Vector3 normal = engine::Vector3::up();
    };
    // The frame, in order.
    void PlaceWheel(engine::Transform* mount, engine::Transform* mesh, float radius, Wheel& wheel, float dt);
    void UpdateGroundFrame();
    void AlignRotator(float dt);
    void UpdateSteering(float dt);
    void UpdateLean(float dt);
    void UpdateBurnoutRotation(float dt);
    void UpdateWheelie(float dt);
    void SpinWheels(float dt);
    void UpdateEngineSound(float dt);
    void UpdateSlip();
    void LeaveOnInteract();
    // The physics step, in order (MotoDynPhysics.cpp).
    void ApplySuspension(engine::Rigidbody& rb, float step);
    void ApplyFriction(engine::Rigidbody& rb, float step);
    void ApplyDrive(engine::Rigidbody& rb, float step);
    void ApplyBurnout(engine::Rigidbody& rb, float step);
    void UpdateGear();
    // Rolling resistance or the brake: an acceleration k along the ground-projected forward axis against
    // the motion, no larger than k times the forward speed.
    void ApplyResistance(engine::Rigidbody& rb, float k);
    engine::Vector3 GroundForward() const;
    void TurnBodyWithRotator(engine::Rigidbody& rb);
    engine::Routine BlockDriveAfterShift();

    engine::Vector3 localBikeVelocity_;
    int currentSteerInput_ = 0;
    engine::Ref<SkidmarkController> skidmarks_;
    engine::Ref<engine::GameObject> skidmarksObject_;
    engine::Ref<engine::ParticleSystem> tireSmoke_;
    Wheel front_, rear_;
    float wheelbase_ = 0.0f;
    float snapDistance_ = 0.0f;
    engine::Vector3 groundNormal_ = engine::Vector3::up();
    engine::Vector3 projectedBikeForward_ = engine::Vector3::forward();
    engine::Vector3 projectedBikeUp_ = engine::Vector3::up();
    float projectedForwardOffsetAngle_ = 0.0f;
    bool bikeIsGrounded_ = false;
    bool frontWheelIsGrounded_ = false;
    bool rearWheelIsGrounded_ = false;
    bool wasGrounded_ = false;
    bool isDoingWheelie_ = false;
    bool wheelieEndedBySlope_ = false;
    float frontCompression_ = 0.0f, rearCompression_ = 0.0f, totalCompression_ = 0.0f;
    float snapCompression_ = 0.0f;
    bool snapped_ = false;
    float suspensionForce_ = 0.0f;
    float frictionForce_ = 0.0f;
    bool isApplyingBrake_ = false;
    bool isApplyingHandBrake_ = false;
    float currentSteerAngle_ = 0.0f;
    float steerSmoother_ = 0.0f;
    bool isDoingBurnout_ = false;
    bool isBurnoutRotating_ = false;
    float burnoutBlend_ = 0.0f;
    float burnoutRotationAmount_ = 0.0f;
    float burnoutDirection_ = 1.0f;
    float leanSmoother_ = 0.0f;
    float currentLeanAngle_ = 0.0f;
    int lastReportedGear_ = 1;
    float frontSlipForward_ = 0.0f, rearSlipForward_ = 0.0f;
    float frontSpin_ = 0.0f, rearSpin_ = 0.0f;  // degrees each wheel has rolled
    float frontSideSlip_ = 0.0f, rearSideSlip_ = 0.0f;
    float frontTotalSlip_ = 0.0f, rearTotalSlip_ = 0.0f;
    int frontSkidIndex_ = -1, rearSkidIndex_ = -1;
    bool driveBlocked_ = false;  // the short block after a gear change
    bool started_ = false;
};

}  // namespace MotoDyn
