/*
 * Makes SHA-512 digests in hex and keeps passwords as a salt and a derived key, joined by '$'.
 * PasswordHash and PasswordMatches both go through Derive, so the stored text and the password are
 * enough to repeat the derivation. When OpenSSL reports a failure, these functions throw instead
 * of returning a partial result.
 */
#include "tools/gameserver/Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace gameserver {

std::string Sha512Hex(std::string_view data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-512 digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xAF becomes "af".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0F];
    }
    return text;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides; its time does not depend on where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

namespace {

// The stored text does not record the rounds, so another number here would stop existing hashes
// from matching.
constexpr int passwordRounds = 10'000;
constexpr std::size_t saltBytes = 16;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

std::string Derive(std::string_view password, std::string_view salt) {
    unsigned char key[64];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          passwordRounds, EVP_sha512(), sizeof key, key) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return Hex(key, sizeof key);
}

}  // namespace

std::string PasswordHash(std::string_view password) {
    unsigned char salt[saltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw std::runtime_error("no random bytes for a salt");
    // The salt goes into the derivation as its 32 hex characters, not as the 16 raw bytes, because
    // PasswordMatches passes on the stored text as it stands.
    const std::string saltHex = Hex(salt, sizeof salt);
    return saltHex + "$" + Derive(password, saltHex);
}

// The result has the shape of a real hash, 32 digits, '$' and 128 digits, so PasswordMatches does
// the full derivation on it too.
std::string UnmatchedPasswordHash() {
    unsigned char salt[saltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw std::runtime_error("no random bytes for a salt");
    // A derived key of all zero bytes is as unlikely as guessing the key itself.
    return Hex(salt, sizeof salt) + "$" + std::string(128, '0');
}

bool PasswordMatches(std::string_view password, std::string_view stored) {
    const std::size_t split = stored.find('$');
    // Text without a '$' matches no password, and no key is derived for it.
    if (split == std::string_view::npos)
        return false;
    return ConstantTimeEquals(Derive(password, stored.substr(0, split)), stored.substr(split + 1));
}

}  // namespace gameserver
