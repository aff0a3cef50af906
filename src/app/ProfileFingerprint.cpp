#include "app/ProfileFingerprint.h"

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <variant>

namespace app {

namespace {

// 64-bit FNV-1a: enough to tell profiles apart, nothing more is asked of it.
class Fnv1a {
public:
    void Byte(std::uint8_t byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ull;
    }
    // Little-endian whatever the machine, so that fingerprints travel with recordings.
    void Number(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // Length first: ("ab", "c") and ("a", "bc") must not read the same.
    void Text(std::string_view text) {
        Number(text.size(), 8);
        for (const char c : text) Byte(static_cast<std::uint8_t>(c));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string ProfileFingerprint(const std::vector<engine::SettingsStore::Batch::Write>& entries) {
    Fnv1a hash;
    hash.Number(entries.size(), 8);
    for (const auto& entry : entries) {
        hash.Text(entry.key);
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
            hash.Byte('i');
            hash.Number(static_cast<std::uint32_t>(*number), 4);
        } else {
            hash.Byte('s');
            hash.Text(std::get<std::string>(entry.value));
        }
    }
    return fmt::format("{:016x}", hash.value());
}

}  // namespace app
