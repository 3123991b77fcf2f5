// The probability model: what a cell holds, and which cell of prob_area serves which decision.
#pragma once

#include <stdint.h>

#include "boot/zeroed_storage.h"

// A cell is a word that holds the chance, out of PROB_TOTAL, that its next bit is 0.
constexpr uint32_t CELL_BYTES = sizeof(uint32_t);
constexpr uint32_t PROB_BITS = 11;
constexpr uint32_t PROB_TOTAL = 1 << PROB_BITS;
constexpr uint32_t PROB_ADAPT_SHIFT = 5;

constexpr uint32_t STATES = 12;
constexpr uint32_t POS_STATES = 16;

// A tree of n bits takes 2^n cells, and leaves the first of them unused.

// A length coder, counted from its first cell: a low and a mid tree for each position state, and
// one high tree.
constexpr uint32_t LENGTH_SHORT_BITS = 3;
constexpr uint32_t LENGTH_SHORT_VALUES = 1 << LENGTH_SHORT_BITS;
constexpr uint32_t LENGTH_HIGH_BITS = 8;
constexpr uint32_t LENGTH_CHOICE = 0;
constexpr uint32_t LENGTH_CHOICE2 = 1;
constexpr uint32_t LENGTH_LOW = 2;
constexpr uint32_t LENGTH_MID = LENGTH_LOW + POS_STATES * LENGTH_SHORT_VALUES;
constexpr uint32_t LENGTH_HIGH = LENGTH_MID + POS_STATES * LENGTH_SHORT_VALUES;
constexpr uint32_t LENGTH_CODER_CELLS = LENGTH_HIGH + (1 << LENGTH_HIGH_BITS);

// A distance is a slot, from one tree for each length state, and the further bits of that slot.
constexpr uint32_t LENGTH_STATES = 4;
constexpr uint32_t SLOT_BITS = 6;
constexpr uint32_t FIRST_TREE_SLOT = 4;     // from here on they come from the slot's own tree
constexpr uint32_t FIRST_DIRECT_SLOT = 14;  // from here on they are direct bits, then ALIGN's
constexpr uint32_t FIRST_DIRECT_DISTANCE = 1 << (FIRST_DIRECT_SLOT / 2);
constexpr uint32_t ALIGN_BITS = 4;

// A literal coder is three trees: the plain one, and one for each value of the match bit.
constexpr uint32_t LITERAL_BITS = 8;
constexpr uint32_t LITERAL_MATCHED_0 = 1 << LITERAL_BITS;
constexpr uint32_t LITERAL_MATCHED_1 = 2 << LITERAL_BITS;
constexpr uint32_t LITERAL_CODER_CELLS = 3 << LITERAL_BITS;

// The first cell of each group.
constexpr uint32_t IS_MATCH = 0;
constexpr uint32_t IS_REP = IS_MATCH + STATES * POS_STATES;
constexpr uint32_t IS_REP_G0 = IS_REP + STATES;
constexpr uint32_t IS_REP_G1 = IS_REP_G0 + STATES;
constexpr uint32_t IS_REP_G2 = IS_REP_G1 + STATES;
constexpr uint32_t IS_REP0_LONG = IS_REP_G2 + STATES;
constexpr uint32_t POS_SLOT = IS_REP0_LONG + STATES * POS_STATES;
constexpr uint32_t SPEC_POS = POS_SLOT + (LENGTH_STATES << SLOT_BITS);
constexpr uint32_t ALIGN = SPEC_POS + FIRST_DIRECT_DISTANCE - FIRST_DIRECT_SLOT;
constexpr uint32_t LEN_CODER = ALIGN + (1 << ALIGN_BITS);
constexpr uint32_t REP_LEN_CODER = LEN_CODER + LENGTH_CODER_CELLS;
constexpr uint32_t LITERAL = REP_LEN_CODER + LENGTH_CODER_CELLS;
static_assert(LITERAL == 1846);

constexpr uint32_t prob_area_cells(const lzma_props& props) {
    return LITERAL + (LITERAL_CODER_CELLS << (props.lc + props.lp));
}

constexpr uint32_t prob_area_bytes(const lzma_props& props) {
    return prob_area_cells(props) * CELL_BYTES;
}
