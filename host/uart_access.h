// Stands in for console/mips/uart_access.h.
#pragma once

#include <cstdint>

#include "host/serial_port.h"

// Every call shares this one port, so its wire and poll state carry over.
inline serial_port host_port;

inline uint32_t uart_load(uint32_t offset) {
    return host_port.load(offset);
}

inline void uart_store(uint32_t offset, uint32_t word) {
    host_port.store(offset, word);
}
