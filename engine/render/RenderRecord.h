#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/object/fwd.h"

namespace engine {

class ParticleSystem;
class Renderer;

// What a renderer shows, for counting what the graphics level lets a battle draw.
// BlobShadow counts meshes drawn outside any renderer (CountDraw), the others marked renderers.
enum class RenderKind { Effect, Decal, ShadowPlane, Wreck, Ambience, Scenery, Detail, BlobShadow };
inline constexpr std::size_t kRenderKinds = 8;

// Renderers drawn, by kind, and particle systems started.
struct RenderCounts {
    std::array<std::int64_t, kRenderKinds> drawn{};
    std::int64_t particlePlays = 0;

    std::int64_t operator[](RenderKind kind) const { return drawn[static_cast<std::size_t>(kind)]; }
};

// Per client: each frame, the marked renderers that were drawn (enabled, their object active), by kind, and
// the particle plays, summed since the last restart (a battle's start).
class RenderRecord {
public:
    RenderRecord() = delete;

    // Counts the renderer under `kind` in every frame it is drawn, as long as it lives; a renderer marked
    // again counts under its last kind only.
    static void Mark(Renderer& renderer, RenderKind kind);
    // Counts a play of the system, which is also its object's marked renderers' system if they had none.
    static void AddParticlePlay(ParticleSystem& particles);
    // Counts a mesh queued for this frame outside any renderer under `kind`.
    static void CountDraw(RenderKind kind);
    // What the last whole frame drew.
    static RenderCounts LastFrame();
    // Summed since the last restart.
    static RenderCounts Total();
    static void Restart();
};

}  // namespace engine
