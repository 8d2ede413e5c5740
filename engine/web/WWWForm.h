#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::web {

// The fields of a form post, sent url-encoded in the order they were added.
class WWWForm {
public:
    using Field = std::pair<std::string, std::string>;

    void AddField(std::string name, std::string value);
    void AddField(std::string name, int value);

    const std::vector<Field>& fields() const { return fields_; }
    // The application/x-www-form-urlencoded body: "name=value" pairs joined by '&'.
    std::string Encode() const;

    // Percent-encodes every byte except letters, digits and "-._~"; a space becomes '+'.
    static std::string Escape(std::string_view text);

private:
    std::vector<Field> fields_;
};

}  // namespace engine::web
