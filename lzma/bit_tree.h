// Numbers coded as a walk down a binary tree of cells. The root is node 1, and from node n a bit
// leads to node 2n + bit. As in range_decoder.h, false means that the input has run out.
#pragma once

#include <stdint.h>

#include "lzma/cells.h"
#include "lzma/range_decoder.h"

struct tree_walk {
    uint32_t* tree;
    uint32_t offset = CELL_BYTES;  // the node, counted in bytes to save a shift for each bit
};

// Done in integers, or the compiler takes `cells` apart and adds it up again for each bit.
inline uint32_t* bytes_on(uint32_t* cells, uint32_t offset) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(cells) + offset);
}

inline bool at_leaf(const tree_walk& walk, uint32_t bits) {
    return walk.offset >= CELL_BYTES << bits;
}

// One level down, on the cell that lies `skip` cells on from the node.
[[nodiscard]] inline bool rc_descend(range_decoder& rc, tree_walk& walk, bool& bit,
                                     uint32_t skip = 0) {
    if (!rc_decode_bit(rc, bytes_on(walk.tree, walk.offset)[skip], bit)) return false;
    walk.offset *= 2;
    if (bit) walk.offset += CELL_BYTES;  // joins rc_decode_bit's branch, so `bit` is never formed
    return true;
}

// The rest of the way, as a loop. The first bit is the most significant.
[[nodiscard]] inline bool rc_finish_tree(range_decoder& rc, tree_walk walk, uint32_t bits,
                                         uint32_t& value) {
    bool bit;
    while (!at_leaf(walk, bits))
        if (!rc_descend(rc, walk, bit)) return false;
    value = walk.offset / CELL_BYTES - (1 << bits);
    return true;
}

// The whole way, unrolled to save a test and a jump for each bit. A level's first node, 2^level,
// is then a constant in the load, so the walk counts from there and ends on the value itself.
[[nodiscard]] inline bool rc_decode_tree(range_decoder& rc, uint32_t* tree, uint32_t bits,
                                         uint32_t& value) {
    tree_walk walk = {.tree = tree, .offset = 0};
    bool bit;
#pragma GCC unroll 8
    for (uint32_t level = 0; level < bits; ++level)
        if (!rc_descend(rc, walk, bit, 1 << level)) return false;
    value = walk.offset / CELL_BYTES;
    return true;
}

// The first bit is the least significant. The number is added to `sum`, which saves a register.
// The compiler unrolls this only where `bits` is a constant.
[[nodiscard]] inline bool rc_decode_reverse_tree(range_decoder& rc, uint32_t* tree, uint32_t bits,
                                                 uint32_t& sum) {
    tree_walk walk = {tree};
    bool bit;
    const uint32_t values = 1 << bits;
#pragma GCC unroll 4
    for (uint32_t weight = 1; weight != values; weight <<= 1) {
        if (!rc_descend(rc, walk, bit)) return false;
        if (bit) sum += weight;
    }
    return true;
}
