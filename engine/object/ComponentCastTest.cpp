#include "engine/object/ComponentCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/object/Script.h"

namespace engine {
namespace {

struct Mark {
    virtual ~Mark() = default;
    int mark = 7;
};
struct Shared {
    virtual ~Shared() = default;
};
struct Plain : Script {};
struct Derived : Plain {};
// Its Mark part lies away from its Component part, so a cast to it moves the pointer.
struct Marked : Script, Mark {};
struct Left : virtual Shared {};
struct Right : virtual Shared {};
struct Diamond : Script, Left, Right {};
struct Lone : Component {};

// Of a family of distinct types, enough to share the memo's slots among them.
template <int N>
struct Many : Script {};

template <class T>
void ExpectEveryAnswerAsTheCast(const std::vector<Component*>& components) {
    // Asked twice over, so that answers given from the memo are checked as well as the first ones.
    for (int round = 0; round < 2; ++round) {
        for (Component* component : components) {
            EXPECT_EQ(ComponentCast<T>(component), dynamic_cast<T*>(component))
                << typeid(*component).name() << " as " << typeid(T).name() << ", round " << round;
        }
    }
}

template <int... N>
std::vector<std::unique_ptr<Component>> MakeMany(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Component>> made;
    (made.push_back(std::make_unique<Many<N>>()), ...);
    return made;
}

TEST(ComponentCastTest, AnswersAsTheCastForEveryKindOfType) {
    std::vector<std::unique_ptr<Component>> owned;
    owned.push_back(std::make_unique<Plain>());
    owned.push_back(std::make_unique<Derived>());
    owned.push_back(std::make_unique<Marked>());
    owned.push_back(std::make_unique<Diamond>());
    owned.push_back(std::make_unique<Lone>());
    owned.push_back(std::make_unique<Marked>());
    owned.push_back(std::make_unique<Plain>());
    for (auto& component : MakeMany(std::make_integer_sequence<int, 40>()))
        owned.push_back(std::move(component));
    std::vector<Component*> components;
    for (const auto& component : owned)
        components.push_back(component.get());

    ExpectEveryAnswerAsTheCast<Component>(components);
    ExpectEveryAnswerAsTheCast<Behaviour>(components);
    ExpectEveryAnswerAsTheCast<Script>(components);
    ExpectEveryAnswerAsTheCast<Plain>(components);
    ExpectEveryAnswerAsTheCast<Derived>(components);
    ExpectEveryAnswerAsTheCast<Mark>(components);
    ExpectEveryAnswerAsTheCast<const Mark>(components);
    ExpectEveryAnswerAsTheCast<Shared>(components);
    ExpectEveryAnswerAsTheCast<Left>(components);
    ExpectEveryAnswerAsTheCast<Right>(components);
    ExpectEveryAnswerAsTheCast<Many<3>>(components);
    // The types cast to share one table: each type's answers stay its own.
    ExpectEveryAnswerAsTheCast<Marked>(components);
    ExpectEveryAnswerAsTheCast<Diamond>(components);
    ExpectEveryAnswerAsTheCast<Lone>(components);
    ExpectEveryAnswerAsTheCast<Many<17>>(components);
    ExpectEveryAnswerAsTheCast<Component>(components);
    EXPECT_EQ(ComponentCast<Mark>(components[2])->mark, 7);
    EXPECT_EQ(ComponentCast<Plain>(nullptr), nullptr);
}

}  // namespace
}  // namespace engine
