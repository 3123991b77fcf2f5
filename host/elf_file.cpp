/*
 * Holds a whole ELF file in memory and copies headers and symbols out of it on request. Reads of
 * the content go through stretch, which throws when a range passes the end of the file. Copied
 * records keep their big-endian fields, so each value is converted where it is used.
 */
#include "host/elf_file.h"

#include <elf.h>
#include <endian.h>

#include <cstring>
#include <stdexcept>

std::span<const uint8_t> elf_file::stretch(size_t offset, size_t size) const {
    if (offset + size > content_.size()) throw std::runtime_error(path_.string() + ": cut off");
    return std::span(content_).subspan(offset, size);
}

template <class Record>
Record elf_file::record(size_t table, size_t index) const {
    Record value;
    // Copied, because a record's offset in the file need not suit its alignment in memory.
    std::memcpy(&value, stretch(table + index * sizeof value, sizeof value).data(), sizeof value);
    return value;
}

elf_file::elf_file(const fs::path& path) : path_(path), content_(read_file(path)) {
    const auto header = record<Elf32_Ehdr>(0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || be16toh(header.e_machine) != EM_MIPS)
        throw std::runtime_error(path.string() + ": not a big-endian MIPS ELF file");
}

uint32_t elf_file::entry() const {
    return be32toh(record<Elf32_Ehdr>(0).e_entry);
}

uint32_t elf_file::segment_address() const {
    return be32toh(record<Elf32_Phdr>(be32toh(record<Elf32_Ehdr>(0).e_phoff)).p_paddr);
}

std::span<const uint8_t> elf_file::segment() const {
    const auto header = record<Elf32_Phdr>(be32toh(record<Elf32_Ehdr>(0).e_phoff));
    // Points into content_, so the span must not outlive this object.
    return stretch(be32toh(header.p_offset), be32toh(header.p_filesz));
}

uint32_t elf_file::symbol(std::string_view name) const {
    const auto header = record<Elf32_Ehdr>(0);
    const auto section = [&](size_t i) { return record<Elf32_Shdr>(be32toh(header.e_shoff), i); };

    for (size_t i = 0; i < be16toh(header.e_shnum); ++i) {
        const Elf32_Shdr table = section(i);
        if (be32toh(table.sh_type) != SHT_SYMTAB) continue;
        // sh_link of a symbol table is the index of the section that holds its names.
        const Elf32_Shdr strings = section(be32toh(table.sh_link));
        const auto pool = stretch(be32toh(strings.sh_offset), be32toh(strings.sh_size));
        const std::string names(pool.begin(), pool.end());

        for (size_t j = 0; j < be32toh(table.sh_size) / sizeof(Elf32_Sym); ++j) {
            const auto entry = record<Elf32_Sym>(be32toh(table.sh_offset), j);
            // st_name is an offset into the names, and the comparison stops at the NUL there. An
            // offset beyond the names makes at throw.
            if (name == &names.at(be32toh(entry.st_name))) return be32toh(entry.st_value);
        }
    }
    throw std::runtime_error(path_.string() + ": no symbol " + std::string(name));
}
