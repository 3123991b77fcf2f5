// A literal: one byte, coded bit by bit.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"
#include "lzma/decoder_state.h"
#include "lzma/range_decoder.h"

LZMA_INLINE uint32_t* choose_literal_coder(const lzma_decoder& d) {
    const uint32_t index =
        ((d.position & d.literal_pos_mask) << d.lc) + (d.previous_byte >> (8 - d.lc));
    return d.cells + LITERAL + LITERAL_CODER_CELLS * index;
}

// After a match, the byte that would have continued it is a good guess. Its bits choose the tree
// for as long as they are right.
LZMA_INLINE bool decode_matched_literal(range_decoder& rc, uint32_t* coder, uint32_t match_byte,
                                        uint32_t& byte) {
    uint32_t node = 1;
    bool bit, match_bit;
    do {
        match_bit = match_byte & 0x80;
        match_byte <<= 1;
        if (!rc_decode_bit(rc, coder[LITERAL_TREE_CELLS * (1 + match_bit) + node], bit))
            return false;
        node = 2 * node + bit;
    } while (bit == match_bit && node < LITERAL_TREE_CELLS);
    while (node < LITERAL_TREE_CELLS) {
        if (!rc_decode_bit(rc, coder[node], bit)) return false;
        node = 2 * node + bit;
    }
    byte = node - LITERAL_TREE_CELLS;
    return true;
}

// Returns false when the input runs out.
LZMA_INLINE bool lzma_decode_literal(lzma_decoder& d) {
    uint32_t* const coder = choose_literal_coder(d);
    uint32_t byte;
    if (d.state < FIRST_STATE_AFTER_MATCH) {
        if (!rc_decode_tree(d.rc, coder, LITERAL_BITS, byte)) return false;
        d.state = d.state < 4 ? 0 : d.state - 3;
    } else {
        if (!decode_matched_literal(d.rc, coder, d.out[d.position - d.rep0], byte)) return false;
        d.state -= d.state < 10 ? 3 : 6;
    }
    d.out[d.position++] = byte;
    d.previous_byte = byte;
    return true;
}
