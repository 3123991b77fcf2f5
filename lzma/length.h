// The length of a match.
#pragma once

#include <stdint.h>

#include "lzma/bit_tree.h"
#include "lzma/cells.h"
#include "lzma/range_decoder.h"

constexpr uint32_t MATCH_BYTES_MIN = 2;

// Gives 0 to 271, to which MATCH_BYTES_MIN is still to be added. Returns false when the input
// runs out.
[[nodiscard]] inline bool lzma_decode_length(range_decoder& rc, uint32_t* coder, uint32_t pos_state,
                                             uint32_t& length) {
    uint32_t* const short_trees = coder + LENGTH_SHORT_VALUES * pos_state;
    bool longer;

    if (!rc_decode_bit(rc, coder[LENGTH_CHOICE], longer)) return false;
    if (!longer) return rc_decode_tree(rc, short_trees + LENGTH_LOW, LENGTH_SHORT_BITS, length);

    if (!rc_decode_bit(rc, coder[LENGTH_CHOICE2], longer)) return false;
    if (longer) {
        // Too rare to be worth eight unrolled bits.
        if (!rc_finish_tree(rc, {coder + LENGTH_HIGH}, LENGTH_HIGH_BITS, length)) return false;
        length += 2 * LENGTH_SHORT_VALUES;
    } else {
        if (!rc_decode_tree(rc, short_trees + LENGTH_MID, LENGTH_SHORT_BITS, length)) return false;
        length += LENGTH_SHORT_VALUES;
    }
    return true;
}
