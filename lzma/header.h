// The stream's header: the properties byte, then the dictionary size (32 bits) and the decoded
// size (64 bits), both little-endian.
#pragma once

#include <stdint.h>

constexpr uint32_t SIZE_FIELD_OFFSET = 1 + 4;
constexpr uint32_t HEADER_SIZE = SIZE_FIELD_OFFSET + 8;

// The properties byte is (pb * LP_VALUES + lp) * LC_VALUES + lc.
constexpr uint32_t LC_VALUES = 9;
constexpr uint32_t LP_VALUES = 5;
constexpr uint32_t PB_VALUES = 5;
constexpr uint32_t PROPERTIES_VALUES = LC_VALUES * LP_VALUES * PB_VALUES;

// Takes HEADER_SIZE bytes, which must be there, from the payload cursor and sets kernel_bytes.
// Returns whether the properties byte is valid, and only then sets lc, lp and pb of stream_props.
[[nodiscard]] bool lzma_read_header();
