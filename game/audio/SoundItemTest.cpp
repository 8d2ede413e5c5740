/*
 * Checks when hangar and battle buttons sound, by clicking them and reading the clips from the
 * engine's audio record. Buttons are made inactive, set up and then activated, because enabling is
 * what binds an item to its button. The cases cover the table entry against the item's own clip,
 * late binding in Start, a button disabled during its own click, and the limit of one play per
 * activation.
 */
#include "game/audio/SoundItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioTesting.h"

namespace {

using engine::GameObject;

class SoundItemTest : public ::testing::Test {
protected:
    // The audio record is shared between tests, so it is emptied here to keep earlier plays out of
    // the first look.
    void SetUp() override {
        GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
        own.SetLength(0.1F);
        engine::AudioRecord::Clear();
    }

    static void MakeDispatcher(GameSoundData* sounds) { audio::testing::MakeDispatcher(sounds); }

    // The object stays inactive so that a test can set the sound type and clip before OnEnable
    // decides whether to bind. Each call overwrites the button member, so a test that needs two
    // buttons must keep the first pointer itself.
    template <class Item>
    Item* MakeButton(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        button = object->AddComponent<engine::ui::Button>();
        auto* item = object->AddComponent<Item>();
        item->playOncePerActivation = true;
        return item;
    }

    // The clips played since the last look, in order.
    static std::vector<std::string> Played() {
        // Reading also empties the record, so each expectation covers only the clicks made since
        // the previous one.
        std::vector<std::string> clips;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Play)
                clips.push_back(event.clip);
        engine::AudioRecord::Clear();
        return clips;
    }

    // Disabling clears the item's played flag and enabling binds it again, which begins a new
    // activation.
    void Reactivate() {
        button->gameObject()->SetActive(false);
        button->gameObject()->SetActive(true);
    }

    engine::testing::TestEngine t;
    engine::AudioClip own{"own_click"};
    engine::ui::Button* button = nullptr;
};

TEST_F(SoundItemTest, AHangarButtonPlaysItsEntryEachClickAndItsOwnClipOncePerActivation) {
    MakeDispatcher(engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData"));
    auto* toBattle = MakeButton<SoundItem>("btnToBattle");
    toBattle->soundType = UIHangarSoundEnum::ToBattle;
    toBattle->clickButtonSound = &own;
    button->gameObject()->SetActive(true);
    // The table entry sounds on both clicks although playOncePerActivation is set, since SoundItem
    // checks its played flag only before falling back to its own clip.
    button->Click();
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"ui_to_battle", "ui_to_battle"}));
    engine::Object::DestroyImmediate(button->gameObject());

    // This table has no hangar data, so the item binds only because it has a clip of its own. The
    // first click plays that clip and sets the played flag, and the second stays silent.
    GameSoundData bare("Bare");
    engine::Object::DestroyImmediate(AudioDispatcher::Instance()->gameObject());
    MakeDispatcher(&bare);
    auto* fallback = MakeButton<SoundItem>("btnSettings");
    fallback->clickButtonSound = &own;
    button->gameObject()->SetActive(true);
    button->Click();
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"own_click"})) << "no table, the own clip once";
    Reactivate();
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"own_click"})) << "enabled again, once more";

    auto* silent = MakeButton<SoundItem>("btnSilent");
    button->gameObject()->SetActive(true);
    button->Click();
    // With nothing to play, CanSound is false and no handler is added. That is why IsPlayed stays
    // false even though playOncePerActivation is on.
    EXPECT_TRUE(Played().empty()) << "neither a table nor a clip binds nothing";
    EXPECT_FALSE(silent->IsPlayed());
}

// A scene's buttons come before its sound object, so they wake with no dispatcher yet.
TEST_F(SoundItemTest, ButtonsThatWakeBeforeTheDispatcherSoundFromTheFirstFrame) {
    // No clip of its own is set, so the item depends on the dispatcher's table, and its attempt to
    // bind in OnEnable finds none.
    auto* toBattle = MakeButton<SoundItem>("btnToBattle");
    toBattle->soundType = UIHangarSoundEnum::ToBattle;
    engine::ui::Button* hangarButton = button;
    hangarButton->gameObject()->SetActive(true);
    MakeButton<Battle2DSoundItem>("btnZoom");
    button->gameObject()->SetActive(true);
    MakeDispatcher(engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData"));
    // The first tick runs Start, which tries again to bind, now with the table in place.
    t.Tick();
    hangarButton->Click();
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"ui_to_battle", "bui_default"}));

    // Here the dispatcher exists already, so OnEnable binds and Start finds the bound flag set. A
    // second binding would show as the clip played twice.
    MakeButton<SoundItem>("btnSettings")->soundType = UIHangarSoundEnum::ToBattle;
    button->gameObject()->SetActive(true);
    t.Tick();
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"ui_to_battle"})) << "bound at enable, not again at start";
}

// The settings button opens its page from a handler bound before the sound's, closing the main menu.
TEST_F(SoundItemTest, AClickThatClosesItsOwnPageStillSoundsAndOnceAfterwards) {
    MakeDispatcher(engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData"));
    GameObject* menu = GameObject::Create("MainMenu");
    auto* settings = MakeButton<SoundItem>("btnSettings");
    settings->soundType = UIHangarSoundEnum::Settings;
    button->gameObject()->transform()->SetParent(menu->transform(), false);
    bool open = false;
    // Added while the button is inactive, so it runs before the sound handler that OnEnable adds.
    // Hiding the menu disables the button in the middle of the click, and OnDisable then keeps the
    // sound handler because the button is still clicking.
    button->clicked() += [&](engine::GameObject*) {
        open = true;
        menu->SetActive(false);
    };
    button->gameObject()->SetActive(true);
    t.Tick();
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(open);
    EXPECT_EQ(Played(), (std::vector<std::string>{"ui_settings"}));
    // The handler was never removed, so the bound flag is still set and enabling adds no second
    // one. A lost flag would make the next click sound twice.
    menu->SetActive(true);
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"ui_settings"})) << "bound once after the page came back";
}

TEST_F(SoundItemTest, ABattleButtonSoundsAsItGoesDownOncePerActivation) {
    MakeDispatcher(engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData"));
    auto* zoom = MakeButton<Battle2DSoundItem>("btnZoom");
    std::vector<std::string> order;
    // The click handler looks at the record to tell whether the sound came before it, which holds
    // because the item listens to the press and not to the click.
    button->pressed() += [&](engine::GameObject*) { order.push_back("down"); };
    button->clicked() += [&](engine::GameObject*) {
        order.push_back(engine::AudioRecord::Events().empty() ? "click, silent" : "click, sounded");
    };
    button->gameObject()->SetActive(true);
    button->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"down", "click, sounded"}))
        << "the sound comes with the press";
    button->Click();
    // The record has not been emptied since activation, so this one entry stands for both clicks.
    // Unlike the hangar item, the battle item applies its once-only limit to the table's sound
    // too.
    EXPECT_EQ(Played(), (std::vector<std::string>{"bui_default"}));
    EXPECT_TRUE(zoom->IsPlayed());
    // The new activation allows one more play, so of the two clicks that follow only the first
    // sounds.
    Reactivate();
    button->Click();
    button->Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{"bui_default"}));
}

}  // namespace
