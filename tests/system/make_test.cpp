// The commands, as a user types them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/encoder.h"
#include "tests/system/linked_image.h"

namespace {

// Inside single quotes the shell leaves every character alone except the quote itself. Each one
// therefore closes the string, adds an escaped quote and opens the string again: it's becomes
// 'it'\''s'.
std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? "'\\''" : std::string(1, c);
    return quoted + "'";
}

testing::AssertionResult says(const std::string& text, const std::string& phrase) {
    if (text.find(phrase) != std::string::npos) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no \"" << phrase << "\" in: " << text;
}

// Runs each command in a fresh scratch folder and keeps its two output streams for the test to
// search. Both are overwritten by the next run, so a test must check them before it starts another
// command.
class Make : public testing::Test {
protected:
    // Later settings win over the ones given here.
    bool make(const std::string& goal, const std::vector<std::string>& settings) {
        std::string line =
            "make " + goal + " SYMBOLS=" + folder / "symbols" + " OUT=" + shell_quoted(out);
        for (const std::string& setting : settings) line += ' ' + shell_quoted(setting);
        return run(line);
    }

    bool run(const std::string& line) {
        // env -i drops the caller's variables, so settings from the developer's shell cannot
        // change a result. The extra environment comes after PATH and can replace it, while any
        // $PATH inside it is still expanded by the outer shell.
        const std::string command = "env -i PATH=\"$PATH\" " + environment + " " + line;
        const int status =
            std::system((command + " >" + folder / "output" + " 2>" + folder / "errors").c_str());
        output = text_of(folder / "output");
        errors = text_of(folder / "errors");
        // The status is 0 only if the command exited with 0, so an exit with an error and a death
        // by signal both count as failure.
        return status == 0;
    }

    // Writes the input file and gives the setting that names it.
    std::string given(const std::string& setting, const bytes& content) {
        write_file(input, content);
        return setting + "=" + input;
    }

    bytes stream_in_image() const {
        const elf_file image(out);
        // The stream follows the loader in the segment, so the size of an image linked around an
        // empty stream is the offset at which it starts.
        const auto stream = image.segment().subspan(loader_bytes());
        return {stream.begin(), stream.end()};
    }

    static std::string text_of(const std::string& path) {
        const bytes content = read_file(path);
        return {content.begin(), content.end()};
    }

    // The folder must stay above the two paths, which are built from it during initialisation.
    const scratch_folder folder;
    // The name is full of characters that the shell or make would act on, such as quotes, $(...),
    // backquotes, # and %. A missing layer of quoting anywhere in the build makes these tests
    // fail.
    const std::string input = folder / "it's \"a\" $(error x) `kernel`; #1%";
    // The fixture does not create this folder, so the build has to.
    const std::string out = folder / "new folder/the 'image' $HOME.elf";
    const bytes kernel = sample_data(5000);
    std::string environment, output, errors;
};

TEST_F(Make, RunBootsTheDemoKernel) {
    ASSERT_TRUE(make("run", {})) << errors;
    // The last word, 0x02000000, is 32 MiB, the RAM size used when RAM_MIB is not given.
    EXPECT_TRUE(says(output, "boot arguments 00000002 80002000 80002008 02000000"));
    EXPECT_TRUE(says(errors, "kernel entered"));
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(Make, RunKeepsTheUsualNamesForTheUsersKernel) {
    // This calls run() directly, as make() would set OUT and SYMBOLS. Expanding the unknown
    // setting would trigger $(error) and stop make, so success shows that its value was left
    // alone.
    ASSERT_TRUE(run("make run 'MISSPELT=$(error expanded)'")) << errors;
    EXPECT_TRUE(says(output, "build/demo.elf (symbols in build/demo.debug.elf)"));

    // A clash shows each default without writing to it, for the user's own image may be there.
    for (const char* settings :
         {"KERNEL=absent SYMBOLS=build/loader.elf", "STREAM=absent OUT=build/loader.debug.elf"}) {
        EXPECT_FALSE(run(std::string("make run ") + settings));
        EXPECT_TRUE(says(errors, "is where SYMBOLS go"));
    }
}

TEST_F(Make, StopsWhenAPackageIsStillMissingAfterInstalling) {
    for (const char* tool : {"apt-get", "sudo"}) fs::create_symlink("/bin/true", folder / tool);
    environment = "PATH=" + folder.path() + ":\"$PATH\"";
    EXPECT_FALSE(run("scripts/require make absent-package"));
    EXPECT_TRUE(says(errors, "provide: absent-package\n"));
}

TEST(RunBoard, FailsWhenTheLoaderHalts) {
    const linked_image image({});
    const std::string files = image.setup.image.string() + " " + image.setup.symbols.string();
    // An empty stream lacks even a header, so the loader has nothing to decode. The leading !
    // turns the expected failure of run_board into success for the shell, and the log then shows
    // that a halt was the reason.
    run_command("! build/host/run_board run " + files + " 32 >" + image.folder / "log" + " 2>&1");
    run_command("grep -q 'board: loader halted' " + image.folder / "log");
}

TEST_F(Make, ImageWarnsOfAKernelThatIsNotRaw) {
    ASSERT_TRUE(make("image", {given("KERNEL", padded({0x7f, 'E', 'L', 'F'}, 99))})) << errors;
    EXPECT_TRUE(says(errors, "warning: an ELF file"));
}

TEST_F(Make, ImageFollowsItsInputAndSettingsAndNothingElse) {
    ASSERT_TRUE(make("image", {given("KERNEL", kernel)})) << errors;
    EXPECT_EQ(stream_in_image(), sized_stream(kernel));
    EXPECT_TRUE(says(output, "5,000 bytes"));
    const bytes image = read_file(out);

    // xz reads options from these two variables. Either would send its result to another place, so
    // an unchanged image shows that they do not reach it.
    environment = "XZ_OPT=--suffix=.other XZ_DEFAULTS=--stdout";
    ASSERT_TRUE(make("image", {"KERNEL=" + input})) << errors;
    EXPECT_EQ(read_file(out), image);

    ASSERT_TRUE(make("image", {"KERNEL=" + input, "RAM_MIB=064"})) << errors;
    EXPECT_NE(read_file(out), image);
    // The leading zero must not mean octal: 64 MiB above 0x80000000 is 0x84000000, while octal 064
    // is 52 and would give 0x83400000.
    EXPECT_EQ(elf_file(folder / "symbols").symbol("ram_end"), 0x84000000);

    const bytes other(kernel.rbegin(), kernel.rend());
    write_file(input, other);
    // The new content has the same length and an older time than before. A build that compared
    // only sizes or timestamps would keep the earlier image.
    fs::last_write_time(input, fs::last_write_time(input) - std::chrono::hours(9999));
    ASSERT_TRUE(make("image", {"KERNEL=" + input})) << errors;
    EXPECT_EQ(stream_in_image(), sized_stream(other));
}

TEST_F(Make, ImageChangesAStreamOnlyToGiveItsSize) {
    const bytes bare = xz_stream(kernel, {3, 0, 2}), from_linux = padded(bare, bare.size() + 4);
    // The low half of this size is 4000 and the high half is not zero. The stream counts as one
    // that already states its size, so it must be carried unchanged and without a warning,
    // although the data has 5000 bytes.
    const bytes high_half_set = with_size(from_linux, 0x7'0000'0000 + 4000);
    // One stream states a byte more than the 5000 it holds, which earns a warning but no refusal.
    // The other decodes to 0x17a0000 bytes, the largest kernel allowed.
    const bytes ends_early = with_size(bare, 5001), fills_the_area = xz_stream(bytes(0x17a0000));
    const struct {
        bytes given, carried;
        bool warns;
    } cases[] = {
        {from_linux, with_size(from_linux, 5000), false},
        {fills_the_area, with_size(fills_the_area, 0x17a0000), false},
        {high_half_set, high_half_set, false},
        {ends_early, ends_early, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(make("image", {given("STREAM", c.given)})) << errors;
        EXPECT_EQ(stream_in_image(), c.carried);
        EXPECT_EQ(bool(says(errors, "warning")), c.warns) << errors;
    }
}

TEST_F(Make, ImageAcceptsWhatJustFitsAndItBoots) {
    const bytes stream = sized_stream(kernel);
    // RAM is the limit here. Of 25 MiB, 1,048,576 bytes lie above 0x1800000; taking off 31,960,
    // 0x2000 and 32 and rounding down to a multiple of 32 leaves 1,008,384 for loader and stream
    // together.
    EXPECT_TRUE(
        make("run", {given("STREAM", padded(stream, longest_stream_for(25))), "RAM_MIB=25"}))
        << errors;
    // With 64 MiB the limit is the image itself, which may fill 0x17a0000 bytes, loader included.
    // One byte more is refused in the last row of the next test.
    EXPECT_TRUE(
        make("run", {given("STREAM", padded(stream, 0x17a0000 - loader_bytes())), "RAM_MIB=64"}))
        << errors;
    EXPECT_TRUE(make("image", {given("KERNEL", bytes(0x17a0000)), "RAM_MIB=384"})) << errors;
}

TEST_F(Make, ImageRefusesWhatWouldNotBootAndKeepsTheEarlierOne) {
    const bytes unsized = xz_stream(kernel), sized = with_size(unsized, kernel.size());
    // This first image has to succeed, since each refusal below is compared with it.
    ASSERT_TRUE(make("image", {given("STREAM", sized)})) << errors;
    const bytes earlier = read_file(out);

    // Each row breaks one rule, and its setting follows the input on the command line, so
    // "KERNEL=" takes the input away again. 4294967328 is 2^32 + 32 and would pass as 32 if it
    // wrapped. Properties {8, 4, 4} need 12,590,296 bytes of cells, more than the 8,388,608 that
    // 32 MiB leaves above 0x1800000.
    const struct {
        const char* kind;
        bytes content;
        std::string setting, complaint;
    } cases[] = {
        {"KERNEL", kernel, "KERNEL=", "exactly one"},
        {"KERNEL", kernel, "STREAM=other", "exactly one"},
        {"KERNEL", kernel, "KERNEL=absent", "absent: cannot be read"},
        {"KERNEL", kernel, "KERNEL=build", "build: not a regular file"},
        {"KERNEL", kernel, "OUT=", "OUT=: the image needs a file name"},
        {"KERNEL", kernel, "SYMBOLS=", "SYMBOLS=: the symbols need a file name"},
        {"KERNEL", kernel, "OUT=build", "build: not a regular file"},
        {"KERNEL", kernel, "OUT=" + input, "is the input"},
        {"KERNEL", kernel, "OUT=build/absent/../../" + input, "is the input"},
        {"KERNEL", kernel, "SYMBOLS=" + input, "is the input"},
        {"KERNEL", kernel, "SYMBOLS=" + out, "where SYMBOLS go"},
        {"KERNEL", kernel, "SYMBOLS=" + input + "/symbols", "cannot be written"},
        {"KERNEL", kernel, "OUT=" + input + "/image", "cannot be written"},
        {"KERNEL", kernel, "RAM_MIB=24", "from 25 to 384"},
        {"KERNEL", kernel, "RAM_MIB=385", "from 25 to 384"},
        {"KERNEL", kernel, "RAM_MIB=32M", "from 25 to 384"},
        {"KERNEL", kernel, "RAM_MIB=4294967328", "from 25 to 384"},
        {"KERNEL", {}, "", input + ": 0 bytes"},
        {"KERNEL", bytes(0x17a0001), "", "24,772,609 bytes, but the kernel area holds at most"},
        {"STREAM", padded(sized, 12), "", "12 bytes, but an LZMA header alone is 13"},
        {"STREAM", padded({0xfd, '7', 'z', 'X', 'Z'}, 99), "", "properties byte is 253"},
        {"STREAM", with_size(sized, 0), "", "states 0 bytes"},
        {"STREAM", with_size(sized, 0x17a0001), "", "states 24,772,609 bytes"},
        {"STREAM", xz_stream(bytes(0x17a0001)), "", "decodes to 24,772,609 bytes"},
        {"STREAM", xz_stream({}), "", "decodes to 0 bytes"},
        {"STREAM", padded(sized, sized.size() / 2), "", "cut off or damaged"},
        {"STREAM", padded(unsized, unsized.size() - 1), "", "before the end marker"},
        {"STREAM", encoder().literal(1).match(2, 2).stream(), "", "cut off or damaged"},
        {"STREAM", encoder({8, 4, 4}).literal(1).stream(), "", "RAM_MIB=32 gives 33,554,432"},
        {"STREAM", padded(sized, longest_stream_for(25) + 1), "RAM_MIB=25", "RAM_MIB=25 gives"},
        {"STREAM", padded(sized, 0x17a0001 - loader_bytes()), "RAM_MIB=64", "image is 24,772,609"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complaint);
        std::vector<std::string> settings = {given(c.kind, c.content)};
        if (!c.setting.empty()) settings.push_back(c.setting);
        EXPECT_FALSE(make("image", settings));
        EXPECT_TRUE(says(errors, c.complaint));
        EXPECT_EQ(read_file(out), earlier);
        // The image must be alone in its folder, so a refused build may not leave a temporary file
        // beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(out).parent_path()), {}), 1);
    }
}

}  // namespace
