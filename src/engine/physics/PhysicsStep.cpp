// PhysicsWorld's fixed step: wheels, integration, the Bullet solve, write-back and contact delivery.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SprungMass.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Contacts closer than this count as touching for collision callbacks (metres). Triggers need overlap.
constexpr float kContactOffset = 0.01f;

// A gripping tyre carries up to the curve's peak; past the peak slip it carries what the curve says.
float Grip(const WheelFrictionCurve& c, float slip) {
    // Both signs of slip give the same limit. With extremumSlip 0.4, a slip of -0.2 returns the
    // full peak, since StepWheels uses the result as a ceiling on a force it has already solved,
    // not as the force itself.
    float s = std::fabs(slip);
    return s <= c.extremumSlip ? c.extremumValue * c.stiffness : c.Evaluate(s);
}

// Exact comparison works here because Integrate resets the accumulators to literal zero; a tiny
// pending force still counts as non-zero.
bool IsZero(const btVector3& v) {
    return v.x() == 0.0f && v.y() == 0.0f && v.z() == 0.0f;
}

// Closest blocking hit of a suspension ray: skips the wheel's own body, triggers and controllers, and layers
// the wheel's layer does not collide with.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& impl,
             const BodyRecord* own, int layer)
        : ClosestRayResultCallback(from, to), impl_(impl), own_(own), layer_(layer) {}
    // Bullet asks this before testing the object's shape, so a rejected object cannot end the ray
    // early or hide the ground behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto kind = static_cast<ObjectKind>(obj->getUserIndex());
        if (kind == ObjectKind::Trigger || kind == ObjectKind::Character) return false;
        if (kind == ObjectKind::Body && obj->getUserPointer() == own_) return false;
        return !Physics::GetIgnoreLayerCollision(layer_, impl_.LayerOf(obj));
    }
    const PhysicsWorld::Impl& impl_;
    const BodyRecord* own_;
    int layer_;
};

}  // namespace

// Splits the body's mass over its wheels so that the shares balance about the centre of mass.
// Offsets are in body axes and the result keeps their order. Two wheels at z = 1 and z = -2 with
// the same x and a mass of 900 get 600 and 300.
std::vector<float> SolveSprungMasses(const std::vector<Vector3>& offsets, float mass) {
    const std::size_t n = offsets.size();
    // The even split doubles as the fallback when the system below cannot be solved.
    std::vector<float> out(n, n ? mass / static_cast<float>(n) : 0.0f);
    if (n < 2) return out;
    // Smallest shares m (least squares) with sum m = mass and sum m*x = sum m*z = 0 about the centre of
    // mass: m = A^T lambda, (A A^T) lambda = (mass, 0, 0). Rows that carry no information (all wheels on one
    // line) are dropped.
    std::vector<std::vector<double>> rows;
    rows.push_back(std::vector<double>(n, 1.0));
    auto addRow = [&](auto get) {
        std::vector<double> r(n);
        double lo = 1e30, hi = -1e30;
        for (std::size_t i = 0; i < n; ++i) {
            r[i] = get(offsets[i]);
            lo = std::min(lo, r[i]);
            hi = std::max(hi, r[i]);
        }
        // A coordinate shared by all wheels would give a multiple of the row of ones and make the
        // system singular, so balance along that axis is given up.
        if (hi - lo > 1e-4) rows.push_back(r);
    };
    addRow([](const Vector3& v) { return static_cast<double>(v.x); });
    addRow([](const Vector3& v) { return static_cast<double>(v.z); });
    const std::size_t k = rows.size();
    double g[3][4] = {};
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = 0; b < k; ++b) {
            double s = 0.0;
            for (std::size_t i = 0; i < n; ++i) s += rows[a][i] * rows[b][i];
            g[a][b] = s;
        }
        g[a][3] = a == 0 ? mass : 0.0;
    }
    // Gaussian elimination with partial pivoting on the k x k system.
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < k; ++r)
            if (std::fabs(g[r][c]) > std::fabs(g[p][c])) p = r;
        // A vanishing pivot means the rows depend on each other, as with wheels on a diagonal line
        // where x is proportional to z; the even split is returned.
        if (std::fabs(g[p][c]) < 1e-9) return out;
        for (int j = 0; j < 4; ++j) std::swap(g[c][j], g[p][j]);
        // Clearing the column above and below the pivot leaves a diagonal matrix, so lambda is
        // read off as g[a][3] / g[a][a] without back substitution. In the 600 and 300 case the
        // lambdas are 500 and 100: 500 + 100 * 1 and 500 - 100 * 2.
        for (std::size_t r = 0; r < k; ++r) {
            if (r == c) continue;
            double f = g[r][c] / g[c][c];
            for (int j = 0; j < 4; ++j) g[r][j] -= f * g[c][j];
        }
    }
    double total = 0.0;
    std::vector<double> m(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (std::size_t a = 0; a < k; ++a) s += rows[a][i] * (g[a][3] / g[a][a]);
        // A centre of mass outside the wheel base asks for a negative share. It becomes zero, and
        // the other shares are rescaled below so that the sum is the full mass again.
        m[i] = std::max(0.0, s);
        total += m[i];
    }
    if (total <= 0.0) return out;
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(m[i] * mass / total);
    return out;
}

// Adds the suspension and tyre forces of one body's wheels to b.force and b.torque; the velocity
// itself changes later, in Integrate. The rays come first because the force pass needs the number
// of grounded wheels. Spin and compression are kept on the WheelCollider from step to step.
void PhysicsWorld::Impl::StepWheels(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    std::vector<WheelCollider*> wheels;
    bool driven = false;
    for (ColliderRecord* c : b.colliders) {
        if (!c->isWheel) continue;
        auto* w = static_cast<WheelCollider*>(c->collider);
        wheels.push_back(w);
        driven = driven || w->motorTorque != 0.0f;
    }
    if (wheels.empty()) return;
    // A body that came to rest on its wheels stays asleep until a motor drives it or something wakes it.
    if (!body.isActive() && !driven) return;

    const btTransform& frame = body.getWorldTransform();
    const btVector3 com = frame.getOrigin();
    std::vector<Vector3> offsets;
    for (WheelCollider* w : wheels) {
        Transform& wt = w->transform();
        Vector3 mount = wt.position() + wt.rotation() * Vector3::Scale(wt.lossyScale(), w->center_);
        // The body's Bullet origin is its centre of mass, so the inverse frame yields offsets
        // measured from there in body axes, as SolveSprungMasses expects.
        offsets.push_back(FromBt(frame.inverse()(ToBt(mount))));
    }
    std::vector<float> shares = SolveSprungMasses(offsets, rb.mass_);

    const Vector3 g = Physics::gravity();
    const float gLen = g.magnitude();
    // Without gravity there is no direction to normalise. Down keeps the upright test defined, and
    // the weight term vanishes through gLen.
    const Vector3 gDir = gLen > 0.0f ? g / gLen : Vector3::down();
    // Sync may have turned the body since the tensor was last refreshed, and effectiveMass needs
    // the inverse inertia for the present orientation.
    body.updateInertiaTensor();
    const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
    // Effective mass of the body at `rel` (from the centre of mass) along unit direction d.
    auto effectiveMass = [&](const btVector3& rel, const btVector3& d) {
        btVector3 rxd = rel.cross(d);
        // A push off centre also turns the body, so the body feels lighter there: 1 / (1/m + (I^-1
        // (r x d)) . (r x d)). Along a line through the centre of mass r x d is zero and the plain
        // mass remains.
        float inv = body.getInvMass() + (invInertia * rxd).dot(rxd);
        return inv > 0.0f ? 1.0f / inv : 0.0f;
    };

    // Pass 1: suspension rays.
    struct Contact {
        bool hit = false;
        float dist = 0.0f;
        Vector3 point, normal;
        const btCollisionObject* object = nullptr;
    };
    std::vector<Contact> contacts(wheels.size());
    int grounded = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        Transform& wt = w.transform();
        Quaternion wr = wt.rotation();
        Vector3 up = wr * Vector3::up();
        Vector3 mount = wt.position() + wr * Vector3::Scale(wt.lossyScale(), w.center_);
        // Reaches from the mount to the bottom of the fully extended wheel: travel 0.3 and radius
        // 0.35 give 0.65.
        float rayLen = std::max(0.0f, w.suspensionDistance_) + std::max(0.01f, w.radius_);
        btVector3 from = ToBt(mount);
        btVector3 to = ToBt(mount - up * rayLen);
        WheelRay ray(from, to, *this, &b, w.gameObject().layer);
        if (b.inWorld) RayTest(from, to, ray);
        if (ray.hasHit()) {
            contacts[i] = Contact{true, ray.m_closestHitFraction * rayLen, FromBt(ray.m_hitPointWorld),
                                  FromBt(ray.m_hitNormalWorld).normalized(), ray.m_collisionObject};
            ++grounded;
        }
    }

    // Pass 2: suspension and tyre forces. Each grounded wheel acts on 1/grounded of the body's effective
    // mass at its contact, so the wheels together never overshoot what they aim for in one step.
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        w.sprungMass_ = shares[i];
        Transform& wt = w.transform();
        Quaternion wr = wt.rotation();
        Vector3 up = wr * Vector3::up();
        float travel = std::max(0.0f, w.suspensionDistance_);
        float radius = std::max(0.01f, w.radius_);
        float rayLen = travel + radius;
        // Solid disc, half m r squared: 20 kg at radius 0.5 gives 2.5. The floor keeps the
        // divisions by inertia finite for a massless wheel.
        const float inertia = std::max(1e-4f, 0.5f * w.wheelMass_ * radius * radius);
        const float damping = w.dampingRate_ * w.omega_;

        // In the air the wheel drops its contact data and spins under motor, damping and brake
        // torque alone; it adds nothing to the body.
        if (!contacts[i].hit) {
            w.grounded_ = false;
            w.hadContact_ = false;
            w.compression_ = 0.0f;
            w.hitCollider_.reset();
            w.hit_ = WheelHit{};
            w.omega_ += (w.motorTorque - damping) * dt / inertia;
            float brake = std::max(0.0f, w.brakeTorque) * dt / inertia;
            // The brake can stop the spin but not reverse it: if it could remove more than the
            // present spin in this step, the spin becomes exactly zero.
            w.omega_ = std::fabs(w.omega_) <= brake ? 0.0f : w.omega_ - std::copysign(brake, w.omega_);
            w.spinDegrees_ = std::fmod(w.spinDegrees_ + w.omega_ * dt * 57.2957795f, 360.0f);
            continue;
        }
        const Contact& c = contacts[i];
        // Zero at full extension, travel at the stop. With travel 0.3, radius 0.35 and a hit at
        // 0.5, x is 0.65 - 0.5 = 0.15.
        float x = std::clamp(rayLen - c.dist, 0.0f, travel);
        // Compression speed from the body's velocity at the contact now (a difference of the last two
        // compressions lags half a step and feeds the bounce).
        btVector3 relNow = ToBt(c.point) - com;
        // Positive while the body sinks along the wheel's up axis, so that the damper term adds to
        // the load on compression and takes from it on rebound.
        float speed =
            -Vector3::Dot(FromBt(body.getLinearVelocity() + body.getAngularVelocity().cross(relNow)), up);
        // At the stop the damper adds nothing for further sinking; rebound, where speed is
        // negative, is still damped.
        if (x >= travel && speed > 0.0f) speed = 0.0f;
        w.compression_ = x;
        w.hadContact_ = true;
        w.grounded_ = true;
        const Vector3 normal = c.normal;
        const Vector3 point = c.point;

        // Suspension.
        float upright = std::max(0.0f, Vector3::Dot(up, gDir * -1.0f));
        // The wheel's share of the weight is carried directly, so the spring works only on the
        // distance from its target, and on level ground the body rests at x = targetPosition *
        // travel. The weight share fades to zero as the wheel tilts onto its side.
        float load = w.sprungMass_ * gLen * upright +
                     w.spring_.spring * (x - w.spring_.targetPosition * travel) + w.spring_.damper * speed;
        load = std::max(0.0f, load);
        Vector3 applyAt = point + up * w.forceAppPointDistance_;

        // Tyre frame on the ground plane.
        Vector3 fwd = Quaternion::AngleAxis(w.steerAngle, up) * (wr * Vector3::forward());
        // Taking out the part along the normal keeps the tyre forces in the contact plane on
        // slopes.
        fwd = (fwd - normal * Vector3::Dot(fwd, normal)).normalized();
        Vector3 side = Vector3::Cross(normal, fwd).normalized();
        btVector3 rel = ToBt(point) - com;
        Vector3 v = FromBt(body.getLinearVelocity() + body.getAngularVelocity().cross(rel));
        float vf = Vector3::Dot(v, fwd);
        float vs = Vector3::Dot(v, side);
        float share = 1.0f / static_cast<float>(grounded);
        float mf = std::max(1e-3f, effectiveMass(rel, ToBt(fwd)) * share);
        float ms = std::max(1e-3f, effectiveMass(rel, ToBt(side)) * share);

        // The divisor is at least 1 m/s, so a near standstill does not blow the ratio up. A tyre
        // speed of 10 over a ground speed of 8 gives 2 / 8 = 0.25.
        float slip = (w.omega_ * radius - vf) / std::max(std::fabs(vf), 1.0f);
        float slipAngle = std::atan2(vs, std::fabs(vf));

        // Longitudinal: the force that leaves the tyre rolling at the end of the step, then the brake.
        float motor = w.motorTorque - damping;
        // Follows from asking tyre and ground speed to match after the step: omega * r + (motor -
        // fx * r) * r * dt / inertia = vf + fx * dt / mf. Solving for fx collects its factors in
        // denom.
        float denom = dt / mf + radius * radius * dt / inertia;
        float fx = (w.omega_ * radius - vf + motor * radius * dt / inertia) / denom;
        float brakeMax = std::max(0.0f, w.brakeTorque) / radius;
        if (brakeMax > 0.0f) {
            // The force that would bring the contact to rest within this step once fx has acted.
            // Clamping it to the brake's limit lets a strong brake stop the contact without
            // pushing it the other way.
            float stop = -(vf + fx * dt / mf) * mf / dt;
            fx += std::clamp(stop, -brakeMax, brakeMax);
        }
        // Cancels the sideways speed in one step; the grip limit below may cut it down.
        float fy = -vs * ms / dt;
        float fxMax = load * Grip(w.forwardFriction_, slip);
        float fyMax = load * Grip(w.sidewaysFriction_, slipAngle);
        // Demand over available grip. An unloaded tyre has no grip, so a wanted force gets a huge
        // ratio and is scaled to almost nothing.
        float ex = fxMax > 1e-6f ? fx / fxMax : (std::fabs(fx) > 0.0f ? 1e6f : 0.0f);
        float ey = fyMax > 1e-6f ? fy / fyMax : (std::fabs(fy) > 0.0f ? 1e6f : 0.0f);
        // Both directions draw on one friction ellipse. Ratios 1.2 and 0.5 give e = 1.69, so both
        // forces are divided by 1.3 and land on its edge.
        float e = ex * ex + ey * ey;
        bool slipping = e > 1.0f;
        if (slipping) {
            float k = 1.0f / std::sqrt(e);
            fx *= k;
            fy *= k;
        }
        if (!slipping) {
            // While gripping, the spin is taken from the contact's forward speed after the force,
            // so the tyre rolls without slip.
            w.omega_ = (vf + fx * dt / mf) / radius;
        } else {
            // While slipping, the spin is integrated from the motor torque less the ground's
            // reaction, so the wheel can race or lock whatever the ground speed is.
            w.omega_ += (motor - fx * radius) * dt / inertia;
            float brake = std::max(0.0f, w.brakeTorque) * dt / inertia;
            w.omega_ = std::fabs(w.omega_) <= brake ? 0.0f : w.omega_ - std::copysign(brake, w.omega_);
        }
        w.spinDegrees_ = std::fmod(w.spinDegrees_ + w.omega_ * dt * 57.2957795f, 360.0f);

        // Integrate consumes and clears both sums in the same step.
        b.force += ToBt(up * load + fwd * fx + side * fy);
        b.torque += (ToBt(applyAt) - com).cross(ToBt(up * load)) + rel.cross(ToBt(fwd * fx + side * fy));

        w.hit_.point = point;
        w.hit_.normal = normal;
        w.hit_.forwardDir = fwd;
        w.hit_.sidewaysDir = side;
        w.hit_.force = load;
        w.hit_.forwardSlip = slip;
        w.hit_.sidewaysSlip = slipAngle;
        bool isBody = c.object->getUserIndex() == static_cast<int>(ObjectKind::Body);
        ColliderRecord* ground = ColliderOf(c.object, isBody ? 0 : -1);
        w.hitCollider_ = ground ? Ref<Collider>(ground->collider) : Ref<Collider>();
        w.hit_.collider = nullptr;
    }
}

// Turns gravity and the forces and velocity changes gathered since the last step into new
// velocities, which Bullet then solves and moves with. Positions are not touched here.
void PhysicsWorld::Impl::Integrate(float dt) {
    const btVector3 g = ToBt(Physics::gravity());
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body) continue;
        btRigidBody& body = *b.body;
        Rigidbody& rb = *b.rb;
        if (b.kinematic) {
            // Dropped rather than kept, so that forces given to a kinematic body do not take
            // effect when it later turns dynamic.
            b.force = b.deltaV = b.torque = b.angularAccel = b.deltaW = btVector3(0, 0, 0);
            continue;
        }
        bool pending = !IsZero(b.force) || !IsZero(b.deltaV) || !IsZero(b.torque) ||
                       !IsZero(b.angularAccel) || !IsZero(b.deltaW);
        // Gravity is no reason to wake, pending input is. A body left asleep gets zero saved
        // velocities, which lets WriteBack skip it.
        if (!body.isActive()) {
            if (!pending) {
                b.preVelocity = b.preAngular = btVector3(0, 0, 0);
                continue;
            }
            body.activate(true);
        }
        body.updateInertiaTensor();
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        if (rb.useGravity_) v += g * dt;
        // force is scaled by inverse mass and dt, while deltaV is a finished velocity change and
        // is added as it is. The angular line makes the same split, with angularAccel scaled by dt
        // alone.
        v += b.force * (body.getInvMass() * dt) + b.deltaV;
        w += body.getInvInertiaTensorWorld() * (b.torque * dt) + b.angularAccel * dt + b.deltaW;
        // Applied after the sums, so neither gravity nor a force gives speed to a frozen axis,
        // whose factor is 0.
        v *= body.getLinearFactor();
        w *= body.getAngularFactor();
        // Without the clamp a large drag would reverse the motion: drag 60 at dt 0.02 gives 1 -
        // 1.2 = -0.2.
        v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
        float wLen = w.length();
        if (wLen > rb.maxAngularVelocity_ && wLen > 0.0f) w *= rb.maxAngularVelocity_ / wLen;
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        // Saved before the solve changes them: PartyVelocity needs the approach speed for
        // callbacks, and WriteBack uses them to tell whether the body may have moved.
        b.preVelocity = v;
        b.preAngular = w;
        b.force = b.deltaV = b.torque = b.angularAccel = b.deltaW = btVector3(0, 0, 0);
    }
}

// Copies the solved poses to the Transforms. The listeners added by AddBody and AddCollider set
// dirty, which Sync reads as a move made from outside the step, hence the mute around these
// writes.
void PhysicsWorld::Impl::WriteBack() {
    Transform::ListenerMute mute;
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body) continue;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            // Integrate skips kinematic bodies, so their velocities are taken here, after Bullet
            // has derived them from the swept motion.
            b.preVelocity = body.getLinearVelocity();
            b.preAngular = body.getAngularVelocity();
        }
        // Sleeping bodies did not move; kinematic ones are where their Transform (or move target) put them.
        if (!b.kinematic && IsZero(b.preVelocity) && IsZero(b.preAngular) && !body.isActive()) continue;
        const btTransform& t = body.getWorldTransform();
        Quaternion q = FromBt(t.getRotation());
        // The inverse of BodyFrame: Bullet stores the centre of mass, the Transform the object's
        // origin.
        Vector3 pos = FromBt(t.getOrigin()) - q * b.comOffset;
        Transform& tr = b.rb->transform();
        tr.SetPositionAndRotation(pos, q);
        UpdateFollowers(b);
    }
}

namespace {

using PointData = ContactTouchPoint;
using Touch = ContactTouch;

enum class Phase { Enter, Stay, Exit };

// Holds Refs instead of record pointers, because a callback may remove a collider and free its
// record before a later event is delivered.
struct Event {
    Phase phase;
    bool trigger;
    Ref<Collider> a;
    Ref<Collider> b;
    int touch;  // index into touches, -1 for exits
};

bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == static_cast<int>(ObjectKind::Trigger);
}

// Velocity of a collider's party at a point, as it was going into the last step.
btVector3 PartyVelocity(const ColliderRecord& r, const btVector3& point) {
    if (r.body && r.body->body) {
        const BodyRecord& b = *r.body;
        // Velocity of a point on a turning body, v + w x r, with r measured from the centre of
        // mass.
        return b.preVelocity + b.preAngular.cross(point - b.body->getWorldTransform().getOrigin());
    }
    if (r.isCharacter) return ToBt(static_cast<const CharacterController*>(r.collider)->velocity());
    return btVector3(0, 0, 0);
}

template <class Fn>
void ForEachReceiver(Collider& self, Fn&& fn) {
    // Reaches the collider's own object and, if it is a different one, the object of its body.
    // Reading size() afresh in each round copes with a component list that changes during fn.
    GameObject& own = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    GameObject* targets[2] = {&own, bodyObject != &own ? bodyObject : nullptr};
    for (GameObject* go : targets) {
        if (!go || go->isDestroyed()) continue;
        const auto& comps = go->components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c || c->isDestroyed()) continue;
            fn(*c);
            if (go->isDestroyed()) break;
        }
    }
}

// Describes a pair as seen from self. Without a touch, as for exits, contacts stay empty and
// impulse and velocity zero. Signs flip for side b, so normals point towards self and
// relativeVelocity is other's velocity minus self's.
void FillCollision(Collision& col, Collider& self, Collider& other, const Touch* touch, bool selfIsA) {
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other.gameObject();
    col.contacts.clear();
    col.impulse = Vector3::zero();
    col.relativeVelocity = Vector3::zero();
    if (!touch) return;
    // Stored normals point from b towards a.
    btVector3 impulse(0, 0, 0);
    for (const PointData& p : touch->points) {
        btVector3 n = selfIsA ? p.normalOnB : -p.normalOnB;
        ContactPoint cp;
        cp.point = FromBt(p.position);
        cp.normal = FromBt(n);
        cp.separation = p.distance;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        col.contacts.push_back(cp);
        impulse += n * p.impulse;
    }
    col.impulse = FromBt(impulse);
    col.relativeVelocity = FromBt(selfIsA ? touch->relativeBA : -touch->relativeBA);
}

}  // namespace

// Groups Bullet's manifold points by collider pair, compares the pairs with those of the previous
// scan to find enter, stay and exit, and then calls the components. The new pair list is stored
// before the first callback runs.
void PhysicsWorld::Impl::ScanAndDeliverContacts() {
    // The scratch buffers keep their capacity from step to step; a step run from inside a callback (while
    // they are being read) uses buffers of its own.
    std::vector<Touch> ownTouches;
    std::unordered_map<std::uint64_t, std::size_t> ownIndex;
    const bool reuse = !delivering;
    std::vector<Touch>& touches = reuse ? touchScratch : ownTouches;
    std::unordered_map<std::uint64_t, std::size_t>& index = reuse ? touchIndexScratch : ownIndex;
    std::size_t used = 0;
    index.clear();
    auto touchFor = [&](ColliderRecord* c0, ColliderRecord* c1, bool trigger, bool& zeroFirst) -> Touch& {
        // The smaller id goes into the high half and becomes side a, so a pair has one key
        // whichever way Bullet lists it. Ids 7 and 3 give (3 << 32) | 7, with a being 3.
        zeroFirst = c0->id < c1->id;
        std::uint64_t key = zeroFirst ? (static_cast<std::uint64_t>(c0->id) << 32) | c1->id
                                      : (static_cast<std::uint64_t>(c1->id) << 32) | c0->id;
        auto [it, inserted] = index.emplace(key, used);
        if (inserted) {
            if (used == touches.size()) touches.emplace_back();
            Touch& t = touches[used++];
            t.key = key;
            t.a = zeroFirst ? c0 : c1;
            t.b = zeroFirst ? c1 : c0;
            t.trigger = trigger;
            t.points.clear();
            t.relativeBA = btVector3(0, 0, 0);
        }
        return touches[it->second];
    };
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        const float limit = trigger ? 0.0f : kContactOffset;
        // Without compound shapes the whole manifold is one collider pair.
        const bool simple = !o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound();
        Touch* pairTouch = nullptr;
        bool pairZeroFirst = true;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            Touch* t = pairTouch;
            bool zeroFirst = pairZeroFirst;
            if (!t) {
                ColliderRecord* c0 = ColliderOf(o0, pt.m_index0);
                ColliderRecord* c1 = ColliderOf(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                t = &touchFor(c0, c1, trigger, zeroFirst);
                // The pointer can be kept because a simple manifold makes no further touchFor
                // call, whose emplace_back could move the element.
                if (simple) {
                    pairTouch = t;
                    pairZeroFirst = zeroFirst;
                }
            }
            // normalWorldOnB points from body1 towards body0; store it from b towards a.
            btVector3 normal = zeroFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            t->points.push_back(
                PointData{pt.getPositionWorldOnB(), normal, pt.getDistance(), pt.getAppliedImpulse()});
        }
    }
    // With 10 of 300 slots used, 74 remain.
    touches.resize(std::max(used, std::min(touches.size(), used + 64)));  // keep a little spare capacity

    for (std::size_t i = 0; i < used; ++i) {
        Touch& t = touches[i];
        if (!t.points.empty())
            t.relativeBA =
                PartyVelocity(*t.b, t.points[0].position) - PartyVelocity(*t.a, t.points[0].position);
    }

    // Enter and stay in scan order, then exits (pairs gone since the last scan, and those ended by removed
    // colliders).
    std::vector<Event> events;
    std::vector<PairState> next;
    next.reserve(used);
    std::unordered_map<std::uint64_t, std::size_t> nextIndex;
    for (std::size_t i = 0; i < used; ++i) {
        Touch& t = touches[i];
        auto prev = pairIndex.find(t.key);
        PairState s;
        // A matched entry has its key zeroed, so what still has a key after this loop is a pair
        // that ended. Zero cannot be a real key, since the two ids of a pair differ.
        if (prev != pairIndex.end() && pairs[prev->second].key == t.key) {
            s = std::move(pairs[prev->second]);
            pairs[prev->second].key = 0;
            events.push_back(Event{Phase::Stay, t.trigger, s.a, s.b, static_cast<int>(i)});
        } else {
            s.key = t.key;
            s.a = t.a->ref;
            s.b = t.b->ref;
            s.trigger = t.trigger;
            events.push_back(Event{Phase::Enter, t.trigger, s.a, s.b, static_cast<int>(i)});
        }
        nextIndex[t.key] = next.size();
        next.push_back(std::move(s));
    }
    for (PairState& p : pairs)
        if (p.key != 0) events.push_back(Event{Phase::Exit, p.trigger, p.a, p.b, -1});
    for (PairState& p : pendingExits) events.push_back(Event{Phase::Exit, p.trigger, p.a, p.b, -1});
    pendingExits.clear();
    // Replaced before delivery, so a callback that removes a collider edits the new list through
    // EndPairsOf, and that exit waits for the next delivery.
    pairs = std::move(next);
    pairIndex = std::move(nextIndex);

    // Deliver. Callbacks may add and remove colliders: from here on only the Refs and copied data are used.
    struct DeliveringScope {
        bool& flag;
        bool was;
        // The destructor restores the former value instead of false, so a nested step leaves the
        // outer delivery marked as running.
        explicit DeliveringScope(bool& f) : flag(f), was(f) { flag = true; }
        ~DeliveringScope() { flag = was; }
    } scope(delivering);
    Collision col;
    for (const Event& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.a.get() : ev.b.get();
            Collider* other = side == 0 ? ev.b.get() : ev.a.get();
            if (!self || !other) break;
            const Touch* touch = ev.touch >= 0 ? &touches[ev.touch] : nullptr;
            if (ev.trigger) {
                ForEachReceiver(*self, [&](Component& c) {
                    // Checked again for each component, because an earlier receiver of the same
                    // event may have destroyed either collider.
                    if (!ev.b.get() || !ev.a.get()) return;
                    switch (ev.phase) {
                        case Phase::Enter:
                            c.OnTriggerEnter(*other);
                            break;
                        case Phase::Stay:
                            c.OnTriggerStay(*other);
                            break;
                        case Phase::Exit:
                            c.OnTriggerExit(*other);
                            break;
                    }
                });
            } else {
                FillCollision(col, *self, *other, touch, side == 0);
                ForEachReceiver(*self, [&](Component& c) {
                    if (!ev.b.get() || !ev.a.get()) return;
                    switch (ev.phase) {
                        case Phase::Enter:
                            c.OnCollisionEnter(col);
                            break;
                        case Phase::Stay:
                            c.OnCollisionStay(col);
                            break;
                        case Phase::Exit:
                            c.OnCollisionExit(col);
                            break;
                    }
                });
            }
        }
    }
}

// The order matters: Sync brings in Transform changes, wheel forces must be gathered before
// Integrate consumes them, and poses are written back before callbacks can read them.
void PhysicsWorld::Impl::Step(float dt) {
    // The negated test also rejects NaN, which a plain dt <= 0 would let through.
    if (!(dt > 0.0f)) return;
    lastDt = dt;
    Sync();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (b.body && b.wheelCount > 0 && !b.kinematic) StepWheels(b, dt);
    }
    Integrate(dt);
    // A maximum of zero substeps makes Bullet advance by one step of exactly dt instead of
    // dividing the time itself.
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    ScanAndDeliverContacts();
}

}  // namespace engine
