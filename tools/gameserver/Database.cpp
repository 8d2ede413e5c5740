/*
 * Keeps one SQLite connection and a cache of prepared statements keyed by their SQL text. Open
 * connects, sets the limits and makes the "meta" table; the import marks and the savepoints then
 * go through Run, which finds or prepares the statement, binds the values and steps it to its end.
 * Failures come back as false with a text in `error`. A Transaction must end before its Database
 * does, since its destructor still runs SQL on it.
 */
#include "tools/gameserver/Database.h"

#include <algorithm>

#include <sqlite3.h>

#include <unordered_map>

namespace gameserver {
namespace {

// A failed open can leave no handle when memory ran out, so a null one gets a fixed text.
std::string Failure(sqlite3* handle, std::string_view what) {
    return std::string(what) + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory");
}

}  // namespace

struct Database::Statements {
    std::unordered_map<std::string, sqlite3_stmt*> prepared;
    ~Statements() {
        for (auto& [sql, statement] : prepared)
            sqlite3_finalize(statement);
    }
};

Database::Database() : statements_(std::make_unique<Statements>()) {}

Database::~Database() {
    // The statements are finalized before the connection closes; sqlite3_close_v2 would otherwise
    // keep it alive for as long as one of them exists.
    statements_.reset();
    if (handle_)
        sqlite3_close_v2(handle_);
}

bool Database::Open(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    constexpr int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &handle_, flags, nullptr) != SQLITE_OK) {
        error = Failure(handle_, "cannot open " + file.string());
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        // Nulling it makes Run report that the database is not open.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(handle_, 1);
    // Pages of 4 KiB; the bound is set in pages.
    // At least one: a count of 0 would set no bound at all.
    const auto pages = std::max<std::int64_t>(1, static_cast<std::int64_t>(maxBytes / 4096));
    // page_size comes before journal_mode, since the size cannot change once the file is in WAL
    // mode. A `maxBytes` of 1,000,000 gives 244 pages, or 999,424 bytes.
    const std::string settings =
        "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; "
        "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; "
        "PRAGMA max_page_count = " +
        std::to_string(pages) + ";";
    char* message = nullptr;
    if (sqlite3_exec(handle_, settings.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot set up " + file.string() + ": " + (message ? message : "unknown failure");
        sqlite3_free(message);
        return false;
    }
    sqlite3_busy_timeout(handle_, 5'000);
    return Run("CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value INTEGER NOT NULL)", {}, error);
}

namespace {

std::string ImportedKey(const std::filesystem::path& file) {
    // Only the file name counts: "a/x.json" and "b/x.json" share the mark "imported x.json".
    return "imported " + file.filename().string();
}

}  // namespace

bool Database::WasImported(const std::filesystem::path& file, bool& imported, std::string& error) {
    std::vector<Row> rows;
    if (!Run("SELECT value FROM meta WHERE name = ?", {ImportedKey(file)}, &rows, error))
        return false;
    // The row's presence is the mark; its value is not looked at.
    imported = !rows.empty();
    return true;
}

bool Database::MarkImported(const std::filesystem::path& file, std::string& error) {
    // A plain INSERT, so marking the same name twice fails on the primary key.
    return Run("INSERT INTO meta VALUES (?, 1)", {ImportedKey(file)}, error);
}

bool Database::Run(std::string_view sql, std::initializer_list<Value> parameters, std::vector<Row>* rows,
                   std::string& error) {
    if (!handle_) {
        error = "the database is not open";
        return false;
    }
    sqlite3_stmt*& statement = statements_->prepared[std::string(sql)];
    if (!statement && sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()),
                                         SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        error = Failure(handle_, "cannot prepare a statement");
        statements_->prepared.erase(std::string(sql));
        return false;
    }
    sqlite3_reset(statement);
    // Bindings survive a reset; cleared, a parameter this call does not supply reads as NULL
    // instead of the last call's value. One value too many fails in the bind below.
    sqlite3_clear_bindings(statement);
    int index = 1;
    for (const Value& parameter : parameters) {
        int bound = SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&parameter))
            bound = sqlite3_bind_int64(statement, index, *integer);
        else if (const auto* text = std::get_if<std::string>(&parameter))
            bound = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8);
        else
            bound = sqlite3_bind_null(statement, index);
        if (bound != SQLITE_OK) {
            error = Failure(handle_, "cannot bind a value");
            return false;
        }
        ++index;
    }
    for (;;) {
        const int stepped = sqlite3_step(statement);
        if (stepped == SQLITE_DONE)
            break;
        if (stepped != SQLITE_ROW) {
            error = Failure(handle_, "cannot store");
            sqlite3_reset(statement);
            return false;
        }
        if (!rows)
            continue;
        // Rows are appended: what `rows` held before stays, and so do rows read before a later
        // step fails.
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                default: {
                    // Reals and blobs come out as text too. The text is fetched before its byte
                    // count, so that the count is that of the UTF-8 form.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    row.emplace_back(std::string(
                        text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
        }
        rows->push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return true;
}

Database::Transaction::Transaction(Database& database) : database_(database) {
    // Every savepoint has the same name, and SQLite takes the innermost match, so nested
    // transactions must end in reverse order of their start.
    open_ = database_.Run("SAVEPOINT change", {}, error_);
}

Database::Transaction::~Transaction() {
    Rollback();
}

bool Database::Transaction::Begun(std::string& error) const {
    if (!open_)
        error = error_;
    return open_;
}

bool Database::Transaction::Commit(std::string& error) {
    if (!open_) {
        error = error_.empty() ? "the change was undone already" : error_;
        return false;
    }
    if (!database_.Run("RELEASE change", {}, error)) {
        // A failed RELEASE leaves the savepoint open, and `open_` is still true here, so Rollback
        // does its work.
        Rollback();
        return false;
    }
    open_ = false;
    return true;
}

void Database::Transaction::Rollback() {
    if (!open_)
        return;
    open_ = false;
    std::string ignored;
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; the RELEASE after it
    // takes it off.
    database_.Run("ROLLBACK TO change", {}, ignored);
    database_.Run("RELEASE change", {}, ignored);
}

std::int64_t IntegerOf(const Database::Value& value) {
    const auto* integer = std::get_if<std::int64_t>(&value);
    return integer ? *integer : 0;
}

const std::string& TextOf(const Database::Value& value) {
    // Static, so that the returned reference outlives the call. Otherwise the reference lives only
    // as long as `value`.
    static const std::string none;
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : none;
}

}  // namespace gameserver
