/* The image, and the RAM that the loader claims behind it.
   image/link supplies the file stream.lzma and the symbol ram_size. */

#include "boot/memory_map.h"

OUTPUT_FORMAT("elf32-tradbigmips")
ENTRY(startup)

/* Left to itself, the linker would make one segment that is both writable and executable. */
PHDRS {
    image PT_LOAD FLAGS(5);   /* read, execute */
    zeroed PT_LOAD FLAGS(6);  /* read, write */
}

SECTIONS {
    . = LOADER_LINK_ADDR;

    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    } :image
    .rodata : {
        *(.rodata.empty_text)
        *(.rodata*.str1.*)
    }
    .payload : {
        payload_start = .;
        KEEP(*stream.lzma(.data))
        payload_end = .;
    }

    /* The image ends here. Start-up moves it in whole cache lines, up to zeroed_start. */
    .bss ALIGN(CACHE_LINE_SIZE) (NOLOAD) : {
        zeroed_start = .;
        *(.bss .bss.*)
        zeroed_end = .;
    } :zeroed
    stack_top = zeroed_end + STACK_SIZE;
    initial_sp = stack_top - ARGUMENT_SLOTS_SIZE;
    prob_area = stack_top;
    ram_end = RAM_BASE + ram_size;

    /DISCARD/ : { *(.MIPS.abiflags .reginfo .pdr .note.* .comment) }

    /* Collected only to be refused below. */
    .data : { *(.data .data.*) }
    .small_data : { *(.sdata .sdata.* .sbss .sbss.* .scommon .lit4 .lit8 .got) }
    .constructors : { KEEP(*(.init_array* .ctors*)) }
    .other : { INPUT_SECTION_FLAGS(SHF_ALLOC) *.o(*) }
}

ASSERT(startup == LOADER_LINK_ADDR, "The firmware enters at the first byte: startup must be there.")
ASSERT(zeroed_end - zeroed_start == ZEROED_SIZE, "The zeroed storage must be eight words.")
ASSERT(SIZEOF(.data) == 0, "Nothing writes the image, so it can hold no initialised data.")
ASSERT(SIZEOF(.small_data) == 0, "Nothing sets the global pointer, so there can be no small data.")
ASSERT(SIZEOF(.constructors) == 0, "Nothing runs constructors.")
ASSERT(SIZEOF(.other) == 0, "The image is code, texts and stream: it has no place for anything else.")
