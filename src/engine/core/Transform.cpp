/*
 * Stores a local pose and works out world values on demand. The pose setters turn world input into
 * local values and end in Changed(), which marks the cached values of the whole subtree stale
 * before it calls listeners; later reads go through Refresh(), which recomputes from the parent
 * down. The two rely on one rule: a transform with fresh caches has fresh ancestors. SetParent()
 * keeps parent_ and the parent's children_ in step, while the order of roots lives in the scene's
 * object list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// A count rather than a flag, so that nested ListenerMute scopes work: listeners are heard again
// when the outermost one ends. It covers all transforms.
int gListenerMute = 0;
// Shared by all transforms and incremented before use, so the first token is 1 and 0 can mean "no
// listener".
int gNextListenerToken = 0;

// A scale of zero has no inverse; giving 0 keeps infinities and NaNs out of the local values, at
// the price of collapsing that axis to 0.
float SafeInverse(float v) {
    return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v;
}

Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}

// Parents go in before their children, so an ancestor's listeners are called before those of its
// descendants.
void CollectSubtree(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (std::size_t i = 0; i < t->childCount(); ++i) CollectSubtree(t->GetChild(i), out);
}

}  // namespace

Transform::ListenerMute::ListenerMute() {
    ++gListenerMute;
}
Transform::ListenerMute::~ListenerMute() {
    --gListenerMute;
}

Transform::Transform() {
    isTransform_ = true;
    awoken_ = true;
    hooks_ = 0;
}

Transform::~Transform() = default;

// ---- caching and notification ----

void Transform::Refresh() const {
    // Stopping here is right only because Changed() marks every descendant: a clean transform
    // cannot have a stale ancestor.
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent's cached values are used directly below, so they must be brought up to date
        // first.
        parent_->Refresh();
        localToWorld_ = parent_->localToWorld_ * local;
        // Rotation is chained as quaternions, apart from the matrix, which also carries scale.
        // Normalising stops rounding errors from building up along the chain.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        // The parent's matrix applies its scale too: under an unrotated parent at x = 1 with scale
        // 2, local x = 3 gives world x = 1 + 2 * 3 = 7.
        worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::Changed() {
    if (children_.empty()) {  // the common case: no list to build
        dirty_ = true;
        hasChanged = true;
        if (gListenerMute == 0 && listeners_ && !listeners_->empty()) Notify();
        return;
    }
    // The subtree goes on a list kept from call to call, used as a stack: a listener that moves another
    // transform appends after this call's entries and gives them back, so moving a hierarchy allocates
    // nothing once the list has grown (entries are reached by index: a nested call may move the storage).
    static std::vector<Transform*> subtrees;
    // Cuts the list back to where this call began on each way out, including the muted return
    // below.
    struct Mark {
        std::size_t base;
        ~Mark() { subtrees.resize(base); }
    } mark{subtrees.size()};
    CollectSubtree(this, subtrees);
    const std::size_t end = subtrees.size();
    // All flags are set before any listener runs, so a listener that reads the pose of a transform
    // further down gets a recomputed value and not a stale one.
    for (std::size_t i = mark.base; i < end; ++i) {
        subtrees[i]->dirty_ = true;
        subtrees[i]->hasChanged = true;
    }
    // Muting stops only the calls; the caches are already stale and hasChanged is already set.
    if (gListenerMute > 0) return;
    for (std::size_t i = mark.base; i < end; ++i) {
        Transform* t = subtrees[i];
        if (t->listeners_ && !t->listeners_->empty()) t->Notify();
    }
}

void Transform::Notify() {
    // Counts nested notifications of this transform, since a listener may move it again. While it
    // is above zero, entries must not be erased, or the indices of the running loops would shift.
    ++notifying_;
    // The size is read again on each pass, so a listener added during the loop is called in this
    // same round.
    for (std::size_t i = 0; i < listeners_->size(); ++i) {
        ChangeListener fn = (*listeners_)[i].fn;  // a copy: the listener may add or remove listeners
        if (fn) fn(*this);
    }
    // Only the outermost call drops the entries that RemoveChangeListener() emptied.
    if (--notifying_ == 0)
        listeners_->erase(
            std::remove_if(listeners_->begin(), listeners_->end(), [](const Listener& l) { return !l.fn; }),
            listeners_->end());
}

int Transform::AddChangeListener(ChangeListener listener) {
    if (!listener) return 0;
    if (!listeners_) listeners_ = std::make_unique<std::vector<Listener>>();
    const int token = ++gNextListenerToken;
    listeners_->push_back(Listener{token, std::move(listener)});
    return token;
}

void Transform::RemoveChangeListener(int token) {
    if (!listeners_) return;
    for (auto it = listeners_->begin(); it != listeners_->end(); ++it) {
        if (it->token != token) continue;
        // Erasing during a notification would move the next listener into this place and the loop
        // would skip it; the entry is emptied instead and Notify() drops it later.
        if (notifying_ > 0)
            it->fn = nullptr;
        else
            listeners_->erase(it);
        return;
    }
}

// ---- world values ----

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

// Multiplied up the chain on each call, not cached: a local scale of 3 under a parent of 2 gives 6
// on that axis.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

void Transform::SetPosition(const Vector3& worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    Changed();
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    // World rotation is parent * local, so the local one is the parent's inverse * world.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRotation).normalized()
                             : worldRotation.normalized();
    Changed();
}

// Sets both values before the single Changed(), so listeners are called once and do not see the
// new position with the old rotation.
void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRotation).normalized()
                             : worldRotation.normalized();
    Changed();
}

// There is no test for an equal value: setting the current position again still marks the subtree
// and calls listeners.
void Transform::SetLocalPosition(const Vector3& value) {
    localPosition_ = value;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    localRotation_ = value.normalized();
    Changed();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale_ = value;
    Changed();
}

void Transform::SetForward(const Vector3& direction) {
    // A near-zero direction (shorter than about 1e-6) gives no usable heading, so the rotation
    // stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

// ---- conversions ----

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return localToWorldMatrix().MultiplyPoint3x4(localPoint);
}

// Undoes each level in turn from the root down, taking off position, then rotation, then scale,
// without inverting a matrix. With an unrotated root at x = 10 and scale 2, world x = 14 becomes
// (14 - 10) / 2 = 2. An axis with zero scale gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    return InverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    return localToWorldMatrix().MultiplyVector(localVector);
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    // The same descent as for points, but without subtracting positions, because a vector has no
    // origin.
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(worldVector) : worldVector;
    return InverseScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

// ---- movement ----

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // TransformDirection() leaves scale out, so the distance moved is the length of the
    // translation even on a scaled object.
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

void Transform::Rotate(const Vector3& eulerDeg, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angleDeg, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    else
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the pivot is turned and added back: from x = 3 about a pivot at x = 1, half
    // a turn around Y takes the offset 2 to -2 and the position to x = -1.
    const Vector3 newPosition = point + q * (position() - point);
    SetPositionAndRotation(newPosition, q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// ---- hierarchy ----

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= children_.size()) {
        Debug::LogError("Transform::GetChild: index " + std::to_string(index) + " out of range on '" +
                        gameObject().name + "' (" + std::to_string(children_.size()) + " children)");
        return nullptr;
    }
    return children_[index];
}

// Walks one path part at a time and takes the first live child with that name, without going back
// to try a later namesake. Empty parts are skipped, so "a//b" equals "a/b", and a path with no
// names gives nullptr.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (!child->gameObject().isDestroyed() && child->gameObject().name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Scans the scene's whole object list, so the cost follows the number of objects and not of roots.
// The positions come out in ascending order; without a scene the result is empty.
std::vector<std::size_t> Transform::SceneRootSlots() const {
    std::vector<std::size_t> slots;
    const Scene* scene = gameObject().scene();
    if (!scene) return slots;
    const auto& objects = scene->objects_;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!objects[i]->isDestroyed() && !objects[i]->transform().parent_) slots.push_back(i);
    return slots;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const Scene* scene = gameObject().scene();
    if (!scene) return 0;
    const std::vector<std::size_t> slots = SceneRootSlots();
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (&scene->objects_[slots[k]]->transform() == this) return static_cast<int>(k);
    return 0;  // a destroyed root
}

namespace {

// Moves the element at `from` to `to` in v, keeping the order of the others (no reallocation).
template <class V>
void MoveWithin(V& v, std::size_t from, std::size_t to) {
    // Moving 1 to 3 in A B C D gives A C D B; moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else if (to < from)
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

}  // namespace

// Changes only the order, not the pose, so no cache is marked and no listener is called.
void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& siblings = parent_->children_;
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it == siblings.end()) return;
        const std::size_t to =
            static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
        MoveWithin(siblings, static_cast<std::size_t>(it - siblings.begin()), to);
        return;
    }
    Scene* scene = gameObject().scene();
    if (!scene || gameObject().isDestroyed()) return;
    // Roots: permute the live roots among their own places in the scene's list; other objects stay put.
    const std::vector<std::size_t> slots = SceneRootSlots();
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.reserve(slots.size());
    // Means "not found" until the loop meets this transform; the test below then also keeps the
    // clamp from running on an empty list.
    std::size_t from = slots.size();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (&scene->objects_[slots[k]]->transform() == this) from = k;
        // Leaves a null in the scene's list until the last loop refills it, so nothing in between
        // may return or read that list.
        roots.push_back(std::move(scene->objects_[slots[k]]));
    }
    if (from < slots.size())
        MoveWithin(roots, from,
                   static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(slots.size()) - 1)));
    // With the list R0 c R1 R2, where c is a child, moving R0 to index 2 gives R1 c R2 R0.
    for (std::size_t k = 0; k < slots.size(); ++k) scene->objects_[slots[k]] = std::move(roots[k]);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// Changes the links only. The caches and local values still describe the old parent, so
// SetParent() reads the world pose before this and calls Changed() after it.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Parenting to the current parent does nothing; the sibling order stays too.
    if (newParent == parent_) return;
    RUZO_CHECK(!(newParent && newParent->IsChildOf(*this)),
               "Transform::SetParent: '" + newParent->gameObject().name + "' is '" + gameObject().name +
                   "' or one of its children; the hierarchy is unchanged");
    if (newParent && newParent->gameObject().isDestroyed()) {
        Debug::LogWarning("Transform::SetParent: the new parent of '" + gameObject().name +
                          "' is destroyed; the hierarchy is unchanged");
        return;
    }
    // Must be read while the old parent is still linked, since these values depend on its chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRotation).normalized();
            // Divides axis by axis: a world scale of 2 under a new parent of scale 4 becomes 0.5.
            localScale_ = InverseScale(worldScale, newParent->lossyScale());
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    Engine* e = Engine::Current();
    if (e && newParent && newParent->gameObject().scene() != gameObject().scene())
        e->MoveToScene(&gameObject(), newParent->gameObject().scene());
    if (!newParent) SetAsLastSibling();  // a new root comes after the scene's other roots
    // Comes after the links, local values and root order are final, because listeners run inside
    // it. activeInHierarchy is brought up to date only after this.
    Changed();
    if (e)
        e->RefreshActivation(&gameObject());
    else {
        GameObject& go = gameObject();
        go.activeInHierarchy_ = go.activeSelf_ && (!parent_ || parent_->gameObject().activeInHierarchy());
    }
}

void Transform::DetachChildren() {
    // A copy, because each SetParent() call removes its child from children_ and would upset a
    // loop over it.
    std::vector<Transform*> children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace engine
