// Codes as the game writes them (rules/code.h): base64url of a kind byte, the
// bytes that follow, then a 16-bit checksum (FNV-1a folded) of all before it.
// A fuzz target seals the bytes it is given this way, so that the decoders see
// them past the checksum, which random text almost never passes. The targets
// check once that a code the game made seals back to itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t SEALED_REPLAY = 1;
constexpr uint8_t SEALED_LEVEL = 2;

inline std::string sealed_code(uint8_t kind, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes = {kind};
    bytes.insert(bytes.end(), data, data + size);
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    uint16_t sum = (uint16_t)(h ^ (h >> 16));
    bytes.push_back((uint8_t)sum);
    bytes.push_back((uint8_t)(sum >> 8));
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = (uint32_t)bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= (uint32_t)bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        size_t chars = bytes.size() - i >= 3 ? 4 : bytes.size() - i + 1;
        for (size_t c = 0; c < chars; c++)
            text += ALPHABET[(n >> (18 - 6 * c)) & 63];
    }
    return text;
}

// The bytes between a code's kind and its checksum.
inline std::vector<uint8_t> sealed_payload(const std::string& code)
{
    static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<uint8_t> bytes;
    uint32_t n = 0;
    int bits = 0;
    for (char c : code) {
        n = n << 6 | (uint32_t)ALPHABET.find(c);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back((uint8_t)(n >> bits));
        }
    }
    if (bytes.size() < 3) return {};
    return std::vector<uint8_t>(bytes.begin() + 1, bytes.end() - 2);
}
