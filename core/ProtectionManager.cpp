#include "core/ProtectionManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace Duskvane {
namespace {

// The default when nothing replaces it; changing it makes every existing save unreadable.
constexpr std::string_view shippedPassPhrase = "AshenLanternOwlsAtDusk";

constexpr bool IsAsciiLetters(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}
static_assert(shippedPassPhrase.size() == 22 && IsAsciiLetters(shippedPassPhrase));

constexpr int keyDerivationRounds = 100;
constexpr size_t keySize = 16;
constexpr size_t blockSize = 16;
// libcrypto counts in int; a multiple of 3, 4 and 16 lets every loop below cut anywhere.
constexpr size_t chunkSize = size_t{3} << 28;
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

using Key = std::array<unsigned char, keySize>;

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Fetched once: the implicit fetch behind EVP_aes_128_cbc() costs a provider lookup per call.
const EVP_CIPHER* Aes128Cbc() {
    static const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    if (!cipher) throw std::runtime_error("libcrypto offers no AES-128-CBC");
    return cipher;
}

const EVP_MD* Sha1() {
    static const EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    if (!md) throw std::runtime_error("libcrypto offers no SHA-1");
    return md;
}

// PBKDF1-SHA1 with an empty salt: SHA-1 of the phrase, then SHA-1 of each previous digest.
Key DeriveKey(std::string_view passPhrase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    const EVP_MD* md = Sha1();
    bool ok = EVP_Digest(passPhrase.data(), passPhrase.size(), digest, &digestSize, md, nullptr) == 1;
    for (int round = 1; ok && round < keyDerivationRounds; ++round)
        ok = EVP_Digest(digest, digestSize, digest, &digestSize, md, nullptr) == 1;
    if (!ok || digestSize < keySize) {
        OPENSSL_cleanse(digest, sizeof digest);
        throw std::runtime_error("libcrypto failed to derive the save key");
    }
    Key key;
    std::copy_n(digest, keySize, key.begin());
    OPENSSL_cleanse(digest, sizeof digest);
    return key;
}

// Saves and loads repeat the same phrase; the last one per thread spares the 100 digest rounds.
struct KeyCache {
    std::string passPhrase;
    Key key{};
    bool valid = false;
    ~KeyCache() {
        OPENSSL_cleanse(passPhrase.data(), passPhrase.size());
        OPENSSL_cleanse(key.data(), key.size());
    }
};

Key KeyFor(std::string_view passPhrase) {
    thread_local KeyCache cache;
    if (!cache.valid || cache.passPhrase != passPhrase) {
        cache.valid = false;
        cache.key = DeriveKey(passPhrase);
        OPENSSL_cleanse(cache.passPhrase.data(), cache.passPhrase.size());
        cache.passPhrase.assign(passPhrase);
        cache.valid = true;
    }
    return cache.key;
}

const unsigned char zeroIv[blockSize] = {};

CipherCtx NewCipher(const Key& key, bool encrypt) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), Aes128Cbc(), key.data(), zeroIv, encrypt ? 1 : 0, nullptr) != 1)
        throw std::runtime_error("libcrypto failed to set up AES-128-CBC");
    return ctx;
}

// The plaintext of `cipher` written from `out` on, which may be the cipher's own first byte: it is
// never longer, and each chunk is written no further on than it was read. Its size, or nullopt on a
// wrong key, bad padding or a partial block.
std::optional<size_t> DecryptInto(std::span<const uint8_t> cipher, uint8_t* out,
                                  std::string_view passPhrase) {
    if (cipher.empty() || cipher.size() % blockSize != 0) return std::nullopt;
    Key key = KeyFor(passPhrase);
    CipherCtx ctx = NewCipher(key, false);
    OPENSSL_cleanse(key.data(), key.size());

    size_t written = 0;
    int n = 0;
    bool ok = true;
    for (size_t pos = 0; ok && pos < cipher.size(); pos += chunkSize) {
        const size_t len = std::min(chunkSize, cipher.size() - pos);
        ok = EVP_DecryptUpdate(ctx.get(), out + written, &n, cipher.data() + pos, static_cast<int>(len)) == 1;
        written += static_cast<size_t>(n);
    }
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), out + written, &n) == 1;
    if (!ok) {
        // A rejected padding is an expected outcome here, not an error for whoever reads the queue next.
        ERR_clear_error();
        return std::nullopt;
    }
    return written + static_cast<size_t>(n);
}

std::string DescribeChar(unsigned char c) {
    if (c == '\n' || c == '\r') return "a line break";
    static constexpr char hex[] = "0123456789ABCDEF";
    if (c > ' ' && c < 0x7F) return {'\'', static_cast<char>(c), '\''};
    return {'b', 'y', 't', 'e', ' ', '0', 'x', hex[c >> 4], hex[c & 0xF]};
}

bool IsBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

// Only runs once the text is known to be bad: finds what is wrong with it, for the message.
[[noreturn]] void ThrowDecodeError(std::string_view text) {
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) { return !IsBase64Char(c); });
    if (bad != text.end())
        throw ProtectionManager::DecodeError("not Base64: " + DescribeChar(static_cast<unsigned char>(*bad)) +
                                             " at offset " + std::to_string(bad - text.begin()));
    if (text.size() % 4 != 0)
        throw ProtectionManager::DecodeError("not Base64: length " + std::to_string(text.size()) +
                                             " is not a multiple of 4");
    if (const size_t pad = text.find('='); pad != std::string_view::npos)
        throw ProtectionManager::DecodeError("not Base64: '=' at offset " + std::to_string(pad) +
                                             " before the end");
    throw ProtectionManager::DecodeError("not Base64: rejected by the decoder");
}

// EVP_DecodeBlock rejects bad characters but trims blanks and line breaks at both ends and takes
// '=' anywhere; those parts of the strict form are checked here. Returns the number of '=' at the end.
size_t CheckBase64Frame(std::string_view text) {
    if (text.empty()) return 0;
    if (text.size() % 4 != 0 || !IsBase64Char(text.front()) || !IsBase64Char(text.back()))
        ThrowDecodeError(text);
    const size_t firstPad = text.find('=');
    if (firstPad == std::string_view::npos) return 0;
    const size_t padding = text.size() - firstPad;
    if (padding > 2 || text.find_first_not_of('=', firstPad) != std::string_view::npos)
        ThrowDecodeError(text);
    return padding;
}

// Into a string: the loader decrypts it where it lies and parses it there, with no copy between.
std::string DecodeBase64(std::string_view text) {
    const size_t padding = CheckBase64Frame(text);
    std::string bytes(text.size() / 4 * 3, '\0');
    size_t written = 0;
    for (size_t pos = 0; pos < text.size(); pos += chunkSize) {
        const size_t n = std::min(chunkSize, text.size() - pos);
        int got =
            EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()) + written,
                            reinterpret_cast<const unsigned char*>(text.data() + pos), static_cast<int>(n));
        if (got < 0) ThrowDecodeError(text);
        written += static_cast<size_t>(got);
    }
    bytes.resize(written - padding);
    return bytes;
}

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    size_t written = 0;
    for (size_t pos = 0; pos < bytes.size(); pos += chunkSize) {
        const size_t n = std::min(chunkSize, bytes.size() - pos);
        // Writes a NUL after its output: the next chunk's first byte, or the string's own terminator.
        written +=
            static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                bytes.data() + pos, static_cast<int>(n)));
    }
    return text;
}

struct ConfiguredPassPhrase {
    std::mutex mutex;
    std::string value;
};

ConfiguredPassPhrase& Configured() {
    static ConfiguredPassPhrase configured;
    return configured;
}

} // namespace

std::string ProtectionManager::Encrypt(std::string_view plaintext) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(plaintext.data()), plaintext.size());
    return EncodeBase64(Encrypt(bytes, PassPhrase()));
}

std::optional<std::string> ProtectionManager::Decrypt(std::string_view base64) {
    std::string text = DecodeBase64(base64);
    auto* bytes = reinterpret_cast<uint8_t*>(text.data());
    const std::optional<size_t> size = DecryptInto(std::span(bytes, text.size()), bytes, PassPhrase());
    if (!size) return std::nullopt;
    text.resize(*size);
    if (text.starts_with(utf8Bom)) text.erase(0, utf8Bom.size());
    return text;
}

std::vector<uint8_t> ProtectionManager::Encrypt(std::span<const uint8_t> plain, std::string_view passPhrase) {
    Key key = KeyFor(passPhrase);
    CipherCtx ctx = NewCipher(key, true);
    OPENSSL_cleanse(key.data(), key.size());

    // PKCS#7 always adds padding, so a whole block of it follows a text that ends on a block.
    std::vector<uint8_t> out(plain.size() / blockSize * blockSize + blockSize);
    size_t written = 0;
    int n = 0;
    for (size_t pos = 0; pos < plain.size(); pos += chunkSize) {
        const size_t len = std::min(chunkSize, plain.size() - pos);
        if (EVP_EncryptUpdate(ctx.get(), out.data() + written, &n, plain.data() + pos,
                              static_cast<int>(len)) != 1)
            throw std::runtime_error("libcrypto failed to encrypt");
        written += static_cast<size_t>(n);
    }
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &n) != 1)
        throw std::runtime_error("libcrypto failed to encrypt");
    out.resize(written + static_cast<size_t>(n));
    return out;
}

std::optional<std::vector<uint8_t>> ProtectionManager::InternalDecrypt(std::span<const uint8_t> cipher,
                                                                       std::string_view passPhrase) {
    std::vector<uint8_t> out(cipher.size());
    const std::optional<size_t> size = DecryptInto(cipher, out.data(), passPhrase);
    if (!size) return std::nullopt;
    out.resize(*size);
    return out;
}

std::string ProtectionManager::PassPhrase() {
    if (const char* env = std::getenv("DUSKVANE_SAVE_KEY"); env && *env) return env;
    ConfiguredPassPhrase& configured = Configured();
    std::lock_guard lock(configured.mutex);
    if (!configured.value.empty()) return configured.value;
    return std::string(shippedPassPhrase);
}

void ProtectionManager::LoadConfiguredPassPhrase(bool announce) {
    std::string value = dv::Preferences::Instance().GetString(passPhraseSettingKey);
    const bool configured = !value.empty();
    SetConfiguredPassPhrase(std::move(value));
    const char* env = std::getenv("DUSKVANE_SAVE_KEY");
    const char* source = env && *env  ? "the environment variable DUSKVANE_SAVE_KEY"
                         : configured ? "the setting \"savePassPhrase\""
                                      : nullptr;
    static std::once_flag announced;
    if (announce && source)
        std::call_once(announced, [source] {
            dv::Log::Warning("[ProtectionManager] saves are encrypted with the pass phrase of ", source,
                             "; they cannot be read without it");
        });
}

void ProtectionManager::SetConfiguredPassPhrase(std::string passPhrase) {
    ConfiguredPassPhrase& configured = Configured();
    std::lock_guard lock(configured.mutex);
    OPENSSL_cleanse(configured.value.data(), configured.value.size());
    configured.value = std::move(passPhrase);
}

} // namespace Duskvane
