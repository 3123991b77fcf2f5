// Formatted print.
//
// A directive is  %[l][-][0][width][.digits]conversion,  in that order. The "l" and the precision
// are skipped. Conversions: d D (signed), u U, o O, x X, b (binary), c, s; any other character
// prints as itself and takes no argument.
#pragma once

#include <stdint.h>

// The longest literal run or field. A longer one prints a fatal message and halts the loader.
constexpr int32_t PRINT_PIECE_MAX = 256;

void console_print(const char* format, ...);
