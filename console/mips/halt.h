#pragma once

// Interrupts are off, so this is for good. The empty statement keeps the loop from being dropped
// as one that does nothing.
[[noreturn]] inline void halt() {
    for (;;) asm volatile("");
}
