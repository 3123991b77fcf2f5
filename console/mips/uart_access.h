// The serial port's registers on the board.
#pragma once

#include <stdint.h>

#include "boot/memory_map.h"

inline uint32_t uart_load(uint32_t offset) {
    return *reinterpret_cast<volatile uint32_t*>(UART_BASE + offset);
}

inline void uart_store(uint32_t offset, uint32_t word) {
    *reinterpret_cast<volatile uint32_t*>(UART_BASE + offset) = word;
}
