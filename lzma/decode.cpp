#include "lzma/decode.h"

#include "areas.h"
#include "boot/zeroed_storage.h"
#include "lzma/cells.h"
#include "lzma/decoder_state.h"
#include "lzma/literal.h"
#include "lzma/match.h"
#include "lzma/range_decoder.h"

namespace {

void prob_area_init(lzma_decoder& d) {
    stream_props.prob_area = d.cells = prob_area;
    d.pos_state_mask = (1 << stream_props.pb) - 1;
    set_up_literal_coders(d, stream_props);

    const uint32_t count = prob_area_cells(stream_props);
    for (uint32_t i = 0; i < count; ++i) d.cells[i] = PROB_TOTAL / 2;
}

}  // namespace

// Flattened: the loop makes no calls, so its whole state can stay in registers.
[[gnu::flatten]] decode_result lzma_decode_image() {
    lzma_decoder d;
    prob_area_init(d);
    if (!rc_init(d.rc, payload_ptr, payload_left)) return DECODE_DATA_ERROR;
    d.out = kernel_area();
    d.out_end = d.out + kernel_bytes;

    while (d.out != d.out_end) {
        const uint32_t pos_state = position_low_bits(d) & d.pos_state_mask;
        bool is_match;
        if (!rc_decode_bit(d.rc, d.cells[IS_MATCH + d.state * POS_STATES + pos_state], is_match))
            return DECODE_DATA_ERROR;

        if (is_match) {
            const match_outcome outcome = lzma_decode_match(d, pos_state);
            if (outcome == match_outcome::data_error) return DECODE_DATA_ERROR;
            if (outcome == match_outcome::end_marker) break;
        } else if (!lzma_decode_literal(d)) {
            return DECODE_DATA_ERROR;
        }
    }

    // An encoder writes the byte that its last bit made due, so a stream without it was cut off.
    const bool cut_off = rc_needs_byte(d.rc) && d.rc.cursor == d.rc.end;
    return cut_off ? DECODE_DATA_ERROR : DECODE_OK;
}
