#include "console/write.h"

#include "console/uart_registers.h"
#include "uart_access.h"

namespace {

void uart_wait_until_empty() {
    while (!(uart_load(UART_LSR) & UART_LSR_THRE)) continue;
}

// The second wait means that the holding register is empty when the kernel takes over the port.
void uart_put_byte(int32_t character) {
    uart_wait_until_empty();
    uart_store(UART_THR, character);
    uart_wait_until_empty();
}

}  // namespace

void console_write(uint32_t /*context*/, const char* text, int32_t length) {
    if (length == 1 && text[0] == '\0') return;
    for (int32_t i = 0; i < length; ++i) {
        uart_put_byte(static_cast<int8_t>(text[i]));
        if (text[i] == '\n') uart_put_byte('\r');
    }
}
