/*
 * Checks how a stream's 13-byte header is taken apart and which fault is reported when it cannot
 * be used. Each test calls open_stream and then looks at its return value or at the shared
 * variables it sets for the decoder.
 */
#include <gtest/gtest.h>

#include "host/decoder.h"
#include "tests/streams.h"

namespace {

bytes header(uint8_t properties, uint64_t size) {
    bytes stream(13, 0xee);
    stream[0] = properties;
    return with_size(stream, size);
}

TEST(Header, TakesThirteenBytesAndTheLowHalfOfTheSize) {
    const bytes stream = {0x6d, 0xff, 0xff, 0xff, 0xff, 0xa1, 0x85, 0xf3, 0, 1, 2, 3, 4, 0, 0};
    EXPECT_EQ(open_stream(stream), stream_fault::none);
    // Size bytes a1 85 f3 00 are read lowest first, and the high half 01 02 03 04 is left out.
    EXPECT_EQ(kernel_bytes, 0xf385a1u);
    EXPECT_EQ(payload_ptr, &stream[13]);
    EXPECT_EQ(payload_left, 2u);
}

TEST(Header, SplitsEveryValidPropertiesByteAndRefusesTheRest) {
    for (uint32_t p = 0; p < 256; ++p) {
        SCOPED_TRACE(p);
        // Valid bytes are (pb * 5 + lp) * 9 + lc, and 9 * 5 * 5 gives 225 of them. 0x6d is 109: lc
        // 1, lp 2, pb 2.
        const bool valid = p < 225;
        EXPECT_EQ(open_stream(header(p, 7)), valid ? stream_fault::none : stream_fault::properties);
        EXPECT_EQ(kernel_bytes, 7u);
        EXPECT_EQ(stream_props.lc, valid ? p % 9 : 0);
        EXPECT_EQ(stream_props.lp, valid ? p % 45 / 9 : 0);
        EXPECT_EQ(stream_props.pb, valid ? p / 45 : 0);
    }
}

TEST(StreamCheck, ReadsNothingOfAShortHeader) {
    for (size_t size = 0; size < 13; ++size) {
        EXPECT_EQ(open_stream(bytes(size, 0xff)), stream_fault::short_header);
        EXPECT_EQ(payload_left, size);
    }
}

TEST(StreamCheck, GivesTheFirstLimitThatIsBroken) {
    using enum stream_fault;
    // The memory limits equal 4 * (1846 + 768 * 2^(lc + lp)): 0x6d has lc + lp = 3 and needs
    // 31,960. Rows that break several limits show the order: properties, kernel size, memory.
    const struct {
        uint8_t properties;
        uint32_t size, room;
        stream_fault expected;
    } cases[] = {
        {0x00, 1, 10'456, none},
        {0x00, 1, 10'455, memory},
        {0x6d, 0x17a0000, 31'960, none},
        {0x6d, 0x17a0000, 31'959, memory},
        {0xe0, 1, 12'590'296, none},
        {0xe0, 1, 12'590'295, memory},
        {0x6d, 0, 0, kernel_size},
        {0x6d, 0x17a0001, 0, kernel_size},
        {0x6d, 0x80000000, 0, kernel_size},
        {0x6d, 0xffffffff, 0, kernel_size},
        {0xe1, 0, 0, properties},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open_stream(header(c.properties, c.size), c.room), c.expected)
            << "row " << &c - cases;
}

}  // namespace
