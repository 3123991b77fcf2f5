// The distance of a new match.
#pragma once

#include <stdint.h>

#include "lzma/bit_tree.h"
#include "lzma/cells.h"
#include "lzma/range_decoder.h"

// Gives the distance less one. Returns false when the input runs out.
[[nodiscard]] inline bool decode_distance_code(range_decoder& rc, uint32_t* cells, uint32_t length,
                                               uint32_t& code) {
    const uint32_t length_state = length < LENGTH_STATES ? length : LENGTH_STATES - 1;
    uint32_t slot;
    if (!rc_decode_tree(rc, cells + POS_SLOT + (length_state << SLOT_BITS), SLOT_BITS, slot))
        return false;
    if (slot < FIRST_TREE_SLOT) {
        code = slot;
        return true;
    }

    // The slot gives the code's top two bits and the number of bits below them.
    const uint32_t bits = slot / 2 - 1;
    code = (2 + slot % 2) << bits;
    if (slot < FIRST_DIRECT_SLOT)
        return rc_decode_reverse_tree(rc, cells + SPEC_POS + code - slot - 1, bits, code);

    uint32_t middle;
    if (!rc_decode_direct(rc, bits - ALIGN_BITS, middle)) return false;
    code += middle << ALIGN_BITS;
    return rc_decode_reverse_tree(rc, cells + ALIGN, ALIGN_BITS, code);
}
