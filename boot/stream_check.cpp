/*
 * Reads the stream's header and holds its claims against the room there is, stopping at the first
 * that fails, since later tests need the header's values.
 */
#include "boot/stream_check.h"

#include "boot/memory_map.h"
#include "boot/zeroed_storage.h"
#include "lzma/cells.h"
#include "lzma/header.h"

stream_fault check_stream(uint32_t prob_area_room) {
    if (payload_left < HEADER_SIZE) return stream_fault::short_header;
    if (!lzma_read_header()) return stream_fault::properties;
    if (kernel_bytes == 0 || kernel_bytes > KERNEL_AREA_SIZE) return stream_fault::kernel_size;
    if (prob_area_bytes(stream_props) > prob_area_room) return stream_fault::memory;
    return stream_fault::none;
}
