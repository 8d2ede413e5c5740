/*
 * Works out world poses from local ones along the parent chain and edits the hierarchy. A parented
 * position, rotation and matrix are kept with the pose clock's count at their making, and made
 * again once ChangedSince finds a later stamp up the chain. Setters of world values convert to
 * local ones and go through the local setters, which do the stamping. Reparenting moves the owning
 * pointer between a parent's children and a scene's roots.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/object/Scene.h"

namespace engine {
namespace {
// Divides by component and gives 0 where the scale is 0, since a flattened axis cannot be undone:
// {4, 6, 5} by {2, 3, 0} gives {2, 2, 0}.
Vector3 DivideScale(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// The list that owns t's object: its parent's children or, for a root, its scene's roots. The
// const_cast lets SetSiblingIndex reorder it, so the caller must report the change to the clocks
// itself.
std::vector<std::unique_ptr<GameObject>>& SiblingList(const Transform* t) {
    GameObject* parent = t->gameObject()->Parent();
    if (parent) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(parent->Children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(t->gameObject()->scene()->Roots());
}
}  // namespace

// Starts at 1, level with a new transform's changedAt_ and above the kept stamps of 0, so the
// first ask for a parented pose makes it.
std::atomic<std::uint64_t> Transform::poseClock_{1};

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(Quaternion::Euler(angles)); }

Vector3 Transform::ParentedPosition() const {
    // With the clock at 7 a position made now is stamped 7. A later move of the parent stamps that
    // parent 8, and 8 > 7 makes the next ask work it out again.
    if (ChangedSince(positionAt_)) {
        positionAt_ = poseClock_.load(std::memory_order_relaxed);
        worldPosition_ = parent_->TransformPoint(localPosition_);
    }
    return worldPosition_;
}

void Transform::SetParentedPosition(Vector3 world) {
    SetLocalPosition(parent_->InverseTransformPoint(world));
}

Quaternion Transform::ParentedRotation() const {
    if (ChangedSince(rotationAt_)) {
        rotationAt_ = poseClock_.load(std::memory_order_relaxed);
        // Asking the parent's rotation fills its kept value too, so siblings share it. Scale plays
        // no part.
        worldRotation_ = parent_->rotation() * localRotation_;
    }
    return worldRotation_;
}

void Transform::SetParentedRotation(Quaternion world) {
    // World is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(Quaternion::Inverse(parent_->rotation()) * world);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }

// Multiplies scales by component up the chain and leaves rotations out, so it is not exact below a
// turned parent of uneven scale. It is not kept: each ask walks the chain.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }
void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

// A root's world matrix is its local one.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (parent_ == nullptr)
        return LocalMatrix();
    if (ChangedSince(matrixAt_)) {
        matrixAt_ = poseClock_.load(std::memory_order_relaxed);
        // The recursion leaves each parented ancestor its own kept matrix, which its other
        // children then reuse.
        worldMatrix_ = parent_->localToWorldMatrix() * LocalMatrix();
    }
    return worldMatrix_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

// Up the chain in a loop rather than a call a level (the world poses ask it many times a frame): each
// level's products and sums are the same, in the same order.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 at = p;
    // Each level scales, turns, then moves. Through position (10, 0, 0), a quarter turn about Y
    // and scale 2, (0, 0, 1) becomes (0, 0, 2), (2, 0, 0), then (12, 0, 0).
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        at = t->localPosition_ + t->LocalTurn().Turn(Vector3::Scale(t->localScale_, at));
    return at;
}

void Transform::TransformPoints(std::span<Vector3> points) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        const RotationMatrix& turn = t->LocalTurn();
        for (Vector3& at : points)
            at = t->localPosition_ + turn.Turn(Vector3::Scale(t->localScale_, at));
    }
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The outermost level is undone first, hence the recursion before this level's own step. Each
    // level then runs backwards: subtract the position, turn back, divide by the scale.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return DivideScale(LocalTurn().Unturn(inParent - localPosition_), localScale_);
}

// Directions only turn, so their length stands; TransformVector scales as well, and neither adds a
// position.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

// Up the chain as TransformPoint goes, each level turning by its kept rotation's matrix, which turns a vector
// as the rotation itself does to the bit: the physics sync asks it of every body that moved.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 at = v;
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        at = t->LocalTurn().Turn(Vector3::Scale(t->localScale_, at));
    return at;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(const Vector3& translation, bool relativeToSelf) {
    // A translation relative to itself follows the object's axes but not its scale: 1 means one
    // world unit.
    SetPosition(position() + (relativeToSelf ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeToSelf) {
        // The new turn on the right acts about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // The offset from the point and the facing turn by the same rotation, so the object keeps the
    // same side towards the point.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // Closer than about 1e-6 there is no direction to face, and the rotation stays.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}


Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // The same parent changes nothing, neither pose nor sibling order.
    if (newParent == parent_) return;
    // A cycle would leave the loops up the parent chain without an end.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Debug::LogError("Cannot make '" + gameObject()->name() + "' a child of itself or of its own descendant.");
        return;
    }
    // Read before the move, because afterwards these would be worked out from the new parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    GameObject* self = gameObject();
    // The local pointer owns the object between the two lists. Without a new parent it becomes the
    // last root of the scene it is already in.
    std::unique_ptr<GameObject> owned =
        parent_ ? parent_->gameObject()->DetachChild(self) : self->scene()->DetachRoot(self);
    if (newParent) {
        newParent->gameObject()->AdoptChild(std::move(owned));
    } else {
        self->scene()->AdoptRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent of scale 2 becomes a local 3; under a scale of 0 it
        // becomes 0.
        SetLocalScale(newParent ? DivideScale(worldScale, newParent->lossyScale()) : worldScale);
    }
    // Comes last, so whatever is turned on or off by the new parent's state meets the final pose.
    self->UpdateActivity(self->ParentActive());
}

int Transform::childCount() const { return static_cast<int>(gameObject()->Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index]->transform();
}

// Takes one name per level: "child/grand" looks for "child" here and then "grand" below it. The
// first child of a name is taken, and a later sibling of the same name is not tried if the rest of
// the path fails.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        const Transform* next = nullptr;
        for (const auto& child : at->gameObject()->Children()) {
            if (child->name() == segment) {
                next = child->transform();
                break;
            }
        }
        at = next;
        if (end == path.size()) break;
        start = end + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as its own child, which SetParent relies on; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList(this);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(this);
    int current = GetSiblingIndex();
    if (current < 0) return;
    // The index counts places after the move: in a, b, c, moving a to 2 gives b, c, a.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    // Ownership leaves the list first, so the erase drops an empty pointer and not the object.
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
    // The order of a node's children is what a walk of the tree meets.
    HierarchyClock::Tick();
    if (GameObject* parent = gameObject()->Parent()) parent->TreeChanged();
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(this).size()) - 1); }

// Takes the first child until none is left, as each SetParent shortens the list. The children keep
// their world poses and become roots in their old order.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0)->SetParent(nullptr);
}

std::string Transform::Path() const {
    std::string path = gameObject()->name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace engine
