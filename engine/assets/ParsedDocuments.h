#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The parsed trees of content documents, kept for the whole process: every client of a process (and every
// load of the same scene or template) reads one text once. A tree is never changed after its parse.
class ParsedDocuments {
public:
    using Tree = std::shared_ptr<const nlohmann::ordered_json>;

    // The tree of `text`; null when the text is not one JSON document (which is not kept, so that the caller
    // can parse it again for its error).
    static Tree Of(const std::string& text);
    // Why `text` is not one JSON document, as the parser says; empty when it is one.
    static std::string ErrorOf(const std::string& text);

    // The texts kept add up to the bound at most; the least recently asked for go first.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{32} << 20;
    static void SetMaxBytes(std::size_t maxBytes);
    static std::size_t KeptBytes();
    static void Clear();
};

}  // namespace engine
