// The save cipher on a 200 KB document against a floor of raw libcrypto doing the same work with a
// precomputed key, and the cost of key derivation that the per-phrase key cache saves on small texts.
#include "core/ProtectionManager.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Duskvane::ProtectionManager;

// Phrase behind the configured text API, the floor's key and the small-text runs; otherPhrase
// exists only to alternate with it. Both are 22 characters, so switching between them does not
// change the amount of text hashed.
constexpr std::string_view benchPhrase = "BenchPhraseForSaveFile";
constexpr std::string_view otherPhrase = "OtherPhraseForSaveFile";

// Built once on first use and shared by reference, so every run works on identical bytes. Callers
// fetch it before their timed loop, which keeps the string building out of the measurement.
const std::string& Document() {
    static const std::string text = [] {
        std::string s = "<section version=\"0.1.03\">\n";
        // The size is tested before each row, so the text passes 204,800 bytes by less than one
        // row, plus the closing tag.
        for (int i = 0; s.size() < 200 * 1024; ++i)
            s += "  <item id=\"knife\" state=\"0." + std::to_string(i % 100) + "\" pos=\"12.5;0;-3.25\"/>\n";
        s += "</section>\n";
        return s;
    }();
    return text;
}

// Derives the key independently of ProtectionManager: SHA-1 of the phrase, then SHA-1 of each
// digest in turn. The floors compare their output with ProtectionManager's before timing, so a
// change to the derivation there must be repeated here or they skip with an error.
std::array<unsigned char, 16> BenchKey() {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(benchPhrase.data()), benchPhrase.size(), digest);
    // Starts at 1 because the phrase itself was the first hash: 1 + 99 gives 100 rounds.
    for (int round = 1; round < 100; ++round)
        SHA1(digest, sizeof digest, digest);
    // A digest has 20 bytes and AES-128 takes 16, so the last 4 are dropped.
    std::array<unsigned char, 16> key;
    std::copy_n(digest, key.size(), key.begin());
    return key;
}

// The text API reads the pass phrase from the configuration; point it at ours so that the floor
// can be checked to produce the very same bytes. $DUSKVANE_SAVE_KEY would override it.
bool UseBenchPhrase(benchmark::State& state) {
    ProtectionManager::SetConfiguredPassPhrase(std::string(benchPhrase));
    if (ProtectionManager::PassPhrase() == benchPhrase) return true;
    // SkipWithError only marks the run as failed and does not leave the function, hence the false
    // that callers must return on.
    state.SkipWithError("unset DUSKVANE_SAVE_KEY to run this benchmark");
    return false;
}

std::string FloorEncrypt(const EVP_CIPHER* cipher, const std::array<unsigned char, 16>& key,
                         std::string_view plain) {
    static const unsigned char iv[16] = {};
    // CBC padding adds 1 to 16 bytes, so one extra block is enough for any length.
    std::vector<unsigned char> raw(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(ctx, cipher, key.data(), iv, nullptr);
    EVP_EncryptUpdate(ctx, raw.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    // Writes the padded last block right behind the n bytes already produced; the ciphertext is n
    // + tail long.
    EVP_EncryptFinal_ex(ctx, raw.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    // Base64 turns each started group of 3 bytes into 4 characters: 16 bytes give 18 / 3 * 4 = 24.
    // EVP_EncodeBlock also writes a terminating zero, which lands on the string's own terminator.
    std::string text((static_cast<size_t>(n + tail) + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), raw.data(), n + tail);
    return text;
}

std::string FloorDecrypt(const EVP_CIPHER* cipher, const std::array<unsigned char, 16>& key,
                         std::string_view text) {
    static const unsigned char iv[16] = {};
    std::vector<unsigned char> raw(text.size() / 4 * 3);
    int rawSize = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as decoded zero bytes. 24 characters ending in two '=' report
    // 18 bytes, and taking off one per '=' restores the 16 that were encrypted; a wrong length
    // would make the final decrypt step fail.
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
        --rawSize;
    }
    // Decryption may need up to a block more room than its input; the resize below cuts the string
    // to the real length once the padding is gone.
    std::string plain(static_cast<size_t>(rawSize) + 16, '\0');
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex2(ctx, cipher, key.data(), iv, nullptr);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n, raw.data(), rawSize);
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    plain.resize(static_cast<size_t>(n + tail));
    return plain;
}

// Holds what the floor prepares in advance. Fetching the cipher once keeps the algorithm lookup
// out of each call, as the stored key does for the derivation. The fetched cipher is owned here
// and freed with the struct.
struct Floor {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    std::array<unsigned char, 16> key = BenchKey();
    ~Floor() { EVP_CIPHER_free(cipher); }
};

void BM_Encrypt200K(benchmark::State& state) {
    if (!UseBenchPhrase(state)) return;
    const std::string& doc = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtectionManager::Encrypt(doc));
    // Throughput counts plain bytes, here and in the decrypt runs, so the longer Base64 text does
    // not distort the comparison.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_Encrypt200K);

void BM_Encrypt200K_Floor(benchmark::State& state) {
    if (!UseBenchPhrase(state)) return;
    const Floor floor;
    const std::string& doc = Document();
    // Checked once before timing: a floor that produced other bytes would be no valid lower bound.
    if (FloorEncrypt(floor.cipher, floor.key, doc) != ProtectionManager::Encrypt(doc))
        return state.SkipWithError("the floor does not do the same work");
    for (auto _ : state)
        benchmark::DoNotOptimize(FloorEncrypt(floor.cipher, floor.key, doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_Encrypt200K_Floor);

void BM_Decrypt200K(benchmark::State& state) {
    if (!UseBenchPhrase(state)) return;
    const std::string cipher = ProtectionManager::Encrypt(Document());
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtectionManager::Decrypt(cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_Decrypt200K);

void BM_Decrypt200K_Floor(benchmark::State& state) {
    if (!UseBenchPhrase(state)) return;
    const Floor floor;
    const std::string cipher = ProtectionManager::Encrypt(Document());
    // Decrypts ProtectionManager's own output, so this checks key, mode and text encoding
    // together.
    if (FloorDecrypt(floor.cipher, floor.key, cipher) != Document())
        return state.SkipWithError("the floor does not do the same work");
    for (auto _ : state)
        benchmark::DoNotOptimize(FloorDecrypt(floor.cipher, floor.key, cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_Decrypt200K_Floor);

// The respawn date preference: a text this small is where the 100 digest rounds would dominate.
const std::vector<uint8_t>& SmallText() {
    static const std::string date = "06/14/2024 21:05:00";
    static const std::vector<uint8_t> bytes(date.begin(), date.end());
    return bytes;
}

// Passes the phrase explicitly and so does not need UseBenchPhrase. The phrase stays the same, so
// only the first call can have to derive a key.
void BM_EncryptSmall_CachedKey(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtectionManager::Encrypt(SmallText(), benchPhrase));
}
BENCHMARK(BM_EncryptSmall_CachedKey);

// Alternating phrases miss the one-entry cache every call: the cost without it.
void BM_EncryptSmall_KeyDerivedEachCall(benchmark::State& state) {
    bool flip = false;
    for (auto _ : state) {
        // The phrase differs from the previous call's every time. A cache with room for two
        // phrases would hit here, and this run would no longer show the derivation cost.
        benchmark::DoNotOptimize(ProtectionManager::Encrypt(SmallText(), flip ? otherPhrase : benchPhrase));
        flip = !flip;
    }
}
BENCHMARK(BM_EncryptSmall_KeyDerivedEachCall);

} // namespace
