/*
 * Sets single coordinates and angles, aims transforms, searches and reorders hierarchies, and
 * copies components between objects. The functions keep no state of their own; what they change is
 * the objects passed in. The setters read a whole vector, replace one part and write it back. The
 * tree functions recurse depth first or climb by parent(), and the searches for several matches
 * first gather the subtree into a list that begins with the starting transform itself.
 */
#include "game/core/tools/TransformExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/object/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCopy.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/Extensions.h"
#include "game/core/tools/MiscTools.h"

namespace {

// index is 0, 1 or 2 for x, y or z. The same transform is returned so that calls can be chained.
engine::Transform& SetWorldComponent(engine::Transform& transform, int index, float value) {
    engine::Vector3 position = transform.position();
    position[index] = value;
    transform.SetPosition(position);
    return transform;
}

// The angles are read back from the rotation, and a rotation has more than one set of Euler
// angles, so the two left alone may differ from those it was built with.
engine::Transform& SetEulerComponent(engine::Transform& transform, int index, float value) {
    engine::Vector3 angles = transform.eulerAngles();
    angles[index] = value;
    transform.SetRotation(engine::Quaternion::Euler(angles));
    return transform;
}

// Works relative to the parent: under an unrotated, unscaled parent at x = 10, a local x of 3 is a
// world x of 13.
void SetLocalComponent(engine::Transform& transform, int index, float value) {
    engine::Vector3 position = transform.localPosition();
    position[index] = value;
    transform.SetLocalPosition(position);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The invariant culture's order of names: letters compare without case first; only between names
// equal that way does a lower-case letter come before its capital.
int CompareCultureText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // As unsigned values, bytes from 128 up sort after ASCII whatever the sign of char.
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The common part agrees apart from case, so the shorter name comes first: Item before item2.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Here two bytes can differ only in case, and 'a' (97) is above 'A' (65), so the larger
        // byte goes first.
        if (a[i] != b[i])
            return a[i] > b[i] ? -1 : 1;
    }
    return 0;
}

// A transform comes before its children, and siblings keep their order.
void CollectSubtree(engine::Transform& transform, std::vector<engine::Transform*>& out) {
    out.push_back(&transform);
    for (int i = 0; i < transform.childCount(); ++i)
        CollectSubtree(*transform.GetChild(i), out);
}

template <class Matches>
std::vector<engine::Transform*> FindInSubtree(engine::Transform& transform, Matches matches) {
    std::vector<engine::Transform*> found;
    for (engine::Transform* t : TransformExtensions::GetAllChildrenRecursively(transform)) {
        if (matches(t->gameObject()->name()))
            found.push_back(t);
    }
    return found;
}

}  // namespace

engine::Transform& TransformExtensions::SetX(engine::Transform& transform, float value) {
    return SetWorldComponent(transform, 0, value);
}
engine::Transform& TransformExtensions::SetY(engine::Transform& transform, float value) {
    return SetWorldComponent(transform, 1, value);
}
engine::Transform& TransformExtensions::SetZ(engine::Transform& transform, float value) {
    return SetWorldComponent(transform, 2, value);
}
engine::Transform& TransformExtensions::SetEulerAngleX(engine::Transform& transform, float value) {
    return SetEulerComponent(transform, 0, value);
}
engine::Transform& TransformExtensions::SetEulerAngleY(engine::Transform& transform, float value) {
    return SetEulerComponent(transform, 1, value);
}
engine::Transform& TransformExtensions::SetEulerAngleZ(engine::Transform& transform, float value) {
    return SetEulerComponent(transform, 2, value);
}
void TransformExtensions::SetLocalX(engine::Transform& transform, float value) {
    SetLocalComponent(transform, 0, value);
}
void TransformExtensions::SetLocalY(engine::Transform& transform, float value) {
    SetLocalComponent(transform, 1, value);
}
void TransformExtensions::SetLocalZ(engine::Transform& transform, float value) {
    SetLocalComponent(transform, 2, value);
}

engine::Vector3 TransformExtensions::GetForwardPosition(const engine::Transform& transform, float distance) {
    return transform.position() + transform.forward() * distance;
}

engine::Quaternion TransformExtensions::GetLookRatation(const engine::Transform& transform,
                                                        const engine::Transform& target, Halvo::Axis axis) {
    return GetLookRatation(transform, target.position(), axis);
}

// Gives the current rotation with only the angle about the chosen axis taken from the direction to
// the target; the transform is not turned. Y has a shorter route, but a target that is too near,
// or straight above or below, goes through the Euler angles like the other axes.
engine::Quaternion TransformExtensions::GetLookRatation(const engine::Transform& transform,
                                                        engine::Vector3 target, Halvo::Axis axis) {
    const engine::Quaternion rotation = transform.rotation();
    const engine::Vector3 toward = target - transform.position();
    // The turrets turn about the vertical every frame. The Euler angles turn about the vertical last, so
    // a new heading is a turn about it from the current one, and the heading of a look rotation is the
    // direction's own: no round trip through the angles. Straight up or down has none.
    const float length = toward.magnitude();
    // The horizontal part is measured against the full length, so this tests steepness and not
    // distance: (0, 10, 0) fails it at any height.
    if (axis == Halvo::Axis::Y && length >= engine::Vector3::kEpsilon &&
        std::hypot(toward.x, toward.z) >= engine::Vector3::kEpsilon * length) {
        const float heading = std::atan2(toward.x, toward.z) * engine::Mathf::Rad2Deg;
        // A target at (1, 0, 1) from here has a heading of 45 degrees; from a current heading of
        // 30 the turn is 15. It stands on the left of the product, so it is made about the world's
        // vertical and not the object's own.
        return engine::Quaternion::AngleAxis(heading - rotation.eulerY(), engine::Vector3::up()) * rotation;
    }
    engine::Vector3 angles = rotation.eulerAngles();
    // The axis value doubles as the vector index, so the enum has to keep the order x, y, z from
    // 0.
    const int index = static_cast<int>(axis);
    angles[index] = engine::Quaternion::LookRotation(toward, engine::Vector3::up()).eulerAngles()[index];
    return engine::Quaternion::Euler(angles);
}

// Shifts the orders instead of setting them, so the layering within the subtree is kept: 2 and 5
// with an amount of 10 become 12 and 15. A null transform is accepted and does nothing.
void TransformExtensions::AddToSortingOrderRecursively(engine::Transform* transform, int amount,
                                                       bool changeSprites, bool changeLabels) {
    if (!transform)
        return;
    if (changeSprites) {
        if (auto* sprite = transform->gameObject()->GetComponent<engine::ui::Sprite>())
            sprite->SetSortingOrder(sprite->sortingOrder() + amount);
    }
    if (changeLabels) {
        if (auto* label = transform->gameObject()->GetComponent<engine::ui::Label>())
            label->SetSortingOrder(label->sortingOrder() + amount);
    }
    for (int i = 0; i < transform->childCount(); ++i)
        AddToSortingOrderRecursively(transform->GetChild(i), amount, changeSprites, changeLabels);
}

std::vector<engine::Transform*> TransformExtensions::GetAllChildrenRecursively(engine::Transform& transform) {
    std::vector<engine::Transform*> all;
    CollectSubtree(transform, all);
    return all;
}

// The nearest parent is first and the root last. The transform itself is left out, so a root gives
// an empty list.
std::vector<engine::Transform*> TransformExtensions::GetAllParentsRecursively(
    const engine::Transform& transform) {
    std::vector<engine::Transform*> parents;
    for (engine::Transform* p = transform.parent(); p; p = p->parent())
        parents.push_back(p);
    return parents;
}

// A match directly below wins. After that the whole subtree of one child is searched before the
// next child, so a match three levels down under the first is returned ahead of one two levels
// down under the second. Null when there is none.
engine::Transform* TransformExtensions::FindInHierarchy(const engine::Transform& transform,
                                                        const std::string& name) {
    if (engine::Transform* direct = transform.Find(name))
        return direct;
    for (int i = 0; i < transform.childCount(); ++i) {
        if (engine::Transform* deeper = FindInHierarchy(*transform.GetChild(i), name))
            return deeper;
    }
    return nullptr;
}

std::vector<engine::Transform*> TransformExtensions::FindChildsInHierarchy(engine::Transform& transform,
                                                                           std::string_view name) {
    return FindInSubtree(transform, [name](const std::string& n) { return n == name; });
}

std::vector<engine::Transform*> TransformExtensions::FindChildsInHierarchyContains(
    engine::Transform& transform, std::string_view pattern) {
    return FindInSubtree(transform,
                         [pattern](const std::string& n) { return n.find(pattern) != std::string::npos; });
}

// The search starts at the parent, so the transform's own name does not count; the nearest match
// wins.
engine::Transform* TransformExtensions::FindInParents(const engine::Transform& transform,
                                                      std::string_view name) {
    for (engine::Transform* p = transform.parent(); p; p = p->parent()) {
        if (p->gameObject()->name() == name)
            return p;
    }
    return nullptr;
}

void TransformExtensions::DestroyChildren(engine::Transform& transform) {
    // The children are listed before the first is destroyed, since immediate destruction shortens
    // the child list and a loop over its indices would skip some.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < transform.childCount(); ++i)
        children.push_back(transform.GetChild(i)->gameObject());
    const bool immediate = engine::Application::isEditor() && !engine::Application::isPlaying();
    for (engine::GameObject* child : children) {
        if (immediate)
            engine::Object::DestroyImmediate(child);
        else
            engine::Object::Destroy(child);
    }
}

void TransformExtensions::SortRecursively(engine::Transform& transform, bool byFolding, bool ascending) {
    std::vector<engine::Transform*> children;
    for (int i = 0; i < transform.childCount(); ++i)
        children.push_back(transform.GetChild(i));
    if (byFolding) {
        std::stable_sort(children.begin(), children.end(),
                         [](const engine::Transform* a, const engine::Transform* b) {
                             return a->childCount() > 0 && b->childCount() == 0;
                         });
    }
    // This sort runs last and is stable, so the name decides, and the order by folding shows only
    // between children of equal names.
    std::stable_sort(children.begin(), children.end(),
                     [ascending](const engine::Transform* a, const engine::Transform* b) {
                         const int order =
                             CompareCultureText(a->gameObject()->name(), b->gameObject()->name());
                         return ascending ? order < 0 : order > 0;
                     });
    // Going up from 0, each move leaves the places before it as already set.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetSiblingIndex(static_cast<int>(i));
    for (engine::Transform* child : children)
        SortRecursively(*child, byFolding, ascending);
}

std::string GOExtensions::GetPath(const engine::GameObject& gameObject) {
    return MiscTools::GetGameObjectPath(gameObject);
}

// The entries must not be null, as each is used without a check.
void GOExtensions::SetActive(std::span<engine::GameObject* const> objects, bool state) {
    for (engine::GameObject* object : objects)
        object->SetActive(state);
}

// True only if the object and all its ancestors are switched on; one that is off on the way up is
// enough for false.
bool GameObjectExtensions::GetActive(const engine::GameObject& gameObject) {
    for (const engine::GameObject* o = &gameObject; o; o = o->Parent()) {
        if (!o->activeSelf())
            return false;
    }
    return true;
}

bool GameObjectExtensions::IsLayerInMask(const engine::GameObject& gameObject, int mask) {
    return Extensions::IsLayerInMask(gameObject.layer(), mask);
}

// Reuses the target's first component of the source's type, so a second call overwrites that copy
// instead of adding another; without one, the registry creates it. Returns null, with an error
// logged, when the type is not registered.
engine::Component* MonoBehaviourExtensions::CopyComponent(engine::GameObject& target,
                                                          engine::Component& source) {
    engine::Component* copy = nullptr;
    for (engine::Component* component : target.GetComponents<engine::Component>()) {
        // typeid compares the exact dynamic types, so a component of a derived class is no match.
        if (typeid(*component) == typeid(source)) {
            copy = component;
            break;
        }
    }
    if (!copy) {
        const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Find(typeid(source));
        if (!entry) {
            engine::Debug::LogError(core::Format("CopyComponent: no registered type for a component of {0}.",
                                                 source.gameObject()->name()));
            return nullptr;
        }
        copy = target.Attach(entry->create(), entry->scriptCallbacks, true);
    }
    engine::CopyFields(source, *copy);
    // The enabled state is set apart from the fields and exists only on a Behaviour; for another
    // component both casts give null and the step is skipped.
    auto* from = dynamic_cast<engine::Behaviour*>(&source);
    if (auto* to = dynamic_cast<engine::Behaviour*>(copy); from && to)
        to->SetEnabled(from->enabled());
    return copy;
}
