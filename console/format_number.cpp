#include "console/format_number.h"

namespace {

void reverse(char* first, char* last) {
    for (; first < last; ++first, --last) {
        const char kept = *first;
        *first = *last;
        *last = kept;
    }
}

}  // namespace

// Division yields the last digit first, so the field is built back to front and then reversed.
int32_t format_number(char* buffer, uint32_t value, uint32_t base, bool negative, int32_t width,
                      bool left_justify, char pad, bool upper_case) {
    int32_t length = 0;
    do {
        const uint32_t digit = value % base;
        buffer[length++] = digit < 10 ? '0' + digit : (upper_case ? 'A' : 'a') + digit - 10;
        value /= base;
    } while (value != 0);

    // Zeros go between the sign and the digits, any other pad before the sign.
    if (!left_justify && pad == '0')
        while (length + negative < width) buffer[length++] = '0';
    if (negative) buffer[length++] = '-';
    if (!left_justify)
        while (length < width) buffer[length++] = pad;

    reverse(buffer, buffer + length - 1);
    while (length < width) buffer[length++] = ' ';
    return length;
}
