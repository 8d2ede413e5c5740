#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

class MeshController;

namespace engine {
class Transform;
}

// A flat strip from the object's own position to a point, as long as the distance to it; it can remember
// the point and re-aim at it after every move.
class TutorialLineDirection : public engine::Script {
public:
    bool IsUseLastDirectionPoint() const { return isUseLastDirectionPoint; }
    void SetIsUseLastDirectionPoint(bool value) { isUseLastDirectionPoint = value; }

    void Move(const engine::Vector3& pos);
    void MoveDirection(const engine::Vector3& point);
    void SetDirection(const engine::Vector3& point, bool useLastDirectionPoint);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Transform* Self() const;

    engine::Ref<engine::Transform> selfT;
    engine::Ref<MeshController> meshController;
    float width = 0.5f;
    bool isUseLastDirectionPoint = false;
    engine::Vector3 lastDirectionPoint;
};
