// Numbers as the tools print them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr uint32_t MIB = 1 << 20;

// 24,772,608
inline std::string grouped(uint64_t value) {
    std::string text = std::to_string(value);
    // Goes from right to left, so that a comma never shifts a place still to come: 1234567 gets
    // one at 4, then one at 1.
    for (size_t end = text.size(); end > 3; end -= 3) text.insert(end - 3, 1, ',');
    return text;
}

// 0x80060000
inline std::string hex(uint32_t value) {
    char text[sizeof "0x80060000"];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}
