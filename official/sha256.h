// SHA-256 (FIPS 180-4), for checking the bundled grids against the digests of the files as
// published: a few hundred kilobytes once per run, with no cryptographic library to depend on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace geodatum {

// A SHA-256 digest: 32 bytes, most significant byte of the first word first.
using TSha256Digest = std::array<std::uint8_t, 32>;

// The digest of a message given in pieces of any length.
class TSha256 {
public:
    TSha256() noexcept;
    // Adds size bytes at data to the message.
    void Update(const void* data, std::size_t size) noexcept;
    // Pads the message and returns its digest; the object is then spent.
    TSha256Digest Finish() noexcept;

private:
    void Compress(const std::uint8_t* block) noexcept;

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_blockUsed = 0;
    std::uint64_t m_length = 0; // bytes
};

// The digest as sha256sum prints it: 64 lower-case hexadecimal digits.
std::string HexText(const TSha256Digest& digest);

} // namespace geodatum
