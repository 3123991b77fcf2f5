// The two things that the main sequence cannot say in C++.
#pragma once

#include <stdint.h>

#include "areas.h"
#include "boot/mips/cache_ops.h"

// Makes what was stored to one cache line visible to instruction fetches.
inline void cache_sync_line(uint32_t line) {
    asm volatile(
        "cache %1, 0(%0)\n"
        "cache %2, 0(%0)\n"
        :
        : "r"(line), "i"(HIT_WRITEBACK_INV_D), "i"(HIT_INVALIDATE_I)
        : "memory");
}

// Jumps to `entry` with the four arguments in a0 to a3, the stack as start-up set it, and no
// return address. A C++ call would do that only if the optimiser chose to make it a tail call.
[[noreturn]] inline void jump_to_kernel(uint32_t entry, const uint32_t (&args)[4]) {
    register uint32_t a0 asm("a0") = args[0];
    register uint32_t a1 asm("a1") = args[1];
    register uint32_t a2 asm("a2") = args[2];
    register uint32_t a3 asm("a3") = args[3];
    asm volatile(
        ".set push\n"
        ".set noreorder\n"
        "move $sp, %1\n"
        "jr   %0\n"
        " move $ra, $zero\n"
        ".set pop\n"
        :
        : "r"(entry), "r"(initial_sp), "r"(a0), "r"(a1), "r"(a2), "r"(a3)
        : "memory");
    __builtin_unreachable();
}
