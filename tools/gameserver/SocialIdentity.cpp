/*
 * Picks a social network identity out of a parsed form and decides whether its token proves it.
 * Claimed only checks the shape of the id and the token; Trusted then looks in a mutex-guarded map
 * of earlier confirmations and asks the verifier only when that has no match.
 */
#include "tools/gameserver/SocialIdentity.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tools/gameserver/Signature.h"
#include "tools/gameserver/SignedForm.h"

namespace gameserver {

namespace {

constexpr std::array<std::string_view, 4> NETWORK_KEYS{"vkontakte", "odnoklassniki", "facebook", "mail"};

bool IsUid(const std::string& uid) {
    return !uid.empty() && uid.size() <= SocialIdentity::maxUidBytes &&
           std::all_of(uid.begin(), uid.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

}  // namespace

std::optional<SocialIdentity> SocialIdentity::Claimed(const SignedForm& form, std::string& refusal) {
    for (std::string_view network : NETWORK_KEYS) {
        const std::string* uid = form.Find(network);
        // An empty id counts as absent and the next network is tried; `refusal` stays untouched if
        // none is named, which tells that outcome from a malformed claim.
        if (!uid || uid->empty())
            continue;
        if (!IsUid(*uid)) {
            refusal = "the " + std::string(network) + " user id is not 1 to " + std::to_string(maxUidBytes) +
                      " letters, digits, '-' or '_'";
            return std::nullopt;
        }
        const std::string* token = form.Find("socialToken");
        if (token && token->size() > maxTokenBytes) {
            refusal = "the social token is longer than " + std::to_string(maxTokenBytes) + " bytes";
            return std::nullopt;
        }
        return SocialIdentity{std::string(network), *uid, token ? *token : std::string()};
    }
    return std::nullopt;
}

bool SocialTokenCheck::Trusted(const SocialIdentity& identity, std::string& why) {
    if (identity.token.empty()) {
        why = "it carries no token";
        return false;
    }
    const std::string key = identity.network + ' ' + identity.uid;
    // Keeping the digest with the identity means a changed token misses the map and goes to the
    // verifier.
    const std::string digest = Sha512Hex(identity.token);
    {
        std::lock_guard lock(mutex_);
        const auto known = confirmed_.find(key);
        if (known != confirmed_.end() && known->second == digest)
            return true;
    }
    if (!verifier_) {
        why = "no social service is set to check its token";
        return false;
    }
    // The lock is released by now, so a slow verifier holds up no other thread; it may therefore
    // be called by several at once.
    std::string error;
    const std::optional<bool> verdict = verifier_(identity.network, identity.uid, identity.token, error);
    if (!verdict) {
        why = "the social service gave no verdict on its token (" + error + ")";
        return false;
    }
    if (!*verdict) {
        why = "the social service says its token is not that user's";
        return false;
    }
    std::lock_guard lock(mutex_);
    // A full map is emptied whole, so identities confirmed before are put to the verifier again.
    if (confirmed_.size() >= maxRemembered)
        confirmed_.clear();
    confirmed_[key] = digest;
    return true;
}

}  // namespace gameserver
