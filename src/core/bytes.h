// Little-endian fields, as every file format of the game stores its numbers:
// read from bytes in memory, or appended to a growing byte buffer.
#pragma once

#include <cstdint>
#include <vector>

inline uint16_t read_u16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

inline void put_u16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back((uint8_t)value);
    out.push_back((uint8_t)(value >> 8));
}

inline void put_u32(std::vector<uint8_t>& out, uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}
