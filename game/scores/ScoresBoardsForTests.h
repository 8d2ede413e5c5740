#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Layout.h"
#include "game/core/json/Json.h"
#include "game/data/Leagues.h"

// Boards and row templates for the leaderboard controllers' tests.
namespace testing_support {

inline core::JsonNode ParseBoards(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// A board of players with ids from `first`, places from 1.
inline std::string BoardRows(int first, int count) {
    std::string rows = "[";
    for (int i = 0; i < count; ++i)
        rows += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(first + i) + R"(, "place": )" +
                std::to_string(i + 1) + R"(, "nickName": "P)" + std::to_string(first + i) + R"("})";
    return rows + "]";
}

inline void LoadLeagues(const char* section) {
    const core::JsonNode node = ParseBoards(section);
    HV::Models::Leagues::Load(&node);
}

// A row template 50 high under `parent`.
template <class RowType>
RowType* MakeRowTemplate(engine::GameObject* parent, const char* name) {
    engine::GameObject* row = engine::GameObject::Create(name, parent->transform());
    row->AddComponent<engine::ui::Layout>()->SetBounds({-100, -50}, {100, 0});
    return row->AddComponent<RowType>();
}

}  // namespace testing_support
