/*
 * Tests the message box through real button clicks, engine frames and its static calls. The
 * fixture builds a fresh box for each test and records its visibility events, so a test can check
 * the order of showing and hiding as well as the text and the handlers. The cases cover queueing,
 * answers, closing by code, quitting, messages shown from handlers, built-in captions, automatic
 * answers and failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

namespace {

using engine::LogType;
using Answer = MessageBox::Answer;
using Type = MessageBox::Type;

// A box laid out as the scenes lay it out: a wrapper with the text, the OK button and the question
// holding Yes and No, every button with a caption.
class MessageBoxTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order: the engine has to exist before the
    // next line creates an object in it.
    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // One element per visibility event, true for shown and false for hidden.
    std::vector<bool> visibility;
    MessageBox* box = nullptr;
    engine::ui::Label* text = nullptr;
    engine::GameObject* wrapper = nullptr;
    engine::GameObject* ok = nullptr;
    engine::GameObject* yes = nullptr;
    engine::GameObject* no = nullptr;
    engine::GameObject* questionGroup = nullptr;

    void SetUp() override {
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
        // Subscribed before the box is made, so that the hide sent from its Awake is recorded as
        // the first false.
        Dispatcher::Subscribe(EventId::MessageBoxChangeVisibility,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  visibility.push_back(static_cast<EventInfo_B*>(info)->bool1);
                              }));
        auto* root = engine::GameObject::Create("MessageBox");
        // Kept inactive until the references below are set, since Awake attaches the press handler
        // to the buttons it finds through them.
        root->SetActive(false);
        wrapper = engine::GameObject::Create("Wrapper", root->transform());
        text = engine::GameObject::Create("lblText", wrapper->transform())->AddComponent<engine::ui::Label>();
        ok = MakeButton("btnOk", wrapper);
        questionGroup = engine::GameObject::Create("Question", wrapper->transform());
        yes = MakeButton("btnYes", questionGroup);
        no = MakeButton("btnNo", questionGroup);
        box = root->AddComponent<MessageBox>();
        box->textMesh = text;
        box->okButton = ok;
        box->yesButton = yes;
        box->noButton = no;
        box->question = questionGroup;
        box->wrapper = wrapper;
        root->SetActive(true);
    }
    // These settings are static and would otherwise carry over into the next test, for example an
    // automatic answer pressing buttons there.
    void TearDown() override {
        Dispatcher::ResetForTests();
        MessageBox::automaticAnswer = Answer::Uncertain;
        MessageBox::duplicateToConsole = false;
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
    }

    static engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent) {
        auto* button = engine::GameObject::Create(name, parent->transform());
        button->AddComponent<engine::ui::Button>();
        engine::GameObject::Create("Caption", button->transform())->AddComponent<engine::ui::Label>();
        return button;
    }
    static std::string Caption(engine::GameObject* button) {
        return button->transform()->Find("Caption")->gameObject()->GetComponent<engine::ui::Label>()->text();
    }
    // Clicks through the Button component, so the handler that the box attached in Awake is tested
    // too.
    static bool Click(engine::GameObject* button) {
        return button->GetComponent<engine::ui::Button>()->Click();
    }
};

TEST_F(MessageBoxTest, QueuedMessagesShowOneAfterAnother) {
    EXPECT_EQ(visibility, std::vector<bool>{false}) << "the box hides itself when it is made";
    EXPECT_FALSE(MessageBox::IsShown());
    std::vector<std::string> closed;
    for (const char* message : {"first", "second", "third"})
        MessageBox::Show(
            MessageBox::Data(Type::Info, message, [&closed, message] { closed.push_back(message); }));
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_EQ(text->text(), "first");
    // The shown message counts as well: it stays in the queue until it is answered.
    EXPECT_EQ(box->Queue().size(), 3u);

    EXPECT_TRUE(Click(ok));
    EXPECT_EQ(text->text(), "second");
    EXPECT_TRUE(Click(ok));
    EXPECT_EQ(text->text(), "third");
    EXPECT_TRUE(Click(ok));
    EXPECT_FALSE(MessageBox::IsShown());
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second", "third"}));
    // The first false comes from Awake, then each of the three messages adds a true and a false,
    // which makes seven events.
    EXPECT_EQ(visibility, (std::vector<bool>{false, true, false, true, false, true, false}));
}

TEST_F(MessageBoxTest, AnswerComesFromTheNameOfThePressedButton) {
    const struct {
        Type type;
        engine::GameObject* button;
        Answer expected;
    } cases[] = {
        {Type::Question, yes, Answer::Yes},
        {Type::Question, no, Answer::No},
        {Type::Info, ok, Answer::No},
    };
    // Each click empties the queue again, so the next case is shown at once and its buttons can be
    // checked straight after Show.
    for (const auto& c : cases) {
        std::vector<Answer> answers;
        MessageBox::Show(c.type, "?", [&](Answer a) { answers.push_back(a); });
        EXPECT_EQ(ok->activeSelf(), c.type != Type::Question);
        EXPECT_EQ(questionGroup->activeSelf(), c.type == Type::Question);
        EXPECT_TRUE(Click(c.button));
        EXPECT_EQ(answers, std::vector<Answer>{c.expected});
    }
}

TEST_F(MessageBoxTest, HardMessageClosesOnlyByCodeAndStrayCallsFindNothingToDo) {
    int plain = 0;
    int answered = 0;
    // This handler raises the count to 1 when OK is clicked below; the later check for 1 shows
    // that the Hard message with an answer handler added nothing.
    MessageBox::Show(Type::Info, "info", [&](Answer) { ++answered; });
    MessageBox::HideHardMessage();
    EXPECT_TRUE(MessageBox::IsShown()) << "an Info message is not closed by code";
    Click(ok);

    // Two Hard messages, one with a plain handler and one with an answer handler, separate the two
    // paths of a close by code: the first handler runs, the second does not.
    MessageBox::Show(MessageBox::Data(Type::Hard, "wait", [&] { ++plain; }));
    MessageBox::Show(Type::Hard, "wait more", [&](Answer) { ++answered; });
    EXPECT_FALSE(ok->activeSelf());
    EXPECT_FALSE(questionGroup->activeSelf());
    MessageBox::HideHardMessage();
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(text->text(), "wait more");
    MessageBox::HideHardMessage();
    EXPECT_EQ(answered, 1) << "only the Info message answered; closing by code gives no answer";
    EXPECT_FALSE(MessageBox::IsShown());

    const size_t events = visibility.size();
    MessageBox::HideHardMessage();
    // Calls the handler directly with a real button, as a late click would, while the queue is
    // empty.
    box->OnButtonPushed(yes);
    EXPECT_TRUE(box->Queue().empty());
    EXPECT_EQ(visibility.size(), events) << "nothing shown or hidden by calls on an empty queue";
}

TEST_F(MessageBoxTest, CriticalOkQuitsAndLeavesTheMessageUp) {
    bool called = false;
    MessageBox::Show(Type::Critical, "fatal", [&](Answer) { called = true; });
    EXPECT_TRUE(ok->activeSelf());
    Click(ok);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::QuitExitCode(), MessageBox::CRITICAL_EXIT_CODE);
    EXPECT_NE(MessageBox::CRITICAL_EXIT_CODE, 0);
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_FALSE(called);
    // The press returns before the message is removed, so it is still counted here.
    EXPECT_EQ(box->Queue().size(), 1u);
}

TEST_F(MessageBoxTest, MessageShownByAHandlerWaitsForTheAnsweredOneToLeave) {
    std::vector<std::string> calls;
    MessageBox::Show(Type::Question, "Sure?", [&](Answer a) {
        calls.push_back(a == Answer::Yes ? "yes" : "no");
        // Runs while the answer to "Sure?" is being given, so this Show only appends. That makes
        // two messages in the queue while the window is hidden.
        MessageBox::Show(Type::Info, "Done", [&](Answer) { calls.push_back("info"); });
        EXPECT_EQ(box->Queue().size(), 2u);
        EXPECT_FALSE(MessageBox::IsShown());
        ASSERT_NE(box->data(), nullptr);
        EXPECT_EQ(box->data()->text, "Sure?") << "the answered message is the shown one until it leaves";
    });
    Click(yes);
    EXPECT_EQ(text->text(), "Done");
    ASSERT_NE(box->data(), nullptr);
    EXPECT_EQ(box->data()->type, Type::Info);
    EXPECT_EQ(box->Queue().size(), 1u);
    // Hidden by Awake, shown for "Sure?", hidden by the click, shown for "Done". A second true at
    // the end would mean that both Show and the end of the answer had set up the new message.
    EXPECT_EQ(visibility, (std::vector<bool>{false, true, false, true})) << "shown once, not twice";
    Click(ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "info"}));
    EXPECT_EQ(box->data(), nullptr);
}

TEST_F(MessageBoxTest, ButtonsUseBuiltInLabelsUntilTheTextsAreLoaded) {
    const struct {
        const char* deviceCode;
        const char* ok;
        const char* yes;
        const char* no;
    } cases[] = {
        {"spa", "Aceptar", "Sí", "No"},
        {"kor", "확인", "예", "아니요"},
        {"rus", "OK", "Да", "Нет"},
    };
    for (const auto& c : cases) {
        Localizer::deviceLanguageCode = [code = std::string(c.deviceCode)] { return code; };
        MessageBox::Show(Type::Question, "?");
        EXPECT_EQ(Caption(ok), c.ok);
        EXPECT_EQ(Caption(yes), c.yes);
        EXPECT_EQ(Caption(no), c.no);
        // Closes the message so that the next Show sets up the window again. The captions are
        // chosen during that setup, so a message that was only queued would leave the previous
        // language in place.
        Click(no);
    }

    engine::testing::TempContent content;
    content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt", "btnYes=Yes\n");
    Localizer::deviceLanguageCode = nullptr;
    engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    ASSERT_TRUE(Localizer::Loaded());
    // A caption that differs from the built-in "Yes"; if the box still wrote its own label, the
    // check below would notice.
    yes->transform()->Find("Caption")->gameObject()->GetComponent<engine::ui::Label>()->SetText("Sure");
    MessageBox::Show(Type::Question, "?");
    EXPECT_EQ(Caption(yes), "Sure") << "loaded texts leave the captions alone";
}

TEST_F(MessageBoxTest, AutomaticAnswerPressesTheButtonOnTheNextFrame) {
    std::vector<Answer> answers;
    MessageBox::automaticAnswer = Answer::Yes;
    MessageBox::Show(Type::Question, "Retry?", [&](Answer a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty()) << "never inside Show";
    // The message was shown in the current frame, so the press comes with the next one.
    t.Tick();
    EXPECT_EQ(answers, std::vector<Answer>{Answer::Yes});

    MessageBox::automaticAnswer = Answer::No;
    MessageBox::Show(Type::Question, "Retry?", [&](Answer a) { answers.push_back(a); });
    MessageBox::Show(Type::Info, "Note", [&](Answer a) { answers.push_back(a); });
    MessageBox::Show(Type::Hard, "Loading");
    // The first frame answers "Retry?" with No and shows "Note", the second presses its OK, which
    // also counts as No, and shows "Loading". The remaining three frames find no button to press.
    t.Tick(5);
    EXPECT_EQ(answers, (std::vector<Answer>{Answer::Yes, Answer::No, Answer::No}));
    EXPECT_EQ(text->text(), "Loading") << "a Hard message has no button to press";

    // Empties the queue so that the Critical message is shown at once instead of waiting behind
    // the Hard one.
    MessageBox::HideHardMessage();
    // The automatic answer is still No, yet OK is pressed: Yes and No differ only for a Question.
    MessageBox::Show(Type::Critical, "Fatal");
    t.Tick(2);
    EXPECT_EQ(engine::Application::QuitExitCode(), MessageBox::CRITICAL_EXIT_CODE);
}

TEST_F(MessageBoxTest, FailuresAreLoggedAndTheQueueGoesOn) {
    engine::testing::LogCapture log;
    MessageBox::duplicateToConsole = true;
    MessageBox::Show(Type::Info, "boom", [](Answer) { throw std::runtime_error("handler failed"); });
    MessageBox::Show(Type::Info, "after");
    EXPECT_TRUE(log.Contains(LogType::Log, "Message Box: boom"));
    // The handler throws during this click. The exception is logged and the queue moves on to
    // "after".
    Click(ok);
    EXPECT_TRUE(log.Contains("handler failed"));
    EXPECT_EQ(text->text(), "after");
    EXPECT_TRUE(MessageBox::IsShown());

    // Destroying the object releases the instance slot, so the calls below run without a box: Show
    // logs an error and IsShown returns false.
    engine::Object::DestroyImmediate(box->gameObject());
    log.Clear();
    MessageBox::Show(Type::Info, "nobody");
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't show MessageBox! Instance = NULL, _data = Exists"));
    EXPECT_FALSE(MessageBox::IsShown());
}

}  // namespace
