/*
 * Runs the decoder on streams from xz and from a test encoder that can also produce steps xz would
 * not write. A stream is first opened, which sets shared state, and then decoded from that state;
 * the result code and the bytes written are compared with what the encoder recorded. Later tests
 * cut streams short and flip their bits, and rely on the sanitizers to report any access out of
 * bounds.
 */
#include <gtest/gtest.h>

#include "host/decoder.h"
#include "tests/encoder.h"
#include "tests/streams.h"

namespace {

// Input, output and cells are each allocated at exactly their size, so the address sanitizer
// checks every bound in every test.
decoding decode(const bytes& stream) {
    // The copy has to live until decoding ends, because open_stream keeps a pointer into it. It
    // also drops spare capacity that a resized vector may hold.
    const bytes exact(stream);
    EXPECT_EQ(open_stream(exact), stream_fault::none);
    return decode_open_stream();
}

void expect_decoding(const bytes& stream, decode_result result, const bytes& written) {
    const decoding decoded = decode(stream);
    EXPECT_EQ(decoded.result, result);
    EXPECT_EQ(decoded.written, written);
}

bytes first(const bytes& all, size_t count) {
    return {all.begin(), all.begin() + count};
}

TEST(Decode, RestoresWhatXzCompressed) {
    const bytes data = sample_data(300'000);
    for (const properties props : {properties{1, 2, 2}, {3, 0, 2}, {0, 0, 0}, {4, 0, 4}, {0, 4, 1}})
        expect_decoding(sized_stream(data, props), DECODE_OK, data);
}

TEST(Decode, HandlesEveryKindOfStepWithPropertiesBeyondXz) {
    // xz accepts only lc + lp up to 4, so the first three sets can come from the test encoder
    // alone.
    for (const properties props : {properties{8, 4, 4}, {8, 0, 0}, {5, 3, 3}, {1, 2, 2}}) {
        const encoder e = random_steps(props, 5000);
        expect_decoding(e.stream(), DECODE_OK, e.data());
    }
}

TEST(Decode, ReadsADirectBitAsOneWhenTheCodeEqualsTheRange) {
    // The encoder counts distances from 1, so 145 is stored as 144. LZMA codes stored distances
    // from 128 up partly with direct bits. The first match brings the data to 152 bytes, enough to
    // reach back that far.
    const encoder e = encoder().literals("ab").match(2, 150).match(145, 2);
    expect_decoding(e.stream(), DECODE_OK, e.data());
}

TEST(Decode, ReachesBackAcrossTheLargestKernel) {
    // The loop stops with at most 0x17a0000 - 3 bytes, which leaves room for the last match of
    // two. That match goes back to the very first byte and copies "ab", which differs from the run
    // of c before it, so a wrong distance would show.
    encoder e = encoder().literals("abc");
    while (e.data().size() < 0x17a0000 - 273 - 2) e.repeat(0, 273);
    e.match(e.data().size(), 2);
    expect_decoding(e.stream(), DECODE_OK, e.data());
}

TEST(Decode, EndsWhereTheStreamSays) {
    const auto ab = [] { return encoder().literals("ab"); };
    // The steps and the stated size are chosen apart, so either can end the data first. A match at
    // distance 0 is the end marker, whatever its length, since 0 - 1 wraps to 0xffffffff. The four
    // remembered distances start as 1, which is valid only once a byte has been written.
    const struct {
        const char* name;
        encoder steps;
        uint32_t stated_size;
        decode_result result;
        std::string written;
    } cases[] = {
        {"overlap, from the first byte", ab().match(2, 5), 7, DECODE_OK, "abababa"},
        {"longest match", ab().match(1, 273), 275, DECODE_OK, "a" + std::string(274, 'b')},
        {"match cut by the size", ab().match(2, 10), 5, DECODE_OK, "ababa"},
        {"match cut to one byte", ab().match(2, 2), 3, DECODE_OK, "aba"},
        {"early end marker", ab().end_marker().literals("cd"), 4, DECODE_OK, "ab"},
        {"end marker of another length", ab().match(0, 3), 4, DECODE_OK, "ab"},
        {"end marker first", encoder().end_marker(), 4, DECODE_OK, ""},
        {"bad step behind the size", ab().match(9, 2), 2, DECODE_OK, "ab"},
        {"unused distances are 1", ab().repeat(3, 2).repeat(3, 2).repeat(3, 2).repeat(3, 2), 10,
         DECODE_OK, "abbbbbbbbb"},
        {"distance one too far", ab().match(3, 2), 4, DECODE_DATA_ERROR, "ab"},
        {"distance with the top bit", ab().match(0x80000001, 2), 4, DECODE_DATA_ERROR, "ab"},
        {"largest distance", ab().match(0xffffffff, 2), 4, DECODE_DATA_ERROR, "ab"},
        {"match first", encoder().match(1, 2), 2, DECODE_DATA_ERROR, ""},
        {"repeat first", encoder().repeat(0, 2), 2, DECODE_DATA_ERROR, ""},
        {"older repeat first", encoder().repeat(3, 2), 2, DECODE_DATA_ERROR, ""},
        {"one-byte repeat first", encoder().repeat_one_byte(), 1, DECODE_DATA_ERROR, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_decoding(c.steps.stream(c.stated_size), c.result, to_bytes(c.written));
    }
}

TEST(Decode, IgnoresTheFirstCodeByteAndLeftoverInput) {
    const encoder e = random_steps({}, 20);
    bytes stream = e.stream();
    // Byte 13 is the first one behind the header, and LZMA gives it no meaning.
    stream[13] = 0xff;
    stream.resize(stream.size() + 9, 0x5a);
    expect_decoding(stream, DECODE_OK, e.data());
}

// The last byte is needed either by a bit or only by the end test. Many streams show both.
TEST(Decode, NeedsTheLastByteAndNoMore) {
    int seen_by_the_end_test = 0;
    for (int steps = 1; steps < 60; ++steps) {
        for (const bool marker : {false, true}) {
            encoder e = random_steps({}, steps);
            if (marker) e.end_marker();
            // With a marker the stated size is one byte too large. Otherwise the decoder would
            // stop at the size and not read the marker.
            const bytes stream = e.stream(e.data().size() + marker);
            expect_decoding(stream, DECODE_OK, e.data());

            const decoding cut = decode(first(stream, stream.size() - 1));
            EXPECT_EQ(cut.result, DECODE_DATA_ERROR) << steps;
            // Counts the cuts that lost no data and still failed, where only the end test missed
            // the byte.
            seen_by_the_end_test += !marker && cut.written == e.data();
        }
    }
    EXPECT_GT(seen_by_the_end_test, 0);
}

TEST(Decode, FailsAtEveryCutHavingWrittenOnlyWhatIsRight) {
    const encoder e = random_steps({}, 400);
    const bytes stream = e.stream();
    // Cuts start at 13 because open_stream refuses anything shorter, and decode() expects it to
    // succeed.
    for (size_t size = 13; size < stream.size(); ++size) {
        const decoding cut = decode(first(stream, size));
        ASSERT_EQ(cut.result, DECODE_DATA_ERROR) << size;
        ASSERT_EQ(cut.written, first(e.data(), cut.written.size())) << size;
    }
}

// Damage may go unnoticed. What it may not do is make the sanitizers speak.
TEST(Decode, StaysInBoundsWithAnyBitFlipped) {
    const bytes intact = random_steps({}, 100).stream();
    int decoded = 0, data_errors = 0;
    for (size_t bit = 0; bit < 8 * intact.size(); ++bit) {
        bytes stream = intact;
        stream[bit / 8] ^= 1 << bit % 8;
        // A flip in the header can make the stream invalid before decoding starts. The two counts
        // below make sure that enough flips get past this point to reach both outcomes.
        if (open_stream(stream) != stream_fault::none) continue;
        ++(decode_open_stream().result == DECODE_OK ? decoded : data_errors);
    }
    EXPECT_GT(decoded, 0);
    EXPECT_GT(data_errors, 0);
}

}  // namespace
