// The emulated board: firmware, RAM, caches and serial port around Unicorn's 74K processor.
//
// It is a fault for the loader to store outside its
// areas, to execute anything but its own code, to run or hand over a line that the caches do not
// agree on, to misuse the serial port, or to go on for longer than any stream could need. A kernel
// runs until it rests, its time is up, or it does something that the board or the port does not
// offer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/instruction.h"
#include "host/files.h"

struct board_setup {
    fs::path image;    // the file that runs
    fs::path symbols;  // the linked loader, only to know where its areas are
    uint32_t ram_mib = 0;

    // What the firmware does and leaves behind.
    std::optional<uint32_t> load_address = {};  // in place of the image's own
    std::array<uint32_t, 4> boot_args = {2, 0x80002000, 0x80002008, 0x02000000};
    uint32_t status = 0x0040ff05;
    uint32_t config_k0 = 2;

    std::ostream* terminal = nullptr;  // shows the console as it comes
    uint64_t kernel_instructions = 0;  // how long the kernel may run
};

// An instruction of the loader's that works on the processor or the caches.
struct control_op {
    enum { mtc0, ehb, sync, cache } kind;
    uint32_t target = 0;  // the coprocessor-0 register, or the cache operation
    uint32_t value = 0;   // what was written to it, or the address
    uint32_t console_length = 0;

    bool operator==(const control_op&) const = default;
};

using register_file = std::array<uint32_t, REGISTERS>;

enum class ending { kernel_entered, loader_halted, loader_faulted };

struct boot_report {
    ending end = ending::loader_faulted;
    std::string account;  // one sentence on how the run ended
    std::string console;

    // Of the loader alone.
    uint64_t instructions = 0;  // with every delay slot, annulled or not
    uint32_t loader_bytes = 0;  // without the stream
    uint32_t kernel_bytes_stored = 0;
    uint32_t deepest_stack = 0;  // in bytes below the initial stack pointer
    std::vector<control_op> control_ops;
    register_file registers_at_entry = {}, registers_at_main = {}, registers_at_hand_off = {};

    bytes ram;
};

boot_report boot(const board_setup& setup);
