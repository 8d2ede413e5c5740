#include "engine/render/RenderRecord.h"

#include <unordered_map>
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
        const int objectId = renderer.gameObject()->GetInstanceID();
        auto [found, added] = marked_.try_emplace(renderer.GetInstanceID());
        Marked& m = found->second;
        if (added) {
            m.renderer = &renderer;
            m.objectId = objectId;
            byObject_[objectId].push_back(renderer.GetInstanceID());
        }
        m.particles = renderer.gameObject()->GetComponent<ParticleSystem>();
        m.kind = kind;
    }
    void AddParticlePlay(ParticleSystem& particles) {
        ++current_.particlePlays;
        ++total_.particlePlays;
        // A system put on a marked renderer's object after the mark is that renderer's from now on.
        const auto renderers = byObject_.find(particles.gameObject()->GetInstanceID());
        if (renderers == byObject_.end())
            return;
        for (int id : renderers->second)
            if (Marked& m = marked_.at(id); !m.particles)
                m.particles = &particles;
    }
    void CountDraw(RenderKind kind) {
        ++current_.drawn[static_cast<size_t>(kind)];
        ++total_.drawn[static_cast<size_t>(kind)];
    }
    const RenderCounts& lastFrame() const { return last_; }
    const RenderCounts& total() const { return total_; }
    void Restart() { total_ = RenderCounts(); }

private:
    struct Marked {
        Ref<Renderer> renderer;
        // The renderer's own particle system, kept so that counting needs no search.
        Ref<ParticleSystem> particles;
        int objectId = 0;
        RenderKind kind = RenderKind::Effect;
    };

    void Count() {
        std::erase_if(marked_, [this](const auto& entry) {
            if (entry.second.renderer)
                return false;
            Forget(entry.first, entry.second.objectId);
            return true;
        });
        for (const auto& [id, m] : marked_) {
            const Renderer& renderer = *m.renderer;
            if (!renderer.enabled() || !renderer.gameObject()->activeInHierarchy())
                continue;
            // A pooled effect that finished stays in place, but its particles are gone: nothing is drawn.
            if (m.particles && !m.particles->IsAlive())
                continue;
            const auto kind = static_cast<size_t>(m.kind);
            ++current_.drawn[kind];
            ++total_.drawn[kind];
        }
        last_ = current_;
        current_ = RenderCounts();
    }

    void Forget(int rendererId, int objectId) {
        auto renderers = byObject_.find(objectId);
        if (renderers == byObject_.end())
            return;
        std::erase(renderers->second, rendererId);
        if (renderers->second.empty())
            byObject_.erase(renderers);
    }

    // By the renderer's instance id.
    std::unordered_map<int, Marked> marked_;
    // The marked renderers' ids by their object's instance id.
    std::unordered_map<int, std::vector<int>> byObject_;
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

void RenderRecord::AddParticlePlay(ParticleSystem& particles) {
    System().AddParticlePlay(particles);
}

void RenderRecord::CountDraw(RenderKind kind) {
    System().CountDraw(kind);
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
