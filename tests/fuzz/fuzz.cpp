// Any bytes at all as the stream, through the header, the checks and the decoder.

#include <memory>

#include "host/decoder.h"
#include "host/figures.h"

// Room for lc + lp up to 8. Beyond that, filling the cells would be most of the work.
constexpr uint32_t PROB_AREA_ROOM = MIB;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* stream, size_t size) {
    if (open_stream({stream, size}, PROB_AREA_ROOM) == stream_fault::none) {
        const auto area = std::make_unique_for_overwrite<uint8_t[]>(kernel_bytes);
        static_cast<void>(decode_into(area.get()));
    }
    return 0;
}
