// From the user's file to a stream that the loader's own decoder has been seen to decode.
// Anything else is refused.
#pragma once

#include <cstdint>
#include <string>

#include "boot/zeroed_storage.h"
#include "host/files.h"

struct checked_stream {
    bytes content;
    uint32_t kernel_bytes;
    lzma_props props;
};

checked_stream compress_kernel(const std::string& path);
checked_stream adopt_stream(const std::string& path);

// The image must end below the link address where it is loaded, or start-up's copy would overrun
// its own source.
void require_movable(const std::string& path, const std::string& what, uint64_t size);
