#pragma once
// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Units and conventions: metres and degrees, left-handed, Y up, Z forward (engine/math). Local values are
// relative to the parent; world values are computed from the parent chain and cached until something above
// changes. A Transform is always enabled and cannot be destroyed on its own.
//
// Change notification: every change of a transform's local values marks it and its descendants hasChanged
// (the flag stays set until someone clears it) and calls the change listeners of each of them, so that
// physics can move (teleport) the bodies of objects moved by game code. Physics writes its own results back
// inside a Transform::ListenerMute scope so that it does not hear itself.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    // World space.
    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& eulerDeg) { SetRotation(Quaternion::Euler(eulerDeg)); }
    // Product of the scales up the chain (exact without rotated non-uniform scales, approximate otherwise).
    Vector3 lossyScale() const;

    // Parent space.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& eulerDeg) { SetLocalRotation(Quaternion::Euler(eulerDeg)); }

    // World axes of this transform (unit length).
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the transform so that forward (or up, or right) points along `direction` (ignored when zero).
    void SetForward(const Vector3& direction);

    // Hierarchy. Re-parenting takes effect at once, inside callbacks too: unlike creation and destruction it
    // is not queued, because the engine never walks a children list while it calls out (it collects the
    // objects first), and callers read the new parent, local values and activeInHierarchy right after the
    // call. With worldPositionStays the world position, rotation and (as far as it can) scale are kept;
    // otherwise the local values are. Parenting to itself or a descendant is misuse (a failed RUZO_CHECK,
    // Check.h; the hierarchy is unchanged); parenting to a destroyed object is refused with a warning. The
    // object moves into the parent's scene; its activeInHierarchy follows the parent.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    // The i-th child, or nullptr (logged) when i is out of range.
    Transform* GetChild(std::size_t index) const;
    // A direct child by name, or a descendant by path "a/b/c"; nullptr when there is none.
    Transform* Find(std::string_view nameOrPath) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Sibling order: the order of the parent's children (GetChild), or for a root the order of its scene's
    // roots (Scene::GetRootGameObjects). The UI draws and hit-tests children in this order, later ones on
    // top. A transform parented (or unparented) joins its new siblings last. SetSiblingIndex clamps the index
    // to [0, siblings - 1] and keeps the order of the others.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Space conversions. Points take position, rotation and scale; directions only rotation; vectors
    // rotation and scale.
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Moves by `translation` along this transform's axes (Self) or the world axes (World).
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
        Translate(Vector3(x, y, z), relativeTo);
    }
    // Rotates by Euler angles about its own axes (Self) or the world axes (World).
    void Rotate(const Vector3& eulerDeg, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) {
        Rotate(Vector3(x, y, z), relativeTo);
    }
    void Rotate(const Vector3& axis, float angleDeg, Space relativeTo = Space::Self);
    // Rotates about the world axis through `point` by angleDeg, moving and turning.
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    // Turns so that forward points at the target and up is as close to `worldUp` as possible (ignored when
    // the target is at the transform's position).
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Set by any change of this transform or an ancestor; cleared by its users.
    bool hasChanged = false;

    // Called after this transform's world pose changed (also when an ancestor moved), with the transform.
    // Returns a token for RemoveChangeListener. A listener may remove itself or others while being called.
    using ChangeListener = std::function<void(Transform&)>;
    int AddChangeListener(ChangeListener listener);
    void RemoveChangeListener(int token);

    // While one of these exists (main thread), change listeners are not called. Physics writes poses back
    // inside one.
    class ListenerMute {
    public:
        ListenerMute();
        ~ListenerMute();
        ListenerMute(const ListenerMute&) = delete;
        ListenerMute& operator=(const ListenerMute&) = delete;
    };

private:
    friend class GameObject;
    friend class Engine;

    void Changed();  // marks caches stale, sets hasChanged, notifies, for itself and its descendants
    void Refresh() const;
    void DetachFromParent();
    void Notify();
    // Positions in the scene's object list of its live roots, in order.
    std::vector<std::size_t> SceneRootSlots() const;

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable Vector3 worldPosition_ = Vector3::zero();

    struct Listener {
        int token;
        ChangeListener fn;
    };
    std::unique_ptr<std::vector<Listener>> listeners_;
    int notifying_ = 0;
};

}  // namespace engine
