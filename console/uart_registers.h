// What the loader uses of the 16550 at UART_BASE. The firmware has set up the rest.
#pragma once

#include <stdint.h>

constexpr uint32_t UART_THR = 0x00;       // offset of the transmit holding register
constexpr uint32_t UART_LSR = 0x14;       // offset of the line status register
constexpr uint32_t UART_LSR_THRE = 0x20;  // line status: the holding register is empty
