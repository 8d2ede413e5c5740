#include "engine/render/RenderRecord.h"

#include <algorithm>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// The frame hook runs before the frame's scripts, so it counts what the frame before showed.
class RenderSystem final : public Engine::System {
public:
    explicit RenderSystem(Engine& engine) : hook_(engine.AddFrameHook([this] { Count(); })) {}

    void Mark(Renderer& renderer, RenderKind kind) {
        auto found = std::ranges::find_if(marked_, [&](const Marked& m) { return m.renderer == &renderer; });
        if (found != marked_.end())
            found->kind = kind;
        else
            marked_.push_back({&renderer, kind});
    }
    void AddParticlePlay() {
        ++current_.particlePlays;
        ++total_.particlePlays;
    }
    const RenderCounts& lastFrame() const { return last_; }
    const RenderCounts& total() const { return total_; }
    void Restart() { total_ = RenderCounts(); }

private:
    struct Marked {
        Ref<Renderer> renderer;
        RenderKind kind;
    };

    void Count() {
        std::erase_if(marked_, [](const Marked& m) { return !m.renderer; });
        for (const Marked& m : marked_) {
            const Renderer& renderer = *m.renderer;
            if (!renderer.enabled() || !renderer.gameObject()->activeInHierarchy())
                continue;
            // A pooled effect that finished stays in place, but its particles are gone: nothing is drawn.
            if (const ParticleSystem* particles = renderer.gameObject()->GetComponent<ParticleSystem>();
                particles != nullptr && !particles->IsAlive())
                continue;
            const auto kind = static_cast<size_t>(m.kind);
            ++current_.drawn[kind];
            ++total_.drawn[kind];
        }
        last_ = current_;
        current_ = RenderCounts();
    }

    std::vector<Marked> marked_;
    RenderCounts current_;
    RenderCounts last_;
    RenderCounts total_;
    ScopedConnection hook_;
};

RenderSystem& System() {
    return Engine::Current().GetSystem<RenderSystem>();
}

}  // namespace

void RenderRecord::Mark(Renderer& renderer, RenderKind kind) {
    System().Mark(renderer, kind);
}

void RenderRecord::AddParticlePlay() {
    System().AddParticlePlay();
}

RenderCounts RenderRecord::LastFrame() {
    return System().lastFrame();
}

RenderCounts RenderRecord::Total() {
    return System().total();
}

void RenderRecord::Restart() {
    System().Restart();
}

}  // namespace engine
