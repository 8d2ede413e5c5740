/*
 * Checks what a player submits and stores it in two tables: feedback holds several rows per device
 * up to a limit, conversions at most one. Input is checked before a query runs, so refused text
 * never reaches the database. A false return comes either with a reason in `refusal` or from a
 * failed query. Prepare has to run before the other calls that use the tables.
 */
#include "tools/gameserver/SupportDesk.h"

#include <optional>
#include <vector>

#include "engine/base/Utf8.h"
#include "tools/gameserver/Database.h"
#include "tools/gameserver/TextFields.h"

namespace gameserver {

bool SupportDesk::Prepare(std::string& error) {
    // IF NOT EXISTS makes this repeatable on existing tables, and && stops at the first statement
    // that fails.
    return database_.Run("CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY AUTOINCREMENT, device TEXT NOT "
                         "NULL, playerId INTEGER NOT NULL, message TEXT NOT NULL, email TEXT NOT NULL, createTime "
                         "INTEGER NOT NULL)",
                         {}, error) &&
           database_.Run("CREATE INDEX IF NOT EXISTS feedbackOfDevice ON feedback (device)", {}, error) &&
           database_.Run("CREATE TABLE IF NOT EXISTS conversions (device TEXT PRIMARY KEY, data TEXT NOT NULL, "
                         "createTime INTEGER NOT NULL)",
                         {}, error);
}

std::string SupportDesk::MessageRefusal(std::string_view message) {
    return TypedTextRefusal(message, maxMessageCharacters, "the message");
}

std::string SupportDesk::EmailRefusal(std::string_view email) {
    // An empty address has no at sign either.
    if (!email.empty()) {
        if (std::string refusal = TypedTextRefusal(email, maxEmailCharacters, "the address"); !refusal.empty())
            return refusal;
    }
    return email.find('@') == std::string_view::npos ? "the address has no at sign" : std::string();
}

bool SupportDesk::KeepFeedback(const std::string& device, std::int64_t playerId, const std::string& message,
                               const std::string& email, std::int64_t now, std::string& refusal,
                               std::string& error) {
    // Assigned even when the message is fine, which clears a reason left by an earlier call. The
    // message's reason wins over the address's.
    refusal = MessageRefusal(message);
    if (refusal.empty())
        refusal = EmailRefusal(email);
    if (!refusal.empty())
        return false;
    const std::int64_t kept = FeedbackCount(device, error);
    // `refusal` is still empty here, so the caller can tell a failed count from a reached limit.
    if (kept < 0)
        return false;
    // With 49 kept the 50th is stored; with 50 kept the next is refused.
    if (kept >= maxFeedbackMessages) {
        refusal = "the player already has " + std::to_string(maxFeedbackMessages) + " messages with support";
        return false;
    }
    return database_.Run("INSERT INTO feedback (device, playerId, message, email, createTime) VALUES (?, ?, ?, ?, ?)",
                         {device, playerId, message, email, now}, error);
}

std::int64_t SupportDesk::FeedbackCount(const std::string& device, std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT count(*) FROM feedback WHERE device = ?", {device}, &rows, error))
        return -1;
    return rows.empty() ? 0 : IntegerOf(rows[0][0]);
}

bool SupportDesk::KeepConversion(const std::string& device, const std::string& data, std::int64_t now, bool& kept,
                                 std::string& refusal, std::string& error) {
    kept = false;
    if (data.empty() || data.size() > maxConversionBytes || !engine::PrintableCharacterCount(data)) {
        refusal = "\"conversionData\" is not one line of text of 1 to " + std::to_string(maxConversionBytes) +
                  " bytes";
        return false;
    }
    std::vector<Database::Row> rows;
    // The device is the primary key, so OR IGNORE leaves the first row untouched, and RETURNING
    // yields a row only when one was inserted. A repeat thus returns true with `kept` false.
    if (!database_.Run("INSERT OR IGNORE INTO conversions VALUES (?, ?, ?) RETURNING device", {device, data, now},
                       &rows, error))
        return false;
    kept = !rows.empty();
    return true;
}

}  // namespace gameserver
