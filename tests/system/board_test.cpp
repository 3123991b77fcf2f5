// The board's own rules: every other test of the image leans on them.

#include <gtest/gtest.h>

#include "tests/streams.h"
#include "tests/system/linked_image.h"

namespace {

// Boots an image in which this assembly takes the place of a routine.
boot_report boot_with(const char* routine, const std::string& assembly,
                      uint32_t load_address = 0x80060000) {
    linked_image image(sized_stream(sample_data(100)));
    const std::string source = image.folder / "main.s", code = image.folder / "main.bin";
    write_file(source,
               to_bytes(".set noreorder; lui $8, 0x8006; lui $9, 0xb802\n" + assembly + "\n"));
    run_command("mips-linux-gnu-as -march=74kc " + source + " -o " + code +
                " && mips-linux-gnu-objcopy -O binary -j .text " + code);

    bytes file = read_file(image.setup.image);
    const uint32_t offset = elf_file(image.setup.symbols).symbol(routine) - 0x81800000;
    std::ranges::copy(read_file(code), &file[0x1000 + offset]);
    image.setup.load_address = load_address;
    write_file(image.setup.image, file);
    return boot(image.setup);
}

TEST(Board, FaultsALoaderThatBreaksARule) {
    const std::pair<const char*, const char*> cases[] = {
        {"sb $0, -1($8)", "outside the loader's areas"},
        {"sb $0, 100($8)", "outside the loader's areas"},
        {"sw $0, 0($sp)", "outside the loader's areas"},
        {"sw $0, 16+31960($sp)", "outside the loader's areas"},
        {"lui $8, 0x8180; sw $0, 0($8)", "outside the loader's areas"},
        {"lui $8, 0xa006; sw $0, 0($8)", "outside the loader's areas, to 0xa0060000"},
        {"lui $2, 0x2000; mtc0 $2, $12; ehb; swxc1 $f0, $2($8)", "areas, to 0xa0060000"},
        {"lui $9, 0x9802; sw $0, 0($9)", "outside the loader's areas, to 0x98020000"},
        {"sw $0, 0($8); jr $8; cache 0x15, 0($8)", "not written back"},
        {"sw $0, 0($8); cache 0x10, 0($8); jr $8; cache 0x15, 0($8)", "not written back"},
        {"sw $0, 0($9)", "without waiting"},
        {"lw $2, 0x14($9); sw $0, 0($9)", "without waiting"},
        {"lw $2, 0x0c($9)", "absent serial register"},
        {"lb $2, 0x14($9)", "not a word"},
        {"lui $9, 0x9802; lw $9, 0x14($9)", "not through the uncached window"},
        {"jr $ra; nop", "out of the loader's code"},
        {"1: nop; b 1b; nop", "does not end"},
        {"lui $8, 0x8200; lw $2, 0($8)", "this board lacks"},
        {"syscall", "exception"},
    };
    for (const auto& [assembly, complaint] : cases) {
        const boot_report report = boot_with("boot_main", assembly);
        EXPECT_EQ(report.end, ending::loader_faulted) << assembly;
        EXPECT_NE(report.account.find(complaint), std::string::npos) << report.account;
    }
}

TEST(Board, FaultsAStartUpThatStraysOrLeavesItsWorkUndone) {
    const std::string to_main = "li $8, " + hex(linked_image({}).layout.boot_main) + "; jr $8; nop";
    EXPECT_NE(boot_with("startup", "sw $0, 64($8)").account.find("outside the loader's areas"),
              std::string::npos);
    EXPECT_NE(boot_with("startup", to_main, 0x81800000).account.find("storage not zero"),
              std::string::npos);
}

TEST(Board, FaultsAStartUpThatSkipsPartOfItsCacheWalk) {
    const linked_image image(sized_stream(sample_data(100)));
    bytes file = read_file(image.setup.image);
    size_t at = 0x1000;
    while (!instruction{uint32_t{file.at(at)} << 24}.is_cache()) at += 4;
    std::fill_n(&file[at], 4, 0);
    write_file(image.setup.image, file);
    EXPECT_NE(boot(image.setup).account.find("executed before"), std::string::npos);
}

TEST(Board, CountsDelaySlotsAndTheDeepestStack) {
    const boot_report bare = boot_with("boot_main", "jr $8; nop");
    const boot_report longer = boot_with(
        "boot_main",
        "b 1f; addiu $sp, -40; nop; 1: beql $8, $0, 1b; addiu $sp, -80; jr $8; addiu $sp, 40");
    EXPECT_EQ(longer.instructions - bare.instructions, 4u);
    EXPECT_EQ(longer.deepest_stack, 40u);
}

TEST(Board, EndsARunHoweverTheKernelBehaves) {
    const bytes reaches_for_hardware = {0x3c, 0x08, 0xbb, 0xe0, 0x8d, 0x02, 0, 0};
    const bytes never_rests = {0, 0, 0, 0, 0x10, 0, 0xff, 0xfe, 0, 0, 0, 0};
    for (const bytes& kernel : {reaches_for_hardware, never_rests, sample_data(1000)}) {
        linked_image image(sized_stream(kernel));
        image.setup.kernel_instructions = 10'000;
        EXPECT_EQ(boot(image.setup).end, ending::kernel_entered);
    }
}

}  // namespace
