/*
 * Passes a seven-float pose between the copies of an object through its network view's stream.
 * Awake joins the view's observers, and from then on OnSerializeView either writes the local pose
 * or hands the received value to Read. Read checks it and sets a target with two speeds, which
 * Update applies frame by frame when the view is not its own. Leave undoes Awake.
 */
#include "engine/roomviews/TransformView.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::rooms {
namespace {

// Position x, y, z, then rotation x, y, z, w.
constexpr std::size_t PoseFloats = 7;

// A peer's rotation: finite and far enough from zero to have a direction, normalised in double so that
// large finite components do not overflow.
bool ReadRotation(const float* q, Quaternion& rotation) {
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i)
        sum += static_cast<double>(q[i]) * q[i];
    double magnitude = std::sqrt(sum);
    // Dividing by a near-zero length has no usable result, so such input is refused and the output
    // left untouched. For example, (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    if (!std::isfinite(magnitude) || magnitude < 1e-6)
        return false;
    rotation = Quaternion(static_cast<float>(q[0] / magnitude), static_cast<float>(q[1] / magnitude),
                          static_cast<float>(q[2] / magnitude), static_cast<float>(q[3] / magnitude));
    return true;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(TransformView, "TransformView");

TransformView::~TransformView() {
    Leave();
}

void TransformView::Awake() {
    auto* view = GetComponent<NetworkView>();
    if (view == nullptr) {
        Debug::LogWarning("TransformView on " + gameObject()->name() + ": no network view to stream through");
        return;
    }
    view_ = view;
    view->AddObserved(*this);
}

void TransformView::OnEnable() {
    hasTarget_ = false;
}

void TransformView::Update() {
    NetworkView* view = view_.get();
    if (!hasTarget_ || view == nullptr || view->IsMine())
        return;
    Transform* moved = transform();
    const float dt = Time::deltaTime();
    moved->SetLocalPosition(
        Vector3::MoveTowards(moved->localPosition(), targetPosition_, positionSpeed_ * dt));
    moved->SetLocalRotation(
        Quaternion::RotateTowards(moved->localRotation(), targetRotation_, angleSpeed_ * dt));
}

void TransformView::OnDestroy() {
    Leave();
}

void TransformView::OnSerializeView(Stream& stream, const MessageInfo&) {
    if (stream.IsWriting())
        Write(stream);
    else
        Read(stream.Receive());
}

// Always one value, a null one while disabled, so that the observers after this one read their own.
void TransformView::Write(Stream& stream) {
    if (!isActiveAndEnabled()) {
        stream.Send(Value());
        return;
    }
    const Transform* moved = transform();
    const Vector3 p = moved->localPosition();
    const Quaternion q = moved->localRotation();
    stream.Send(
        Value(Array{Value(p.x), Value(p.y), Value(p.z), Value(q.x), Value(q.y), Value(q.z), Value(q.w)}));
}

void TransformView::Read(const Value& pose) {
    const Array* values = pose.Get<Array>();
    if (!isActiveAndEnabled() || values == nullptr || values->size() != PoseFloats)
        return;
    // Values gather here first, so a bad one late in the array, such as a non-finite w, leaves the
    // previous target and speeds whole.
    float read[PoseFloats];
    for (std::size_t i = 0; i < PoseFloats; ++i) {
        if (!(*values)[i].IsFloat() || !std::isfinite((*values)[i].AsFloat()))
            return;
        read[i] = (*values)[i].AsFloat();
    }
    Quaternion rotation;
    if (!ReadRotation(read + 3, rotation))
        return;
    targetPosition_ = Vector3(read[0], read[1], read[2]);
    targetRotation_ = rotation;
    Transform* moved = transform();
    const RoomViews* views = RoomViews::Current();
    // With no target yet, or no send rate to derive a speed from, the pose is applied at once and
    // needs no speeds.
    if (!hasTarget_ || views == nullptr) {
        hasTarget_ = true;
        moved->SetLocalPosition(targetPosition_);
        moved->SetLocalRotation(targetRotation_);
        positionSpeed_ = angleSpeed_ = 0;
        return;
    }
    const auto perSecond = static_cast<float>(views->SendRate());
    // The distance left times the sends per second: 0.5 units at 10 sends a second gives 5 units a
    // second, covered in 0.1 s. It is measured from where the clone is now, so any way left over
    // from the last pose is included.
    positionSpeed_ = Vector3::Distance(moved->localPosition(), targetPosition_) * perSecond;
    angleSpeed_ = Quaternion::Angle(moved->localRotation(), targetRotation_) * perSecond;
}

void TransformView::Leave() {
    // Both OnDestroy and the destructor come here; the reset below leaves the second call nothing
    // to remove.
    if (NetworkView* view = view_.get())
        view->RemoveObserved(*this);
    view_.Reset();
}

}  // namespace engine::rooms
