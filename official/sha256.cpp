// SHA-256 as FIPS 180-4 defines it (section 6.2), one 64-byte block at a time.
#include "official/sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace geodatum {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes (4.2.2).
constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The first 32 bits of the fractional parts of the square roots of the first 8 primes (5.3.3).
constexpr std::array<std::uint32_t, 8> InitialHash = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// Builds the word with the first byte most significant, whatever the host's byte order.
std::uint32_t BigEndianWord(const std::uint8_t* bytes) noexcept {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

} // namespace

// Only the state needs a constructor value. The block, its fill count and the length have default
// initializers.
TSha256::TSha256() noexcept : m_state(InitialHash) {}

// Reads exactly 64 bytes at block. Update and Finish only call it with a full block.
void TSha256::Compress(const std::uint8_t* block) noexcept {
    // The message schedule (6.2.2 step 1), kept as a ring of 16 words.
    std::array<std::uint32_t, 16> w{};
    for (std::size_t t = 0; t < 16; ++t) {
        w[t] = BigEndianWord(block + 4 * t);
    }
    std::uint32_t a = m_state[0];
    std::uint32_t b = m_state[1];
    std::uint32_t c = m_state[2];
    std::uint32_t d = m_state[3];
    std::uint32_t e = m_state[4];
    std::uint32_t f = m_state[5];
    std::uint32_t g = m_state[6];
    std::uint32_t h = m_state[7];
    // From t = 16 on, each schedule word is computed in place. Slot t & 15 still holds w[t-16],
    // and adding sigma0(w[t-15]), w[t-7] and sigma1(w[t-2]) turns it into w[t]. For example, t =
    // 20 overwrites slot 4, which held w[4].
    for (std::size_t t = 0; t < 64; ++t) {
        if (t >= 16) {
            const std::uint32_t w15 = w[(t - 15) & 15];
            const std::uint32_t w2 = w[(t - 2) & 15];
            const std::uint32_t sigma0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
            const std::uint32_t sigma1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
            w[t & 15] += sigma0 + w[(t - 7) & 15] + sigma1;
        }
        const std::uint32_t bigSigma1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + bigSigma1 + ch + K[t] + w[t & 15];
        const std::uint32_t bigSigma0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = bigSigma0 + maj;
        // Shifts the working variables along one place. Only e and a take new values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Unsigned arithmetic wraps, which gives the addition modulo 2^32 that the standard asks for.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

// Length is counted in bytes here and turned into bits only in Finish.
void TSha256::Update(const void* data, std::size_t size) noexcept {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_length += size;
    // A partly filled block is completed first. If the new bytes still do not fill it, nothing is
    // compressed yet.
    if (m_blockUsed > 0) {
        const std::size_t take = std::min(size, m_block.size() - m_blockUsed);
        std::memcpy(m_block.data() + m_blockUsed, bytes, take);
        m_blockUsed += take;
        bytes += take;
        size -= take;
        if (m_blockUsed < m_block.size()) {
            return;
        }
        Compress(m_block.data());
        m_blockUsed = 0;
    }
    // Whole blocks are compressed directly from the caller's buffer, without copying.
    for (; size >= m_block.size(); bytes += m_block.size(), size -= m_block.size()) {
        Compress(bytes);
    }
    // Fewer than 64 bytes remain. They wait in m_block for the next Update or Finish, so
    // m_blockUsed is always below 64 between calls.
    std::memcpy(m_block.data(), bytes, size);
    m_blockUsed = size;
}

TSha256Digest TSha256::Finish() noexcept {
    // A one bit, zeros, and the message's length in bits as a 64-bit big-endian number (5.1.1).
    const std::uint64_t bits = m_length * 8;
    // m_blockUsed is below 64 here, so there is always room for the 0x80 byte.
    m_block[m_blockUsed++] = 0x80;
    // The length needs the last 8 of the 64 bytes. With 60 bytes buffered, the 0x80 byte makes 61,
    // so that block is zero-filled and compressed, and the length goes in a second block of zeros.
    // With 55 bytes buffered, the count reaches exactly 56 and everything fits in one block.
    if (m_blockUsed > 56) {
        std::memset(m_block.data() + m_blockUsed, 0, m_block.size() - m_blockUsed);
        Compress(m_block.data());
        m_blockUsed = 0;
    }
    std::memset(m_block.data() + m_blockUsed, 0, 56 - m_blockUsed);
    for (std::size_t i = 0; i < 8; ++i) {
        // i = 0 stores bits >> 56, the most significant byte, so the length is big-endian.
        m_block[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    }
    Compress(m_block.data());
    TSha256Digest digest{};
    // Byte j of word i is shifted down by 24 - 8j, which gives big-endian output per word.
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * j));
        }
    }
    return digest;
}

// Each byte becomes two digits, high nibble first: the byte 0x3a gives "3a".
std::string HexText(const TSha256Digest& digest) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

} // namespace geodatum
