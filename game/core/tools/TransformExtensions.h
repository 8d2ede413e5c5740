#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/math/Axis.h"
#include "game/core/text/OrdinalIgnoreCase.h"

// Operations on transforms and their hierarchies; angles in degrees.
class TransformExtensions {
public:
    // Each replaces one component of the world position.
    static engine::Transform& SetX(engine::Transform& transform, float value);
    static engine::Transform& SetY(engine::Transform& transform, float value);
    static engine::Transform& SetZ(engine::Transform& transform, float value);
    // Each replaces one Euler angle of the world rotation.
    static engine::Transform& SetEulerAngleX(engine::Transform& transform, float value);
    static engine::Transform& SetEulerAngleY(engine::Transform& transform, float value);
    static engine::Transform& SetEulerAngleZ(engine::Transform& transform, float value);
    static void SetLocalX(engine::Transform& transform, float value);
    static void SetLocalY(engine::Transform& transform, float value);
    static void SetLocalZ(engine::Transform& transform, float value);

    static engine::Vector3 GetForwardPosition(const engine::Transform& transform, float distance);
    // The world rotation with only the chosen Euler angle turned to look at the target; the transform
    // stays as it is.
    static engine::Quaternion GetLookRatation(const engine::Transform& transform,
                                              const engine::Transform& target, Halvo::Axis axis);
    static engine::Quaternion GetLookRatation(const engine::Transform& transform, engine::Vector3 target,
                                              Halvo::Axis axis);

    // Adds the amount to the sorting order of the sprites and labels of the subtree; nothing for null.
    static void AddToSortingOrderRecursively(engine::Transform* transform, int amount, bool changeSprites,
                                             bool changeLabels);

    // The transform and its descendants, inactive ones included, parents before children.
    static std::vector<engine::Transform*> GetAllChildrenRecursively(engine::Transform& transform);
    // Parent, grandparent and so on, nearest first.
    static std::vector<engine::Transform*> GetAllParentsRecursively(const engine::Transform& transform);
    // A direct child (or "/"-separated path) first, then each child's subtree in turn; null when none.
    static engine::Transform* FindInHierarchy(const engine::Transform& transform, const std::string& name);
    // Every transform of the subtree, itself included, named exactly so; parents before children.
    static std::vector<engine::Transform*> FindChildsInHierarchy(engine::Transform& transform,
                                                                 std::string_view name);
    static std::vector<engine::Transform*> FindChildsInHierarchyContains(engine::Transform& transform,
                                                                         std::string_view pattern);
    // The nearest ancestor, never the transform itself, with exactly that name.
    static engine::Transform* FindInParents(const engine::Transform& transform, std::string_view name);

    template <class T>
    static bool RemoveComponent(engine::Transform& transform) {
        T* component = transform.gameObject()->GetComponent<T>();
        if (!component)
            return false;
        engine::Object::DestroyImmediate(component);
        return true;
    }
    // Immediately in the editor outside play mode; otherwise at the end of the frame.
    static void DestroyChildren(engine::Transform& transform);

    // Orders the children by name in the culture's text order (ties keep their order, which byFolding
    // sets to children with children first), then does the same below each child.
    static void SortRecursively(engine::Transform& transform, bool byFolding, bool ascending);

    // The components of type T of the subtree, parents first, skipping children (with their subtrees)
    // whose name is excluded, in any letter case.
    template <class T>
    static std::vector<T*> GetRecursiveElementsExceptChildrenOf(const engine::Transform& transform,
                                                                std::span<const std::string> excludedNames) {
        std::vector<T*> result = transform.gameObject()->GetComponents<T>();
        for (int i = 0; i < transform.childCount(); ++i) {
            const engine::Transform* child = transform.GetChild(i);
            bool excluded = false;
            for (const std::string& name : excludedNames)
                excluded = excluded || core::EqualsOrdinalIgnoreCase(name, child->gameObject()->name());
            if (excluded)
                continue;
            std::vector<T*> below = GetRecursiveElementsExceptChildrenOf<T>(*child, excludedNames);
            result.insert(result.end(), below.begin(), below.end());
        }
        return result;
    }
};

class GOExtensions {
public:
    // "/Root/Panel/Button".
    static std::string GetPath(const engine::GameObject& gameObject);
    static void SetActive(std::span<engine::GameObject* const> objects, bool state);

    template <class T>
    static bool HasComponent(const engine::GameObject& gameObject) {
        return gameObject.GetComponent<T>() != nullptr;
    }
    template <class T>
    static bool HasComponentInParent(const engine::GameObject& gameObject) {
        return gameObject.GetComponentInParent<T>() != nullptr;
    }
    template <class T>
    static T* GetOrAddComponent(engine::GameObject& gameObject) {
        if (T* component = gameObject.GetComponent<T>())
            return component;
        return gameObject.AddComponent<T>();
    }
};

class GameObjectExtensions {
public:
    // The object and every ancestor are active.
    static bool GetActive(const engine::GameObject& gameObject);
    // Layer numbers count modulo 32.
    static bool IsLayerInMask(const engine::GameObject& gameObject, int mask);
};

class MonoBehaviourExtensions {
public:
    template <class T>
    static T* GetOrAddComponent(engine::Component& component) {
        return GOExtensions::GetOrAddComponent<T>(*component.gameObject());
    }
    // The target's component of the source's type (added when it has none) with the source's
    // settings copied onto it. Null, with an error line, for a type documents do not know.
    static engine::Component* CopyComponent(engine::GameObject& target, engine::Component& source);
};

class ObjectExtensions {
public:
    // Only a handle never set is null; one whose object was destroyed still counts as set.
    template <class T>
    static bool IsSystemNull(const engine::Ref<T>& reference) {
        return reference.IsUnset();
    }
};
