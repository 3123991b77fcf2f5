// What `make image` runs, from the top of the tree, with its settings in the environment.
// OUT changes only at the very end, when the new image has passed every check.

#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <iostream>

#include "boot/memory_map.h"
#include "host/figures.h"
#include "host/layout.h"
#include "image/output_file.h"
#include "image/refusal.h"
#include "image/stream.h"
#include "lzma/cells.h"

namespace {

// RAM must reach past the link address, and cannot reach past the serial port.
constexpr uint32_t RAM_MIB_MIN = physical(LOADER_LINK_ADDR) / MIB + 1;
constexpr uint32_t RAM_MIB_MAX = physical(UART_BASE) / MIB;

std::string setting(const char* name) {
    // An unset variable and an empty one both come back as an empty string.
    const char* const value = std::getenv(name);
    return value ? value : "";
}

uint32_t parse_ram_mib(const std::string& text) {
    uint32_t mib = 0;
    const char* const end = text.data() + text.size();
    // Text after the digits leaves ptr short of the end, so "64M" is refused. An empty text or a
    // number too big for 32 bits leaves mib at 0, which is below the minimum.
    if (std::from_chars(text.data(), end, mib).ptr != end || mib < RAM_MIB_MIN || mib > RAM_MIB_MAX)
        refuse("RAM_MIB=" + text, "the board's RAM must be a whole number of MiB from " +
                                      grouped(RAM_MIB_MIN) + " to " + grouped(RAM_MIB_MAX));
    return mib;
}

void print_size(const char* label, uint32_t size, const std::string& remark = "") {
    std::cout << "  " << label << std::setw(12) << grouped(size) << " bytes" << remark << "\n";
}

void make_image() {
    const std::string kernel_path = setting("KERNEL"), stream_path = setting("STREAM");
    if (kernel_path.empty() == stream_path.empty())
        refuse("KERNEL=" + kernel_path + " STREAM=" + stream_path,
               "give exactly one of the two, a raw kernel or an LZMA stream");
    // The check above leaves exactly one of the two non-empty, so this is that one.
    const std::string input = kernel_path + stream_path;
    const uint32_t ram_mib = parse_ram_mib(setting("RAM_MIB"));

    if (setting("OUT").empty()) refuse("OUT=", "the image needs a file name");
    if (setting("SYMBOLS").empty()) refuse("SYMBOLS=", "the symbols need a file name");
    output_file image(setting("OUT")), symbols(setting("SYMBOLS"));
    image.require_distinct(input, "the input");
    symbols.require_distinct(input, "the input");
    image.require_distinct(symbols.name(), "where SYMBOLS go");

    const checked_stream stream =
        kernel_path.empty() ? adopt_stream(input) : compress_kernel(input);

    // Removed on every way out, so the results must be staged before this function ends.
    const scratch_folder folder;
    write_file(folder / "stream.lzma", stream.content);
    // ram_mib is at most 511 here, since physical addresses stay below 2^29, so the product fits
    // 32 bits.
    run_command("image/link " + folder.path() + " " + std::to_string(ram_mib * MIB));

    const image_layout layout = read_layout(folder / "loader.debug.elf");
    require_movable(input, "its image", layout.payload_end - LOADER_LINK_ADDR);
    // RAM starts at physical 0, so the address just past the cells, counted on from the stack top,
    // is also the number of bytes needed. The stack top is known only after the link.
    const uint32_t ram_needed = physical(layout.stack_top) + prob_area_bytes(stream.props);
    if (ram_needed > ram_mib * MIB)
        refuse(input, "needs " + grouped(ram_needed) + " bytes of RAM, but RAM_MIB=" +
                          grouped(ram_mib) + " gives " + grouped(ram_mib * MIB));

    // Both copies are made before either rename, so a full disk leaves both old files as they
    // were.
    image.stage(folder / "loader.elf");
    symbols.stage(folder / "loader.debug.elf");
    // OUT goes last: if this rename fails, the old image is still in place.
    symbols.commit();
    image.commit();

    const lzma_props& props = stream.props;
    std::cout << image.name() << " (symbols in " << symbols.name() << ")\n";
    print_size("loader", layout.payload_start - LOADER_LINK_ADDR);
    print_size(
        "stream", stream.content.size(),
        ", lc " + grouped(props.lc) + ", lp " + grouped(props.lp) + ", pb " + grouped(props.pb));
    print_size("kernel", stream.kernel_bytes);
    print_size("RAM   ", ram_needed, " needed, of " + grouped(ram_mib) + " MiB");
}

}  // namespace

int main() {
    // Catching the exception also guarantees that the stack unwinds, which removes the scratch
    // folder and any staged copy.
    try {
        make_image();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return EXIT_FAILURE;
    }
}
