// The file that the firmware gets, read as plain bytes.

#include <gtest/gtest.h>

#include "tests/streams.h"
#include "tests/system/linked_image.h"

namespace {

using words = std::vector<uint32_t>;

// Links one image around a small stream and reads the resulting file back. The members initialise
// in declaration order and each is built from those above it, so they must not be reordered.
class ImageFile : public testing::Test {
protected:
    words words_at(size_t offset, size_t count) const {
        // Words start at zero and take four bytes each, highest first, so 7f 45 4c 46 gives
        // 0x7f454c46. at() throws when a read passes the end of the file.
        words found(count);
        for (size_t i = 0; i < 4 * count; ++i)
            found[i / 4] = found[i / 4] << 8 | file.at(offset + i);
        return found;
    }
    uint32_t word_at(size_t offset) const { return words_at(offset, 1)[0]; }
    std::string text_at(size_t offset) const {
        return reinterpret_cast<const char*>(&file.at(offset));
    }
    size_t section(size_t index) const { return word_at(32) + 40 * index; }
    uint32_t contents_of(size_t index) const { return word_at(section(index) + 16); }

    // 1001 is odd, so the stream's own size is no multiple of the 4-byte alignment that later
    // tables need.
    const bytes stream = padded(sized_stream(sample_data(100)), 1001);
    const linked_image image{stream};
    const bytes file = read_file(image.setup.image);
    const uint32_t length = image.layout.payload_end - 0x81800000;
};

TEST_F(ImageFile, IsOneSegmentAtTheLoadAddress) {
    const uint32_t section_table = file.size() - 5 * 40;
    EXPECT_EQ(section_table % 4, 0u);
    // ELF packs its 16-bit fields in pairs: 2 << 16 | 8 is an executable for MIPS, and 5 << 16 | 4
    // is five sections with their names in section 4.
    EXPECT_EQ(words_at(0, 13), (words{0x7f454c46, 0x01020100, 0, 0, 2 << 16 | 8, 1, 0x80060000, 52,
                                      section_table, 0, 52 << 16 | 32, 1 << 16 | 40, 5 << 16 | 4}));
    EXPECT_EQ(words_at(52, 8),
              (words{1, 0x1000, 0x80060000, 0x80060000, length, length, 5, 0x1000}));
    EXPECT_EQ(words_at(0x54, (0x1000 - 0x54) / 4), words((0x1000 - 0x54) / 4, 0));
}

TEST_F(ImageFile, HasItsSectionsAndSymbols) {
    for (size_t i = 0; const char* name : {"", ".text", ".symtab", ".strtab", ".shstrtab"})
        EXPECT_EQ(text_at(contents_of(4) + word_at(section(i++))), name);
    EXPECT_EQ(words_at(section(1) + 4, 9), (words{1, 6, 0x80060000, 0x1000, length, 0, 0, 1, 0}));
    // The symbol table starts at the next multiple of 4: a length of 1001 would end at 5097 and
    // move it to 5100.
    EXPECT_EQ(words_at(section(2) + 16, 2), (words{(0x1000 + length + 3) / 4 * 4, 6 * 16}));

    constexpr uint32_t SECTION = 0x03000001, GLOBAL = 0x10000001, ABSOLUTE = 0x1000fff1;
    const std::pair<std::string, words> symbols[] = {
        {"", {0, 0, 0}},
        {"", {0x80060000, 0, SECTION}},
        {"startup", {0x80060000, 0, GLOBAL}},
        {"_binary_loader_bin_size", {length, 0, ABSOLUTE}},
        {"_binary_loader_bin_start", {0x80060000, 0, GLOBAL}},
        {"_binary_loader_bin_end", {0x80060000 + length, 0, GLOBAL}},
    };
    for (size_t entry = contents_of(2); const auto& [name, fields] : symbols) {
        EXPECT_EQ(text_at(contents_of(3) + word_at(entry)), name);
        EXPECT_EQ(words_at(entry + 4, 3), fields) << name;
        entry += 16;
    }
}

TEST_F(ImageFile, HoldsTheEmptyTextThenTheMessagesThenTheStream) {
    // An address becomes a file offset by taking off the link address and adding 0x1000, where the
    // segment starts.
    const size_t empty_text =
        0x1000 + elf_file(image.setup.symbols).symbol("empty_text") - 0x81800000;
    const auto stream_start = file.begin() + 0x1000 + length - stream.size();
    EXPECT_EQ(word_at(empty_text), 0u);
    for (auto byte = file.begin() + empty_text; byte < stream_start; ++byte)
        EXPECT_TRUE(*byte == 0 || *byte == '\n' || std::isprint(*byte));
    EXPECT_EQ(bytes(stream_start, stream_start + stream.size()), stream);
}

}  // namespace
