// The fixed addresses and sizes. They are macros because the assembly and the linker scripts read
// this file too. The bounds that depend on the size of the image are set in loader.ld.
#pragma once

// Where the firmware loads the image, and where the kernel is decoded and entered.
#define KERNEL_LOAD_ADDR 0x80060000

// Where the loader moves to, and so the end of the kernel area.
#define LOADER_LINK_ADDR 0x81800000
#define KERNEL_AREA_SIZE (LOADER_LINK_ADDR - KERNEL_LOAD_ADDR)

// The first byte of RAM, through the cached window.
#define RAM_BASE 0x80000000

// The serial port's registers, through the uncached window.
#define UART_BASE 0xb8020000

#define ZEROED_SIZE (8 * 4)
#define STACK_SIZE 0x2000

// The calling convention lets a function keep its four arguments just above its stack pointer.
#define ARGUMENT_SLOTS_SIZE (4 * 4)

#define CACHE_LINE_SIZE 32
