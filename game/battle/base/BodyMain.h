#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Renderer;
class FieldVisitor;
}  // namespace engine

// A body part of a vehicle that tells whether a camera sees it.
class BodyMain : public engine::Script {
public:
    engine::Ref<engine::Renderer> renderer;
    bool isInit = false;
    // The engine reports no camera visibility yet, so a part counts as seen while its renderer draws.
    bool isSeenByCamera = true;

    // Takes the part's own renderer.
    void Init();
    bool IsSeenByCamera() const;

    void Fields(engine::FieldVisitor& f) override;
};
