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
        auto [found, added] = at_.try_emplace(renderer.GetInstanceID(), marked_.size());
        if (added) {
            marked_.push_back({&renderer, nullptr, renderer.GetInstanceID(), objectId});
            byObject_[objectId].push_back(renderer.GetInstanceID());
        }
        Marked& m = marked_[found->second];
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
            if (Marked& m = marked_[at_.at(id)]; !m.particles)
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
        int rendererId = 0;
        int objectId = 0;
        RenderKind kind = RenderKind::Effect;
    };

    void Count() {
        // Only a drop changes the list, and it never moves it: the walk keeps its end until one.
        const Marked* m = marked_.data();
        const Marked* end = m + marked_.size();
        while (m != end) {
            const Renderer* renderer = m->renderer.get();
            if (!renderer) {
                Drop(static_cast<size_t>(m - marked_.data()));
                end = marked_.data() + marked_.size();
                continue;
            }
            const Marked& seen = *m++;
            if (!renderer->enabled() || !renderer->gameObject()->activeInHierarchy())
                continue;
            // A pooled effect that finished stays in place, but its particles are gone: nothing is drawn.
            if (const ParticleSystem* particles = seen.particles.get(); particles && !particles->IsAlive())
                continue;
            const auto kind = static_cast<size_t>(seen.kind);
            ++current_.drawn[kind];
            ++total_.drawn[kind];
        }
        last_ = current_;
        current_ = RenderCounts();
    }

    // The counts are sums, so the last entry may take the dropped one's place.
    void Drop(size_t i) {
        Forget(marked_[i].rendererId, marked_[i].objectId);
        at_.erase(marked_[i].rendererId);
        if (i + 1 != marked_.size()) {
            marked_[i] = marked_.back();
            at_[marked_[i].rendererId] = i;
        }
        marked_.pop_back();
    }

    void Forget(int rendererId, int objectId) {
        auto renderers = byObject_.find(objectId);
        if (renderers == byObject_.end())
            return;
        std::erase(renderers->second, rendererId);
        if (renderers->second.empty())
            byObject_.erase(renderers);
    }

    // In one array, walked at every frame; `at_` finds a renderer's entry by its instance id.
    std::vector<Marked> marked_;
    std::unordered_map<int, size_t> at_;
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
