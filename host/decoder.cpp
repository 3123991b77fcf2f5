/*
 * Runs the loader's header check and decoder on buffers that the host allocates. open_stream must
 * come first, because it points the payload cursor and sets the globals that the decoding
 * functions size their buffers by.
 */
#include "host/decoder.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "areas.h"
#include "lzma/cells.h"
#include "lzma/header.h"

stream_fault open_stream(std::span<const uint8_t> stream, uint32_t prob_area_room) {
    payload_ptr = stream.data();
    payload_left = stream.size();
    kernel_bytes = 0;
    stream_props = {};
    return check_stream(prob_area_room);
}

decode_result decode_into(uint8_t* area) {
    assert(reinterpret_cast<uintptr_t>(area) % POS_STATES == 0);
    const auto cells = std::make_unique_for_overwrite<uint32_t[]>(prob_area_cells(stream_props));
    // The cells are freed on return, so prob_area is valid only during this call.
    prob_area = cells.get();
    host_kernel_area = area;
    return lzma_decode_image();
}

// The decoder does not say how far it got. Decoded over two different fills, the areas agree
// exactly as far as it wrote.
decoding decode_open_stream() {
    bytes area(kernel_bytes, 0x00), other(kernel_bytes, 0xff);
    const decode_result result = decode_into(area.data());
    static_cast<void>(decode_into(other.data()));
    area.erase(std::ranges::mismatch(area, other).in1, area.end());
    return {result, std::move(area)};
}

void set_stated_size(bytes& stream, uint64_t size) {
    // Least significant byte first: 0x0102 becomes 02 01, then zeros.
    for (uint32_t i = SIZE_FIELD_OFFSET; i < HEADER_SIZE; ++i, size >>= 8)
        stream.at(i) = static_cast<uint8_t>(size);
}
