/*
 * Defines the globals without initialisers, so that they start as zero.
 */
#include "boot/zeroed_storage.h"

uint32_t payload_left;
const uint8_t* payload_ptr;
lzma_props stream_props;
uint32_t kernel_bytes;
uint32_t kernel_entry_addr;
