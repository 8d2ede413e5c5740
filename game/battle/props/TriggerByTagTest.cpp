/*
 * Tests the counting, the passing on of contacts and each variant's reaction. Volume builds a
 * trigger with two objects for the base reaction to flip, and Hull builds a collider to send into
 * it. Some tests move hulls and let physics report the contacts; others call Trigger directly,
 * which needs no tick and fixes the exact order of entries and leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/TriggerByTag.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A box trigger at the origin that counts colliders tagged "Vehicle" and writes down what it raises.
struct Volume {
    GameObject* object = nullptr;
    TriggerByTag* trigger = nullptr;
    GameObject* flippedOnEnter = nullptr;
    GameObject* flippedOnExit = nullptr;
    // The name of the collider's object and whether it came in, in the order raised.
    std::vector<std::pair<std::string, bool>> raised;

    template <class T = TriggerByTag>
    static Volume Make(const std::string& name, std::vector<std::string> tags = {"Vehicle"}) {
        Volume v;
        v.object = GameObject::Create(name);
        // The tag equals the name, so another volume can count this one by listing its name.
        v.object->SetTag(name);
        auto* box = v.object->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(4, 4, 4));
        box->SetIsTrigger(true);
        // Both flip objects start active, so one flip leaves them inactive and a second would show
        // as active again.
        v.flippedOnEnter = GameObject::Create(name + "Enter");
        v.flippedOnExit = GameObject::Create(name + "Exit");
        v.trigger = v.object->AddComponent<T>();
        v.trigger->TagsForTrigger = std::move(tags);
        v.trigger->isSelfReaction = true;
        v.trigger->gameObjectChangeActivateEnter = v.flippedOnEnter;
        v.trigger->gameObjectChangeActivateExit = v.flippedOnExit;
        return v;
    }
    // The handler captures this Volume's address, so call it on the variable that Make's result is
    // stored in, and keep that in place while the trigger can raise.
    void Listen() {
        trigger->action.Add([this](engine::Collider* const& c, const bool& in) {
            raised.emplace_back(c->gameObject()->name(), in);
        });
    }
};

// A kinematic hull with a box collider, tagged, parked far from the volume.
engine::Collider* Hull(const std::string& name, const std::string& tag = "Vehicle") {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    // The volume spans -2 to 2 on each axis, so z 50 is well outside.
    object->transform()->SetPosition(Vector3(0, 0, 50));
    // The volume has no rigidbody, so the hull brings one; being kinematic and free of gravity, it
    // stays where MoveTo puts it.
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    return object->AddComponent<engine::BoxCollider>();
}

void MoveTo(engine::Collider* hull, Vector3 position) {
    hull->transform()->SetPosition(position);
}

TEST(TriggerByTagTest, TwoTaggedHullsReactOnTheFirstEntryAndTheLastExitOnly) {
    engine::testing::TestEngine t(0.02);
    Volume v = Volume::Make("Volume");
    v.Listen();
    engine::Collider* first = Hull("First");
    engine::Collider* second = Hull("Second");
    engine::Collider* untagged = Hull("Rock", "Untagged");
    // Lets the engine run with all hulls outside, so the entries come from the moves below.
    t.Tick(2);

    MoveTo(first, Vector3());
    t.Tick(2);
    EXPECT_EQ(v.trigger->countTrigger, 1);
    EXPECT_FALSE(v.flippedOnEnter->activeSelf()) << "the first entry flips the object";
    MoveTo(second, Vector3(1, 0, 0));
    // Goes in together with the second hull: the count must reach 2, not 3.
    MoveTo(untagged, Vector3(-1, 0, 0));
    t.Tick(2);
    EXPECT_EQ(v.trigger->countTrigger, 2) << "an untagged collider does not count";
    MoveTo(first, Vector3(0, 0, 50));
    t.Tick(2);
    EXPECT_EQ(v.trigger->countTrigger, 1);
    EXPECT_TRUE(v.flippedOnExit->activeSelf()) << "no leaving reaction while a hull is inside";
    MoveTo(second, Vector3(0, 0, -50));
    t.Tick(2);
    EXPECT_EQ(v.trigger->countTrigger, 0);
    EXPECT_FALSE(v.flippedOnExit->activeSelf());
    EXPECT_FALSE(v.flippedOnEnter->activeSelf()) << "flipped once";
    // The first in and the last out are different hulls, so the names show which contact raised
    // each event.
    EXPECT_EQ(v.raised, (std::vector<std::pair<std::string, bool>>{{"First", true}, {"Second", false}}));
}

TEST(TriggerByTagTest, ALeaveWithoutACountedEntryKeepsTheCounterAtZeroAndTheNextEntryReacts) {
    engine::testing::TestEngine t(0.02);
    Volume v = Volume::Make("Volume");
    v.Listen();
    engine::Collider* hull = Hull("Hull");
    // Called directly to produce a leave with no entry before it.
    v.trigger->Trigger(hull, false, true);
    EXPECT_EQ(v.trigger->countTrigger, 0);
    EXPECT_TRUE(v.flippedOnExit->activeSelf());
    v.trigger->Trigger(hull, true, true);
    EXPECT_EQ(v.trigger->countTrigger, 1);
    EXPECT_FALSE(v.flippedOnEnter->activeSelf()) << "the entry after it is the first one";
    // The unmatched leave raised nothing, so the entry stands alone.
    EXPECT_EQ(v.raised, (std::vector<std::pair<std::string, bool>>{{"Hull", true}}));
}

TEST(TriggerByTagTest, WithoutSelfReactionTheCounterStaysButTheContactIsPassedToTheOthersTrigger) {
    engine::testing::TestEngine t(0.02);
    Volume gate = Volume::Make("Gate");
    gate.trigger->isSelfReaction = false;
    gate.trigger->isOtherReaction = true;
    // The buoy counts the tag "Gate", and the next line retags it "Vehicle" so that the gate
    // counts it in turn.
    Volume buoy = Volume::Make("Buoy", {"Gate"});
    buoy.object->SetTag("Vehicle");
    buoy.Listen();
    engine::Collider* buoyCollider = buoy.object->GetComponent<engine::Collider>();

    // Passes the same arguments as the physics callback would. With react false the gate skips its
    // own counter but still hands the contact on.
    gate.trigger->Trigger(buoyCollider, true, gate.trigger->isSelfReaction);
    EXPECT_EQ(gate.trigger->countTrigger, 0);
    EXPECT_TRUE(gate.flippedOnEnter->activeSelf());
    EXPECT_EQ(buoy.trigger->countTrigger, 1) << "the other trigger counts the gate's own collider";
    gate.trigger->Trigger(buoyCollider, false, gate.trigger->isSelfReaction);
    EXPECT_EQ(buoy.trigger->countTrigger, 0);
    // Both entries name the gate, since the collider handed on is the gate's own.
    EXPECT_EQ(buoy.raised, (std::vector<std::pair<std::string, bool>>{{"Gate", true}, {"Gate", false}}));
}

TEST(TriggerByTagTest, TwoTriggersThatPassContactsToEachOtherPassEachContactOnce) {
    engine::testing::TestEngine t(0.02);
    Volume a = Volume::Make("A", {"B"});
    Volume b = Volume::Make("B", {"A"});
    a.trigger->isOtherReaction = true;
    b.trigger->isOtherReaction = true;
    // A counts B's collider and hands its own to B with passOn false, so B counts it and stops
    // there: 1 each.
    a.trigger->Trigger(b.object->GetComponent<engine::Collider>(), true, true);
    EXPECT_EQ(a.trigger->countTrigger, 1);
    EXPECT_EQ(b.trigger->countTrigger, 1);

    // Overlapping in the world, each hears the other once more, and passes that once too.
    b.object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Physics now reports one entry to each trigger. Each counts its own and the one the other
    // passes on, so both go from 1 to 3.
    b.object->transform()->SetPosition(Vector3(1, 0, 0));
    t.Tick(2);
    EXPECT_EQ(a.trigger->countTrigger, 3);
    EXPECT_EQ(b.trigger->countTrigger, 3);
}

TEST(TriggerByTagTest, TheObjectsVariantSwitchesItsObjectsAndLeavesTheFlipAlone) {
    engine::testing::TestEngine t(0.02);
    Volume v = Volume::Make<TriggerByTagWithObjects>("Volume");
    auto* objects = static_cast<TriggerByTagWithObjects*>(v.trigger);
    GameObject* light = GameObject::Create("Light");
    // Light starts off and dark on, the opposite of the entered state, so both switches can be
    // seen.
    light->SetActive(false);
    GameObject* dark = GameObject::Create("Dark");
    objects->activatedObjectEnter = light;
    objects->activatedObjectExit = dark;
    engine::Collider* hull = Hull("Hull");

    v.trigger->Trigger(hull, true, true);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FALSE(dark->activeSelf());
    EXPECT_TRUE(v.flippedOnEnter->activeSelf()) << "the base reaction does not run";
    v.trigger->Trigger(hull, false, true);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_TRUE(dark->activeSelf());
    EXPECT_TRUE(v.flippedOnExit->activeSelf());
}

TEST(TriggerByTagTest, TheMaterialVariantSetsItsRenderersOwnCopiesThenGivesThemTheMaterialOfTheWay) {
    engine::testing::TestEngine t(0.02);
    Volume v = Volume::Make<TriggerByTagWithMaterial>("Volume");
    auto* variant = static_cast<TriggerByTagWithMaterial*>(v.trigger);
    engine::Material shared("Standard");
    engine::Material lit("Lit");
    auto* renderer = GameObject::Create("Lamp")->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial(&shared);
    variant->meshRenderers = {engine::Ref<engine::MeshRenderer>(renderer)};
    variant->property = "_Glow";
    variant->valueEnter = 1;
    variant->valueExit = 0.25F;
    // materialExit stays unset, so leaving covers the case with no material to give.
    variant->materialEnter = &lit;
    engine::Collider* hull = Hull("Hull");

    v.trigger->Trigger(hull, true, true);
    ASSERT_EQ(variant->materials.size(), 1U);
    // The renderer already shows the other material, so the copy is reached through the variant's
    // list.
    engine::Material* own = variant->materials[0].get();
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 1);
    EXPECT_FALSE(shared.HasProperty("_Glow")) << "the shared material is left alone";
    EXPECT_EQ(renderer->material(), &lit);
    EXPECT_FALSE(v.flippedOnEnter->activeSelf()) << "the base reaction runs first";
    v.trigger->Trigger(hull, false, true);
    // A list refilled on leaving would have taken a copy of the material shown now, and this one
    // would still hold 1.
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 0.25F) << "the copies taken first are kept";
    EXPECT_EQ(renderer->material(), &lit) << "no material for leaving";
}

TEST(TriggerByTagTest, TheAnimationVariantPlaysTheClipOfTheWayAndReactsWhenItIsOver) {
    engine::testing::TestEngine t(0.02);
    Volume v = Volume::Make<TriggerByTagWithAnimation>("Volume");
    auto* variant = static_cast<TriggerByTagWithAnimation*>(v.trigger);
    GameObject* barrier = GameObject::Create("Barrier");
    // Two players on one object with one clip each, of 0.5 s and 1 s.
    auto* raise = barrier->AddComponent<engine::Animation>();
    raise->clip = {"Raise", 0.5F, false, {}};
    auto* lower = barrier->AddComponent<engine::Animation>();
    lower->clip = {"Lower", 1.0F, false, {}};
    variant->clipNameEnter = "Raise";
    variant->clipNameExit = "Lower";
    engine::Collider* hull = Hull("Hull");

    v.trigger->Trigger(hull, true, true);
    EXPECT_TRUE(v.flippedOnEnter->activeSelf()) << "with no animation player nothing happens";
    // Brings the count back to 0, so that the entry further down is a first one again.
    v.trigger->Trigger(hull, false, true);
    EXPECT_TRUE(v.flippedOnExit->activeSelf());

    // The assigned player holds "Lower", so entering has to find "Raise" on the other player of
    // the same object.
    variant->animation = lower;
    v.trigger->Trigger(hull, true, true);
    EXPECT_TRUE(raise->isPlaying()) << "the clip of that name on the player's object";
    // 20 ticks are 0.4 s, short of the 0.5 s clip; the 10 after them bring it to 0.6 s.
    t.Tick(20);
    EXPECT_TRUE(v.flippedOnEnter->activeSelf()) << "not before the clip's end";
    t.Tick(10);
    EXPECT_FALSE(v.flippedOnEnter->activeSelf());
    v.trigger->Trigger(hull, false, true);
    EXPECT_TRUE(lower->isPlaying());
    // 45 ticks are 0.9 s of the 1 s clip, and 10 more pass its end at 1.1 s.
    t.Tick(45);
    EXPECT_TRUE(v.flippedOnExit->activeSelf());
    t.Tick(10);
    EXPECT_FALSE(v.flippedOnExit->activeSelf());
}

}  // namespace
