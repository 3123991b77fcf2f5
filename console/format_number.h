#pragma once

#include <stdint.h>

// The longest number without fill: 32 binary digits and a sign.
constexpr int32_t NUMBER_LENGTH_MAX = 33;

// Writes `value` in `base` (2 to 36) as a field of at least `width` characters, without a NUL, and
// returns the field's length. A left-justified field is filled with spaces, whatever `pad` is.
[[nodiscard]] int32_t format_number(char* buffer, uint32_t value, uint32_t base, bool negative,
                                    int32_t width, bool left_justify, char pad, bool upper_case);
