/* The ELF file that the firmware loads: the bare image as its one segment. */

#include "boot/memory_map.h"

ENTRY(startup)

SECTIONS {
    .text KERNEL_LOAD_ADDR : {
        startup = .;
        *(.text)
    }
}
