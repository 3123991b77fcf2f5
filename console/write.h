#pragma once

#include <stdint.h>

// Sends `length` characters to the serial port, with a carriage return after each line feed.
// A text that is one NUL is not sent. The context is not used.
void console_write(uint32_t context, const char* text, int32_t length);
