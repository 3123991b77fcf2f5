// Reads the big-endian 32-bit ELF files that the build makes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/files.h"

class elf_file {
public:
    explicit elf_file(const fs::path& path);

    uint32_t entry() const;
    uint32_t segment_address() const;  // of the first segment
    std::span<const uint8_t> segment() const;
    uint32_t symbol(std::string_view name) const;

private:
    std::span<const uint8_t> stretch(size_t offset, size_t size) const;
    template <class Record>
    Record record(size_t table, size_t index = 0) const;

    fs::path path_;
    bytes content_;
};
