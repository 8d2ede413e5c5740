#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

// Position, rotation and scale of an object relative to its parent, and the hierarchy.
class Transform final : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        if (Same(localPosition_, p))
            return;
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        if (Same(localRotation_, q))
            return;
        localRotation_ = q;
        turnKnown_ = false;
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        if (Same(localScale_, s))
            return;
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& angles);

    // A root's world pose is its local one: asked and set inline, as shells and hulls do many times a step.
    Vector3 position() const { return parent_ ? ParentedPosition() : localPosition_; }
    void SetPosition(const Vector3& world) {
        if (parent_)
            SetParentedPosition(world);
        else
            SetLocalPosition(world);
    }
    Quaternion rotation() const { return parent_ ? ParentedRotation() : localRotation_; }
    void SetRotation(const Quaternion& world) {
        if (parent_)
            SetParentedRotation(world);
        else
            SetLocalRotation(world);
    }
    // The pose clock's count now, and the count at this transform's last change of local pose or parent:
    // a transform stamped no later than a count taken before is as it was then.
    static std::uint64_t PoseClockNow() { return poseClock_.load(std::memory_order_relaxed); }
    std::uint64_t changedAt() const { return changedAt_; }
    // Whether this transform or one up its chain was stamped later than the count `at`: what was made of the
    // chain's poses at `at` no longer holds.
    bool ChangedSince(std::uint64_t at) const {
        for (const Transform* t = this; t != nullptr; t = t->parent_)
            if (t->changedAt_ > at)
                return true;
        return false;
    }

    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& angles);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
        SetPosition(position);
        SetRotation(rotation);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& direction);

    // The kept matrix: it holds until something up the chain moves and the matrix is asked again.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    // Carries each point up the chain as TransformPoint does, each level's turn made once for them all.
    void TransformPoints(std::span<Vector3> points) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, bool relativeToSelf = true);
    void Rotate(const Vector3& eulers, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Keeps the world pose by default, as reparenting in an editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a descendant by a "/"-separated path.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();
    // "Root/Child/Grandchild".
    std::string Path() const;

private:
    Vector3 ParentedPosition() const;
    // By value, so that a pose computed in registers need not be spilled for the rarer parented branch.
    void SetParentedPosition(Vector3 world);
    Quaternion ParentedRotation() const;
    void SetParentedRotation(Quaternion world);

    // A parented world pose is asked many times between two moves (aiming, turrets, markers, physics), so
    // it is kept, stamped with the pose clock when made. Every change of a local pose or a parent stamps
    // its transform anew, later than any kept pose below it: a kept pose holds while no transform up its
    // chain is stamped later than it.
    void Changed() { changedAt_ = poseClock_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Many transforms are set every frame to where they already stand: a set that leaves every bit as it
    // was stamps nothing, so what was kept from the pose stays kept.
    template <typename T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void SetParentPointer(Transform* parent) {
        parent_ = parent;
        Changed();
    }
    const Matrix4x4& LocalMatrix() const {
        if (localMatrixAt_ != changedAt_) {
            localMatrix_ = Matrix4x4::TRS(localPosition_, LocalTurn(), localScale_);
            localMatrixAt_ = changedAt_;
        }
        return localMatrix_;
    }
    // The local rotation's matrix: every point carried through this transform (each child's world place,
    // each move of a marker's part) turns by it, and it stands until the rotation is set.
    const RotationMatrix& LocalTurn() const {
        if (!turnKnown_) {
            turn_ = RotationMatrix(localRotation_);
            turnKnown_ = true;
        }
        return turn_;
    }

    friend class GameObject;
    friend class Scene;
    static std::atomic<std::uint64_t> poseClock_;
    Transform* parent_ = nullptr;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    mutable bool turnKnown_ = false;
    mutable RotationMatrix turn_{Quaternion::identity()};
    std::uint64_t changedAt_ = 1;
    mutable std::uint64_t positionAt_ = 0;
    mutable std::uint64_t rotationAt_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    // The world matrix too, asked for the boxes of colliders, renderers and markers many times a frame, each
    // a product down the whole chain.
    mutable std::uint64_t matrixAt_ = 0;
    mutable Matrix4x4 worldMatrix_;
    // And the local pose's matrix, kept until the transform is stamped again: a child's world matrix is made
    // anew after each move of its parent, while its own pose (a hull's colliders', renderers') stands.
    mutable std::uint64_t localMatrixAt_ = 0;
    mutable Matrix4x4 localMatrix_;
};

}  // namespace engine

// Component::transform() is defined inline with the game object: whoever reaches a transform gets it.
#include "engine/object/GameObject.h"
