/*
 * Formats console output in the manner of printf and sends it piece by piece. lp_Print() sends
 * plain text straight from the format; for a directive, parse_directive() reads the fields, and
 * send_number() or send_text() lays the result out in a buffer on lp_Print()'s stack. A piece
 * longer than PRINT_PIECE_MAX halts the loader.
 */
#include "console/print.h"

#include <stdarg.h>

#include "console/format_number.h"
#include "console/write.h"
#include "halt.h"

// The piece that closes every format. The linker script places it by this name.
extern const char empty_text[4] = {};

namespace {

struct directive {
    bool left_justify;
    char pad;
    int32_t width;
    char conversion;
};

void send(const char* piece, int32_t length) {
    console_write(0, piece, length);
}

// Has to be called before the buffer is filled, as the functions that fill it do not check its
// size.
void require_fit(int32_t length) {
    if (length <= PRINT_PIECE_MAX) return;
    const char* const message = "fatal error in lp_Print!";
    send(message, __builtin_strlen(message));
    halt();
}

// The number of characters before `stop` or the NUL.
int32_t length_up_to(const char* text, char stop) {
    int32_t length = 0;
    while (text[length] != '\0' && text[length] != stop) ++length;
    return length;
}

bool skip(const char*& format, char character) {
    if (*format != character) return false;
    ++format;
    return true;
}

// Wraps modulo 2^32.
uint32_t parse_digits(const char*& format) {
    uint32_t value = 0;
    while (*format >= '0' && *format <= '9') value = value * 10 + (*format++ - '0');
    return value;
}

// Starts behind the "%" and leaves `format` on the conversion character.
directive parse_directive(const char*& format) {
    directive d;
    skip(format, 'l');
    d.left_justify = skip(format, '-');
    d.pad = skip(format, '0') ? '0' : ' ';
    d.width = static_cast<int32_t>(parse_digits(format));
    // A precision is read and dropped, so "%.3d" prints like "%d".
    if (skip(format, '.')) parse_digits(format);
    d.conversion = *format;
    return d;
}

// 0 for a conversion that is not numeric.
uint32_t base_of(char conversion) {
    if (conversion == 'b') return 2;
    // Sets the bit that makes a letter lower case: 'X', 0x58, becomes 'x', 0x78. 'b' is tested
    // before this, so 'B' is not numeric.
    const char letter = conversion | ('a' - 'A');
    if (letter == 'o') return 8;
    if (letter == 'd' || letter == 'u') return 10;
    if (letter == 'x') return 16;
    return 0;
}

void send_number(char* field, const directive& d, uint32_t base, uint32_t word) {
    static_assert(NUMBER_LENGTH_MAX <= PRINT_PIECE_MAX, "so only the width can be too much");
    require_fit(d.width);
    const bool is_signed = d.conversion == 'd' || d.conversion == 'D';
    const bool negative = is_signed && static_cast<int32_t>(word) < 0;
    // Unsigned negation gives the magnitude: 0xfffffffb becomes 5. It also holds for 0x80000000,
    // which stays as it is and prints as -2147483648.
    send(field, format_number(field, negative ? -word : word, base, negative, d.width,
                              d.left_justify, d.pad, d.conversion == 'X'));
}

void send_text(char* field, const directive& d, const char* text, int32_t text_length) {
    const int32_t length = d.width > text_length ? d.width : text_length;
    require_fit(length);
    // Right-justified text starts after the fill: three characters in a width of 6 start at 3.
    const int32_t start = d.left_justify ? 0 : length - text_length;
    for (int32_t i = 0; i < length; ++i)
        field[i] = i >= start && i < start + text_length ? text[i - start] : ' ';
    send(field, length);
}

void lp_Print(const char* format, va_list arguments) {
    char field[PRINT_PIECE_MAX];
    for (;;) {
        const int32_t run = length_up_to(format, '%');
        require_fit(run);
        send(format, run);
        format += run;
        if (!skip(format, '%')) break;

        const directive d = parse_directive(format);
        // The format ended within a directive. Going on without the step below keeps `format` on
        // the NUL, where the next round stops.
        if (d.conversion == '\0') continue;
        if (const uint32_t base = base_of(d.conversion)) {
            send_number(field, d, base, va_arg(arguments, uint32_t));
        } else if (d.conversion == 'c') {
            const char character = static_cast<char>(va_arg(arguments, uint32_t));
            send_text(field, d, &character, 1);
        } else if (d.conversion == 's') {
            const char* const text = va_arg(arguments, const char*);
            send_text(field, d, text, length_up_to(text, '\0'));
        } else {
            // Any other character is sent as it is and takes no argument, which is how "%%" prints
            // a "%".
            send(format, 1);
        }
        ++format;
    }
    send(empty_text, 1);
}

}  // namespace

void console_print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    lp_Print(format, arguments);
    va_end(arguments);
}
