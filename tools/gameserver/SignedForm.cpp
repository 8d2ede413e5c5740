/*
 * Checks a posted form body in two separate ways: whether a keyed SHA-512 signature fits its raw
 * bytes, and whether those bytes split into decoded name and value pairs under strict rules. The
 * signature covers the body before decoding, so a caller must hand over the bytes as they came.
 * Parsing stops at the first broken rule with a reason, and a returned form holds at least one
 * field.
 */
#include "tools/gameserver/SignedForm.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "engine/base/HexDigit.h"
#include "tools/gameserver/Signature.h"

namespace gameserver {
namespace {

constexpr std::size_t signatureLength = 128;
constexpr std::string_view lastField = "requestNum";

bool IsLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// '+' is a space and "%XX" a byte; a '%' without two hex digits after it is no escape a form encoder writes.
std::optional<std::string> Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] != '%') {
            decoded += text[i];
        } else {
            // Both digits must lie inside the text: for "%4" at i = 0, 2 >= 2 ends the decoding,
            // while "%41" passes and gives 'A'.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = engine::HexDigitValue(text[i + 1]);
            const int low = engine::HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return decoded;
}

std::optional<std::int64_t> ReadRequestNum(const std::string& text) {
    // std::from_chars takes a leading '-', so the first character is checked here to keep the
    // number from being negative.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value past 64 bits sets `error`, and trailing characters as in "12x" leave `end` short of
    // the text's end.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

bool SignatureMatches(std::string_view key, std::string_view body, std::string_view signature) {
    if (signature.size() != signatureLength || !IsLowerHex(signature))
        return false;
    std::string signedBytes(key);
    signedBytes += body;
    return ConstantTimeEquals(signature, Sha512Hex(signedBytes));
}

const std::string* SignedForm::Find(std::string_view name) const {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name)
            return &value;
    }
    return nullptr;
}

std::optional<SignedForm> ReadSignedForm(std::string_view body, std::string& reason) {
    if (!std::all_of(body.begin(), body.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) {
        reason = "the body holds bytes outside printable ASCII";
        return std::nullopt;
    }
    SignedForm form;
    // Names seen, so that a repeated one is found in constant time however many fields come.
    std::unordered_set<std::string> names;
    std::size_t start = 0;
    // `<=` gives the empty piece after a trailing '&' a pass of its own: "a=1&" reaches start = 4
    // = size and is refused for lack of '='. An empty body is refused likewise, so back() below
    // has a field to return.
    while (start <= body.size()) {
        if (form.fields.size() == SignedForm::maxFields) {
            reason = "the form has more than " + std::to_string(SignedForm::maxFields) + " fields";
            return std::nullopt;
        }
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            reason = "a field has no value";
            return std::nullopt;
        }
        // The first '=' splits, so "a=b=c" is the name "a" with the value "b=c"; splitting before
        // decoding keeps an escaped '&' or '=' inside its field.
        std::optional<std::string> name = Decode(pair.substr(0, equals));
        std::optional<std::string> value = Decode(pair.substr(equals + 1));
        if (!name || !value) {
            reason = "a field holds a broken escape";
            return std::nullopt;
        }
        const bool listed = name->size() > 2 && name->ends_with("[]");
        if (!listed && !names.insert(*name).second) {
            reason = "a field comes twice";
            return std::nullopt;
        }
        form.fields.emplace_back(std::move(*name), std::move(*value));
        start = end + 1;
    }
    const auto& [name, value] = form.fields.back();
    if (name != lastField) {
        reason = "\"requestNum\" is not the last field";
        return std::nullopt;
    }
    std::optional<std::int64_t> requestNum = ReadRequestNum(value);
    if (!requestNum) {
        reason = "\"requestNum\" is not a number";
        return std::nullopt;
    }
    form.requestNum = *requestNum;
    return form;
}

}  // namespace gameserver
