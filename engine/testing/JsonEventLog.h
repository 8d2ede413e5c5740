#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::testing {

// Writes down every event of a JSON reader with its value (a double by its bits, a float's text as given) and
// stops at the event numbered `stopAt`: the scanner's and the library's readings are compared line by line.
class JsonEventLog {
public:
    explicit JsonEventLog(std::size_t stopAt = SIZE_MAX) : stopAt_(stopAt) {}

    bool null() { return Note("null"); }
    bool boolean(bool value) { return Note(value ? "true" : "false"); }
    bool number_integer(std::int64_t value) { return Note("int " + std::to_string(value)); }
    bool number_unsigned(std::uint64_t value) { return Note("unsigned " + std::to_string(value)); }
    bool number_float(double value, const std::string& text) {
        char bits[64];
        std::snprintf(bits, sizeof bits, "%a", value);
        return Note("float " + std::string(bits) + " " + text);
    }
    bool string(std::string& value) { return Note("string " + value); }
    bool binary(nlohmann::ordered_json::binary_t&) { return Note("binary"); }
    bool start_object(std::size_t size) { return Note("object " + std::to_string(size)); }
    bool key(std::string& key) { return Note("key " + key); }
    bool end_object() { return Note("end object"); }
    bool start_array(std::size_t size) { return Note("array " + std::to_string(size)); }
    bool end_array() { return Note("end array"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        failed = true;
        return Note("error");
    }

    std::vector<std::string> events;
    bool failed = false;

private:
    bool Note(std::string event) {
        events.push_back(std::move(event));
        return events.size() < stopAt_;
    }
    std::size_t stopAt_;
};

}  // namespace engine::testing
