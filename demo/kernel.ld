#include "boot/memory_map.h"

ENTRY(kernel_entry)

SECTIONS {
    .text KERNEL_LOAD_ADDR : { *(.text.kernel_entry) *(.text .text.* .rodata .rodata.*) }
    /DISCARD/ : { *(*) }
}

ASSERT(kernel_entry == KERNEL_LOAD_ADDR, "The loader enters a kernel at its first byte.")
