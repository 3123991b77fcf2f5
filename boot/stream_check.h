// The tests that keep the decoder inside its areas, whatever the stream says.
#pragma once

#include <stdint.h>

enum class stream_fault { none, short_header, properties, kernel_size, memory };

// Reads the header at the payload cursor and gives the first reason not to decode the stream.
// `prob_area_room` is the number of bytes of RAM from the start of prob_area on.
[[nodiscard]] stream_fault check_stream(uint32_t prob_area_room);
