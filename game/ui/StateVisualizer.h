#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/scene/Fields.h"

// The objects shown while a flag-set state matches the entry's states.
template <class T>
struct VisualState {
    std::vector<T> states;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToSetActive;
    void Fields(engine::FieldVisitor& f) {
        f("states", states);
        f("gameObjectsToSetActive", gameObjectsToSetActive);
    }
};

// Base of the components that show or hide groups of objects by a flag-set state. An entry matches
// when the state holds every flag of the entry, or, with checkExactEquality, when the state is exactly
// the entry's flags together; entries decide one after the other.
class StateVisualizer : public engine::Script {
public:
    bool checkExactEquality = false;

    template <class T>
    void SetState(T state, std::span<const VisualState<T>* const> entries) const {
        for (const VisualState<T>* entry : entries) {
            if (entry)
                Show(state, *entry);
        }
    }
    template <class T>
    void SetState(T state, const std::vector<VisualState<T>>& entries) const {
        for (const VisualState<T>& entry : entries)
            Show(state, entry);
    }

    template <class T>
    static T And(T a, T b) {
        return static_cast<T>(Wide(a) & Wide(b));
    }
    template <class T>
    static bool NotEqual(T a, T b) {
        return Wide(a) != Wide(b);
    }
    template <class T>
    static T CombineIntEnums(std::span<const T> values) {
        int32_t combined = 0;
        for (T value : values)
            combined |= static_cast<int32_t>(value);
        return static_cast<T>(combined);
    }

    void Fields(engine::FieldVisitor& f) override { f("checkExactEquality", checkExactEquality); }

private:
    template <class T>
    void Show(T state, const VisualState<T>& entry) const {
        bool matches = true;
        if (checkExactEquality) {
            matches = !NotEqual(state, CombineIntEnums<T>(entry.states));
        } else {
            for (T value : entry.states)
                matches = matches && !NotEqual(And(state, value), value);
        }
        for (engine::GameObject* object : entry.gameObjectsToSetActive) {
            if (object)
                object->SetActive(matches);
        }
    }
    template <class T>
    static auto Wide(T value) {
        using Underlying = std::underlying_type_t<T>;
        if constexpr (std::is_same_v<Underlying, uint64_t>)
            return static_cast<uint64_t>(value);
        else
            return static_cast<int64_t>(value);
    }
};

// A visualizer of one state enumeration: its entries as the template sets them, and the state last shown.
template <class T>
class StateVisualizerOf : public StateVisualizer {
public:
    std::vector<VisualState<T>> States;

    T CurrentState() const { return state_; }
    void SetState(T state) {
        state_ = state;
        StateVisualizer::SetState(state, States);
    }

    void Fields(engine::FieldVisitor& f) override {
        StateVisualizer::Fields(f);
        f("States", States);
    }

private:
    T state_ = static_cast<T>(1);
};
