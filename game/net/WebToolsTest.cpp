/*
 * Checks the answers WebTools gives with no page: an undefined platform, an empty address and a
 * Jsonp routine that ends by itself.
 */
#include "game/net/WebTools.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/testing/TestEngine.h"

namespace {

TEST(WebToolsTest, WithoutAHostingPageEverythingAnswersEmpty) {
    engine::testing::TestEngine t;
    EXPECT_EQ(WebTools::GetPlatform(), SocialPlatform::Undefined);
    EXPECT_EQ(WebTools::GetUrlVars(), "");

    auto* host = engine::GameObject::Create("Host")->AddComponent<engine::Script>();
    int loads = 0;
    engine::Coroutine jsonp = host->StartCoroutine(WebTools::Jsonp(
        "https://example/api", {{"a", "1"}}, [&loads](const std::string&) { ++loads; }, "cb"));
    // Jsonp yields once, so three frames are more than it needs to end.
    t.Tick(3);
    EXPECT_FALSE(jsonp.IsRunning());
    EXPECT_EQ(loads, 0);
}

}  // namespace
