// Sample data, and the streams that xz makes of it.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/files.h"

struct properties {
    uint32_t lc = 1, lp = 2, pb = 2;
};

inline bytes to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Noise, runs, and repeats from near and far: something for every path of the decoder.
bytes sample_data(size_t size);

// As xz writes it: the size not given, and an end marker.
bytes xz_stream(const bytes& data, properties props = {});

bytes with_size(bytes stream, uint64_t size);

inline bytes sized_stream(const bytes& data, properties props = {}) {
    return with_size(xz_stream(data, props), data.size());
}
