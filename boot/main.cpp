// The main sequence: from start-up's jump to the kernel's first instruction.

#include "areas.h"
#include "boot/memory_map.h"
#include "boot/stream_check.h"
#include "boot/zeroed_storage.h"
#include "console/print.h"
#include "cpu.h"
#include "halt.h"
#include "lzma/decode.h"

namespace {

// The message is used as a format, so it must not contain a "%".
[[noreturn]] void fail(const char* message) {
    console_print(message);
    console_print("\nSystem halted!\n");
    halt();
}

// The kernel was written as data, and the instruction cache may still hold start-up at the same
// addresses.
void write_back_kernel() {
    const uint32_t end = kernel_entry_addr + kernel_bytes;
    // The mask rounds down to the start of a line: 0x80060010 & -32 is 0x80060000. The end is
    // exclusive, so a last line that is only partly filled is still included.
    for (uint32_t line = kernel_entry_addr & -CACHE_LINE_SIZE; line < end; line += CACHE_LINE_SIZE)
        cache_sync_line(line);
}

}  // namespace

extern "C" [[noreturn]] void boot_main(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    // The calls below may overwrite a0 to a3, so the firmware's arguments are kept here for the
    // kernel.
    const uint32_t boot_args[] = {a0, a1, a2, a3};

    console_print("\n\nKelvara kernel loader for AR7XXX/AR9XXX\n");
    console_print("Unpacks an LZMA-compressed kernel and starts it\n");

    kernel_entry_addr = KERNEL_LOAD_ADDR;
    // The cursor must be set before check_stream(), which reads the header through it.
    payload_ptr = payload_start;
    payload_left = bytes_between(payload_start, payload_end);

    switch (check_stream(bytes_between(prob_area, ram_end))) {
        case stream_fault::short_header: fail("Incomplete LZMA stream header!\n");
        case stream_fault::properties: fail("Incorrect LZMA stream properties!\n");
        case stream_fault::kernel_size: fail("Incorrect kernel size!\n");
        case stream_fault::memory: fail("Not enough memory to decompress!\n");
        case stream_fault::none: break;
    }

    console_print("Decompressing kernel... ");
    if (lzma_decode_image() != DECODE_OK) {
        console_print("failed, ");
        fail("data error!\n");
    }
    console_print("done!\n");

    // Must come after the last store to the kernel and before the jump, or the processor could
    // fetch stale instructions.
    write_back_kernel();
    console_print("Starting kernel at %08x...\n\n", kernel_entry_addr);
    jump_to_kernel(kernel_entry_addr, boot_args);
}
