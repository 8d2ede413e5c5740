#pragma once

#include <string>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

class EventInfo_SimpleEvent;
class Indicator;
namespace Http {
class Response;
}

// The hangar page where the player writes to support: a message and an e-mail address, posted to the game
// server.
class FeedbackForm : public engine::Script {
public:
    static constexpr const char* PAGE_NAME = "FeedbackForm";
    static constexpr std::size_t MAX_EMAIL_LENGTH = 320;
    static constexpr std::size_t MAX_MESSAGE_LENGTH = 300;

    engine::Ref<engine::ui::TextInput> emailTextInput;
    engine::Ref<engine::ui::TextInput> messageTextInput;
    engine::Ref<engine::ui::UIItem> btnReport;
    engine::Ref<engine::ui::UIItem> btnClose;

    static FeedbackForm* Instance();
    // Opens the page, added to the history.
    static void Show();
    // Goes back one page.
    static void Close();
    // Sends the texts once they pass; nothing is sent otherwise.
    void Report();
    // Posts answered since the page was made, and posts sent.
    int Answered() const { return answered_; }
    int Sent() const { return sent_; }
    // Whether the last answer was a success.
    bool LastSucceeded() const { return lastSucceeded_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ReportSucceeded(Http::Response& response);
    void ReportFailed(Http::Response& response);

    engine::Connection messageChanged_;
    engine::Connection emailChanged_;
    engine::Connection reportClicked_;
    engine::Connection closeClicked_;
    int sent_ = 0;
    int answered_ = 0;
    bool lastSucceeded_ = false;
};

// The hangar's button that opens the support web page of the game server, with the number of unread
// support messages on its badge.
class SupportButton : public engine::Script {
public:
    engine::Ref<Indicator> unreadIndicator;

    void Clicked();
    void ApplyUnreadMessages(EventInfo_SimpleEvent& info);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::ui::UIItem> cachedFeedbackButton_;
    engine::Connection click_;
};
