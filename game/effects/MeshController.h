#pragma once

#include "engine/object/Script.h"

// A flat strip mesh along the object's forward axis, `Length` long and `Width` wide; setting either
// rebuilds it on the object's renderer.
class MeshController : public engine::Script {
public:
    float Length() const { return length; }
    void SetLength(float value);
    float Width() const { return width; }
    void SetWidth(float value);

    void Fields(engine::FieldVisitor& f) override;

private:
    void Rebuild();

    float length = 1;
    float width = 1;
};
