/*
 * Times three ways of making the same three-object projectile: instantiating a template parsed
 * from JSON text, instantiating a live object, and building the tree by hand. All three go through
 * one batch loop, which keeps destruction off the clock, and main sets each way of cloning against
 * the hand-built one. The registered component names tie the JSON text to the script types, so the
 * text and the hand-written builder must change together, or the ratios compare unequal work.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/assets/Asset.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"

namespace {

using namespace engine;

// A projectile as the game makes them: a root with a transform, two children, three components with a
// dozen fields between them, one of them a reference into the tree.
struct Shell : Script {
    float speed = 0;
    float damage = 0;
    float lifetime = 0;
    int32_t team = 0;
    Ref<Transform> trail;
    // The keys are the ones kShell spells in its "fields" objects, so a rename here needs the same
    // rename there.
    void Fields(FieldVisitor& f) override {
        f("speed", speed);
        f("damage", damage);
        f("lifetime", lifetime);
        f("team", team);
        f("trail", trail);
    }
};
ENGINE_REGISTER_COMPONENT(Shell, "BenchShell");

struct Smoke : Script {
    Color color;
    float width = 0;
    float length = 0;
    std::string material;
    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("width", width);
        f("length", length);
        f("material", material);
    }
};
ENGINE_REGISTER_COMPONENT(Smoke, "BenchSmoke");

struct Fuse : Script {
    float delay = 0;
    float radius = 0;
    bool armed = false;
    void Fields(FieldVisitor& f) override {
        f("delay", delay);
        f("radius", radius);
        f("armed", armed);
    }
};
ENGINE_REGISTER_COMPONENT(Fuse, "BenchFuse");

// Components are named by their registered names ("BenchShell"), not by their C++ types, and the
// reference to the trail is written as a path from the root.
constexpr const char* kShell = R"({"name": "Shell", "layer": 8, "tag": "Projectile",
  "components": [{"type": "BenchShell", "fields": {"speed": 320, "damage": 45.5, "lifetime": 4, "team": 2,
                                                   "trail": "Shell/Trail"}}],
  "children": [
    {"name": "Trail", "position": [0, 0, -0.5], "components": [{"type": "BenchSmoke",
       "fields": {"color": [0.8, 0.8, 0.8, 0.5], "width": 0.2, "length": 3, "material": "SmokeTrail"}}]},
    {"name": "Warhead", "position": [0, 0, 0.4], "components": [{"type": "BenchFuse",
       "fields": {"delay": 0.05, "radius": 2.5, "armed": true}}]}]})";

GameObject* BuildByHand() {
    GameObject* root = GameObject::Create("Shell(Clone)");
    root->SetLayer(8);
    root->SetTag("Projectile");
    GameObject* trail = GameObject::Create("Trail", root->transform());
    trail->transform()->SetLocalPosition({0, 0, -0.5f});
    GameObject* warhead = GameObject::Create("Warhead", root->transform());
    warhead->transform()->SetLocalPosition({0, 0, 0.4f});
    auto* shell = root->AddComponent<Shell>();
    shell->speed = 320;
    shell->damage = 45.5f;
    shell->lifetime = 4;
    shell->team = 2;
    // The reference needs the trail's transform, so the children are made before the root's
    // component is filled.
    shell->trail = trail->transform();
    auto* smoke = trail->AddComponent<Smoke>();
    smoke->color = Color(0.8f, 0.8f, 0.8f, 0.5f);
    smoke->width = 0.2f;
    smoke->length = 3;
    smoke->material = "SmokeTrail";
    auto* fuse = warhead->AddComponent<Fuse>();
    fuse->delay = 0.05f;
    fuse->radius = 2.5f;
    fuse->armed = true;
    return root;
}

// The clock is paused and resumed once per batch, so a larger batch spreads that overhead over
// more projectiles.
constexpr int kBatch = 256;

// Times making a batch of projectiles; destroying them, and the frame that forgets them, are left out.
template <class Make>
void MakeProjectiles(benchmark::State& state, Engine& engine, Make make) {
    std::vector<GameObject*> made;
    // Room for a whole batch is taken before timing starts. clear() keeps that capacity, so no
    // push_back in the timed part reallocates.
    made.reserve(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            made.push_back(make());
        state.PauseTiming();
        for (GameObject* object : made)
            Object::DestroyImmediate(object);
        made.clear();
        engine.Frame(0.0);
        state.ResumeTiming();
    }
    // Makes the reported rate one of projectiles, not batches: 10 iterations count as 2560 items.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void CloneTemplate(benchmark::State& state) {
    Engine engine;
    auto shell = Template::Parse("Shell", kShell);
    // One instance is made and destroyed first, so that whatever only a first instantiation has to
    // do falls outside the timed loop.
    Object::DestroyImmediate(Instantiate(shell.get()));
    MakeProjectiles(state, engine, [&] { return Instantiate(shell.get()); });
}

void CloneLiveObject(benchmark::State& state) {
    Engine engine;
    // The original never enters the batch list, so the loop's destruction leaves it alive for the
    // next batch to copy.
    GameObject* original = BuildByHand();
    MakeProjectiles(state, engine, [&] { return Instantiate(original); });
}

void ByHand(benchmark::State& state) {
    Engine engine;
    MakeProjectiles(state, engine, [] { return BuildByHand(); });
}

}  // namespace

BENCHMARK(CloneTemplate)->Name("Clone/template_projectile");
BENCHMARK(CloneLiveObject)->Name("Clone/live_projectile");
BENCHMARK(ByHand)->Name("ByHand/projectile");

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"Clone/template_projectile", "ByHand/projectile"}, {"Clone/live_projectile", "ByHand/projectile"}});
}
