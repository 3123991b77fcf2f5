// The smallest useful kernel. It borrows the loader's console code, and runs on the stack that the
// loader hands over.

#include "console/print.h"
#include "halt.h"

extern "C" [[noreturn]] void kernel_entry(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    console_print("Demo kernel: boot arguments %08x %08x %08x %08x\n", a0, a1, a2, a3);
    halt();
}
