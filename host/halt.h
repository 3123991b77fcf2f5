// Stands in for console/mips/halt.h.
#pragma once

struct halted {};

[[noreturn]] inline void halt() {
    throw halted{};
}
