// All of the loader's global variables.
#pragma once

#include <stdint.h>

struct lzma_props {
    uint32_t lc;  // bits of the previous byte that choose a literal coder, 0 to 8
    uint32_t lp;  // bits of the position that choose a literal coder, 0 to 4
    uint32_t pb;  // bits of the position that make the position state, 0 to 4
    uint32_t* prob_area;
};

extern uint32_t payload_left;       // stream bytes from payload_ptr to the end of the image
extern const uint8_t* payload_ptr;  // the next unread byte of the stream
extern lzma_props stream_props;
extern uint32_t kernel_bytes;  // the size that the stream's header states
extern uint32_t kernel_entry_addr;
