// Recognises the few instructions that the board keeps watch on. Unicorn executes them.
#pragma once

#include <cstdint>

// General registers by number.
constexpr int REG_A0 = 4, REG_T0 = 8, REG_T3 = 11, REG_T9 = 25, REG_K0 = 26, REG_K1 = 27,
              REG_GP = 28, REG_SP = 29, REG_RA = 31, REGISTERS = 32;

struct instruction {
    uint32_t word;

    uint32_t opcode() const { return word >> 26; }
    uint32_t rs() const { return word >> 21 & 31; }
    uint32_t rt() const { return word >> 16 & 31; }
    uint32_t rd() const { return word >> 11 & 31; }
    int16_t offset() const { return static_cast<int16_t>(word); }

    bool is_cache() const { return opcode() == 0x2f; }
    bool is_indexed() const { return opcode() == 0x13; }  // rt stands in for the offset
    bool is_mtc0() const { return opcode() == 0x10 && rs() == 4 && (word & 7) == 0; }
    bool is_ehb() const { return word == 0x000000c0; }
    bool is_sync() const { return word == 0x0000000f; }
    bool is_branch_to_itself() const { return word == 0x1000ffff; }
    bool may_write_sp() const { return rt() == REG_SP || rd() == REG_SP; }
};
