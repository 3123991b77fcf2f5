/*
 * Turns a raw kernel or a ready LZMA stream into a stream that has been decoded here with the
 * loader's own code. A raw kernel is compressed and the result decoded and compared; a ready
 * stream first gets its size filled in if the header leaves it open. The steps share kernel_bytes
 * and stream_props, which opening a stream sets, so open_or_refuse must come before
 * decode_or_refuse.
 */
#include "image/stream.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "boot/memory_map.h"
#include "host/decoder.h"
#include "host/figures.h"
#include "image/refusal.h"
#include "lzma/header.h"

namespace {

const std::string FORMAT_HINT = " (STREAM takes what xz --format=lzma writes, KERNEL a raw kernel)";

uint64_t input_size(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) refuse(path, "cannot be read: " + error.message());
    if (!fs::is_regular_file(status)) refuse(path, "not a regular file");
    if (fs::is_empty(path)) refuse(path, "0 bytes, but a kernel needs at least 1");
    return fs::file_size(path);
}

[[noreturn]] void refuse_too_large(const std::string& path, const std::string& figure) {
    refuse(path, figure + " bytes, but the kernel area holds at most " + grouped(KERNEL_AREA_SIZE));
}

// Refuses a header that the loader would halt on. Whether the cells fit is known after the link.
void open_or_refuse(const std::string& path, const bytes& stream) {
    switch (open_stream(stream)) {
        case stream_fault::short_header:
            refuse(path, grouped(stream.size()) + " bytes, but an LZMA header alone is " +
                             grouped(HEADER_SIZE));
        case stream_fault::properties:
            refuse(path, "the properties byte is " + grouped(stream[0]) +
                             ", but LZMA allows at most " + grouped(PROPERTIES_VALUES - 1) +
                             FORMAT_HINT);
        case stream_fault::kernel_size:
            refuse(path, "the header states " + grouped(kernel_bytes) +
                             " bytes, but the kernel area holds 1 to " + grouped(KERNEL_AREA_SIZE) +
                             FORMAT_HINT);
        case stream_fault::memory:
        case stream_fault::none: break;
    }
}

bytes decode_or_refuse(const std::string& path, const std::string& goal) {
    decoding decoded = decode_open_stream();
    if (decoded.result != DECODE_OK)
        refuse(path, "cut off or damaged: a data error with " + grouped(decoded.written.size()) +
                         " bytes decoded, " + goal + FORMAT_HINT);
    if (decoded.written.empty()) refuse(path, "decodes to 0 bytes, but a kernel needs at least 1");
    return std::move(decoded.written);
}

bool size_not_given(const bytes& stream) {
    // The length test comes first, or a short file would put the iterators past its end.
    return stream.size() >= HEADER_SIZE &&
           std::all_of(stream.begin() + SIZE_FIELD_OFFSET, stream.begin() + HEADER_SIZE,
                       [](uint8_t byte) { return byte == 0xff; });
}

// Decodes up to the end marker. It goes on well past the kernel area's size, so that a refusal
// can say by how much a kernel misses.
uint32_t find_true_size(const std::string& path, bytes stream) {
    // stream is a copy, so the caller's header stays as it is. This size only gets the header past
    // the check; the loop then puts its own room in kernel_bytes.
    set_stated_size(stream, KERNEL_AREA_SIZE);
    open_or_refuse(path, stream);
    for (uint32_t room = MIB;; room *= 2) {
        kernel_bytes = room;
        const size_t size = decode_or_refuse(path, "before the end marker").size();
        // A full buffer does not show whether more follows, so the room doubles until some is left
        // over. Output of 3 MiB fills 1 MiB and 2 MiB, then ends inside 4 MiB; output of exactly 1
        // MiB needs the 2 MiB round too.
        const bool ended = size < room;
        if (ended && size <= KERNEL_AREA_SIZE) return size;
        if (ended) refuse_too_large(path, "decodes to " + grouped(size));
        if (size > 2 * KERNEL_AREA_SIZE)
            refuse_too_large(path, "decodes to at least " + grouped(size));
    }
}

bytes decode_as_the_loader_will(const std::string& path, const bytes& stream) {
    // Opening again is needed after find_true_size, which leaves the payload cursor on its own
    // copy of the stream and kernel_bytes at the last room it tried.
    open_or_refuse(path, stream);
    return decode_or_refuse(path, "of the " + grouped(kernel_bytes) + " stated");
}

}  // namespace

void require_movable(const std::string& path, const std::string& what, uint64_t size) {
    if (size > KERNEL_AREA_SIZE)
        refuse(path, what + " is " + grouped(size) + " bytes, but the loader can move at most " +
                         grouped(KERNEL_AREA_SIZE));
}

checked_stream compress_kernel(const std::string& path) {
    if (const uint64_t size = input_size(path); size > KERNEL_AREA_SIZE)
        refuse_too_large(path, grouped(size));
    const bytes kernel = read_file(path);
    if (kernel.size() >= SELFMAG && std::memcmp(kernel.data(), ELFMAG, SELFMAG) == 0)
        std::cerr << path << ": warning: an ELF file will decode but not run, because the loader "
                  << "enters it at its first byte (objcopy -O binary makes a raw kernel)\n";

    // xz takes further options from these two variables, which would change the image.
    const scratch_folder folder;
    write_file(folder / "kernel", kernel);
    // xz replaces kernel by kernel.lzma. With lc + lp = 3 the cells number 1846 + 768 * 8 = 7990,
    // which takes 31,960 bytes of the board's RAM.
    run_command("XZ_DEFAULTS= XZ_OPT= xz --format=lzma --lzma1=preset=6,lc=1,lp=2,pb=2 " +
                folder / "kernel");
    bytes stream = read_file(folder / "kernel.lzma");
    // The exact size goes into the header, so kernel_bytes equals the kernel's size in the check
    // below.
    set_stated_size(stream, kernel.size());

    if (decode_as_the_loader_will(path, stream) != kernel)
        refuse(path, "what xz made of it decodes to something else");
    return {std::move(stream), kernel_bytes, stream_props};
}

checked_stream adopt_stream(const std::string& path) {
    // The stream alone must fit before it is read; make_image checks the whole image after the
    // link.
    require_movable(path, "the stream", input_size(path));
    bytes stream = read_file(path);
    if (size_not_given(stream)) set_stated_size(stream, find_true_size(path, stream));

    // An early end marker earns only a warning, since the decoder still reports DECODE_OK. The
    // size cannot exceed kernel_bytes, which is the size of the buffer.
    if (const size_t size = decode_as_the_loader_will(path, stream).size(); size < kernel_bytes)
        std::cerr << path << ": warning: the end marker comes after " << grouped(size)
                  << " bytes, but the header states " << grouped(kernel_bytes)
                  << "; the rest of the kernel will be whatever RAM holds\n";
    return {std::move(stream), kernel_bytes, stream_props};
}
