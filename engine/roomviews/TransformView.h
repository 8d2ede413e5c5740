#pragma once

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/roomviews/ViewTypes.h"

namespace engine::rooms {

class NetworkView;

// Carries its object's position and rotation (relative to the parent) in the state stream of the network
// view on the same object: the owner writes them, a clone moves towards the newest it received, covering
// the way within one send interval. Disabled, it writes no pose and leaves its clone's transform where it
// is; the first pose it reads after being enabled again is taken at once, so a clone moved away meanwhile
// does not glide back.
class TransformView : public Script, public IStreamObserver {
public:
    ~TransformView() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void OnSerializeView(Stream& stream, const MessageInfo& info) override;

private:
    void Write(Stream& stream);
    void Read(const Value& pose);
    void Leave();

    Ref<NetworkView> view_;
    bool hasTarget_ = false;
    Vector3 targetPosition_;
    Quaternion targetRotation_;
    float positionSpeed_ = 0;
    float angleSpeed_ = 0;
};

}  // namespace engine::rooms
