// The range decoder, which turns input bytes into bits.
//
// Every function here that returns a bool returns false when it needs an input byte and none is
// left. It has then changed nothing more, and decoding must end.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"

// The loop makes no calls, so that its whole state can stay in registers.
#define LZMA_INLINE [[nodiscard, gnu::always_inline]] inline

struct range_decoder {
    uint32_t range;
    uint32_t code;
    const uint8_t* cursor;
    const uint8_t* end;
};

constexpr uint32_t RC_START_BYTES = 5;
constexpr uint32_t RC_RANGE_MIN = 1 << 24;

LZMA_INLINE bool rc_shift_in_byte(range_decoder& rc) {
    if (rc.cursor == rc.end) return false;
    rc.code = rc.code << 8 | *rc.cursor++;
    return true;
}

LZMA_INLINE bool rc_init(range_decoder& rc, const uint8_t* input, uint32_t length) {
    rc = {.range = UINT32_MAX, .code = 0, .cursor = input, .end = input + length};
    for (uint32_t i = 0; i < RC_START_BYTES; ++i)
        if (!rc_shift_in_byte(rc)) return false;
    return true;
}

// One byte is always enough, since no bit shrinks the range by as much as 2^8.
LZMA_INLINE bool rc_normalize(range_decoder& rc) {
    if (rc.range >= RC_RANGE_MIN) return true;
    if (!rc_shift_in_byte(rc)) return false;
    rc.range <<= 8;
    return true;
}

LZMA_INLINE bool rc_decode_bit(range_decoder& rc, uint32_t& cell, bool& bit) {
    if (!rc_normalize(rc)) return false;
    const uint32_t prob = cell;
    const uint32_t bound = (rc.range >> PROB_BITS) * prob;
    bit = rc.code >= bound;
    if (bit) {
        rc.range -= bound;
        rc.code -= bound;
        cell = prob - (prob >> PROB_ADAPT_SHIFT);
    } else {
        rc.range = bound;
        cell = prob + ((PROB_TOTAL - prob) >> PROB_ADAPT_SHIFT);
    }
    return true;
}

// The first bit decoded is the most significant.
LZMA_INLINE bool rc_decode_tree(range_decoder& rc, uint32_t* tree, uint32_t bits, uint32_t& value) {
    uint32_t node = 1;
    for (uint32_t i = 0; i < bits; ++i) {
        bool bit;
        if (!rc_decode_bit(rc, tree[node], bit)) return false;
        node = 2 * node + bit;
    }
    value = node - (1 << bits);
    return true;
}

// The first bit decoded is the least significant.
LZMA_INLINE bool rc_decode_reverse_tree(range_decoder& rc, uint32_t* tree, uint32_t bits,
                                        uint32_t& value) {
    uint32_t node = 1;
    value = 0;
    for (uint32_t i = 0; i < bits; ++i) {
        bool bit;
        if (!rc_decode_bit(rc, tree[node], bit)) return false;
        node = 2 * node + bit;
        value |= bit << i;
    }
    return true;
}

// Bits of even chance, without a cell. The first is the most significant.
LZMA_INLINE bool rc_decode_direct(range_decoder& rc, uint32_t bits, uint32_t& value) {
    value = 0;
    for (uint32_t i = 0; i < bits; ++i) {
        if (!rc_normalize(rc)) return false;
        rc.range >>= 1;
        value <<= 1;
        if (rc.code >= rc.range) {
            rc.code -= rc.range;
            value |= 1;
        }
    }
    return true;
}
