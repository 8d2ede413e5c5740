/*
 * Checks and posts the player's feedback, and drives the separate button that opens the support
 * web page. Awake wires the form's buttons, Start puts the length limits on its inputs, and a
 * click on the report button runs Report. The answer arrives later in one of two handlers, which
 * update the counters and write to the log without touching the inputs. The support button shares
 * no state with the form: it reads its count from ProfileInfo when a dispatcher event comes. Both
 * components drop their subscriptions in OnDestroy, since their handlers hold a plain pointer to
 * the component.
 */
#include "game/services/FeedbackForm.h"

#include "engine/base/Debug.h"
#include "engine/base/Utf8.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/Characters.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Indicator.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(FeedbackForm, "FeedbackForm");
ENGINE_REGISTER_COMPONENT(SupportButton, "SupportButton");

namespace {

// A constant handle: Awake takes the slot and OnDestroy releases it, so Instance() depends on both
// being called.
constexpr core::InstanceSlot<FeedbackForm> instance{};

// Keeps the input's text within `most` characters as it is typed or pasted.
engine::Connection CutAt(engine::ui::TextInput* input, std::size_t most) {
    // An input that isn't set gives an empty connection, which OnDestroy can still disconnect.
    if (input == nullptr)
        return {};
    // SetText raises the same signal again from inside this handler. The nested call ends at once
    // because the cut text is no longer above the limit: 301 characters become 300, and 300 > 300
    // is false. The limit is captured by value, as it must outlive the call to CutAt.
    return input->textChanged().Subscribe([most](engine::ui::TextInput* changed) {
        if (engine::CharacterCount(changed->text()) > most)
            changed->SetText(core::FirstCharacters(changed->text(), most));
    });
}

}  // namespace

FeedbackForm* FeedbackForm::Instance() {
    return instance.get();
}

void FeedbackForm::Show() {
    GUIPager::SetActivePage(PAGE_NAME, true, -1);
}

void FeedbackForm::Close() {
    GUIPager::Back();
}

void FeedbackForm::Awake() {
    instance.Take(this);
    if (engine::ui::UIItem* report = btnReport.get())
        reportClicked_ = report->onClick().Subscribe([this] { Report(); });
    // Close is static, so this handler needs no pointer to the form.
    if (engine::ui::UIItem* close = btnClose.get())
        closeClicked_ = close->onClick().Subscribe([] { Close(); });
}

void FeedbackForm::Start() {
    messageChanged_ = CutAt(messageTextInput.get(), MAX_MESSAGE_LENGTH);
    emailChanged_ = CutAt(emailTextInput.get(), MAX_EMAIL_LENGTH);
}

void FeedbackForm::OnDestroy() {
    instance.Release(this);
    messageChanged_.Disconnect();
    emailChanged_.Disconnect();
    reportClicked_.Disconnect();
    closeClicked_.Disconnect();
}

void FeedbackForm::Report() {
    // A missing input reads as an empty text, so it is turned away by the checks below and not
    // dereferenced.
    const std::string message = messageTextInput ? messageTextInput->text() : std::string();
    const std::string email = emailTextInput ? emailTextInput->text() : std::string();
    // The message is checked first, so with both inputs empty the player sees just the message
    // error.
    if (message.empty()) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("FeedbackMessageValidationError"));
        return;
    }
    // One at sign anywhere is enough: "name@" passes, "no at sign" does not.
    if (email.find('@') == std::string::npos) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("EmailValidationError"));
        return;
    }
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/feedback");
    request->Form().AddField("message", message);
    request->Form().AddField("email", email);
    // Counted before the request starts, so an answer can't be counted ahead of its post. Sent()
    // minus Answered() is then the number of posts still waiting.
    ++sent_;
    Http::Manager::StartAsyncRequest(std::move(request), engine::MakeDelegate(this, &FeedbackForm::ReportSucceeded),
                                     engine::MakeDelegate(this, &FeedbackForm::ReportFailed));
}

void FeedbackForm::ReportSucceeded(Http::Response&) {
    ++answered_;
    lastSucceeded_ = true;
    engine::Debug::Log("Feedback successfully submitted to the server.");
}

void FeedbackForm::ReportFailed(Http::Response& response) {
    ++answered_;
    lastSucceeded_ = false;
    engine::Debug::LogWarning("Feedback's submission request failed with error: " + response.error());
}

void FeedbackForm::Fields(engine::FieldVisitor& f) {
    f("emailTextInput", emailTextInput);
    f("messageTextInput", messageTextInput);
    f("btnReport", btnReport);
    f("btnClose", btnClose);
}

void SupportButton::Awake() {
    // Both events lead to the same handler, so the badge is refreshed whichever of them comes.
    Dispatcher::Subscribe<EventId::AfterHangarInit, &SupportButton::ApplyUnreadMessages>(this, 3);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &SupportButton::ApplyUnreadMessages>(this, 3);
    cachedFeedbackButton_ = GetComponent<engine::ui::UIItem>();
    if (engine::ui::UIItem* button = cachedFeedbackButton_.get())
        click_ = button->onClick().Subscribe([this] { Clicked(); });
}

// Each pair of event and method here must match a subscription in Awake.
void SupportButton::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &SupportButton::ApplyUnreadMessages>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &SupportButton::ApplyUnreadMessages>(this);
    click_.Disconnect();
}

void SupportButton::ApplyUnreadMessages(EventInfo_SimpleEvent&) {
    const int32_t unread = ProfileInfo::unreadMessages;
    // A count of 0 sets nothing, so the indicator keeps its earlier value.
    if (unread > 0 && unreadIndicator)
        unreadIndicator->SetValue(std::to_string(unread));
}

void SupportButton::Clicked() {
    Http::Manager::OpenURL(Http::Manager::ROUTE_SUPPORT);
}

void SupportButton::Fields(engine::FieldVisitor& f) {
    f("unreadIndicator", unreadIndicator);
}
