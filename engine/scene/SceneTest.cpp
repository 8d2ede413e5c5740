/*
 * Drives scene documents, templates and scene loads through a test engine and checks the objects,
 * references, events and log messages that result. A test writes JSON into temporary content,
 * queues a load and then ticks the engine, because a load takes effect only in a frame. Most
 * documents attach Widget, a script with many kinds of field, so that the tests can compare what
 * was read with its defaults. Errors are checked through a LogCapture made before the load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The gap before 7 shows that a document number is taken as the enumerator's value and not as its
// position.
enum class Mode : int { Off = 0, On = 1, Auto = 7 };

// A nested record: the visitor enters it through its own Fields, as the "range" object in kMenu
// does.
struct Range {
    float min = 0, max = 1;
    void Fields(FieldVisitor& f) {
        f("min", min);
        f("max", max);
    }
};

// Null except while a test collects the order of waking. That test must reset it before its local
// vector goes away.
std::vector<std::string>* awakeOrder = nullptr;

class Widget : public Script {
public:
    // The defaults here differ from the values in kMenu, so a field that was not read would fail
    // the comparison.
    std::string text = "default";
    int32_t count = 1;
    float speed = 0;
    bool flag = false;
    Mode mode = Mode::Off;
    Vector3 offset;
    Color tint = Color::white();
    Range range;
    std::vector<int32_t> steps;
    // Documents write object and component references as paths from a root object, such as
    // "Canvas/Button". For a component type, the path names the object that carries it.
    Ref<GameObject> target;
    Ref<Widget> peer;
    std::vector<Ref<Transform>> points;
    Ref<Template> spawn;
    // Left out of Fields because it is a result of Awake and not document data.
    std::string seenPeerTextAtAwake;

    // The names given here are the keys looked up under "fields" in the JSON, so renaming one
    // breaks the documents that use it.
    void Fields(FieldVisitor& f) override {
        f("text", text);
        f("count", count);
        f("speed", speed);
        f("flag", flag);
        f("mode", mode);
        f("offset", offset);
        f("tint", tint);
        f("range", range);
        f("steps", steps);
        f("target", target);
        f("peer", peer);
        f("points", points);
        f("spawn", spawn);
    }
    void Awake() override {
        if (awakeOrder) awakeOrder->push_back(gameObject()->name());
        // Every field and reference of the document is set before any Awake runs.
        if (peer) seenPeerTextAtAwake = peer->text;
    }
};
ENGINE_REGISTER_COMPONENT(Widget, "Widget");

class SceneTest : public ::testing::Test {
protected:
    // Declared before the engine, so the content exists when the engine starts and is removed only
    // after the engine is gone.
    testing::TempContent content;
    testing::TestEngine t;
};

// Canvas refers to Button and Label, which come later in the text, so references can be resolved
// only once the objects exist. The tint has three numbers, to test the alpha that is filled in.
const char* kMenu = R"({"objects": [
  {"name": "Canvas", "layer": 5, "tag": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "Widget", "fields": {
      "text": "Play", "count": 3, "speed": 2.5, "flag": true, "mode": 7, "offset": [1, 0, -1],
      "tint": [1, 0, 0], "range": {"min": 0.5, "max": 4}, "steps": [1, 2, 3],
      "target": "Canvas/Button/Label", "peer": "Canvas/Button", "points": ["Canvas", "Canvas/Button"],
      "spawn": "Templates/Bullet"}}],
   "children": [
     {"name": "Button", "components": [{"type": "Widget", "fields": {"text": "Button text"}}],
      "children": [{"name": "Label", "active": false}]}
   ]},
  {"name": "Disabled", "components": [{"type": "Widget", "enabled": false}]}
]})";

// Paths inside a template start at the template's own root, here "Bullet".
const char* kBullet = R"({"name": "Bullet", "components": [{"type": "Widget", "fields": {"text": "bullet", "target": "Bullet/Trail"}}],
   "children": [{"name": "Trail"}]})";

TEST_F(SceneTest, DocumentFillsObjectsFieldsAndReferences) {
    content.Write("scenes/Menu.json", kMenu);
    content.Write("resources/Templates/Bullet.json", kBullet);
    testing::LogCapture log;
    SceneManager::LoadScene("Menu");
    t.Tick();
    ASSERT_EQ(log.Errors(), 0) << log.Text();

    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Menu");
    ASSERT_EQ(scene->rootCount(), 2);
    GameObject* canvas = scene->GetRootGameObjects()[0];
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->tag(), "UI");
    // The angle has been through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(canvas->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(canvas->transform()->localScale(), Vector3(2, 2, 2));

    auto* w = canvas->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text, "Play");
    EXPECT_EQ(w->count, 3);
    EXPECT_FLOAT_EQ(w->speed, 2.5f);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->mode, Mode::Auto);
    EXPECT_EQ(w->offset, Vector3(1, 0, -1));
    // The document gives [1, 0, 0], so an alpha of 1 comes from the reader or the default.
    EXPECT_FLOAT_EQ(w->tint.a, 1.0f);
    EXPECT_FLOAT_EQ(w->range.max, 4.0f);
    EXPECT_EQ(w->steps, (std::vector<int32_t>{1, 2, 3}));
    Transform* label = canvas->transform()->Find("Button/Label");
    // Label is inactive, and the path still finds it.
    EXPECT_EQ(w->target.get(), label->gameObject());
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_EQ(w->peer.get(), canvas->transform()->Find("Button")->GetComponent<Widget>());
    // Canvas wakes before its child Button, yet it already sees "Button text" and not "default":
    // the child's fields were filled before the first Awake.
    EXPECT_EQ(w->seenPeerTextAtAwake, "Button text");
    ASSERT_EQ(w->points.size(), 2u);
    EXPECT_EQ(w->points[0].get(), canvas->transform());
    ASSERT_TRUE(w->spawn);
    // A template is named by its resource path, not by its root object, which is called "Bullet".
    EXPECT_EQ(w->spawn->name(), "Templates/Bullet");

    auto* disabled = scene->GetRootGameObjects()[1]->GetComponent<Widget>();
    EXPECT_FALSE(disabled->enabled());
    // Disabling a component does not hold back its Awake, as long as its object is active.
    EXPECT_TRUE(disabled->awoken());
}

TEST_F(SceneTest, BadEntriesAreNamedAndTheRestLoads) {
    // One document with several mistakes: an unknown type, text where integers belong, and paths
    // that lead nowhere. Each must be reported without stopping the entries around it.
    content.Write("scenes/Broken.json", R"({"objects": [
      {"name": "Root", "components": [
         {"type": "NoSuchThing"},
         {"type": "Widget", "fields": {"count": "three", "speed": 1.5, "target": "Root/Missing", "steps": [1, "x"],
                                       "points": ["Root", "Root/Gone"]}}],
       "children": [{"name": "Kept", "components": [{"type": "Widget", "fields": {"peer": "Elsewhere"}}]}]}]})");
    testing::LogCapture log;
    SceneManager::LoadScene("Broken");
    t.Tick();
    EXPECT_TRUE(log.Contains(LogType::Error, "Document 'Broken': object 'Root': unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "object 'Root': component 'Widget': field 'count' expects an integer"));
    // A reference that finds nothing names its whole place: object, component and field, or list element.
    for (const std::string line :
         {"object 'Root': component 'Widget': field 'target': no object at 'Root/Missing'.",
          "object 'Root': component 'Widget': field '[1]': no object at 'Root/Gone'.",
          "object 'Root/Kept': component 'Widget': field 'peer': no object at 'Elsewhere'."})
        EXPECT_TRUE(log.Contains(LogType::Error, "Document 'Broken': " + line)) << line << "\n" << log.Text();
    // A bad list element is reported by its index from 0: in "steps": [1, "x"] the text is element
    // 1.
    EXPECT_TRUE(log.Contains(LogType::Error, "field '[1]' expects an integer"));
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    auto* w = root->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 1) << "a malformed field keeps its default";
    // This field follows the malformed count, so reading went on after the error.
    EXPECT_FLOAT_EQ(w->speed, 1.5f);
    EXPECT_NE(GameObject::Find("Root/Kept"), nullptr);
}

TEST_F(SceneTest, MalformedOrMissingDocumentsAreErrorsNotCrashes) {
    content.Write("scenes/Garbage.json", "{\"objects\": [ {\"name\": ");
    testing::LogCapture log;
    // The file exists, so the load is queued and its broken text is reported when the frame builds
    // it. An unknown name, as below, is refused during the call and needs no tick.
    SceneManager::LoadScene("Garbage");
    t.Tick();
    EXPECT_TRUE(log.Contains(LogType::Error, "Document 'Garbage': malformed"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene 'Nowhere' could not be loaded"));
    // Valid JSON, but an array where a template needs an object.
    content.Write("resources/Bad.json", "[1, 2]");
    EXPECT_EQ(Resources::Load<Template>("Bad"), nullptr);
    EXPECT_NE(Resources::Load<TextAsset>("Bad"), nullptr) << "the same file still reads as text";
}

TEST_F(SceneTest, InstantiateTemplateAndCloneRemapInternalReferences) {
    content.Write("resources/Templates/Bullet.json", kBullet);
    Template* bullet = Resources::Load<Template>("Templates/Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet, Resources::Load<Template>("Templates/Bullet")) << "loaded once and cached";

    auto* parent = GameObject::Create("Parent");
    GameObject* first = Instantiate(bullet, Vector3(0, 1, 0), Quaternion::identity(), parent->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Bullet(Clone)");
    EXPECT_EQ(first->transform()->parent(), parent->transform());
    EXPECT_EQ(first->transform()->position(), Vector3(0, 1, 0));
    auto* w = first->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->awoken()) << "an active copy wakes at once";
    // "Bullet/Trail" leads to the Trail of this copy, although the copy's root is now called
    // "Bullet(Clone)".
    EXPECT_EQ(w->target.get(), first->transform()->Find("Trail")->gameObject());

    w->text = "changed";
    auto* outside = GameObject::Create("Outside");
    // Points outside the copied tree, to contrast with target, which points inside it.
    w->peer = outside->AddComponent<Widget>();
    GameObject* copy = Instantiate(first);
    auto* cw = copy->GetComponent<Widget>();
    // The suffix is added to the source's current name, which already ends in "(Clone)".
    EXPECT_EQ(copy->name(), "Bullet(Clone)(Clone)");
    EXPECT_EQ(cw->text, "changed");
    EXPECT_EQ(cw->target.get(), copy->transform()->Find("Trail")->gameObject()) << "inside refs follow the copy";
    EXPECT_EQ(cw->peer.get(), w->peer.get()) << "outside refs keep their target";
    EXPECT_EQ(cw->spawn.get(), w->spawn.get());
}

TEST_F(SceneTest, SingleLoadReplacesScenesAndKeepsDontDestroyOnLoad) {
    content.Write("scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Widget"}]}]})");
    content.Write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    std::vector<std::string> events;
    SceneManager::sceneLoaded() += Delegate<void(Scene*, LoadSceneMode)>(
        [&](Scene* s, LoadSceneMode m) { events.push_back("loaded " + s->name() + (m == LoadSceneMode::Additive ? " additive" : "")); });
    SceneManager::sceneUnloaded() +=
        Delegate<void(Scene*)>([&](Scene* s) { events.push_back("unloaded " + s->name()); });
    SceneManager::activeSceneChanged() += Delegate<void(Scene*, Scene*)>(
        [&](Scene*, Scene* now) { events.push_back("active " + now->name()); });

    auto* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("A");
    EXPECT_EQ(GameObject::Find("InA"), nullptr) << "a load completes at the next frame";
    t.Tick();
    // A Ref and not a raw pointer, so that it can be tested after the object is destroyed: it then
    // reads as false.
    Ref<GameObject> inA(GameObject::Find("InA"));
    ASSERT_TRUE(inA);
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    t.Tick();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene alone when there is one.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    // B is already loaded. A single load still builds a fresh B and unloads both A and the old B,
    // taking the count from 2 to 1.
    SceneManager::LoadScene("B");
    t.Tick();
    EXPECT_FALSE(inA);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // Each single load unloads the old scenes in the order they were loaded, then changes the
    // active scene, then reports the load. "Untitled" is the scene that was there before the first
    // load, and the additive B has no "active" entry.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "active A", "loaded A", "loaded B additive",
                                                "unloaded A", "unloaded B", "active B", "loaded B"}));
}

TEST_F(SceneTest, AsyncLoadProgressesOverFramesAndWaitsForActivation) {
    content.Write("scenes/Battle.json", R"({"objects": [{"name": "Arena"}]})");
    auto op = SceneManager::LoadSceneAsync("Battle");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    // The first tick builds the scene and sets the progress to 0.9. The other two find activation
    // held back and change nothing.
    t.Tick(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // A scene that is built but not activated is not in the loaded list, and its objects are not
    // found by name.
    EXPECT_EQ(GameObject::Find("Arena"), nullptr);
    op->allowSceneActivation = true;
    // One tick is enough, since the scene was already built.
    t.Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("Arena"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Battle");
}

TEST_F(SceneTest, RoutineWaitsForSceneLoad) {
    content.Write("scenes/Next.json", R"({"objects": [{"name": "There"}]})");
    struct Loader : Script {
        bool arrived = false;
        Routine Go() {
            // Resumes once the operation completes, which BeginFrame does after the objects have
            // woken, so the next line can find "There".
            co_yield SceneManager::LoadSceneAsync("Next", LoadSceneMode::Additive);
            arrived = GameObject::Find("There") != nullptr;
        }
    };
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    loader->StartCoroutine(loader->Go());
    // The load is built in one frame and activated in the next. The third tick leaves room for the
    // routine to resume.
    t.Tick(3);
    EXPECT_TRUE(loader->arrived);
}

// Objects wake parent before child and one root after another, so Child comes between First and
// Second.
TEST_F(SceneTest, AwakeRunsForEveryObjectBeforeTheSceneLoadedCallback) {
    content.Write("scenes/Order.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Widget"}], "children": [{"name": "Child", "components": [{"type": "Widget"}]}]},
        {"name": "Second", "components": [{"type": "Widget"}]}]})");
    std::vector<std::string> order;
    awakeOrder = &order;
    SceneManager::sceneLoaded() += Delegate<void(Scene*, LoadSceneMode)>(
        [&](Scene*, LoadSceneMode) { order.push_back("sceneLoaded"); });
    SceneManager::LoadScene("Order");
    t.Tick();
    // The vector is local to this test, and a later Awake must not write to it.
    awakeOrder = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Child", "Second", "sceneLoaded"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Creates an object without naming a scene, so where it lands shows which scene was active during
// Awake.
class Spawner : public Script {
public:
    void Awake() override { GameObject::Create("made in Awake"); }
};
ENGINE_REGISTER_COMPONENT(Spawner, "Spawner");

TEST_F(SceneTest, ObjectsMadeWhileTheNewSceneWakesGoToIt) {
    content.Write("scenes/First.json", R"({"objects": [{"name": "x"}]})");
    content.Write("scenes/Second.json", R"({"objects": [{"name": "s", "components": [{"type": "Spawner"}]}]})");
    SceneManager::LoadScene("First");
    t.Tick();
    // First is active until this load replaces it. The new object ends up in Second only because
    // BeginFrame sets the active scene before it wakes the objects.
    SceneManager::LoadScene("Second");
    t.Tick();
    GameObject* made = GameObject::Find("made in Awake");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->scene()->name(), "Second");
}

}  // namespace
}  // namespace engine
