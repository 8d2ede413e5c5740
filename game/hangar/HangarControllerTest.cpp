#include "game/hangar/HangarController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "game/data/GameData.h"
#include "game/services/Loading.h"

TEST(HangarController, FirstEnterEndsWithTheFirstHangarScene) {
    engine::testing::TestEngine engine;
    GameData::SetServerDataReceived(true);
    EXPECT_TRUE(HangarController::FirstEnter);
    auto* hangar = engine::GameObject::Create("Hangar");
    auto* controller = hangar->AddComponent<HangarController>();
    EXPECT_EQ(HangarController::Instance(), controller);
    EXPECT_TRUE(HangarController::FirstEnter);
    engine::Object::DestroyImmediate(hangar);
    EXPECT_EQ(HangarController::Instance(), nullptr);
    EXPECT_FALSE(HangarController::FirstEnter);
}

TEST(HangarController, AHangarBeforeTheServersDataGoesBackToTheLoadingSceneAndIsNoFirstVisit) {
    engine::testing::TestEngine engine;
    const int source = engine::SceneManager::AddSource([](const std::string& name, std::string& document) {
        if (name != Loading::LOADING_SCENE && name != "scnh_dr_standart")
            return false;
        document = R"({"objects": []})";
        return true;
    });
    engine::SceneManager::LoadScene("scnh_dr_standart");
    engine.Tick();
    auto* hangar = engine::GameObject::Create("Hangar");
    hangar->AddComponent<HangarController>();
    EXPECT_EQ(HangarController::Instance(), nullptr);
    engine.Tick(3);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), Loading::LOADING_SCENE);
    EXPECT_TRUE(HangarController::FirstEnter) << "the next pass still waits for the server";
    engine::SceneManager::RemoveSource(source);
}
