/*
 * Collects form fields as text and joins them into a url-encoded body, escaping names and values
 * alike so that '&' and '=' inside them cannot split a pair.
 */
#include "engine/web/WWWForm.h"

namespace engine::web {

void WWWForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void WWWForm::AddField(std::string name, int value) {
    AddField(std::move(name), std::to_string(value));
}

std::string WWWForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // Even an empty name and value add '=', so the body is empty only before the first pair.
        if (!body.empty())
            body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

std::string WWWForm::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // As a signed char, a byte above 0x7F could be negative and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: '&' is 0x26 and becomes "%26".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace engine::web
