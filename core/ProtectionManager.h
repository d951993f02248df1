// The cipher for everything the game stores about the player's progress: save files and the respawn
// date preference. One pass phrase for all of them, so a file written by one part reads in any other.
// Text form: UTF-8, AES-128-CBC under a PBKDF1-SHA1 key, then standard Base64 without line breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

class ProtectionManager {
public:
    /// The text given to Decrypt is not standard Base64; what() says why and where.
    class DecodeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    ProtectionManager() = delete;

    /// Base64 of the UTF-8 bytes of `plaintext` encrypted under PassPhrase(). Never fails.
    static std::string Encrypt(std::string_view plaintext);
    /// The text back, without a leading UTF-8 byte-order mark; nullopt when the cipher rejects the data
    /// (another pass phrase, a damaged file). Throws DecodeError when `base64` is not Base64 at all.
    static std::optional<std::string> Decrypt(std::string_view base64);

    /// Raw cipher output for `plain` (always whole 16-byte blocks, at least one).
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain, std::string_view passPhrase);
    /// The plaintext bytes of `cipher`; nullopt on a wrong key, bad padding or a partial block.
    static std::optional<std::vector<uint8_t>> InternalDecrypt(std::span<const uint8_t> cipher,
                                                               std::string_view passPhrase);

    /// The pass phrase the text forms use: $DUSKVANE_SAVE_KEY when set and not empty, else the value
    /// from the configuration file, else the one built into the game.
    static std::string PassPhrase();
    /// Called by the configuration layer; an empty value means "not configured".
    static void SetConfiguredPassPhrase(std::string passPhrase);

    /// The setting that replaces the built-in pass phrase; empty or missing keeps it.
    static constexpr const char* passPhraseSettingKey = "savePassPhrase";
    /// Takes the configured pass phrase from the settings store. With `announce`, logs once per
    /// run, never the value, that an override (environment or setting) is active: saves written
    /// with it cannot be read without it.
    static void LoadConfiguredPassPhrase(bool announce = true);
};

} // namespace Duskvane
