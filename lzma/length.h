// The length of a match.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"
#include "lzma/range_decoder.h"

constexpr uint32_t MATCH_BYTES_MIN = 2;

// Gives 0 to 271, to which MATCH_BYTES_MIN is still to be added. Returns false when the input
// runs out.
LZMA_INLINE bool lzma_decode_length(range_decoder& rc, uint32_t* coder, uint32_t pos_state,
                                    uint32_t& length) {
    uint32_t* const short_trees = coder + LENGTH_SHORT_VALUES * pos_state;
    bool longer;

    if (!rc_decode_bit(rc, coder[LENGTH_CHOICE], longer)) return false;
    if (!longer) return rc_decode_tree(rc, short_trees + LENGTH_LOW, LENGTH_SHORT_BITS, length);

    if (!rc_decode_bit(rc, coder[LENGTH_CHOICE2], longer)) return false;
    uint32_t* const tree = longer ? coder + LENGTH_HIGH : short_trees + LENGTH_MID;
    if (!rc_decode_tree(rc, tree, longer ? LENGTH_HIGH_BITS : LENGTH_SHORT_BITS, length))
        return false;
    length += longer ? 2 * LENGTH_SHORT_VALUES : LENGTH_SHORT_VALUES;
    return true;
}
