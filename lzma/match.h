// A match: bytes copied from earlier in the output.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"
#include "lzma/decoder_state.h"
#include "lzma/distance.h"
#include "lzma/length.h"
#include "lzma/range_decoder.h"

enum class match_outcome { go_on, end_marker, data_error };

// Bytewise and upward, so that a match longer than its distance repeats itself.
LZMA_INLINE match_outcome copy_match(lzma_decoder& d, uint32_t count) {
    if (d.rep0 > d.position) return match_outcome::data_error;
    do {
        d.previous_byte = d.out[d.position - d.rep0];
        d.out[d.position++] = d.previous_byte;
    } while (--count != 0 && d.position < d.limit);
    return match_outcome::go_on;
}

// Moves rep1, rep2 or rep3 to the front. Returns false when the input runs out.
LZMA_INLINE bool choose_older_distance(lzma_decoder& d) {
    uint32_t chosen = d.rep1;
    bool older;
    if (!rc_decode_bit(d.rc, d.cells[IS_REP_G1 + d.state], older)) return false;
    if (older) {
        chosen = d.rep2;
        if (!rc_decode_bit(d.rc, d.cells[IS_REP_G2 + d.state], older)) return false;
        if (older) {
            chosen = d.rep3;
            d.rep3 = d.rep2;
        }
        d.rep2 = d.rep1;
    }
    d.rep1 = d.rep0;
    d.rep0 = chosen;
    return true;
}

LZMA_INLINE match_outcome lzma_decode_match(lzma_decoder& d, uint32_t pos_state) {
    using enum match_outcome;
    const bool after_literal = d.state < FIRST_STATE_AFTER_MATCH;
    bool repeated;
    if (!rc_decode_bit(d.rc, d.cells[IS_REP + d.state], repeated)) return data_error;

    if (repeated) {
        bool older, is_long;
        if (!rc_decode_bit(d.rc, d.cells[IS_REP_G0 + d.state], older)) return data_error;
        if (older) {
            if (!choose_older_distance(d)) return data_error;
        } else {
            uint32_t& cell = d.cells[IS_REP0_LONG + d.state * POS_STATES + pos_state];
            if (!rc_decode_bit(d.rc, cell, is_long)) return data_error;
            if (!is_long) {
                d.state = after_literal ? 9 : 11;
                return copy_match(d, 1);
            }
        }
    }

    uint32_t* const coder = d.cells + (repeated ? REP_LEN_CODER : LEN_CODER);
    uint32_t length;
    if (!lzma_decode_length(d.rc, coder, pos_state, length)) return data_error;

    if (repeated) {
        d.state = after_literal ? 8 : 11;
    } else {
        uint32_t code;
        if (!decode_distance_code(d.rc, d.cells, length, code)) return data_error;
        if (code == UINT32_MAX) return end_marker;
        d.rep3 = d.rep2;
        d.rep2 = d.rep1;
        d.rep1 = d.rep0;
        d.rep0 = code + 1;
        d.state = after_literal ? 7 : 10;
    }
    return copy_match(d, length + MATCH_BYTES_MIN);
}
