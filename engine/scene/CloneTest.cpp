/*
 * Tests what a copy of an object tree holds, with live objects and a template as originals. The
 * fixture gives each test its own content and engine; a test builds a tree, calls Instantiate, and
 * inspects the copy beside the original. Probe carries fields of many kinds and notes its
 * callbacks in a journal reached through one shared pointer, which a test sets just before the
 * copying it wants recorded and clears afterwards.
 */
#include "engine/scene/Clone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The numbers have gaps, so a value cannot be mistaken for a position in the list: Fire is 9, not
// 2.
enum class Stance : int { Idle = 0, Aim = 3, Fire = 9 };

// A plain struct can be a field too: the binding needs its Fields method and no base class. Probe
// holds one by itself and others in a list.
struct Sight {
    float range = 10;
    std::string mark = "+";
    void Fields(FieldVisitor& f) {
        f("range", range);
        f("mark", mark);
    }
};

// Null means that nothing is noted. It points at a vector local to a test, so the test must reset
// it before that vector goes out of scope.
std::vector<std::string>* journal = nullptr;

class Probe : public Script {
public:
    std::string label = "default";
    int32_t count = 1;
    int64_t big = 0;
    float speed = 0;
    double weight = 0;
    bool flag = false;
    Stance stance = Stance::Idle;
    Vector2 aim;
    Vector3 offset;
    Vector4 extra;
    Quaternion turn = Quaternion::identity();
    Color tint = Color::white();
    Sight sight;
    std::vector<int32_t> steps;
    std::vector<Sight> sights;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Ref<Transform> point;
    std::vector<Ref<Probe>> crew;
    Ref<Component> loose;
    Ref<Template> spawn;
    // Left out of Fields, so a copy does not receive it. It stays empty unless Awake finds a peer.
    std::string peerLabelAtAwake;

    // This one list serves both copying and reading from a document. A member missing here would
    // keep its default in every copy.
    void Fields(FieldVisitor& f) override {
        f("label", label);
        f("count", count);
        f("big", big);
        f("speed", speed);
        f("weight", weight);
        f("flag", flag);
        f("stance", stance);
        f("aim", aim);
        f("offset", offset);
        f("extra", extra);
        f("turn", turn);
        f("tint", tint);
        f("sight", sight);
        f("steps", steps);
        f("sights", sights);
        f("target", target);
        f("peer", peer);
        f("point", point);
        f("crew", crew);
        f("loose", loose);
        f("spawn", spawn);
    }
    // Reading the peer here shows whether the other component already had its fields when this one
    // woke.
    void Awake() override {
        Note("Awake");
        if (peer)
            peerLabelAtAwake = peer->label;
    }
    void OnEnable() override { Note("OnEnable"); }

private:
    // An entry reads "Deck.crew.Awake": object, label, callback. As the label is a copied field, a
    // copy that woke too early would show "default" in its place.
    void Note(const char* what) {
        if (journal)
            journal->push_back(gameObject()->name() + "." + label + "." + what);
    }
};
ENGINE_REGISTER_COMPONENT(Probe, "CloneProbe");

// Never registered: a copy cannot make one.
class Unlisted : public Script {};

class CloneTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is built first and destroyed last: the files are there for
    // the engine's whole life.
    testing::TempContent content;
    testing::TestEngine t;

    // The label is set after AddComponent returns, so whatever runs inside that call still sees
    // "default".
    static Probe* AddProbe(GameObject* object, std::string label) {
        auto* probe = object->AddComponent<Probe>();
        probe->label = std::move(label);
        return probe;
    }
};

TEST_F(CloneTest, ACopyKeepsNamesActivityLayersTagsPosesAndFieldValues) {
    auto* ship = GameObject::Create("Ship");
    ship->SetLayer(4);
    ship->SetTag("Player");
    ship->transform()->SetLocalPosition({1, 2, 3});
    ship->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    ship->transform()->SetLocalScale({2, 2, 2});
    auto* hull = GameObject::Create("Hull", ship->transform());
    hull->SetActive(false);
    auto* gun = GameObject::Create("Gun", hull->transform());
    gun->SetLayer(7);
    gun->transform()->SetLocalPosition({0, 0.5f, 4});
    Probe* probe = AddProbe(ship, "main");
    probe->count = -7;
    // Does not fit in 32 bits: passed through an int32_t it would come out as 0.
    probe->big = int64_t{1} << 40;
    probe->speed = 2.5f;
    // A float cannot hold this double exactly, so a copy that went through one would fail the
    // equality below.
    probe->weight = 1e-9;
    probe->flag = true;
    probe->stance = Stance::Fire;
    probe->aim = {1, -1};
    probe->offset = {0.1f, 0.2f, 0.3f};
    probe->extra = {1, 2, 3, 4};
    probe->turn = Quaternion::Euler(10, 20, 30);
    probe->tint = Color(0.5f, 0.25f, 1, 0.75f);
    probe->sight = {42, "x"};
    probe->steps = {3, 1, 2};
    probe->sights = {{1, "a"}, {2, "b"}};
    AddProbe(gun, "turret")->SetEnabled(false);

    GameObject* copy = Instantiate(ship);

    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, ship);
    EXPECT_EQ(copy->name(), "Ship(Clone)");
    EXPECT_EQ(copy->scene(), ship->scene());
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform()->localRotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));
    // The path starts below the copy's root. Only the root's name gets the "(Clone)" suffix, so
    // the children are found under their old names.
    Transform* copiedGun = copy->transform()->Find("Hull/Gun");
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_FALSE(copiedGun->parent()->gameObject()->activeSelf());
    EXPECT_EQ(copiedGun->gameObject()->layer(), 7);
    // The gun was given no tag of its own, and the ship's "Player" must not spread to its
    // children.
    EXPECT_EQ(copiedGun->gameObject()->tag(), "Untagged");
    EXPECT_EQ(copiedGun->localPosition(), Vector3(0, 0.5f, 4));
    auto* turret = copiedGun->GetComponent<Probe>();
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(turret->enabled());
    EXPECT_EQ(turret->label, "turret");

    auto* c = copy->GetComponent<Probe>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, probe);
    EXPECT_EQ(c->label, "main");
    EXPECT_EQ(c->count, -7);
    EXPECT_EQ(c->big, int64_t{1} << 40);
    EXPECT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->weight, 1e-9);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->stance, Stance::Fire);
    EXPECT_EQ(c->aim, Vector2(1, -1));
    EXPECT_EQ(c->offset, Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(c->extra, Vector4(1, 2, 3, 4));
    EXPECT_EQ(c->turn, Quaternion::Euler(10, 20, 30));
    EXPECT_EQ(c->tint, Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_EQ(c->sight.range, 42);
    EXPECT_EQ(c->sight.mark, "x");
    EXPECT_EQ(c->steps, (std::vector<int32_t>{3, 1, 2}));
    ASSERT_EQ(c->sights.size(), 2u);
    EXPECT_EQ(c->sights[1].mark, "b");
    EXPECT_EQ(probe->label, "main") << "the original keeps its values";
    EXPECT_EQ(probe->sights.size(), 2u);
}

TEST_F(CloneTest, ReferencesIntoTheTreeFollowTheCopyAndOthersKeepTheirTarget) {
    content.Write("resources/Shell.json", R"({"name": "Shell"})");
    Template* shell = Resources::Load<Template>("Shell");
    ASSERT_NE(shell, nullptr);
    auto* outside = GameObject::Create("Outside");
    Probe* outsider = AddProbe(outside, "outsider");
    auto* root = GameObject::Create("Root");
    // Two children of one name and two probes on one object: each reference finds its own copy.
    GameObject::Create("Slot", root->transform());
    auto* secondSlot = GameObject::Create("Slot", root->transform());
    Probe* first = AddProbe(secondSlot, "first");
    Probe* second = AddProbe(secondSlot, "second");
    Unlisted* unlisted = root->AddComponent<Unlisted>();
    Probe* main = AddProbe(root, "main");
    main->target = secondSlot;
    main->peer = second;
    main->point = secondSlot->transform();
    // Copied, outside, null and copied again: the list must keep its length, its order and the
    // empty place while two of its entries are redirected.
    main->crew = {first, outsider, nullptr, second};
    main->spawn = shell;
    first->peer = outsider;
    first->target = outside;
    // The target lies inside the tree but has no copy, the one case where a reference is emptied
    // instead of followed or kept.
    second->loose = unlisted;

    testing::LogCapture log;
    GameObject* copy = Instantiate(root);

    // The message names the original, 'Root', not the copy, and the rest of the tree is still
    // copied.
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot copy a component of an unregistered type on 'Root'"));
    // Index 1 is the second "Slot", the one with the probes; the first slot has none.
    Transform* copiedSlot = copy->transform()->GetChild(1);
    auto copiedProbes = copiedSlot->GetComponents<Probe>();
    ASSERT_EQ(copiedProbes.size(), 2u);
    auto* c = copy->GetComponent<Probe>();
    EXPECT_EQ(c->target.get(), copiedSlot->gameObject());
    // The probes come in the order they were added, so `second` corresponds to index 1.
    EXPECT_EQ(c->peer.get(), copiedProbes[1]);
    EXPECT_EQ(c->point.get(), copiedSlot);
    EXPECT_EQ(c->crew, (std::vector<Ref<Probe>>{copiedProbes[0], outsider, nullptr, copiedProbes[1]}));
    EXPECT_EQ(c->spawn.get(), shell);
    EXPECT_EQ(copiedProbes[0]->peer.get(), outsider);
    EXPECT_EQ(copiedProbes[0]->target.get(), outside);
    EXPECT_EQ(copiedProbes[1]->loose.get(), nullptr) << "what was not copied is not the original either";
    EXPECT_EQ(main->peer.get(), second) << "the original's references stay";
}

TEST_F(CloneTest, ACopyWakesDepthFirstOnceWholeAsADocumentDoes) {
    auto* root = GameObject::Create("Root");
    auto* off = GameObject::Create("Off", root->transform());
    off->SetActive(false);
    AddProbe(off, "asleep");
    auto* deck = GameObject::Create("Deck", root->transform());
    Probe* a = AddProbe(root, "a");
    Probe* b = AddProbe(root, "b");
    AddProbe(deck, "crew")->SetEnabled(false);
    a->peer = b;
    b->label = "b";

    std::vector<std::string> order;
    // Set only now, so that callbacks of the originals are not in the record.
    journal = &order;
    GameObject* copy = Instantiate(root, Vector3(5, 0, 0), Quaternion::identity());
    journal = nullptr;

    // The root's probes come first, each with Awake and OnEnable before the next one, then the
    // child's. "asleep" notes nothing, as its object is inactive; "crew" is disabled, so it gets
    // Awake without OnEnable.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Root(Clone).a.Awake", "Root(Clone).a.OnEnable",
                                        "Root(Clone).b.Awake", "Root(Clone).b.OnEnable", "Deck.crew.Awake"}));
    // `a` wakes before `b`, so it can read "b" here only if the fields of both were filled
    // beforehand.
    EXPECT_EQ(copy->GetComponent<Probe>()->peerLabelAtAwake, "b") << "every field is set before any Awake";
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
}

// The copy becomes a child of the very tree being copied, so the children to copy must be settled
// before it is attached.
TEST_F(CloneTest, ACopyUnderItsOwnOriginalHoldsWhatTheOriginalHeldBefore) {
    auto* root = GameObject::Create("Root");
    GameObject::Create("Child", root->transform());
    AddProbe(root, "main")->target = root;

    GameObject* copy = Instantiate(root, root->transform());

    EXPECT_EQ(copy->transform()->parent(), root->transform());
    // These are "Child" and the copy.
    EXPECT_EQ(root->transform()->childCount(), 2);
    // A copy that had also taken in itself would hold a second child here.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "Child");
    EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), copy);
}

TEST_F(CloneTest, TemplateCopiesComeFromAPrototypeThatNeverWakesAndIsNeverFound) {
    // The text given for the number `count` logs one error whenever the fields are read, so the
    // number of errors tells how often the document was built.
    content.Write("resources/Torpedo.json", R"({"name": "Torpedo", "layer": 3,
        "components": [{"type": "CloneProbe", "fields": {"label": "fish", "target": "Torpedo/Wake", "count": "x"}}],
        "children": [{"name": "Wake"}]})");
    Template* torpedo = Resources::Load<Template>("Torpedo");
    ASSERT_NE(torpedo, nullptr);
    std::vector<std::string> order;
    journal = &order;
    testing::LogCapture log;

    GameObject* first = Instantiate(torpedo);
    // The second copy must still say "fish": a change to one copy reaches neither the prototype
    // nor later copies.
    first->GetComponent<Probe>()->label = "changed";
    GameObject* second = Instantiate(torpedo);
    journal = nullptr;

    // Two callbacks for each of two copies; a prototype that woke would add entries of its own.
    EXPECT_EQ(order, (std::vector<std::string>{"Torpedo(Clone).fish.Awake", "Torpedo(Clone).fish.OnEnable",
                                               "Torpedo(Clone).fish.Awake", "Torpedo(Clone).fish.OnEnable"}));
    EXPECT_EQ(log.Count(LogType::Error), 1) << "the document is read once: " << log.Text();
    auto* probe = second->GetComponent<Probe>();
    EXPECT_EQ(probe->label, "fish");
    EXPECT_EQ(second->layer(), 3);
    // The path was resolved once, to the prototype's "Wake", and copying then redirected it to the
    // child of this copy.
    EXPECT_EQ(probe->target.get(), second->transform()->Find("Wake")->gameObject());
    // One probe for each copy: the prototype's own is not counted, even in this search.
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
    // The copies are called "Torpedo(Clone)", so a hit for the bare name could only be the
    // prototype.
    EXPECT_EQ(GameObject::Find("Torpedo"), nullptr);
    EXPECT_NE(first->transform()->Find("Wake"), second->transform()->Find("Wake"));
}

}  // namespace
}  // namespace engine
