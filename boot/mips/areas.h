// Where the loader's areas lie on the board.
#pragma once

#include <stdint.h>

#include "boot/memory_map.h"

// Set by loader.ld.
extern "C" {
extern const uint8_t payload_start[], payload_end[];
extern uint8_t initial_sp[];
extern uint32_t prob_area[];
extern const uint8_t ram_end[];
}

inline uint8_t* kernel_area() {
    return reinterpret_cast<uint8_t*>(KERNEL_LOAD_ADDR);
}

inline uint32_t bytes_between(const void* start, const void* end) {
    return reinterpret_cast<uintptr_t>(end) - reinterpret_cast<uintptr_t>(start);
}
