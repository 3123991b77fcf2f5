#pragma once

enum class decode_result { DECODE_OK, DECODE_DATA_ERROR };
using enum decode_result;

// Decodes the input at the payload cursor, as lzma_read_header left it, into the kernel area,
// until kernel_bytes bytes are written or the end marker comes. Input that runs out, and a match
// that reaches back before the first byte, are data errors: decoding stops there and then.
[[nodiscard]] decode_result lzma_decode_image();
