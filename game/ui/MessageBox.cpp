/*
 * Runs the modal message window as a queue whose front is the message on screen. Showing a message
 * appends it and, if the box is idle, fills in the window; a button press or a close by code hides
 * the window, runs the handlers, removes the front and sets up the next one. The static calls
 * reach the box through the instance slot, which is filled when the component awakes and released
 * when it is destroyed. Each show and hide is also announced on the dispatcher.
 */
#include "game/ui/MessageBox.h"

#include <array>
#include <exception>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(MessageBox, "MessageBox");

namespace {

struct ButtonLabels {
    const char* ok;
    const char* yes;
    const char* no;
};

// By LocalizationLanguage value.
constexpr std::array<ButtonLabels, 11> kButtonLabels = {{
    {"OK", "Yes", "No"},
    {"OK", "Да", "Нет"},
    {"OK", "Yes", "No"},
    {"OK", "Ja", "Nein"},
    {"OK", "Oui", "Non"},
    {"确定", "是", "否"},
    {"OK", "Sì", "No"},
    {"Aceptar", "Sí", "No"},
    {"확인", "예", "아니요"},
    {"OK", "Có", "Không"},
    {"OK", "はい", "いいえ"},
}};

const ButtonLabels& CurrentLabels() {
    // Value 7 picks the row with "Aceptar". A value of 11 or more falls back to row 0, and so does
    // a negative one, because the cast to size_t turns it into a huge index.
    const auto index = static_cast<size_t>(Localizer::Language());
    return index < kButtonLabels.size() ? kButtonLabels[index] : kButtonLabels[0];
}

std::vector<engine::Ref<engine::ui::Label>> LabelsUnder(engine::GameObject* object) {
    std::vector<engine::Ref<engine::ui::Label>> labels;
    if (!object)
        return labels;
    for (engine::ui::Label* label : object->GetComponentsInChildren<engine::ui::Label>(true))
        labels.emplace_back(label);
    return labels;
}

void SetTexts(const std::vector<engine::Ref<engine::ui::Label>>& labels, const std::string& text) {
    for (const auto& label : labels) {
        if (label)
            label->SetText(text);
    }
}

// Keeps a throwing handler from leaving OnButtonPushed halfway. Otherwise answering would stay
// true, the answered message would stay in front, and later presses would be ignored.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace

void MessageBox::Show(Data data) {
    // Without a box the message is dropped, not kept for later, and its handlers do not run.
    if (!instance) {
        engine::Debug::LogError("Can't show MessageBox! Instance = NULL, _data = Exists");
        return;
    }
    instance->queue.push_back(std::move(data));
    // A message shown by an answer's handler waits until the answered one has left the queue.
    if (!instance->answering && !IsShown())
        instance->SetUp(instance->queue.front());
}

void MessageBox::Show(Type type, std::string text, AnswerHandler answerCallback, int serverMessageId) {
    Show(Data(type, std::move(text), std::move(answerCallback), serverMessageId));
}

bool MessageBox::IsShown() {
    return instance && instance->Shown()->activeSelf();
}

void MessageBox::HideHardMessage() {
    // Passing null marks a close by code: the plain handler still runs, but the answer handler is
    // skipped because no button was pressed.
    if (instance && !instance->queue.empty() && instance->queue.front().type == Type::Hard)
        instance->OnButtonPushed(nullptr);
}

void MessageBox::OnButtonPushed(engine::GameObject* item) {
    // A late click, or one made by a handler while its answer is being given, finds nothing to answer.
    if (queue.empty() || answering)
        return;
    Data& answered = queue.front();
    // A Critical message stays on screen and in the queue, and its handlers are not run. Messages
    // behind it are therefore not reached.
    if (answered.type == Type::Critical) {
        GameData::QuitGame(CRITICAL_EXIT_CODE);
        return;
    }
    SetActive(false);
    // The handlers are moved into locals and cleared in the message, which itself stays at the
    // front of the queue while they run.
    Handler callback = std::move(answered.callback);
    AnswerHandler answerCallback = std::move(answered.answerCallback);
    answered.callback = nullptr;
    answered.answerCallback = nullptr;
    // Uncertain is not passed to a handler: the OK button of an Info message counts as No.
    const Answer answer = item && item->name() == "btnYes" ? Answer::Yes : Answer::No;
    // From here until the flag is cleared, Show only appends and a nested press returns at once,
    // so a handler cannot disturb the front of the queue.
    answering = true;
    if (callback)
        Guarded(callback);
    if (answerCallback && item)
        Guarded([&] { answerCallback(answer); });
    answering = false;
    // Removed only after the handlers, so that data() still gives the answered message to them.
    // The new front may be a message that one of the handlers has just queued.
    queue.pop_front();
    if (!queue.empty())
        SetUp(queue.front());
}

std::string MessageBox::GetOKButtonText() {
    return CurrentLabels().ok;
}

std::string MessageBox::GetYesButtonText() {
    return CurrentLabels().yes;
}

std::string MessageBox::GetNoButtonText() {
    return CurrentLabels().no;
}

void MessageBox::SetUp(const Data& message) {
    if (duplicateToConsole)
        engine::Debug::Log("Message Box: " + message.text);
    if (engine::ui::Label* label = textMesh.get())
        label->SetText(message.text);
    // Once the localizer has loaded its texts, the captions are left as they are.
    if (!Localizer::Loaded()) {
        SetTexts(okButtonTextMeshes, GetOKButtonText());
        SetTexts(yesButtonTextMeshes, GetYesButtonText());
        SetTexts(noButtonTextMeshes, GetNoButtonText());
    }
    auto showButtons = [this](bool ok, bool yesNo) {
        if (engine::GameObject* o = okButton.get())
            o->SetActive(ok);
        if (engine::GameObject* q = question.get())
            q->SetActive(yesNo);
    };
    switch (message.type) {
        case Type::Question:
            showButtons(false, true);
            break;
        case Type::Info:
        case Type::Critical:
            showButtons(true, false);
            break;
        // With both button groups hidden, a Hard message stays until HideHardMessage is called.
        case Type::Hard:
            showButtons(false, false);
            break;
    }
    SetActive(true);
    // Update compares against this frame: a message shown in frame 10 can be pressed automatically
    // from frame 11 on, so not within the call that showed it.
    shownFrame = engine::Time::frameCount();
    if (hideSplash)
        hideSplash();
}

// The event goes out on each call, without a check whether the visibility really changed; Awake
// relies on this for the first "hidden" event.
void MessageBox::SetActive(bool shown) {
    Shown()->SetActive(shown);
    EventInfo_B visibility(shown);
    Dispatcher::Send<EventId::MessageBoxChangeVisibility>(visibility);
}

// A box without a wrapper switches its own object on and off instead.
engine::GameObject* MessageBox::Shown() const {
    engine::GameObject* shown = wrapper.get();
    return shown ? shown : gameObject();
}

void MessageBox::Awake() {
    instance.Take(this);
    // The box is hidden before the searches below, which is why they pass true: it makes them
    // include inactive children.
    SetActive(false);
    engine::ui::UICamera* camera = splashCamera ? splashCamera() : nullptr;
    if (camera) {
        for (engine::ui::Anchor* anchor : gameObject()->GetComponentsInChildren<engine::ui::Anchor>(true)) {
            // An anchor that already has a camera keeps it; only the others get the splash
            // screen's camera.
            if (!anchor->camera())
                anchor->SetCamera(camera);
        }
    }
    okButtonTextMeshes = LabelsUnder(okButton.get());
    yesButtonTextMeshes = LabelsUnder(yesButton.get());
    noButtonTextMeshes = LabelsUnder(noButton.get());
    for (engine::GameObject* object : {okButton.get(), yesButton.get(), noButton.get()}) {
        if (!object)
            continue;
        // Each Button found under the three objects gets the same handler, which later tells them
        // apart by the name of the object it receives.
        for (engine::ui::Button* button : object->GetComponentsInChildren<engine::ui::Button>(true))
            button->clicked() += engine::MakeDelegate(this, &MessageBox::OnButtonPushed);
    }
}

void MessageBox::Update() {
    if (automaticAnswer == Answer::Uncertain || queue.empty() || !IsShown() ||
        engine::Time::frameCount() <= shownFrame)
        return;
    engine::GameObject* pressed = nullptr;
    switch (queue.front().type) {
        case Type::Question:
            pressed = automaticAnswer == Answer::Yes ? yesButton.get() : noButton.get();
            break;
        case Type::Info:
        case Type::Critical:
            pressed = okButton.get();
            break;
        case Type::Hard:
            return;
    }
    if (!pressed)
        return;
    // The press goes through the Button, so an automatic answer takes the same path as a player's
    // click, including the handler subscribed in Awake.
    if (auto* button = pressed->GetComponentInChildren<engine::ui::Button>(true))
        button->Click();
}

void MessageBox::OnDestroy() {
    instance.Release(this);
}

void MessageBox::Fields(engine::FieldVisitor& f) {
    f("textMesh", textMesh);
    f("okButton", okButton);
    f("yesButton", yesButton);
    f("noButton", noButton);
    f("question", question);
    f("wrapper", wrapper);
}
