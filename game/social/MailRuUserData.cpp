/*
 * Hands out the stored name and id by reference, logging an empty one, and records through
 * GetCommandArgs that the data counts as initiated.
 */
#include "game/social/MailRuUserData.h"

#include "engine/base/Debug.h"

namespace HV {

const std::string& MailRuUserData::UserName() const {
    if (userName.empty())
        engine::Debug::LogError("[MailRu] personalName is empty!");
    return userName;
}

const std::string& MailRuUserData::UserID() const {
    if (userId.empty())
        engine::Debug::LogError("[MailRu] userId is empty!");
    return userId;
}

void MailRuUserData::GetCommandArgs() {
    m_isInitiated = true;
}

}  // namespace HV
