// The real image on the emulated board. Addresses and sizes are spelt out, so that a wrong
// constant in the loader's headers cannot agree with itself.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/encoder.h"
#include "tests/system/linked_image.h"

namespace {

const std::string BANNER =
    "\n\r\n\rKelvara kernel loader for AR7XXX/AR9XXX\n\r"
    "Unpacks an LZMA-compressed kernel and starts it\n\r";
const std::string DECODED = BANNER + "Decompressing kernel... done!\n\r";
const std::string STARTED = DECODED + "Starting kernel at 80060000...\n\r\n\r";
const std::string HALTED = "\n\rSystem halted!\n\r";

using ops = std::vector<control_op>;

ops processor_set_up(uint32_t status) {
    constexpr auto mtc0 = control_op::mtc0, ehb = control_op::ehb;
    return {{mtc0, 18, 0},      {mtc0, 19, 0}, {mtc0, 13, 0},
            {mtc0, 12, status}, {ehb},         {mtc0, 16, 0x80008483},
            {mtc0, 9, 0},       {mtc0, 11, 0}, {ehb}};
}

void add_cache_walk(ops& all, uint32_t line, uint32_t end, uint32_t console_length) {
    for (; line < end; line += 32) {
        all.push_back({control_op::cache, 0x15, line, console_length});
        all.push_back({control_op::cache, 0x10, line, console_length});
    }
}

// Up to the main sequence, from the usual load address.
ops start_up_ops(const linked_image& image) {
    ops all = processor_set_up(0x1040ff00);
    add_cache_walk(all, 0x81800000, image.layout.payload_end, 0);
    all.push_back({control_op::sync});
    return all;
}

bool ram_holds(const boot_report& report, uint32_t address, std::span<const uint8_t> content) {
    return std::ranges::equal(content, std::span(&report.ram[physical(address)], content.size()));
}

void expect_started(const boot_report& report, const bytes& kernel) {
    EXPECT_EQ(report.end, ending::kernel_entered) << report.account;
    EXPECT_EQ(report.console, STARTED);
    EXPECT_TRUE(ram_holds(report, 0x80060000, kernel));
    EXPECT_EQ(report.kernel_bytes_stored, kernel.size());
}

TEST(Boot, MovesDecodesAndWritesBackEachLineOnce) {
    for (const uint32_t size : {1, 32, 33, 200'000, 0x17a0000}) {
        SCOPED_TRACE(size);
        bytes kernel = sample_data(std::min(size, 200'000u));
        kernel.resize(size, 0x77);
        const linked_image image(sized_stream(kernel));
        const boot_report report = boot(image.setup);
        expect_started(report, kernel);
        EXPECT_TRUE(ram_holds(report, 0x81800000, elf_file(image.setup.image).segment()));

        ops expected = start_up_ops(image);
        add_cache_walk(expected, 0x80060000, 0x80060000 + size, DECODED.size());
        EXPECT_TRUE(report.control_ops == expected);
    }
}

TEST(Boot, DecodesEveryKindOfStepWithTheLargestProperties) {
    const encoder e = random_steps({8, 4, 4}, 5000);
    expect_started(boot(linked_image(e.stream(), 37).setup), e.data());
}

TEST(Boot, WritesBackTheStatedSizeAfterAnEarlyEndMarker) {
    const bytes kernel = sample_data(100);
    const linked_image image(with_size(xz_stream(kernel), 1000));
    const boot_report report = boot(image.setup);
    expect_started(report, kernel);
    EXPECT_EQ(report.control_ops.back().value, 0x80060000 + 992);
}

TEST(Boot, SetsUpTheProcessorAndDoesNotMoveFromTheLinkAddress) {
    const bytes kernel = sample_data(20);
    linked_image image(sized_stream(kernel));
    image.setup.load_address = 0x81800000;
    const struct {
        uint32_t status, config_k0, status_written;
    } cases[] = {
        {0x00400004, 2, 0x10400000}, {0x0000ff01, 7, 0x1000ff00}, {0x3000001f, 0, 0x30000000}};

    for (const auto& c : cases) {
        image.setup.status = c.status;
        image.setup.config_k0 = c.config_k0;
        const boot_report report = boot(image.setup);
        expect_started(report, kernel);

        ops expected = processor_set_up(c.status_written);
        add_cache_walk(expected, 0x80060000, 0x80060020, DECODED.size());
        EXPECT_EQ(report.control_ops, expected);
    }
}

TEST(Boot, MovesFromAnyWordBoundaryWithOrWithoutACopyTail) {
    const bytes kernel = sample_data(100);
    for (const uint32_t past_a_line : {0, 1, 31}) {
        linked_image image(padded(sized_stream(kernel), 0x4000 - loader_bytes() + past_a_line));
        EXPECT_EQ(image.layout.zeroed_start, past_a_line ? 0x81804020 : 0x81804000);
        for (const uint32_t address : {0x80100004, 0x81c00000}) {
            image.setup.load_address = address;
            const boot_report report = boot(image.setup);
            expect_started(report, kernel);
            EXPECT_TRUE(ram_holds(report, 0x81800000, elf_file(image.setup.image).segment()));
        }
    }
}

TEST(Boot, HandsOverTheArgumentsAndTheStackByAJump) {
    linked_image image(sized_stream(sample_data(100)));
    image.setup.boot_args = {0xffffffff, 0, 0x80000001, 0x12345678};
    const boot_report report = boot(image.setup);
    const auto& registers = report.registers_at_hand_off;

    for (int i = 0; i < 4; ++i) EXPECT_EQ(registers[REG_A0 + i], image.setup.boot_args[i]);
    EXPECT_EQ(registers[REG_SP], image.layout.zeroed_start + 32 + 0x2000 - 16);
    EXPECT_EQ(registers[REG_RA], 0u);
    EXPECT_EQ(registers[REG_GP], report.registers_at_entry[REG_GP]);
}

TEST(Boot, StartUpWritesOnlyItsScratchRegisters) {
    const boot_report report = boot(linked_image(sized_stream(sample_data(100))).setup);
    for (int i = 0; i < REGISTERS; ++i) {
        if ((i >= REG_T0 && i <= REG_T3) || i == REG_SP || i == REG_RA) continue;
        EXPECT_EQ(report.registers_at_main[i], report.registers_at_entry[i]) << "register " << i;
    }
}

TEST(Boot, StartsEveryCellAtOneHalf) {
    const linked_image no_bits(padded(sized_stream(sample_data(100)), 13));
    bytes cells(31'960);
    for (size_t i = 0; i < cells.size(); i += 4) cells[i + 2] = 0x04;
    EXPECT_TRUE(ram_holds(boot(no_bits.setup), no_bits.layout.stack_top, cells));
}

TEST(Boot, KeepsToItsSizeAndStackBudgets) {
    const boot_report report = boot(linked_image(sized_stream(sample_data(100))).setup);
    EXPECT_LE(report.loader_bytes, 8192u);
    EXPECT_LE(report.deepest_stack, 464u);
}

TEST(Boot, HaltsOnABadHeaderWithTheKernelAreaUntouched) {
    const bytes good = sized_stream(sample_data(100));
    bytes bad_properties = with_size(good, 0);
    bad_properties[0] = 225;
    const struct {
        bytes stream;
        std::string message;
    } cases[] = {
        {{}, "Incomplete LZMA stream header!"},
        {padded(bad_properties, 12), "Incomplete LZMA stream header!"},
        {bad_properties, "Incorrect LZMA stream properties!"},
        {with_size(good, 0), "Incorrect kernel size!"},
        {with_size(good, 0x17a0001), "Incorrect kernel size!"},
        {with_size(good, UINT64_MAX), "Incorrect kernel size!"},
        {encoder({8, 4, 4}).literal(1).stream(), "Not enough memory to decompress!"},
    };
    for (const auto& c : cases) {
        const linked_image image(c.stream);
        const boot_report report = boot(image.setup);
        EXPECT_EQ(report.end, ending::loader_halted) << report.account;
        EXPECT_EQ(report.console, BANNER + c.message + "\n\r" + HALTED);
        EXPECT_TRUE(ram_holds(report, 0x80060000, elf_file(image.setup.image).segment()));
    }
}

TEST(Boot, UsesRamToItsLastLineAndNoFurther) {
    const bytes kernel = sample_data(100), stream = sized_stream(kernel);
    const uint32_t longest = longest_stream_for(25);
    expect_started(boot(linked_image(padded(stream, longest), 25).setup), kernel);
    EXPECT_EQ(boot(linked_image(padded(stream, longest + 1), 25).setup).console,
              BANNER + "Not enough memory to decompress!\n\r" + HALTED);
}

TEST(Boot, HaltsOnADataErrorWithoutWritingBack) {
    const bytes whole = random_steps({}, 200).stream();
    for (const bytes& stream : {padded(whole, 13), padded(whole, whole.size() - 1),
                                encoder().literals("ab").match(3, 2).stream(),
                                encoder().literals("ab").match(0x80060003, 2).stream()}) {
        const linked_image image(stream);
        const boot_report report = boot(image.setup);
        EXPECT_EQ(report.end, ending::loader_halted) << report.account;
        EXPECT_EQ(report.console,
                  BANNER + "Decompressing kernel... failed, data error!\n\r" + HALTED);
        EXPECT_TRUE(report.control_ops == start_up_ops(image));
    }
}

}  // namespace
