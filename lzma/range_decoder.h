// The range decoder, which turns input bytes into bits.
//
// Every function here that can fail returns false when it needs an input byte and none is
// left. It has then changed nothing more, and decoding must end.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"

struct range_decoder {
    uint32_t range;
    uint32_t code;
    const uint8_t* cursor;
    const uint8_t* end;
};

constexpr uint32_t RC_START_BYTES = 5;

// Whether the range has fallen below 2^24. Put as a shift, it needs no register for the constant.
inline bool rc_needs_byte(const range_decoder& rc) {
    return rc.range >> 24 == 0;
}

[[nodiscard]] inline bool rc_shift_in_byte(range_decoder& rc) {
    if (rc.cursor == rc.end) return false;
    rc.code = rc.code << 8 | *rc.cursor++;
    return true;
}

[[nodiscard]] inline bool rc_init(range_decoder& rc, const uint8_t* input, uint32_t length) {
    rc = {.range = UINT32_MAX, .code = 0, .cursor = input, .end = input + length};
    for (uint32_t i = 0; i < RC_START_BYTES; ++i)
        if (!rc_shift_in_byte(rc)) return false;
    return true;
}

// One byte is always enough, since no bit shrinks the range by as much as 2^8.
[[nodiscard]] inline bool rc_normalize(range_decoder& rc) {
    if (rc_needs_byte(rc)) {
        if (!rc_shift_in_byte(rc)) return false;
        rc.range <<= 8;
    }
    return true;
}

// prob + ((PROB_TOTAL - prob) >> PROB_ADAPT_SHIFT), with the difference turned round so that the
// constant fits into the instruction. The shift then rounds the other way, which ROUNDING undoes.
inline uint32_t adapt_to_zero(uint32_t prob) {
    constexpr uint32_t ROUNDING = (1 << PROB_ADAPT_SHIFT) - 1;
    return prob - (static_cast<int32_t>(prob - PROB_TOTAL + ROUNDING) >> PROB_ADAPT_SHIFT);
}

inline uint32_t adapt_to_one(uint32_t prob) {
    return prob - (prob >> PROB_ADAPT_SHIFT);
}

[[nodiscard]] inline bool rc_decode_bit(range_decoder& rc, uint32_t& cell, bool& bit) {
    const uint32_t prob = cell;  // loaded first, to fill the delay slot of the next test
    if (!rc_normalize(rc)) return false;

    const uint32_t bound = (rc.range >> PROB_BITS) * prob;
    bit = rc.code >= bound;
    if (bit) {
        rc.range -= bound;
        rc.code -= bound;
        cell = adapt_to_one(prob);
    } else {
        rc.range = bound;
        cell = adapt_to_zero(prob);
    }
    return true;
}

// Bits of even chance, without a cell. The first is the most significant. A marker rides ahead of
// them and ends the loop when it reaches the top, which saves a counter.
[[nodiscard]] inline bool rc_decode_direct(range_decoder& rc, uint32_t bits, uint32_t& value) {
    constexpr uint32_t MARKER = 1u << 31;
    value = MARKER >> bits;
    while (value < MARKER) {
        if (!rc_normalize(rc)) return false;
        rc.range >>= 1;
        value <<= 1;
        if (rc.code >= rc.range) {
            rc.code -= rc.range;
            value |= 1;
        }
    }
    value &= ~MARKER;
    return true;
}
