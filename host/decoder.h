// The loader's own checks and decoder, run on the host. Like the loader, these leave what the
// header says in kernel_bytes and stream_props.
#pragma once

#include <cstdint>
#include <span>

#include "boot/stream_check.h"
#include "boot/zeroed_storage.h"
#include "host/files.h"
#include "lzma/decode.h"

// Points the payload cursor at `stream`, which must outlive the decoding, and checks it.
stream_fault open_stream(std::span<const uint8_t> stream, uint32_t prob_area_room = UINT32_MAX);

// Decodes the open stream into the kernel_bytes bytes at `area`, which must be aligned as the heap
// aligns. prob_area is allocated at exactly its size, so that the address sanitizer sees one cell
// too many.
[[nodiscard]] decode_result decode_into(uint8_t* area);

struct decoding {
    decode_result result;
    bytes written;  // fewer than kernel_bytes after an end marker or a data error
};

decoding decode_open_stream();

// Writes a size into the header of a stream that has one.
void set_stated_size(bytes& stream, uint64_t size);
