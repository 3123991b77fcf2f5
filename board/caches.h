// The processor has no caches, so the board keeps track of what real ones could get wrong: a line
// that was stored to cannot be executed until it is written back and then invalidated.
#pragma once

#include <cstdint>
#include <vector>

#include "boot/memory_map.h"
#include "host/layout.h"

// Every address must lie in RAM.
class caches {
public:
    explicit caches(uint32_t ram_size) : lines_(ram_size / CACHE_LINE_SIZE, line::coherent) {}

    void store(uint32_t address) { at(address) = line::dirty; }

    void write_back_data(uint32_t address) {
        if (at(address) == line::dirty) at(address) = line::written_back;
    }

    void invalidate_instructions(uint32_t address) {
        if (at(address) == line::written_back) at(address) = line::coherent;
    }

    bool executable(uint32_t address) { return at(address) == line::coherent; }

private:
    enum class line : uint8_t { coherent, dirty, written_back };

    line& at(uint32_t address) { return lines_[physical(address) / CACHE_LINE_SIZE]; }

    std::vector<line> lines_;
};
