/*
 * Tests the label agent together with a real Localizer that reads two small text files, English
 * and Russian. SetUp clears the static state, writes the files and creates the Localizer, so a
 * label made afterwards is filled as soon as its agent wakes. The tests then switch the language,
 * set parameters or change the format and read the label back. Ticks are needed where the work
 * ends in a later frame, such as a language switch or a destroyed object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

namespace {

using Formatting = LabelLocalizationAgent::Formatting;
using Lang = Localizer::LocalizationLanguage;

class LabelLocalizationAgentTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();

    void SetUp() override {
        // The Localizer's state and hooks are static, so leftovers of an earlier test would
        // otherwise reach this one.
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblTitle=Big Fleet\nlblPing=Ping: %%0 ms\nlblShout=бОЛЬШОЙ флот\nlblHint=Your name\n");
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "Russian.txt",
                      "lblTitle=Большой флот\nlblPing=Пинг: %%0 мс\nlblShout=флот\nlblHint=Ваше имя\n");
        // Created after the files are written, since waking starts the load. With no bundle or
        // server hook set, the texts are ready without a tick.
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    }
    void TearDown() override {
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
    }

    struct Labelled {
        engine::ui::Label* label;
        LabelLocalizationAgent* agent;
    };
    // A label whose agent is set up before it wakes, as a scene document sets it.
    Labelled MakeLabel(const std::string& name, const std::string& key = {},
                       Formatting formatting = Formatting::None) {
        auto* object = engine::GameObject::Create(name);
        // Off until the key and format are set; an agent that woke on AddComponent would localise
        // under the object's name.
        object->SetActive(false);
        auto* label = object->AddComponent<engine::ui::Label>();
        auto* agent = object->AddComponent<LabelLocalizationAgent>();
        agent->key = key;
        agent->formating = formatting;
        object->SetActive(true);
        return {label, agent};
    }
};

TEST_F(LabelLocalizationAgentTest, FillsItsLabelByKeyOrObjectNameAndFollowsTheLanguage) {
    // No key is given, so the object's own name serves as the key.
    auto byName = MakeLabel("lblTitle");
    auto byKey = MakeLabel("Caption", "lblTitle");
    EXPECT_EQ(byName.label->text(), "Big Fleet");
    EXPECT_EQ(byKey.label->text(), "Big Fleet");
    EXPECT_EQ(byKey.agent->locString, "Big Fleet");

    Localizer::SetLanguage(Lang::Russian);
    // The new texts are published at once here, but the agents are told one frame later.
    t.Tick();
    EXPECT_EQ(byName.label->text(), "Большой флот");
    EXPECT_EQ(byKey.label->text(), "Большой флот");

    // Its OnDestroy takes the agent off the Localizer's list, so the switch below reaches only the
    // other label.
    engine::Object::Destroy(byName.agent->gameObject());
    t.Tick();
    Localizer::SetLanguage(Lang::English);
    t.Tick();
    EXPECT_EQ(byKey.label->text(), "Big Fleet") << "a destroyed agent leaves the others working";
}

TEST_F(LabelLocalizationAgentTest, FormattingChangesTheCase) {
    // The source text mixes cases, so each format gives a different result. Its letters take two
    // bytes each in UTF-8, so changing case byte by byte would fail here.
    const struct {
        Formatting formatting;
        const char* expected;
    } cases[] = {
        {Formatting::None, "бОЛЬШОЙ флот"},
        {Formatting::FirstUppercase, "Большой флот"},
        {Formatting::AllUppercase, "БОЛЬШОЙ ФЛОТ"},
        {Formatting::AllLowercase, "большой флот"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeLabel("x", "lblShout", c.formatting).label->text(), c.expected);
}

TEST_F(LabelLocalizationAgentTest, ParameterFillsThePlaceholderAndOnlyChangesRelocalise) {
    auto ping = MakeLabel("lblPing");
    EXPECT_EQ(ping.label->text(), "Ping: %%0 ms") << "an unset parameter leaves the placeholder";

    // Both spaces around the placeholder stay, as it is replaced by an empty text.
    ping.agent->SetParameter("");
    EXPECT_EQ(ping.label->text(), "Ping:  ms") << "the first set counts even when it is empty";
    ping.agent->SetParameter("40");
    EXPECT_EQ(ping.label->text(), "Ping: 40 ms");
    // The hand-made edit would be overwritten by any new localising, so its survival proves that
    // none took place.
    ping.label->SetText("edited");
    ping.agent->SetParameter("40");
    EXPECT_EQ(ping.label->text(), "edited") << "the same value again changes nothing";

    auto stripped = MakeLabel("lblPing");
    stripped.agent->ignoreParameters = true;
    // The flag was changed after the agent woke, so the label has to be localised again by hand.
    stripped.agent->LocalizeLabel();
    EXPECT_EQ(stripped.label->text(), "Ping:  ms");
}

TEST_F(LabelLocalizationAgentTest, DeleteParametersRemovesDoublePercentPlaceholders) {
    // Placeholders may have several digits, as in "%%12"; a pair of signs without a digit stays,
    // and white space is cut only at the ends.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%%0 coins", "coins"}, {"a %%12b", "a b"}, {"%%%1", "%"}, {"100% %%", "100% %%"}, {" x ", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelLocalizationAgent::DeleteParameters(c.text), c.expected) << c.text;
}

TEST_F(LabelLocalizationAgentTest, TextInputGetsTheTextAsItsEmptyFieldText) {
    auto* object = engine::GameObject::Create("lblHint");
    // The input has to be there before the agent, which looks for its target once, on waking, and
    // removes itself if it finds none.
    auto* input = object->AddComponent<engine::ui::TextInput>();
    object->AddComponent<LabelLocalizationAgent>();
    EXPECT_EQ(input->emptyDisplayText(), "Your name");
}

TEST_F(LabelLocalizationAgentTest, AgentWithoutLabelOrInputRemovesItself) {
    auto* object = engine::GameObject::Create("lblTitle");
    object->AddComponent<LabelLocalizationAgent>();
    // The removal asked for in Awake is complete after the tick.
    t.Tick();
    EXPECT_EQ(object->GetComponent<LabelLocalizationAgent>(), nullptr);
}

TEST_F(LabelLocalizationAgentTest, LocalizeTransformChildAddsOneAgent) {
    auto* parent = engine::GameObject::Create("Panel");
    auto* child = engine::GameObject::Create("Title", parent->transform());
    auto* label = child->AddComponent<engine::ui::Label>();

    LabelLocalizationAgent::LocalizeTranformChild(parent->transform(), "Title", "lblTitle");
    EXPECT_EQ(label->text(), "Big Fleet");
    // The different key would show up as the ping text if the agent were replaced or changed.
    LabelLocalizationAgent::LocalizeTranformChild(parent->transform(), "Title", "lblPing");
    EXPECT_EQ(child->GetComponents<LabelLocalizationAgent>().size(), 1u);
    EXPECT_EQ(label->text(), "Big Fleet") << "an object with an agent keeps it";

    // A missing child and a null parent are both ignored.
    LabelLocalizationAgent::LocalizeTranformChild(parent->transform(), "Missing", "lblTitle");
    LabelLocalizationAgent::LocalizeTranformChild(nullptr, "Title", "lblTitle");
}

}  // namespace
