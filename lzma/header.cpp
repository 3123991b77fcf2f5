#include "lzma/header.h"

#include "boot/zeroed_storage.h"

namespace {

uint8_t payload_next_byte() {
    --payload_left;
    return *payload_ptr++;
}

uint32_t payload_next_word() {
    uint32_t word = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) word |= uint32_t{payload_next_byte()} << shift;
    return word;
}

// Leaves the remainder in `value`.
uint32_t take_quotient(uint32_t& value, uint32_t divisor) {
    uint32_t quotient = 0;
    for (; value >= divisor; value -= divisor) ++quotient;
    return quotient;
}

}  // namespace

bool lzma_read_header() {
    uint32_t properties = payload_next_byte();
    payload_next_word();  // the dictionary size: the dictionary here is the whole kernel area
    kernel_bytes = payload_next_word();
    payload_next_word();  // the size's high half
    if (properties >= PROPERTIES_VALUES) return false;

    stream_props.pb = take_quotient(properties, LP_VALUES * LC_VALUES);
    stream_props.lp = take_quotient(properties, LC_VALUES);
    stream_props.lc = properties;
    return true;
}
