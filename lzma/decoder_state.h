// What the decode loop carries from one step to the next.
#pragma once

#include <stdint.h>

#include "areas.h"
#include "boot/memory_map.h"
#include "lzma/range_decoder.h"

// The state tells what the last few steps were:
//   0 to 6    a literal; the lower the state, the longer since the last match
//   7, 8, 9   a literal and then a new match, a repeated match, a single repeated byte
//   10, 11    a match of any kind and then a new match, a repeat of any length
constexpr uint32_t FIRST_STATE_AFTER_MATCH = 7;

struct lzma_decoder {
    range_decoder rc;

    uint32_t* cells;
    uint32_t pos_state_mask;
    uint32_t literal_mask, literal_stride;  // see set_up_literal_coders

    // The output is also the dictionary.
    uint8_t* out;
    uint8_t* out_end;
    uint32_t previous_byte = 0;

    uint32_t state = 0;

    // The latest distances, latest first. 1 is the byte written last.
    uint32_t rep0 = 1, rep1 = 1, rep2 = 1, rep3 = 1;
};

inline uint32_t position(const lzma_decoder& d) {
    return d.out - kernel_area();
}

// A number that ends in the same four bits as the position, and costs no subtraction.
inline uint32_t position_low_bits(const lzma_decoder& d) {
    static_assert(KERNEL_LOAD_ADDR % POS_STATES == 0);
    return reinterpret_cast<uintptr_t>(d.out);
}
