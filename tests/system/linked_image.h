// The real image around any stream at all: linked without the checks of `make image`.
#pragma once

#include "board/board.h"
#include "host/figures.h"
#include "host/layout.h"

struct linked_image {
    explicit linked_image(const bytes& stream, uint32_t ram_mib = 32) {
        write_file(folder / "stream.lzma", stream);
        run_command("image/link " + folder.path() + " " + std::to_string(ram_mib * MIB));
        setup = {.image = folder / "loader.elf",
                 .symbols = folder / "loader.debug.elf",
                 .ram_mib = ram_mib};
        layout = read_layout(setup.symbols);
    }

    scratch_folder folder;
    board_setup setup;
    image_layout layout;
};

// Bytes of the loader without its stream.
inline uint32_t loader_bytes() {
    return linked_image({}).layout.payload_start - 0x81800000;
}

// The longest stream, with lc 1 and lp 2, for which the stack and the cells end within `ram_mib`.
inline uint32_t longest_stream_for(uint32_t ram_mib) {
    return (ram_mib * MIB - 0x1800000 - 31'960 - 0x2000 - 32) / 32 * 32 - loader_bytes();
}

// Bytes behind a stream's end are never decoded, so they set its length at will.
inline bytes padded(bytes stream, size_t size) {
    stream.resize(size, 0x5a);
    return stream;
}
