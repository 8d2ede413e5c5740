#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
class UICamera;
}  // namespace engine::ui

// The one modal message window: questions and notices wait in a queue and are shown one at a time.
class MessageBox : public engine::Script {
public:
    enum class Type : int32_t { Question = 0, Info = 1, Hard = 2, Critical = 3 };
    enum class Answer : int32_t { Uncertain = 0, No = 1, Yes = 2 };

    using AnswerHandler = std::function<void(Answer)>;
    using Handler = std::function<void()>;

    struct Data {
        Data(Type type, std::string text, AnswerHandler answerCallback, int serverMessageId = -1)
            : text(std::move(text)),
              type(type),
              serverMessageId(serverMessageId),
              answerCallback(std::move(answerCallback)) {}
        Data(Type type, std::string text, Handler callback, int serverMessageId = -1)
            : text(std::move(text)),
              type(type),
              serverMessageId(serverMessageId),
              callback(std::move(callback)) {}

        std::string text;
        Type type;
        int serverMessageId = -1;
        AnswerHandler answerCallback;
        Handler callback;
    };

    // The exit code of the application when a Critical message is acknowledged.
    static constexpr int CRITICAL_EXIT_CODE = 1;

    // This client's share of the statics below.
    struct State {
        bool duplicateToConsole = false;
        Answer automaticAnswer = Answer::Uncertain;
    };

    // Also write each message to the log as "Message Box: " + text.
    static constexpr auto duplicateToConsole = engine::LiveField{&State::duplicateToConsole};
    // Uncertain leaves the messages to the player; Yes or No has the box press, one frame after a message is
    // shown, that answer of a Question and the OK button of an Info or Critical message (runs without a
    // player).
    static constexpr auto automaticAnswer = engine::LiveField{&State::automaticAnswer};
    // Where the splash screen connects: its interface camera, and hiding it so that it does not cover a
    // message.
    static inline core::Hook<engine::ui::UICamera*()> splashCamera{"MessageBox::splashCamera"};
    static inline core::Hook<void()> hideSplash{"MessageBox::hideSplash"};

    engine::Ref<engine::ui::Label> textMesh;
    engine::Ref<engine::GameObject> okButton;
    engine::Ref<engine::GameObject> yesButton;
    engine::Ref<engine::GameObject> noButton;
    engine::Ref<engine::GameObject> question;
    engine::Ref<engine::GameObject> wrapper;

    static void Show(Data data);
    static void Show(Type type, std::string text, AnswerHandler answerCallback = {},
                     int serverMessageId = -1);
    static bool IsShown();
    // Closes the shown message when it is a Hard one: its plain handler runs, the next message shows.
    static void HideHardMessage();
    // The handler of every button of the box; the answer of a Question is Yes for the object named
    // "btnYes", No for any other.
    void OnButtonPushed(engine::GameObject* item);

    // The built-in labels of the current language, used until the texts are loaded.
    static std::string GetOKButtonText();
    static std::string GetYesButtonText();
    static std::string GetNoButtonText();

    static MessageBox* Instance() { return instance; }
    // The messages waiting, the shown one first.
    const std::deque<Data>& Queue() const { return queue; }
    // The message shown now, also while its handlers run; null once the queue is empty.
    const Data* data() const { return queue.empty() ? nullptr : &queue.front(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetUp(const Data& message);
    void SetActive(bool shown);
    engine::GameObject* Shown() const;

    std::deque<Data> queue;
    std::vector<engine::Ref<engine::ui::Label>> okButtonTextMeshes;
    std::vector<engine::Ref<engine::ui::Label>> yesButtonTextMeshes;
    std::vector<engine::Ref<engine::ui::Label>> noButtonTextMeshes;
    bool answering = false;
    int shownFrame = 0;

    static constexpr core::InstanceSlot<MessageBox> instance{};
};
