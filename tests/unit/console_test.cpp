/*
 * Checks console output down to the characters that reach the UART. The tests drive three layers:
 * raw writes, the number formatter and the print function with its directives. The first and last
 * go through the shared host_port, which the helpers clear before each call and read afterwards. A
 * halt arrives as an exception, which becomes a mark at the end of the text, so a test can compare
 * what was sent before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/format_number.h"
#include "console/print.h"
#include "console/write.h"
#include "halt.h"
#include "uart_access.h"

namespace {

using namespace std::string_literals;

const std::string FATAL = "fatal error in lp_Print!<halt>";

// The length is passed apart from the text, so that negative lengths and NUL characters can be
// tried.
std::string written(const std::string& text, int32_t length) {
    host_port = {};
    console_write(0, text.data(), length);
    return host_port.wire();
}

template <class... Arguments>
std::string printed(const std::string& format, Arguments... arguments) {
    host_port = {};
    try {
        console_print(format.c_str(), arguments...);
    } catch (halted) {
        return host_port.wire() + "<halt>";
    }
    return host_port.wire();
}

TEST(ConsoleWrite, AddsCarriageReturnsAndDropsOnlyALoneNul) {
    // Only six characters are sent, so the c stays out. Each \n gains a \r behind it, even where a
    // \r already stands before it.
    EXPECT_EQ(written("a\nb\r\n\rc", 6), "a\n\rb\r\n\r\r");
    EXPECT_EQ(written("\xe9\x8a\xff", 3), "\xe9\x8a\xff");
    EXPECT_EQ(written("\0B"s, 2), "\0B"s);
    EXPECT_EQ(written("\0"s, 1), "");
    for (const int32_t length : {0, -1, INT32_MIN}) EXPECT_EQ(written("abc", length), "");
}

TEST(ConsoleWrite, StoresASignExtendedWordAndWaitsUntilItHasGone) {
    written("\xe9", 1);
    // The character is widened as a signed value: 0xe9 is -23, which is 0xffffffe9 as a word.
    EXPECT_EQ(host_port.last_word(), 0xffffffe9);
    EXPECT_TRUE(host_port.seen_empty());
}

TEST(FormatNumber, WritesExactlyTheField) {
    const struct {
        uint32_t value, base;
        bool negative;
        int32_t width;
        bool left_justify;
        char pad;
        bool upper_case;
        std::string field;
    } cases[] = {
        {0, 10, false, 0, false, ' ', false, "0"},
        {5, 10, true, 4, false, '0', false, "-005"},
        {5, 10, true, 4, true, '0', false, "-5  "},
        {7, 10, true, 4, false, '*', false, "**-7"},
        {123, 10, true, 4, false, '0', false, "-123"},
        {123, 10, true, 3, false, '0', false, "-123"},
        {5, 10, false, -3, false, ' ', false, "5"},
        {0x9af, 16, false, 5, false, '0', false, "009af"},
        {35, 36, false, 0, false, ' ', true, "Z"},
        {0xffffffff, 2, true, 0, false, ' ', false, '-' + std::string(32, '1')},
    };
    for (const auto& c : cases) {
        // The filler shows any byte written behind the field, a closing NUL included. The width is
        // a minimum, so -123 keeps its four characters in a field of 3.
        std::string buffer(40, '#');
        const int32_t length = format_number(buffer.data(), c.value, c.base, c.negative, c.width,
                                             c.left_justify, c.pad, c.upper_case);
        EXPECT_EQ(length, std::ssize(c.field));
        EXPECT_EQ(buffer, c.field + std::string(40 - c.field.size(), '#'));
    }
}

TEST(ConsolePrint, Conversions) {
    EXPECT_EQ(printed("%d|%5d|%-5d|%05d|%-05d|", -42, 42, 42, -42, 42),
              "-42|   42|42   |-0042|42   |");
    EXPECT_EQ(printed("%x|%X|%o|%O|%b|%u|%U|%D|%d", 0xbeef, 0xbeef, 8, 8, 5, -1, -1, -7, INT32_MIN),
              "beef|BEEF|10|10|101|4294967295|4294967295|-7|-2147483648");
    // Only the low byte of a %c argument counts: 0x141 prints as 0x41, an A.
    EXPECT_EQ(printed("%c|%3c|%-3c|%03c|", 0x141, 'B', 'C', 'D'), "A|  B|C  |  D|");
    EXPECT_EQ(printed("A%c%2cB", 0, 0), "A \0B"s);
    // A precision is read and then ignored, so %.2s still prints all of abc.
    EXPECT_EQ(printed("%s|%5s|%-5s|%2s|%.2s|%04s|%s|", "abc", "abc", "abc", "abc", "abc", "a", ""),
              "abc|  abc|abc  |abc|abc|   a||");
    EXPECT_EQ(printed("%s|", "a%c"), "a%c|");
}

TEST(ConsolePrint, ReadsADirectiveInOneFixedOrder) {
    // The order is l, minus, zero, width, precision, conversion. A character out of turn ends the
    // directive, is printed itself and takes no argument, so %08lx gives lx.
    EXPECT_EQ(printed("%lx|%l08x|%08lx|%l-3d|", 0x12, 0x12, 3), "12|00000012|lx|3  |");
    EXPECT_EQ(printed("%0-x|%--5d|%.3.4x|%00003d", 7), "-x|-5d|.4x|007");
    EXPECT_EQ(printed("%.d|%.10d|", 7, 8), "7|8|");
    EXPECT_EQ(printed("%%|%5q|%B|%C|%S|%+d|%\xe4|%d", 1), "%|q|B|C|S|+d|\xe4|1");
    EXPECT_EQ(printed("xyz%-0"), "xyz");
    // The width wraps at 32 bits: 4294967298 becomes 2, and 2147483648 becomes negative and pads
    // nothing.
    EXPECT_EQ(printed("%4294967298d|%2147483648s|", 5, "ab"), " 5|ab|");
}

TEST(ConsolePrint, HaltsOnAPieceOfMoreThan256Characters) {
    const std::string longest(256, 'x'), fill(255, ' ');
    // The limit holds for each run of plain text and each conversion by itself, so 512 characters
    // pass as two pieces. A piece that is too long halts before any of it is sent.
    EXPECT_EQ(printed(longest + "%s", longest.c_str()), longest + longest);
    EXPECT_EQ(printed("%256d%-256c", 5, 'c'), fill + "5c" + fill);

    EXPECT_EQ(printed("%d" + longest + "x", 7), "7" + FATAL);
    EXPECT_EQ(printed("%s", (longest + "x").c_str()), FATAL);
    EXPECT_EQ(printed("%257d", 5), FATAL);
    EXPECT_EQ(printed("%-257c", 'c'), FATAL);
    EXPECT_EQ(printed("%2147483647s", "ab"), FATAL);
}

}  // namespace
