#include "game/hud/markers/TankIndicator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/cameras/BattleCamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/IConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/HudPeers.h"
#include "game/hud/markers/TankIndicatorBQ.h"
#include "game/social/Avatar.h"
#include "game/social/Player.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/Aligners.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(TankIndicator, "TankIndicator");
ENGINE_REGISTER_COMPONENT(TankIndicators, "TankIndicators");

namespace {

// Four floats, the fourth unused: a node's axes and place are made lane by lane as Vector3's operations make
// them, so their bits are the same, in a few instructions rather than the dozens of a Vector3's shuffles.
using Lanes = float __attribute__((vector_size(16)));

// Where a node of the interface lies: made once from its parent's, rather than every corner of every widget
// carried up to the root, as the markers and the HUD's widgets are measured far down the interface's tree.
struct Affine {
    Lanes x, y, z, offset;
    engine::Vector3 Point(engine::Vector3 p) const {
        const Lanes at = offset + x * p.x + y * p.y + z * p.z;
        return {at[0], at[1], at[2]};
    }
    Affine Child(const engine::Transform& node) const {
        const engine::Quaternion rotation = node.localRotation();
        const engine::Vector3 scale = node.localScale();
        const engine::Vector3 p = node.localPosition();
        const Lanes place = offset + x * p.x + y * p.y + z * p.z;
        // Most of the interface's nodes do not turn: their axes are their parent's, scaled.
        if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1)
            return {x * scale.x, y * scale.y, z * scale.z, place};
        const engine::RotationMatrix turn(rotation);
        const auto axis = [this, &turn](int column, float by) {
            return x * (turn.m[0][column] * by) + y * (turn.m[1][column] * by) + z * (turn.m[2][column] * by);
        };
        return {axis(0, scale.x), axis(1, scale.y), axis(2, scale.z), place};
    }
    static Affine Of(const engine::Transform& node) {
        const engine::Transform* parent = node.parent();
        return (parent ? Of(*parent) : Affine{Lanes{1, 0, 0, 0}, Lanes{0, 1, 0, 0}, Lanes{0, 0, 1, 0}, Lanes{}})
            .Child(node);
    }
};

// A box grown over a marker's widgets as engine::Bounds grows, its centre and extents in lanes: each
// operation is the one Bounds makes, in its order, so the box has the same bits.
struct LaneBox {
    Lanes center{}, extents{};
    static LaneBox OfMinMax(engine::Vector3 low, engine::Vector3 high) {
        LaneBox box;
        box.SetMinMax(Lanes{low.x, low.y, low.z, 0}, Lanes{high.x, high.y, high.z, 0});
        return box;
    }
    void SetMinMax(Lanes min, Lanes max) {
        extents = (max - min) * 0.5F;
        center = min + extents;
    }
    void Encapsulate(Lanes point) {
        const Lanes low = center - extents;
        const Lanes high = center + extents;
        // Mathf's Min and Max, lane by lane.
        SetMinMax(low < point ? low : point, high > point ? high : point);
    }
    void Encapsulate(const LaneBox& box) {
        Encapsulate(box.center - box.extents);
        Encapsulate(box.center + box.extents);
    }
    engine::Bounds Bounds() const {
        engine::Bounds box;
        box.SetCenter({center[0], center[1], center[2]});
        box.SetExtents({extents[0], extents[1], extents[2]});
        return box;
    }
};

// A box's edges on the screen's plane, made once: every marker is tested against every box the HUD and the
// nearer markers take, and a box's corners are made from its centre and extents.
struct Edges {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    Edges() = default;
    explicit Edges(const engine::Bounds& box) {
        const engine::Vector3 min = box.min();
        const engine::Vector3 max = box.max();
        minX = min.x;
        maxX = max.x;
        minY = min.y;
        maxY = max.y;
    }
    // Whether the two boxes overlap on the screen's plane; touching edges do not.
    bool Overlaps(const Edges& other) const {
        return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
    }
};

// The HUD's boxes of a frame in runs of a few, each run with the least box holding every box of it that any
// box can overlap: the boxes follow the walk of the HUD's tree, so a run lies mostly within one panel, and a
// marker clear of a run's box is clear of all of it. A box with an edge that is not a number overlaps
// nothing, so its edge is left out of its run's box.
struct HudBoxes {
    static constexpr std::size_t RUN = 16;
    std::span<const Edges> boxes;
    std::span<const Edges> runs;

    static void Bound(std::span<const Edges> boxes, std::vector<Edges>& runs) {
        static_assert(sizeof(Edges) == sizeof(Lanes));
        const std::size_t count = (boxes.size() + RUN - 1) / RUN;
        if (runs.size() < count)
            runs.resize(count);
        // The far edges negated, so that one least serves all four, lane by lane; a lane that is not a
        // number is never less.
        const Lanes flip{1, -1, 1, -1};
        constexpr float inf = std::numeric_limits<float>::infinity();
        for (std::size_t r = 0; r < count; ++r) {
            Lanes run{inf, inf, inf, inf};
            for (std::size_t i = r * RUN, last = std::min(i + RUN, boxes.size()); i < last; ++i) {
                Lanes box;
                std::memcpy(&box, &boxes[i], sizeof box);
                box *= flip;
                run = box < run ? box : run;
            }
            run *= flip;
            runs[r].minX = run[0];
            runs[r].maxX = run[1];
            runs[r].minY = run[2];
            runs[r].maxY = run[3];
        }
    }
    std::span<const Edges> Run(std::size_t r) const {
        const std::size_t first = r * RUN;
        return boxes.subspan(first, std::min(RUN, boxes.size() - first));
    }
};

// A widget of the HUD beside the markers, with where its node lies, and the box last made of it with the
// size and pivot it was made of: a widget whose place, size and pivot stand has the same box. The box's
// edges, and whether it spans an area, are kept with it, as every frame tests them.
struct HudWidget {
    engine::Ref<engine::ui::Widget> widget;
    // Read without its handle while the HUD's tree stands as the walk found it, as a widget destroyed since
    // would have changed it.
    const engine::ui::Widget* held;
    Affine toWorld;
    bool boxKept = false;
    std::uint64_t keptSize = 0;
    engine::ui::AnchorPoint keptPivot{};
    Edges edges;
    bool area = false;

    HudWidget(engine::ui::Widget* shown, const Affine& at) : widget(shown), held(shown), toWorld(at) {}
    void MovedTo(const Affine& at) {
        toWorld = at;
        boxKept = false;
    }
};

// A node the walk of the HUD went through, and its object, whose activity every frame reads: its parent's
// place in the walk (none for the root), where it lies, its widgets among those found, which follow one
// another, and the place in the walk past the nodes below it.
struct HudNode {
    const engine::Transform* node;
    const engine::GameObject* object;
    int parent;
    Affine toWorld;
    std::size_t firstWidget;
    std::size_t widgets;
    std::size_t end = 0;
};

// A node the HUD's widgets are looked at from at every frame, in the walk's order: its object, its widgets
// among those found, and the place in these past the nodes below it. A node with no widget on it or below
// it is left out, and so is one with none on it and a single child with some, whose activity is the child's
// but for its own, as an inactive node has every node below it inactive too.
struct HudVisit {
    const engine::GameObject* object;
    std::uint32_t firstWidget;
    std::uint32_t widgets;
    std::uint32_t end = 0;
};

// The markers' manager's place, made once a frame for all the markers below it: each marker's part is
// placed from it as Affine::Of would place it from the root, node by node.
struct Placing {
    const engine::Transform& manager;
    Affine atManager;
    Affine Of(const engine::Transform& node) const {
        if (&node == &manager)
            return atManager;
        const engine::Transform* parent = node.parent();
        return parent ? Of(*parent).Child(node) : Affine::Of(node);
    }
};

}  // namespace

// The views of the cameras the markers are placed through, each made at its first ask: no camera moves while
// the markers of a frame are placed, as they move only their own parts.
struct MarkerViews {
    const engine::Camera* camera = nullptr;
    std::optional<engine::Camera::View> view;
    const engine::ui::UICamera* hudCamera = nullptr;
    std::optional<engine::ui::UICamera::ScreenPlane> plane;

    const engine::Camera::View& Of(const engine::Camera& shownBy) {
        if (camera != &shownBy || !view) {
            camera = &shownBy;
            view = shownBy.CurrentView();
        }
        return *view;
    }
    const engine::ui::UICamera::ScreenPlane& Of(const engine::ui::UICamera& hud) {
        if (hudCamera != &hud || !plane) {
            hudCamera = &hud;
            plane = hud.CurrentScreenPlane();
        }
        return *plane;
    }
};

struct TankIndicators::State {
    std::map<int, engine::Ref<TankIndicator>> indicators;
    std::vector<engine::Ref<TankIndicator>> preloadedIndicators;
    int goldRushAward = 0;
    int goldLeaderId = 0;
    int placedFrame = -1;
    // The HUD's widgets beside the markers, shown or not, with where their nodes lie, looked for anew every
    // few frames: walking the HUD each frame would cost more than all the rest of the markers' work. Whether
    // each is shown, and its size, are asked each frame, so that a label that comes up (RELOADING, a chat
    // line) or grows with its text is cleared at once.
    std::vector<HudWidget> hudWidgets;
    int hudFoundFrame = -1;
    // The root that walk began from, the nodes it went through, and the clocks then: while nothing below the
    // root has gained or lost a child or a component since, a new walk would meet the same nodes and widgets,
    // so only the places of the nodes moved since, and of those below them, are made again.
    const engine::Transform* hudRoot = nullptr;
    std::vector<HudNode> hudNodes;
    std::vector<HudVisit> hudVisits;
    std::vector<char> hudMoved;
    std::uint64_t hudHierarchyAt = 0;
    std::uint64_t hudPoseAt = 0;
    // The placing's lists, kept from frame to frame so that placing the markers allocates nothing.
    std::vector<TankIndicator*> shown;
    std::vector<std::pair<float, TankIndicator*>> byDistance;
    std::vector<Edges> hudEdges;
    std::vector<Edges> hudRuns;
    std::vector<Edges> placedEdges;
    std::vector<Edges> inWay;
    std::vector<float> places;
    std::vector<std::uint64_t> placeKeys;
};

namespace {

constexpr core::InstanceSlot<TankIndicators> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr float NAME_GAP = 5;
// HUD units between a marker and the nearer one it rises above.
constexpr float MARKER_GAP = 2;
// Frames between two looks for the HUD's widgets; a widget made or a node moved since waits at most this
// long.
constexpr int HUD_LOOK_FRAMES = 15;
const engine::Vector3 POOL_PLACE{5000, 0, 0};

TankIndicators::State& state() {
    return engine::Live<TankIndicators::State>();
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
    if (component)
        SetShown(component->gameObject(), shown);
}

bool Shown(const engine::GameObject* object) {
    return object && object->activeSelf();
}

bool Shown(const engine::Component* component) {
    return component && Shown(component->gameObject());
}

// The first `count` characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U && chars++ == count)
            return text.substr(0, i);
    }
    return text;
}

// A peer's name goes into an object's name, which paths are made of.
std::string ObjectNameOf(const std::string& playerName) {
    std::string name = FirstChars(playerName, TankIndicator::NAME_MAX_CHARS);
    std::replace(name.begin(), name.end(), '/', '_');
    return name.empty() ? std::string("TankIndicator") : name;
}

// A country code names a flag sprite: two or three letters, nothing else from a peer.
bool IsCountryCode(const std::string& code) {
    return (code.size() == 2 || code.size() == 3) &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

float TextWidth(const engine::ui::Label* label) {
    return label ? label->Size().x * label->scale().x : 0;
}

// The screen on the HUD camera's plane; in screen units when there is no HUD camera, as markers are placed.
engine::Bounds ScreenOnHud(const engine::ui::UICamera::ScreenPlane* plane) {
    const engine::Vector3 corner(static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height()), 0);
    engine::Bounds screen(plane ? plane->WorldPoint(engine::Vector3()) : engine::Vector3(), engine::Vector3());
    screen.Encapsulate(plane ? plane->WorldPoint(corner) : corner);
    return screen;
}

// The box of a widget on the HUD camera's plane, its node placed at `toWorld`.
LaneBox WidgetBounds(const engine::ui::Widget& widget, engine::Vector2 size, const Affine& toWorld) {
    const engine::Vector2 fraction = engine::ui::AnchorFraction(widget.pivot());
    const engine::Vector2 min(-fraction.x * size.x, -fraction.y * size.y);
    const engine::Vector2 max = min + size;
    // A node that does not turn from the screen's axes spans the box of two corners.
    if (toWorld.x[1] == 0 && toWorld.x[2] == 0 && toWorld.y[0] == 0 && toWorld.y[2] == 0) {
        const float x0 = toWorld.offset[0] + toWorld.x[0] * min.x;
        const float x1 = toWorld.offset[0] + toWorld.x[0] * max.x;
        const float y0 = toWorld.offset[1] + toWorld.y[1] * min.y;
        const float y1 = toWorld.offset[1] + toWorld.y[1] * max.y;
        return LaneBox::OfMinMax(engine::Vector3(std::min(x0, x1), std::min(y0, y1), toWorld.offset[2]),
                                 engine::Vector3(std::max(x0, x1), std::max(y0, y1), toWorld.offset[2]));
    }
    engine::Vector3 low = toWorld.Point(engine::Vector3(min.x, min.y, 0));
    engine::Vector3 high = low;
    for (const engine::Vector3& corner : {engine::Vector3(max.x, min.y, 0), engine::Vector3(min.x, max.y, 0),
                                          engine::Vector3(max.x, max.y, 0)}) {
        const engine::Vector3 world = toWorld.Point(corner);
        low = engine::Vector3::Min(low, world);
        high = engine::Vector3::Max(high, world);
    }
    return LaneBox::OfMinMax(low, high);
}

LaneBox WidgetBounds(const engine::ui::Widget& widget, const Affine& toWorld) {
    return WidgetBounds(widget, widget.Size(), toWorld);
}

engine::ui::Widget* AsWidget(engine::Component& component) {
    return component.isWidget() ? static_cast<engine::ui::Widget*>(&component) : nullptr;
}

// The HUD's widgets from `object` down, but not the markers' own, with where their nodes lie; hidden ones
// too, as a hidden label (RELOADING, a chat line) may come up between two looks.
void FindHudWidgets(const engine::GameObject& object, const Affine& toWorld, const engine::Transform& markers,
                    int parent, std::vector<HudWidget>& found,
                    std::vector<HudNode>& nodes) {
    if (object.transform() == &markers)
        return;
    const int self = static_cast<int>(nodes.size());
    const std::size_t first = found.size();
    for (const auto& component : object.Components())
        if (engine::ui::Widget* widget = AsWidget(*component);
            widget && !widget->IsDestroyQueued())
            found.emplace_back(widget, toWorld);
    nodes.push_back({object.transform(), &object, parent, toWorld, first, found.size() - first});
    for (const auto& child : object.Children())
        FindHudWidgets(*child, toWorld.Child(*child->transform()), markers, self, found, nodes);
    nodes[static_cast<std::size_t>(self)].end = nodes.size();
}

// Places anew the nodes of the last walk that have moved since `poseAt`, and those below them, as a new walk
// would place them: each from its parent's place.
void ReplaceHudNodes(std::vector<HudNode>& nodes, std::vector<char>& moved,
                     std::vector<HudWidget>& found,
                     std::uint64_t poseAt) {
    moved.assign(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        HudNode& node = nodes[i];
        const bool parentMoved = node.parent >= 0 && moved[static_cast<std::size_t>(node.parent)] != 0;
        if (!parentMoved && node.node->changedAt() <= poseAt)
            continue;
        moved[i] = 1;
        const HudNode* parent = node.parent < 0 ? nullptr : &nodes[static_cast<std::size_t>(node.parent)];
        node.toWorld = parent ? parent->toWorld.Child(*node.node) : Affine::Of(*node.node);
        for (std::size_t w = node.firstWidget; w < node.firstWidget + node.widgets; ++w)
            found[w].MovedTo(node.toWorld);
    }
}

// The nodes of a walk the HUD's widgets are looked at from, in its order (see HudVisit).
void VisitHudNodes(const std::vector<HudNode>& nodes, std::vector<HudVisit>& visits) {
    visits.clear();
    if (nodes.empty())
        return;
    // Children follow their parents in a walk: from the last node up, each is counted before its parent.
    std::vector<std::uint32_t> holding(nodes.size(), 0);
    std::vector<char> holds(nodes.size(), 0);
    for (std::size_t i = nodes.size(); i-- > 0;) {
        if (nodes[i].widgets > 0)
            holds[i] = 1;
        if (holds[i] != 0 && nodes[i].parent >= 0) {
            holds[static_cast<std::size_t>(nodes[i].parent)] = 1;
            ++holding[static_cast<std::size_t>(nodes[i].parent)];
        }
    }
    const auto visit = [&](const auto& self, std::size_t i) -> void {
        const HudNode& node = nodes[i];
        if (node.widgets == 0 && holding[i] == 1) {
            for (std::size_t child = i + 1; child < node.end; child = nodes[child].end)
                if (holds[child] != 0)
                    return self(self, child);
        }
        const std::size_t at = visits.size();
        visits.push_back({node.object, static_cast<std::uint32_t>(node.firstWidget),
                          static_cast<std::uint32_t>(node.widgets)});
        for (std::size_t child = i + 1; child < node.end; child = nodes[child].end)
            if (holds[child] != 0)
                self(self, child);
        visits[at].end = static_cast<std::uint32_t>(visits.size());
    };
    if (holds[0] != 0)
        visit(visit, 0);
}

// What the HUD shows now: its shown texts and marks, but not a backdrop over the whole screen, which a marker
// may lie on. While the HUD's tree stands as the walk found it (`walkStands`), a node out of the hierarchy's
// activity has every widget below it out too, so its nodes are passed over at once: most of the HUD is
// hidden pages.
std::span<const Edges> HudTaken(std::vector<HudWidget>& widgets, const std::vector<HudVisit>& nodes,
                                bool walkStands, const engine::Bounds& screen, std::vector<Edges>& edges) {
    // Room for every widget, kept from frame to frame: each box is written in its place, where a push cost a
    // call.
    if (edges.size() < widgets.size())
        edges.resize(widgets.size());
    std::size_t taken = 0;
    const Edges onScreen(screen);
    // A widget there, on an object active in the hierarchy.
    const auto take = [&](HudWidget& found, const engine::ui::Widget* widget) {
        if (!widget->enabled() || !(widget->alpha() > 0))
            return;
        const engine::Vector2 size = widget->Size();
        const std::uint64_t sizeBits = std::bit_cast<std::uint64_t>(std::array<float, 2>{size.x, size.y});
        if (!found.boxKept || found.keptSize != sizeBits || found.keptPivot != widget->pivot()) {
            const engine::Bounds bounds = WidgetBounds(*widget, size, found.toWorld).Bounds();
            found.edges = Edges(bounds);
            found.area = bounds.size().x > 0 && bounds.size().y > 0;
            found.keptSize = sizeBits;
            found.keptPivot = widget->pivot();
            found.boxKept = true;
        }
        const Edges& box = found.edges;
        const bool backdrop = box.minX <= onScreen.minX && box.minY <= onScreen.minY &&
                              box.maxX >= onScreen.maxX && box.maxY >= onScreen.maxY;
        if (!backdrop && found.area)
            edges[taken++] = box;
    };
    if (!walkStands) {
        for (HudWidget& found : widgets)
            if (const engine::ui::Widget* widget = found.widget.get();
                widget && widget->gameObject()->activeInHierarchy())
                take(found, widget);
        return {edges.data(), taken};
    }
    // Read once: taking a widget changes neither list, which the compiler cannot tell across its call.
    const HudVisit* const walked = nodes.data();
    const std::size_t count = nodes.size();
    HudWidget* const found = widgets.data();
    for (std::size_t i = 0; i < count;) {
        const HudVisit& node = walked[i];
        if (!node.object->activeInHierarchy()) {
            i = node.end;
            continue;
        }
        // The node's widgets are on its object.
        for (std::size_t w = node.firstWidget, last = w + node.widgets; w < last; ++w)
            take(found[w], found[w].held);
        ++i;
    }
    return {edges.data(), taken};
}

// The least rise (or drop, when negative) that leaves the marker over none of the HUD's widgets and none of
// the nearer markers, within the screen's height; none when no such place exists. A marker never drops
// below a nearer one, so that markers in one line of sight stack up over their ships.
std::optional<float> FreePlace(const engine::Bounds& marker, const HudBoxes& hud,
                               const std::vector<Edges>& nearerEdges, const engine::Bounds& screen) {
    const Edges edges(marker);
    const std::span<const Edges> hudEdges = hud.boxes;
    const auto clear = [&edges](const Edges& box) { return !edges.Overlaps(box); };
    const auto clearOfRun = [&](std::size_t r) {
        return clear(hud.runs[r]) || std::all_of(hud.Run(r).begin(), hud.Run(r).end(), clear);
    };
    bool standsClear = std::all_of(nearerEdges.begin(), nearerEdges.end(), clear);
    for (std::size_t r = 0; standsClear && r < hud.runs.size(); ++r)
        standsClear = clearOfRun(r);
    // Where it stands is the least move, and most markers stand clear.
    if (standsClear)
        return 0.0F;
    // The marker moves only up or down, so only what shares its columns can be in its way.
    const auto inColumns = [&edges](const Edges& box) {
        return edges.minX < box.maxX && box.minX < edges.maxX;
    };
    // Their edges, made once: every place tried is tested against each of them. Each place is written with
    // the key it orders by, and the lists keep their room from marker to marker.
    TankIndicators::State& s = state();
    const std::size_t most = hudEdges.size() + nearerEdges.size();
    if (s.inWay.size() < most)
        s.inWay.resize(most);
    if (s.places.size() < 2 * most + 1)
        s.places.resize(2 * most + 1);
    if (s.placeKeys.size() < 2 * most + 1)
        s.placeKeys.resize(2 * most + 1);
    Edges* const room = s.inWay.data();
    float* const places = s.places.data();
    std::uint64_t* const keys = s.placeKeys.data();
    std::size_t inWayCount = 0;
    std::size_t placeCount = 1;
    places[0] = 0.0F;
    bool unordered = false;
    // A magnitude orders as its bits do, and a drop's sign bit below them puts it after the rise of the same
    // size: each place orders as one integer, its own bits last. Places tied on the order have the same
    // bits, but for a zero's sign.
    const auto add = [&](float place) {
        const auto bits = std::bit_cast<std::uint32_t>(place);
        const std::uint64_t order = (std::uint64_t{bits & 0x7FFFFFFFU} << 1U) | (place < 0 ? 1U : 0U);
        keys[placeCount] = order << 32U | bits;
        places[placeCount++] = place;
        unordered = unordered || std::isnan(place);
    };
    for (std::size_t r = 0; r < hud.runs.size(); ++r) {
        if (!inColumns(hud.runs[r]))
            continue;
        for (const Edges& box : hud.Run(r))
            if (inColumns(box)) {
                room[inWayCount++] = box;
                add(box.maxY - edges.minY + MARKER_GAP);
                add(box.minY - edges.maxY - MARKER_GAP);
            }
    }
    for (const Edges& box : nearerEdges)
        if (inColumns(box)) {
            room[inWayCount++] = box;
            add(box.maxY - edges.minY + MARKER_GAP);
        }
    const std::span<const Edges> inWay(room, inWayCount);
    // The marker's box risen, as Bounds and Vector3 move it: its centre plus the up axis times the rise.
    const engine::Vector3 center = marker.center();
    const engine::Vector3 extents = marker.extents();
    const float screenLow = screen.min().y;
    const float screenHigh = screen.max().y;
    const auto fits = [&](float rise) {
        const float x = center.x + 0.0F * rise;
        const float y = center.y + 1.0F * rise;
        Edges at;
        at.minX = x - extents.x;
        at.maxX = x + extents.x;
        at.minY = y - extents.y;
        at.maxY = y + extents.y;
        const bool onScreen = at.minY >= screenLow && at.maxY <= screenHigh;
        return (rise == 0 || onScreen) &&
               std::none_of(inWay.begin(), inWay.end(), [&at](const Edges& box) { return at.Overlaps(box); });
    };
    // The least move first, a rise before a drop of the same size.
    if (!unordered) {
        // Where it stands is taken (the box it overlaps shares its columns), so the search begins past it; a
        // few of the dozens of places are tried, each the least left, and equal keys are equal places.
        std::size_t left = placeCount;
        while (left > 1) {
            std::size_t least = 1;
            for (std::size_t i = 2; i < left; ++i)
                if (keys[i] < keys[least])
                    least = i;
            const float rise = std::bit_cast<float>(static_cast<std::uint32_t>(keys[least]));
            if (fits(rise))
                return rise;
            keys[least] = keys[--left];
        }
        return std::nullopt;
    }
    // A place that is not a number is unordered with every other, so it holds its place in the sort: an
    // insertion sort keeps equal ones in order, as a stable sort would, without the buffer it takes.
    const auto before = [](float a, float b) {
        return std::abs(a) < std::abs(b) || (std::abs(a) == std::abs(b) && a > b);
    };
    for (std::size_t i = 1; i < placeCount; ++i) {
        const float place = places[i];
        std::size_t j = i;
        for (; j > 0 && before(place, places[j - 1]); --j)
            places[j] = places[j - 1];
        places[j] = place;
    }
    for (std::size_t i = 0; i < placeCount; ++i)
        if (fits(places[i]))
            return places[i];
    return std::nullopt;
}

// What the shown widgets under `part` cover on the HUD camera's plane, when any is shown; placed from the
// markers' manager's place when given it and `part` lies below the manager.
std::optional<engine::Bounds> ShownBounds(const engine::Transform* part, const Placing* placing = nullptr) {
    if (!part)
        return std::nullopt;
    bool any = false;
    LaneBox covered;
    const auto cover = [&any, &covered](const auto& self, const engine::GameObject& node,
                                        const Affine& toWorld) -> void {
        if (!node.activeInHierarchy())
            return;
        for (const auto& component : node.Components()) {
            const auto* widget = AsWidget(*component);
            if (!widget || widget->IsDestroyQueued() || !widget->enabled() || !(widget->alpha() > 0))
                continue;
            const LaneBox bounds = WidgetBounds(*widget, toWorld);
            if (any)
                covered.Encapsulate(bounds);
            else
                covered = bounds;
            any = true;
        }
        for (const auto& child : node.Children())
            if (child->activeInHierarchy())
                self(self, *child, toWorld.Child(*child->transform()));
    };
    cover(cover, *part->gameObject(), placing ? placing->Of(*part) : Affine::Of(*part));
    if (!any)
        return std::nullopt;
    return covered.Bounds();
}

// While neither the part nor a node above it has changed since it was last moved to the same place, it lies
// there still, as moving it again would leave it.
void MoveOffScreen(const TankIndicator& owner, engine::Transform* part) {
    if (!part)
        return;
    const engine::Vector3 place = owner.transform()->forward() * -10000.0F;
    TankIndicator::OffScreen& last = owner.offScreen;
    if (last.part == part && std::memcmp(&last.place, &place, sizeof place) == 0 &&
        !part->ChangedSince(last.at))
        return;
    part->SetPosition(place);
    last = {part, place, engine::Transform::PoseClockNow()};
}

// Moves a part of a marker (its name tag, or its hit's number) to its free place, which it then takes.
void GiveWay(const TankIndicator& indicator, engine::Transform* part, const Placing& placing,
             const HudBoxes& hudEdges, std::vector<Edges>& placedEdges, const engine::Bounds& screen) {
    std::optional<engine::Bounds> bounds = ShownBounds(part, &placing);
    if (!bounds)
        return;
    const std::optional<float> rise = FreePlace(*bounds, hudEdges, placedEdges, screen);
    if (!rise) {
        MoveOffScreen(indicator, part);
        return;
    }
    if (*rise != 0) {
        part->SetPosition(part->position() + engine::Vector3::up() * *rise);
        bounds->SetCenter(bounds->center() + engine::Vector3::up() * *rise);
    }
    placedEdges.emplace_back(*bounds);
}

}  // namespace

bool UsedConsumableData::IsLive() const {
    return engine::Time::realtimeSinceStartup() <
           showingTime + static_cast<float>(GameDataOptions::tankIndicatorUsedConsumableShowingTime);
}

VehicleController* TankIndicator::Vehicle() const {
    return vehicle.get();
}

void TankIndicator::SetVehicle(VehicleController* value) {
    vehicle = value;
}

void TankIndicator::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("wrapperTankIndicator", wrapperTankIndicator);
    f("wrapperPopupDamage", wrapperPopupDamage);
    f("progressBar", progressBar);
    f("sprFlag", sprFlag);
    f("avatar", avatar);
    f("sprKillerAim", sprKillerAim);
    f("awardGroup", awardGroup);
    f("lblAward", lblAward);
    f("playerName", playerName);
    f("bgPlayerName", bgPlayerName);
    f("clanName", clanName);
    f("clanNameWrapper", clanNameWrapper);
    f("chatMessageWrapper", chatMessageWrapper);
    f("chatMessage", chatMessage);
    f("usedConsumableWrapper", usedConsumableWrapper);
    f("usedConsumableSprite", usedConsumableSprite);
    f("lblPopupDamage", lblPopupDamage);
    f("conditionHelper", conditionHelper);
    f("friendProgressbarFillerColor", friendProgressbarFillerColor);
    f("friendProgressbarBgColor", friendProgressbarBgColor);
    f("enemyProgressbarFillerColor", enemyProgressbarFillerColor);
    f("enemyProgressbarBgColor", enemyProgressbarBgColor);
    f("useConsumableSpritesWithFrame", useConsumableSpritesWithFrame);
    f("correctWidthBg", correctWidthBg);
    f("minScaleRatio", minScaleRatio);
    f("pixelsIndicatorUpToPer1000M", pixelsIndicatorUpToPer1000M);
    f("popupDamageAnimationTime", popupDamageAnimationTime);
    f("popupDamageAnimationDistance", popupDamageAnimationDistance);
    f("popupDamageAnimationMaxScale", popupDamageAnimationMaxScale);
    f("popupDamageAnimationMaxScaleDamageAffected", popupDamageAnimationMaxScaleDamageAffected);
    f("maxPossibleDamage", maxPossibleDamage);
    f("dissolutionMoment", dissolutionMoment);
    f("popupDamageAnimationScalingExtremum", popupDamageAnimationScalingExtremum);
}

void TankIndicator::Init() {
    cachedCamera = engine::Camera::main();
    if (!subscribed) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &TankIndicator::OnMainTankAppeared>(this,
                                                                                             EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::FlagSettingsChanged, &TankIndicator::OnFlagSettingsChanged>(
            this, EVENT_PRIORITY);
        subscribed = true;
    }
    if (engine::ui::Label* name = playerName.get())
        playerNameDefPos = name->transform()->localPosition();
    SetShown(chatMessageWrapper.get(), false);
    SetShown(usedConsumableWrapper.get(), false);
    if (engine::ui::Label* popup = lblPopupDamage.get()) {
        lblPopupDamageStartPos = popup->transform()->localPosition();
        lblPopupDamageStartScale = popup->transform()->localScale().x;
        SetShown(popup, false);
    }
    popupDamageValue = 0;
    usePopupDamageAnimation = popupDamageAnimationTime > 0 && popupDamageAnimationDistance > 0 &&
                              popupDamageAnimationMaxScale > 0 && lblPopupDamageStartScale > 0 &&
                              popupDamageAnimationMaxScale >= lblPopupDamageStartScale &&
                              popupDamageAnimationScalingExtremum > 0 &&
                              popupDamageAnimationScalingExtremum < 1;
    if (!usePopupDamageAnimation)
        engine::Debug::LogError("[TankIndicator] Wrong Parameters for PopupDamage!");
    const BattleGUI* hud = BattleGUI::Instance();
    camera2d = hud ? hud->GuiCamera() : nullptr;
    SetShown(sprKillerAim.get(), false);
    SetShown(awardGroup.get(), false);
    const TankData* record = vehicle ? vehicle->data.get() : nullptr;
    const std::string clan = record ? record->clanName : std::string();
    if (engine::GameObject* clanObject =
            clanNameWrapper ? clanNameWrapper.get() : (clanName ? clanName->gameObject() : nullptr))
        clanObject->SetActive(!clan.empty());
    if (engine::ui::Label* label = clanName.get())
        label->SetText(clan);
    uniAligners.clear();
    for (UniAligner* aligner : GetComponentsInChildren<UniAligner>(true))
        uniAligners.emplace_back(aligner);
    UpdateElements();
    isInited = true;
}

void TankIndicator::UpdateElements() {
    const VehicleController* shown = vehicle.get();
    const TankData* record = shown ? shown->data.get() : nullptr;
    if (!record)
        return;
    if (BattleController::MyVehicle()) {
        const bool isFriend = shown->IsMainsFriend();
        if (ActivationScript* look = conditionHelper.get()) {
            look->SetState(isFriend ? 0 : 1);
        } else if (ProgressBar* bar = progressBar.get()) {
            bar->SetBarColor(isFriend ? friendProgressbarFillerColor : enemyProgressbarFillerColor);
            bar->SetBGColor(isFriend ? friendProgressbarBgColor : enemyProgressbarBgColor);
        }
    }
    const ::AvatarOption option = ProfileInfo::AvatarOption();
    const bool flag = (option == ::AvatarOption::showEverything || option == ::AvatarOption::showOnlyFlags) &&
                      !record->hideMyFlag;
    SetShown(sprFlag.get(), flag);
    if (Avatar* picture = avatar.get()) {
        if (option == ::AvatarOption::showEverything || option == ::AvatarOption::showOnlyAvatars) {
            if (record->socialPlatform != SocialPlatform::Undefined && !record->socialUID.empty()) {
                picture->Init(HV::Models::Player(record->socialPlatform, record->socialUID));
                picture->DownloadAvatar();
            }
            picture->Show();
        } else {
            picture->Hide();
        }
    }
    if (engine::ui::Sprite* sprite = sprFlag.get(); sprite && IsCountryCode(record->country)) {
        std::string code = record->country;
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        const engine::ui::SpriteCollection* flags = sprite->Collection();
        sprite->SetSprite(flags && flags->GetSpriteIdByName(code) >= 0 ? code : GameData::UNKNOWN_FLAG_NAME);
    }
    if (engine::ui::Label* name = playerName.get())
        name->SetText(FirstChars(record->playerName, NAME_MAX_CHARS));
    AlignGroupPlayerNameOfCenter();
}

void TankIndicator::AlignGroupPlayerNameOfCenter() {
    for (const engine::Ref<engine::Script>& aligner : uniAligners)
        if (engine::Script* script = aligner.get(); script && script->isActiveAndEnabled())
            if (auto* align = dynamic_cast<IAligner*>(script))
                align->Align();
    const engine::ui::Sprite* flag = sprFlag.get();
    const float f = Shown(flag) ? flag->Size().x * flag->scale().x + NAME_GAP : 0;
    const float w = correctWidthBg + f + TextWidth(playerName.get());
    if (engine::ui::SlicedSprite* bg = bgPlayerName.get())
        bg->SetDimensions({w, bg->dimensions().y});
    if (engine::ui::Widget* mark = sprKillerAim.get()) {
        engine::Vector3 local = mark->transform()->localPosition();
        local.x = w / 2 + NAME_GAP;
        mark->transform()->SetLocalPosition(local);
    }
    // The placeholder stands where the picture will, so both go left of the name.
    if (const Avatar* picture = avatar.get())
        for (engine::ui::Sprite* sprite : {picture->AvatarSprite(), picture->UnknownAvatarSprite()})
            if (sprite) {
                engine::Vector3 local = sprite->transform()->localPosition();
                local.x = -(w / 2 + NAME_GAP);
                sprite->transform()->SetLocalPosition(local);
            }
}

void TankIndicator::RedrawHealthBar(int newArmor) {
    ProgressBar* bar = progressBar.get();
    const TankData* record = vehicle ? vehicle->data.get() : nullptr;
    if (!bar)
        return;
    const int maxArmor = record ? record->maxArmor : 0;
    bar->SetPercentage(maxArmor > 0 ? static_cast<float>(newArmor) / static_cast<float>(maxArmor) : 0.0F);
}

void TankIndicator::SetHidden(bool value) {
    hidden = value;
    SetShown(wrapper.get(), !value);
    if (value) {
        StopPopup();
        SetShown(lblPopupDamage.get(), false);
        popupDamageValue = 0;
    }
}

void TankIndicator::StopPopup() {
    if (popupLabelAnimationRoutine)
        StopCoroutine(popupLabelAnimationRoutine);
    popupLabelAnimationRoutine = {};
}

void TankIndicator::SetAward(int value) {
    award = std::max(value, 0);
    SetShown(awardGroup.get(), award >= 1);
    if (award >= 1)
        if (engine::ui::Label* label = lblAward.get())
            label->SetText(std::to_string(award));
}

bool TankIndicator::IsOffenderForMain() const {
    return Shown(sprKillerAim.get());
}

void TankIndicator::SetIsOffenderForMain(bool value) {
    SetShown(sprKillerAim.get(), value);
}

void TankIndicator::AnimateLblPopupDamage(int damage, engine::Vector3) {
    engine::ui::Label* label = lblPopupDamage.get();
    if (!usePopupDamageAnimation || hidden || !gameObject()->activeInHierarchy() || !label)
        return;
    popupDamageValue = damage;
    label->SetText(std::to_string(damage));
    if (label->gameObject()->activeSelf() && popupLabelAnimationRoutine.IsRunning())
        return;
    popupLabelAnimationRoutine = StartCoroutine(PopupRoutine(damage));
}

engine::Routine TankIndicator::PopupRoutine(int damage) {
    engine::ui::Label* label = lblPopupDamage.get();
    if (!label)
        co_return;
    SetShown(label, true);
    engine::Ref<engine::ui::Label> alive(label);
    float elapsed = 0, progress = 0, scale = lblPopupDamageStartScale;
    bool growing = true;
    label->transform()->SetLocalPosition(lblPopupDamageStartPos);
    while (true) {
        if (!alive || progress >= 1 || !label->gameObject()->activeInHierarchy()) {
            if (alive)
                SetShown(label, false);
            popupDamageValue = 0;
            co_return;
        }
        label->transform()->SetLocalPosition(lblPopupDamageStartPos +
                                             engine::Vector3(0, progress * popupDamageAnimationDistance, 0));
        const BattleCamera* camera = BattleCamera::Instance();
        const float shown =
            GameData::IsGame(Game::DeepReign) && camera && camera->IsZoomed() ? 2 * scale : scale;
        label->transform()->SetLocalScale({shown, shown, label->transform()->localScale().z});
        label->SetAlpha(GameData::IsGame(Game::DeepReign) ? 1.0F : (1 - progress) / (1 - dissolutionMoment));
        elapsed += engine::Time::deltaTime();
        progress = elapsed / popupDamageAnimationTime;
        if (progress > popupDamageAnimationScalingExtremum)
            growing = false;
        float peak = popupDamageAnimationMaxScale;
        if (GameData::IsGame(Game::HoverLance | Game::RotorQuarrel))
            peak =
                engine::Mathf::Lerp(popupDamageAnimationMaxScale, popupDamageAnimationMaxScaleDamageAffected,
                                    engine::Mathf::Clamp01(static_cast<float>(damage) / maxPossibleDamage));
        const float extremum = popupDamageAnimationScalingExtremum;
        scale = growing ? engine::Mathf::Lerp(lblPopupDamageStartScale, peak,
                                              engine::Mathf::Clamp01(progress / extremum))
                        : engine::Mathf::Lerp(peak, lblPopupDamageStartScale,
                                              engine::Mathf::Clamp01((progress - extremum) / (1 - extremum)));
        co_yield nullptr;
    }
}

void TankIndicator::SetupChatMessage(const BattleChatPanelItemData* data) {
    if (!data)
        return;
    chatMessageData = *data;
    if (engine::ui::Label* label = chatMessage.get())
        label->SetText(data->ChatMessage());
    SetShown(chatMessageWrapper.get(), true);
}

void TankIndicator::SetupUsedConsumable(const UsedConsumableData& data) {
    const auto& catalogue = GameData::consumableInfos;
    if (!catalogue)
        return;
    const auto found = catalogue->find(data.consumableId);
    if (found == catalogue->end() || !found->second)
        return;
    usedConsumableData = data;
    hasUsedConsumable = true;
    if (engine::ui::Sprite* icon = usedConsumableSprite.get())
        icon->SetSprite(found->second->GetIcon(useConsumableSpritesWithFrame));
    SetShown(usedConsumableWrapper.get(), true);
}

void TankIndicator::LateUpdate() {
    if (!isInited || hidden || !BattleController::MyVehicle() || !vehicle)
        return;
    TankIndicators::PlaceShown(*this);
    if (chatMessageData && Shown(chatMessageWrapper.get()) && !chatMessageData->IsLive())
        SetShown(chatMessageWrapper.get(), false);
    if (hasUsedConsumable && Shown(usedConsumableWrapper.get()) && !usedConsumableData.IsLive())
        SetShown(usedConsumableWrapper.get(), false);
}

bool TankIndicator::PlaceOverVehicle(MarkerViews& views, float& distance) {
    const VehicleController* shown = vehicle.get();
    const VehicleController* mine = BattleController::MyVehicle();
    const engine::Camera* camera = cachedCamera.get();
    if (!isInited || hidden || !mine || !shown || !camera)
        return false;
    return Place(*camera, *mine, *shown, views, distance);
}

float TankIndicator::DistanceToMine() const {
    const VehicleController* shown = vehicle.get();
    const VehicleController* mine = BattleController::MyVehicle();
    return shown && mine
               ? engine::Vector3::Distance(mine->transform()->position(), shown->transform()->position())
               : 0;
}

std::optional<engine::Bounds> TankIndicator::MarkerBounds() const {
    return ShownBounds(wrapperTankIndicator.get());
}

const engine::ui::UICamera* TankIndicator::HudCamera() const {
    return camera2d.get();
}

bool TankIndicator::Place(const engine::Camera& camera, const VehicleController& mine,
                          const VehicleController& shown, MarkerViews& views, float& distance) {
    engine::Transform* marker = wrapperTankIndicator.get();
    const engine::Vector3 position = shown.transform()->position();
    const engine::Camera::View& view = views.Of(camera);
    if (view.CameraPoint(position).z <= 0) {
        MoveOffScreen(*this, marker);
        return false;
    }
    const engine::Vector3 v = view.ViewportPoint(shown.IndicatorPointPosition() + PlacementOffset());
    const float s = std::clamp(1 - v.z / 180, minScaleRatio, 1.0F);
    if (engine::GameObject* box = wrapper.get())
        box->transform()->SetLocalScale({s, s, s});
    const float d = engine::Vector3::Distance(mine.transform()->position(), position);
    distance = d;
    const engine::ui::UICamera* hudCamera = camera2d.get();
    const engine::ui::UICamera::ScreenPlane* plane = hudCamera ? &views.Of(*hudCamera) : nullptr;
    auto hudPoint = [&](engine::Vector3 viewport) {
        const engine::Vector3 screen(viewport.x * static_cast<float>(engine::Screen::width()),
                                     viewport.y * static_cast<float>(engine::Screen::height()), 0);
        return plane ? plane->WorldPoint(screen) : screen;
    };
    if (marker)
        marker->SetPosition(hudPoint(v) + engine::Vector3::up() * (d * pixelsIndicatorUpToPer1000M * 0.001F));
    if (engine::Transform* popup = wrapperPopupDamage.get()) {
        const engine::Transform* shot = shown.ShotPoint();
        popup->SetPosition(hudPoint(view.ViewportPoint(shot ? shot->position() : position)));
    }
    return true;
}

void TankIndicator::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void TankIndicator::OnFlagSettingsChanged(EventInfo_I& info) {
    const TankData* record = vehicle ? vehicle->data.get() : nullptr;
    if (info.int1 == 0 || (record && record->playerId == info.int1))
        UpdateElements();
}

void TankIndicator::OnDisable() {
    SetShown(lblPopupDamage.get(), false);
    popupDamageValue = 0;
}

void TankIndicator::OnDestroy() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &TankIndicator::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::FlagSettingsChanged, &TankIndicator::OnFlagSettingsChanged>(this);
}

TankIndicators* TankIndicators::Instance() {
    return instance;
}

void TankIndicators::Fields(engine::FieldVisitor& f) {
    f("tankIndicatorPrefab", tankIndicatorPrefab);
    f("droneIndicatorPrefab", droneIndicatorPrefab);
}

void TankIndicators::Awake() {
    State& s = state();
    s.indicators.clear();
    s.preloadedIndicators.clear();
    s.hudWidgets.clear();
    s.hudNodes.clear();
    s.hudVisits.clear();
    s.hudRoot = nullptr;
    instance.Take(this);
    PreloadIndicators();
    Subscribe(true);
}

void TankIndicators::OnDestroy() {
    State& s = state();
    if (instance == this) {
        s.goldRushAward = 0;
        s.goldLeaderId = 0;
        s.indicators.clear();
        instance.Reset();
    }
    Subscribe(false);
}

void TankIndicators::Subscribe(bool on) {
    using Self = TankIndicators;
    const TankIndicator* prefab =
        tankIndicatorPrefab ? tankIndicatorPrefab->GetComponent<TankIndicator>() : nullptr;
    if (on) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, EVENT_PRIORITY);
        if (!GameData::IsGame(Game::BeastQuarrels)) {
            Dispatcher::Subscribe<EventId::TankDamageApplied, &Self::OnTankTakesDamage>(this, EVENT_PRIORITY);
            Dispatcher::Subscribe<EventId::TankHealthChanged, &Self::OnTankHealthChange>(this,
                                                                                         EVENT_PRIORITY);
        }
        Dispatcher::Subscribe<EventId::TankKilled, &Self::OnTankKilled>(this, EVENT_PRIORITY);
        if (GameData::IsGame(Game::BeastQuarrels))
            Dispatcher::Subscribe<EventId::ItemTaken, &Self::OnItemTaken>(this, EVENT_PRIORITY);
        if (prefab && prefab->chatMessageWrapper)
            Dispatcher::Subscribe<EventId::BattleChatCommand, &Self::OnBattleChatCommand>(this,
                                                                                          EVENT_PRIORITY);
        if (prefab && prefab->usedConsumableWrapper)
            Dispatcher::Subscribe<EventId::ConsumableUsed, &Self::OnUsingConsumable>(this, EVENT_PRIORITY);
        return;
    }
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &Self::OnTankTakesDamage>(this);
    Dispatcher::Unsubscribe<EventId::TankHealthChanged, &Self::OnTankHealthChange>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &Self::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::ItemTaken, &Self::OnItemTaken>(this);
    Dispatcher::Unsubscribe<EventId::BattleChatCommand, &Self::OnBattleChatCommand>(this);
    Dispatcher::Unsubscribe<EventId::ConsumableUsed, &Self::OnUsingConsumable>(this);
}

void TankIndicators::PreloadIndicators() {
    const engine::GameObject* prefab = tankIndicatorPrefab.get();
    if (!prefab)
        return;
    for (int32_t i = 0; i < GameDataOptions::maxPlayers; ++i) {
        engine::GameObject* copy = engine::Instantiate(prefab, transform());
        copy->SetActive(true);
        copy->transform()->SetPosition(POOL_PLACE);
        if (TankIndicator* indicator = copy->GetComponent<TankIndicator>())
            state().preloadedIndicators.emplace_back(indicator);
    }
}

size_t TankIndicators::PooledCount() {
    return state().preloadedIndicators.size();
}

TankIndicator* TankIndicators::AddIndicator(VehicleController& vehicle) {
    State& s = state();
    TankIndicators* manager = instance;
    const TankData* record = vehicle.data.get();
    if (!manager || !record || !manager->tankIndicatorPrefab)
        return nullptr;
    TankIndicator* indicator = nullptr;
    while (!indicator && !s.preloadedIndicators.empty()) {
        indicator = s.preloadedIndicators.back().get();
        s.preloadedIndicators.pop_back();
    }
    if (!indicator) {
        engine::GameObject* copy =
            engine::Instantiate(manager->tankIndicatorPrefab.get(), manager->transform());
        copy->SetActive(true);
        indicator = copy->GetComponent<TankIndicator>();
        if (!indicator) {
            engine::Object::Destroy(copy);
            return nullptr;
        }
    }
    // A second indicator over one id would float on with nothing left to move or remove it.
    RemoveIndicator(record->playerId);
    indicator->SetVehicle(&vehicle);
    indicator->gameObject()->SetName(ObjectNameOf(record->playerName));
    indicator->SetHidden(true);
    if (ProgressBar* bar = indicator->progressBar.get())
        bar->SetPercentage(1);
    indicator->transform()->SetParent(manager->transform(), false);
    indicator->transform()->SetLocalPosition(engine::Vector3());
    s.indicators[record->playerId] = indicator;
    indicator->Init();
    return indicator;
}

void TankIndicators::PlaceShown(TankIndicator& asking) {
    State& s = state();
    if (s.placedFrame == engine::Time::frameCount())
        return;
    s.placedFrame = engine::Time::frameCount();
    std::vector<TankIndicator*>& shown = s.shown;
    shown.assign(1, &asking);
    for (const auto& [id, ref] : s.indicators)
        if (TankIndicator* indicator = ref.get(); indicator && indicator != &asking)
            shown.push_back(indicator);
    std::vector<std::pair<float, TankIndicator*>>& byDistance = s.byDistance;
    byDistance.clear();
    MarkerViews views;
    // Placing a marker moves only its own parts, so the distance its place was made from is still the one
    // DistanceToMine would give.
    for (TankIndicator* indicator : shown)
        if (float distance = 0; indicator->PlaceOverVehicle(views, distance))
            byDistance.emplace_back(distance, indicator);
    // A handful of markers: an insertion sort keeps equal distances in order, as a stable sort would, without
    // the buffer a stable sort takes from the heap at every frame.
    for (std::size_t i = 1; i < byDistance.size(); ++i) {
        const std::pair<float, TankIndicator*> placed = byDistance[i];
        std::size_t j = i;
        for (; j > 0 && placed.first < byDistance[j - 1].first; --j)
            byDistance[j] = byDistance[j - 1];
        byDistance[j] = placed;
    }
    TankIndicators* manager = instance;
    if (byDistance.empty() || !manager)
        return;
    // The plane the markers were just placed through, when they share the asking one's camera.
    const engine::ui::UICamera* hudCamera = asking.HudCamera();
    const engine::Bounds screen = ScreenOnHud(hudCamera ? &views.Of(*hudCamera) : nullptr);
    // A HUD with nothing found yet is still being built, so it is looked at again each frame.
    const int frame = engine::Time::frameCount();
    if (s.hudWidgets.empty() || frame - s.hudFoundFrame >= HUD_LOOK_FRAMES || frame < s.hudFoundFrame) {
        const engine::Transform& root = *manager->transform()->root();
        const bool sameTree = &root == s.hudRoot && root.gameObject()->treeChangedAt() <= s.hudHierarchyAt;
        if (!s.hudWidgets.empty() && sameTree) {
            ReplaceHudNodes(s.hudNodes, s.hudMoved, s.hudWidgets, s.hudPoseAt);
        } else {
            s.hudWidgets.clear();
            s.hudNodes.clear();
            s.hudRoot = &root;
            s.hudHierarchyAt = engine::HierarchyClock::Now();
            FindHudWidgets(*root.gameObject(), Affine::Of(root), *manager->transform(), -1, s.hudWidgets,
                           s.hudNodes);
            VisitHudNodes(s.hudNodes, s.hudVisits);
        }
        s.hudPoseAt = engine::Transform::PoseClockNow();
        s.hudFoundFrame = frame;
    }
    // Nothing below the root gained or lost a child or a component since the walk: its nodes are all there.
    const engine::Transform& root = *manager->transform()->root();
    const bool walkStands = &root == s.hudRoot && root.gameObject()->treeChangedAt() <= s.hudHierarchyAt;
    HudBoxes hudEdges;
    hudEdges.boxes = HudTaken(s.hudWidgets, s.hudVisits, walkStands, screen, s.hudEdges);
    HudBoxes::Bound(hudEdges.boxes, s.hudRuns);
    hudEdges.runs = {s.hudRuns.data(), (hudEdges.boxes.size() + HudBoxes::RUN - 1) / HudBoxes::RUN};
    s.placedEdges.clear();
    const Placing placing{*manager->transform(), Affine::Of(*manager->transform())};
    for (const auto& [distance, indicator] : byDistance)
        GiveWay(*indicator, indicator->wrapperTankIndicator.get(), placing, hudEdges, s.placedEdges, screen);
    // A hit's number floats up from the ship through its marker: it gives way to the markers, not they to it.
    for (const auto& [distance, indicator] : byDistance)
        if (const engine::ui::Label* number = indicator->lblPopupDamage.get();
            number && number->gameObject()->activeInHierarchy())
            GiveWay(*indicator, indicator->wrapperPopupDamage.get(), placing, hudEdges, s.placedEdges,
                    screen);
}

void TankIndicators::RemoveIndicator(int playerId) {
    State& s = state();
    if (!instance)
        return;
    const auto found = s.indicators.find(playerId);
    if (found == s.indicators.end())
        return;
    if (TankIndicator* indicator = found->second.get())
        engine::Object::Destroy(indicator->gameObject());
    s.indicators.erase(found);
}

void TankIndicators::RemoveIndicator(const VehicleController& vehicle) {
    if (const TankData* record = vehicle.data.get())
        RemoveIndicator(record->playerId);
}

TankIndicator* TankIndicators::GetIndicator(int playerId) {
    const State& s = state();
    const auto found = s.indicators.find(playerId);
    return found == s.indicators.end() ? nullptr : found->second.get();
}

void TankIndicators::SetGoldRushAward(int award) {
    State& s = state();
    s.goldRushAward = award;
    if (TankIndicator* leader = GetIndicator(s.goldLeaderId))
        leader->SetAward(award);
}

void TankIndicators::SetGoldRushLeader(int leaderId) {
    State& s = state();
    if (TankIndicator* old = GetIndicator(s.goldLeaderId))
        old->SetAward(0);
    s.goldLeaderId = leaderId;
    if (TankIndicator* leader = GetIndicator(leaderId))
        leader->SetAward(s.goldRushAward);
}

void TankIndicators::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    const State& s = state();
    SetGoldRushAward(s.goldRushAward);
    SetGoldRushLeader(s.goldLeaderId);
}

void TankIndicators::OnTankTakesDamage(EventInfo_U& info) {
    const std::optional<int32_t> victim = hud::IntItem(info, 0);
    const std::optional<int32_t> damage = hud::IntItem(info, 1);
    const std::optional<int32_t> attacker = hud::IntItem(info, 2);
    if (!victim || !damage || !attacker || *attacker != BattleController::MyPlayerId() ||
        !hud::FromOwnerOf(*victim))
        return;
    if (TankIndicator* indicator = GetIndicator(*victim))
        indicator->AnimateLblPopupDamage(*damage, hud::Vector3Item(info, 4).value_or(engine::Vector3()));
}

void TankIndicators::OnTankHealthChange(EventInfo_II& info) {
    if (TankIndicator* indicator = GetIndicator(info.int1))
        indicator->RedrawHealthBar(info.int2);
}

void TankIndicators::OnTankKilled(EventInfo_III& info) {
    const int me = BattleController::MyPlayerId();
    if (info.int1 == me)
        SetOffenderForMain(info.int2);
    else if (info.int1 == lastOffenderForMainId && info.int2 == me)
        SetOffenderForMain(0);
    if (GameData::IsGame(Game::BeastQuarrels))
        ExperienceAcquisitionPopupIndication(info.int1, info.int2);
}

void TankIndicators::ExperienceAcquisitionPopupIndication(int victimId, int killerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (killerId != BattleController::MyPlayerId() || vehicles == nullptr || !vehicles->contains(victimId) ||
        !vehicles->contains(killerId))
        return;
    const VehicleController* victim = vehicles->at(victimId).get();
    const VehicleController* killer = vehicles->at(killerId).get();
    auto* own = dynamic_cast<TankIndicatorBQ*>(GetIndicator(killerId));
    if (victim == nullptr || killer == nullptr || own == nullptr)
        return;
    own->AnimateLblPopupBonus(BonusDispatcher::ExperienceBonusAmount(*victim, *killer, false),
                              BonusItem::BonusType::Experience);
}

void TankIndicators::OnItemTaken(EventInfo_IIII& info) {
    if (info.int3 != BattleController::MyPlayerId())
        return;
    if (auto* own = dynamic_cast<TankIndicatorBQ*>(GetIndicator(info.int3)))
        own->AnimateLblPopupBonus(info.int2, static_cast<BonusItem::BonusType>(info.int1));
}

void TankIndicators::SetOffenderForMain(int offenderId) {
    if (offenderId != lastOffenderForMainId)
        if (TankIndicator* last = GetIndicator(lastOffenderForMainId))
            last->SetIsOffenderForMain(false);
    if (TankIndicator* offender = GetIndicator(offenderId))
        offender->SetIsOffenderForMain(true);
    lastOffenderForMainId = offenderId;
}

void TankIndicators::OnBattleChatCommand(EventInfo_U& info) {
    const std::optional<hud::ChatCommand> command = hud::ReadChatCommand(info);
    if (!command)
        return;
    chatMessagePlayerId = command->senderId;
    chatMessageId = command->commandId;
    TankIndicator* indicator = GetIndicator(chatMessagePlayerId);
    const VehicleController* sender = indicator ? indicator->Vehicle() : nullptr;
    if (!sender || sender->IsBot() || indicator->Hidden())
        return;
    const BattleChatPanelItemData data(chatMessagePlayerId,
                                       static_cast<BattleChatCommands::CommandId>(chatMessageId),
                                       engine::Time::realtimeSinceStartup());
    indicator->SetupChatMessage(&data);
}

void TankIndicators::OnUsingConsumable(EventInfo_II& info) {
    usedConsumablePlayerId = info.int1;
    usedConsumableId = info.int2;
    TankIndicator* indicator = GetIndicator(usedConsumablePlayerId);
    if (!indicator || !indicator->Vehicle() || indicator->Hidden())
        return;
    indicator->SetupUsedConsumable(
        {usedConsumablePlayerId, usedConsumableId, engine::Time::realtimeSinceStartup()});
}
