// A match: bytes copied from earlier in the output.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"
#include "lzma/decoder_state.h"
#include "lzma/distance.h"
#include "lzma/length.h"
#include "lzma/range_decoder.h"

constexpr uint32_t END_MARKER_CODE = UINT32_MAX;

enum class match_outcome { go_on, end_marker, data_error };

// Bytewise and upward, so that a match longer than its distance repeats itself. rep0 must not
// reach back before the first byte.
inline void copy_match(lzma_decoder& d, uint32_t count) {
    const uint32_t room = d.out_end - d.out;
    if (count > room) count = room;

    const uint8_t* from = d.out - d.rep0;
    uint8_t* to = d.out;
    d.out += count;
#pragma GCC unroll 4  // three instructions a byte in place of five
    do {
        *to++ = *from++;
    } while (to != d.out);
    d.previous_byte = to[-1];
}

// Moves rep1, rep2 or rep3 to the front. Returns false when the input runs out.
[[nodiscard]] inline bool choose_older_distance(lzma_decoder& d) {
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

[[nodiscard]] inline match_outcome lzma_decode_match(lzma_decoder& d, uint32_t pos_state) {
    using enum match_outcome;
    const bool after_literal = d.state < FIRST_STATE_AFTER_MATCH;
    bool repeated;
    if (!rc_decode_bit(d.rc, d.cells[IS_REP + d.state], repeated)) return data_error;

    if (repeated) {
        // The four distances are 1 or have passed the test below, so one byte of output is enough.
        if (position(d) == 0) return data_error;

        bool older, is_long;
        if (!rc_decode_bit(d.rc, d.cells[IS_REP_G0 + d.state], older)) return data_error;
        if (older) {
            if (!choose_older_distance(d)) return data_error;
        } else {
            uint32_t& cell = d.cells[IS_REP0_LONG + d.state * POS_STATES + pos_state];
            if (!rc_decode_bit(d.rc, cell, is_long)) return data_error;
            if (!is_long) {
                d.state = after_literal ? 9 : 11;
                copy_match(d, 1);
                return go_on;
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
        if (code >= position(d)) return code == END_MARKER_CODE ? end_marker : data_error;
        d.rep3 = d.rep2;
        d.rep2 = d.rep1;
        d.rep1 = d.rep0;
        d.rep0 = code + 1;
        d.state = after_literal ? 7 : 10;
    }
    copy_match(d, length + MATCH_BYTES_MIN);
    return go_on;
}
