// The addresses that boot/loader.ld gave one image.
#pragma once

#include <cstdint>

#include "host/elf_file.h"

// Of an address in the cached or the uncached window. RAM begins at physical 0.
constexpr uint32_t physical(uint32_t address) {
    return address & 0x1fffffff;
}

struct image_layout {
    uint32_t boot_main, payload_start, payload_end, zeroed_start, zeroed_end, stack_top;
};

// From the linked loader with its symbols.
inline image_layout read_layout(const fs::path& symbols) {
    const elf_file file(symbols);
    return {file.symbol("boot_main"),    file.symbol("payload_start"), file.symbol("payload_end"),
            file.symbol("zeroed_start"), file.symbol("zeroed_end"),    file.symbol("stack_top")};
}
