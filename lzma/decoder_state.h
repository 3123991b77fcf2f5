// What the decode loop carries from one step to the next.
#pragma once

#include <stdint.h>

#include "lzma/range_decoder.h"

// The state tells what the last few steps were. Below this value the last one was a literal.
constexpr uint32_t FIRST_STATE_AFTER_MATCH = 7;

struct lzma_decoder {
    range_decoder rc;

    uint32_t* cells;
    uint32_t pos_state_mask;
    uint32_t literal_pos_mask;
    uint32_t lc;

    // The output is also the dictionary.
    uint8_t* out;
    uint32_t position = 0;
    uint32_t limit;
    uint32_t previous_byte = 0;

    uint32_t state = 0;

    // The latest distances, latest first. 1 is the byte written last.
    uint32_t rep0 = 1, rep1 = 1, rep2 = 1, rep3 = 1;
};
