#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace gameserver {

// One SQLite database file in WAL mode: a change is on disk once its statement or its outermost savepoint
// ends, and a killed process leaves every committed change whole and nothing of the others. Statements
// are fixed texts; every value from outside goes in as a bound parameter. Not locked; one thread at a time.
class Database {
public:
    using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
    using Row = std::vector<Value>;

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or makes the file, never through a symbolic link; ":memory:" keeps a database in memory. A file
    // that would grow past `maxBytes` refuses the write that would grow it.
    bool Open(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);
    // Runs one statement with its parameters in order; the rows it yields go to `rows` when given.
    bool Run(std::string_view sql, std::initializer_list<Value> parameters, std::vector<Row>* rows,
             std::string& error);
    bool Run(std::string_view sql, std::initializer_list<Value> parameters, std::string& error) {
        return Run(sql, parameters, nullptr, error);
    }

    // A file taken in once is marked by its name in the table "meta", which Open makes for the stores' own
    // counters too.
    bool WasImported(const std::filesystem::path& file, bool& imported, std::string& error);
    bool MarkImported(const std::filesystem::path& file, std::string& error);

    // A savepoint: what is changed while it is open is kept by Commit, and undone by Rollback or by its end
    // without a Commit. Savepoints nest.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // False, with `error`, when it could not be opened; nothing is kept then.
        bool Begun(std::string& error) const;
        bool Commit(std::string& error);
        void Rollback();

    private:
        Database& database_;
        std::string error_;
        bool open_ = false;
    };

private:
    struct Statements;

    sqlite3* handle_ = nullptr;
    std::unique_ptr<Statements> statements_;
};

// The integer of a row's column; 0 when it holds none.
std::int64_t IntegerOf(const Database::Value& value);
// The text of a row's column; empty when it holds none.
const std::string& TextOf(const Database::Value& value);

}  // namespace gameserver
