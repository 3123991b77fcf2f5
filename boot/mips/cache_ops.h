// Operation codes of the cache instruction, for startup.S and cpu.h.
#pragma once

#define HIT_WRITEBACK_INV_D 0x15
#define HIT_INVALIDATE_I 0x10
