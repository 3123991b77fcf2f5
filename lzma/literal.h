// A literal: one byte, coded bit by bit.
#pragma once

#include <stdint.h>

#include "lzma/bit_tree.h"
#include "lzma/cells.h"
#include "lzma/decoder_state.h"
#include "lzma/range_decoder.h"

// The coder's index is the position's low lp bits followed by the previous byte's top lc bits.
// With the two side by side, one mask picks those out. That leaves the index 8 - lc bits too high,
// and the stride makes up for it: five instructions in place of nine.
inline void set_up_literal_coders(lzma_decoder& d, const lzma_props& props) {
    static_assert(LITERAL_CODER_CELLS % 0x100 == 0);
    d.literal_mask = (0x100 << props.lp) - (0x100 >> props.lc);
    d.literal_stride = LITERAL_CODER_CELLS * CELL_BYTES / 0x100 << props.lc;
}

inline uint32_t* choose_literal_coder(const lzma_decoder& d) {
    const uint32_t context = position_low_bits(d) << 8 | d.previous_byte;
    return bytes_on(d.cells, (context & d.literal_mask) * d.literal_stride) + LITERAL;
}

// After a match, the byte that would have continued it is a good guess. Its bits choose the tree
// for as long as they are right.
[[nodiscard]] inline bool decode_matched_literal(range_decoder& rc, uint32_t* coder,
                                                 uint32_t match_byte, uint32_t& byte) {
    tree_walk walk = {coder};
    int32_t guess = match_byte << 24;  // the next bit is the sign, which a branch can test
    bool bit;
    do {
        if (guess < 0) {
            if (!rc_descend(rc, walk, bit, LITERAL_MATCHED_1)) return false;
            if (!bit) break;
        } else {
            if (!rc_descend(rc, walk, bit, LITERAL_MATCHED_0)) return false;
            if (bit) break;
        }
        guess <<= 1;
    } while (!at_leaf(walk, LITERAL_BITS));
    return rc_finish_tree(rc, walk, LITERAL_BITS, byte);
}

// Returns false when the input runs out.
[[nodiscard]] inline bool lzma_decode_literal(lzma_decoder& d) {
    uint32_t* const coder = choose_literal_coder(d);
    uint32_t byte;
    if (d.state < FIRST_STATE_AFTER_MATCH) {
        if (!rc_decode_tree(d.rc, coder, LITERAL_BITS, byte)) return false;
        d.state = d.state < 4 ? 0 : d.state - 3;
    } else {
        if (!decode_matched_literal(d.rc, coder, *(d.out - d.rep0), byte)) return false;
        d.state -= d.state < 10 ? 3 : 6;
    }
    *d.out++ = byte;
    d.previous_byte = byte;
    return true;
}
