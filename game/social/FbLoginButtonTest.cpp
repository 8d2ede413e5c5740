/*
 * Builds an FbLoginButton from an inline template and checks which of its two child objects is
 * active as the mode changes. The button is tried at the first frame, on a call of
 * SetIsActivateMode and on being enabled again.
 */
#include "game/social/FbLoginButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

TEST(FbLoginButtonTest, TheModeShowsOneOfTheTwoLooksAndAMissingRewardPartIsReported) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The children start opposite to the mode, login shown and activate hidden, so the first frame
    // has to flip both. No reward fields are given, and the two errors expected below rest on
    // that.
    const std::unique_ptr<engine::Template> look = engine::Template::Parse("FbLogin", R"({"name": "FbLogin",
        "components": [{"type": "FbLoginButton", "fields": {"activateGO": "FbLogin/activate",
                                                            "loginGO": "FbLogin/login", "m_isActivate": true}}],
        "children": [{"name": "activate", "active": false}, {"name": "login"}]})");
    engine::GameObject* object = engine::Instantiate(look.get());
    auto* button = object->GetComponent<FbLoginButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "lFbRewardMoney is null!")) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "moneyIcon is null")) << log.Text();
    t.Tick();
    EXPECT_TRUE(button->activateGO->activeSelf()) << "the template's mode, applied at the first frame";
    EXPECT_FALSE(button->loginGO->activeSelf());

    button->SetIsActivateMode(false);
    EXPECT_FALSE(button->isActivateMode());
    EXPECT_FALSE(button->activateGO->activeSelf());
    EXPECT_TRUE(button->loginGO->activeSelf());

    // Shown by hand against the mode, so that enabling has something to put right.
    button->activateGO->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(button->activateGO->activeSelf()) << "enabling applies the mode again";
}

}  // namespace
