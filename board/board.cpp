/*
 * Runs a loader image on an emulated MIPS board and reports how the run ended. The constructor
 * copies the image into RAM, works out which areas the loader may touch, and sets up Unicorn;
 * run() then fills the registers and starts the processor. From there the hooks have control: they
 * move phase_ forward and check what the loader does against the areas and the cache model. A
 * failed check throws, and guarded() turns the exception into end_run(). Unicorn works directly on
 * the bytes of report_.ram, so that vector must not be resized or moved while the processor
 * exists.
 */
#include "board/board.h"

#include <endian.h>
#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "board/caches.h"
#include "boot/memory_map.h"
#include "boot/mips/cache_ops.h"
#include "console/uart_registers.h"
#include "host/decoder.h"
#include "host/figures.h"
#include "host/layout.h"
#include "host/serial_port.h"
#include "lzma/cells.h"

namespace {

constexpr uint32_t PAGE_SIZE = 0x1000;
constexpr uint32_t ROM_BASE = 0xbfc00000;

// The end of the firmware: it leaves its mark on coprocessor 0 and enters the image.
constexpr uint32_t FIRMWARE[] = {
    0x409a6000,  // mtc0 k0, Status
    0x409b8000,  // mtc0 k1, Config
    0x03200008,  // jr   t9
    0x000000c0,  //  ehb
};

struct area {
    uint32_t start = 0, end = 0;

    uint32_t size() const { return end - start; }
    // The sum is taken in 64 bits so that it cannot wrap: 0xfffffff0 with a length of 0x20 gives
    // 0x100000010, which is beyond any end. An area left at its default of 0 to 0 holds no byte.
    bool holds(uint32_t address, uint32_t length = 1) const {
        return address >= start && uint64_t{address} + length <= end;
    }
};

void check(uc_err error) {
    if (error != UC_ERR_OK) throw std::runtime_error(std::string("Unicorn: ") + uc_strerror(error));
}

[[noreturn]] void fault(const std::string& what) {
    throw std::runtime_error(what);
}

class board {
public:
    explicit board(const board_setup& setup);
    boot_report run();

private:
    enum class phase { firmware, start_up, main_sequence, kernel, ended };

    void load_image();
    void find_areas(std::span<const uint8_t> image);
    void connect_processor();

    void on_instruction(uint32_t pc);
    void on_loader_instruction(instruction current);
    void on_cache_instruction(instruction current);
    void on_store(uint32_t reported, uint32_t size);
    void on_main_sequence();
    void on_hand_off();
    void end_run(const std::string& what);

    // Exceptions must not unwind through Unicorn, so each hook runs inside this.
    template <class Hook>
    static void guarded(void* self, Hook hook);

    void record(decltype(control_op::kind) kind, uint32_t target = 0, uint32_t value = 0);
    instruction fetch(uint32_t pc) const;
    uint32_t operand_address(instruction current) const;
    uint32_t as_addressed(uint32_t reported) const;
    uint32_t read_register(int number) const;
    register_file read_registers() const;
    void write_register(int number, uint32_t value);

    // Only a reference, so the setup has to outlive the board.
    const board_setup& setup_;
    boot_report report_;
    std::minstd_rand garbage_;
    serial_port port_;
    caches caches_;
    // Declared after report_, so that it is destroyed first: if the constructor throws, the engine
    // is closed before the RAM that it maps is freed.
    std::unique_ptr<uc_engine, decltype(&uc_close)> processor_{nullptr, uc_close};

    // loaded_code_ is the code where the firmware put it, code_ the same code where it is linked
    // to run. copy_ starts with code_ and goes on over the stream, up to the zeroed storage.
    area ram_, loaded_code_, code_, copy_, zeroed_, stack_, prob_, kernel_;
    uint32_t entry_ = 0, boot_main_ = 0;
    uint64_t instruction_limit_ = 0;

    phase phase_ = phase::firmware;
    uint32_t pc_ = ROM_BASE;
    instruction previous_ = {};
    uint64_t kernel_instructions_ = 0;
};

board::board(const board_setup& setup)
    : setup_(setup), caches_(setup.ram_mib * MIB), ram_{RAM_BASE, RAM_BASE + setup.ram_mib * MIB} {
    // RAM starts as one page of pseudo-random bytes repeated, not as zeros, so storage that
    // start-up leaves uncleared is noticed in on_main_sequence(). std::ref advances garbage_
    // itself, and run() draws on from there.
    bytes page(PAGE_SIZE);
    std::ranges::generate(page, std::ref(garbage_));
    report_.ram.reserve(ram_.size());
    while (report_.ram.size() < ram_.size())
        report_.ram.insert(report_.ram.end(), page.begin(), page.end());

    load_image();
    connect_processor();
}

void board::load_image() {
    const elf_file file(setup_.image);
    const uint32_t address = setup_.load_address.value_or(file.segment_address());
    if (!ram_.holds(address, file.segment().size())) fault("the image does not fit into RAM");
    // RAM begins at physical address 0, so a physical address is also an index into report_.ram.
    std::ranges::copy(file.segment(), &report_.ram[physical(address)]);
    // The entry keeps its distance from the start of the segment: with a segment at 0x80060000, an
    // entry at 0x80060010 and a load address of 0x80100000, it becomes 0x80100010.
    entry_ = file.entry() - file.segment_address() + address;

    find_areas(file.segment());
    // Has to follow find_areas(), which sets the size of code_.
    loaded_code_ = {address, address + code_.size()};
    report_.loader_bytes = code_.size();

    // Generous: the dearest stream takes a few hundred instructions for a byte.
    instruction_limit_ = 100'000 + 10ull * (copy_.size() + prob_.size()) + 1000ull * kernel_.size();
}

void board::find_areas(std::span<const uint8_t> image) {
    const image_layout layout = read_layout(setup_.symbols);
    // The linked loader, from its link address to the end of its payload, must be as long as the
    // segment; otherwise its symbols would describe the wrong areas.
    if (layout.payload_end - LOADER_LINK_ADDR != image.size())
        fault(setup_.symbols.string() + ": belongs to another image");
    boot_main_ = layout.boot_main;
    code_ = {LOADER_LINK_ADDR, layout.payload_start};
    copy_ = {LOADER_LINK_ADDR, layout.zeroed_start};
    zeroed_ = {layout.zeroed_start, layout.zeroed_end};
    // Ends at the initial stack pointer, which on_main_sequence() compares with it. The 16 bytes
    // of argument slots above belong to no area.
    stack_ = {layout.zeroed_end, layout.stack_top - ARGUMENT_SLOTS_SIZE};

    // A loader that ought to refuse its stream has no business in the other two areas.
    if (open_stream(image.subspan(code_.size())) != stream_fault::none) return;
    prob_ = {layout.stack_top, layout.stack_top + prob_area_bytes(stream_props)};
    kernel_ = {KERNEL_LOAD_ADDR, KERNEL_LOAD_ADDR + kernel_bytes};
}

template <class Hook>
void board::guarded(void* self, Hook hook) {
    board& b = *static_cast<board*>(self);
    try {
        // A hook may still be called after end_run() has asked Unicorn to stop. It then does
        // nothing, so the first reason for the end is the one that stays in the report.
        if (b.phase_ != phase::ended) hook(b);
    } catch (const std::exception& error) {
        b.end_run(error.what());
    }
}

void board::connect_processor() {
    uc_engine* uc;
    check(uc_open(UC_ARCH_MIPS, static_cast<uc_mode>(UC_MODE_MIPS32 | UC_MODE_BIG_ENDIAN), &uc));
    // Ownership passes here, before the next check can throw.
    processor_.reset(uc);
    check(uc_ctl_set_cpu_model(uc, UC_CPU_MIPS32_74KF));

    // The mappings are physical, and the processor itself translates the cached and uncached
    // windows to them. Sharing the buffer lets fetch() and the checks read what the loader has
    // stored without asking Unicorn.
    check(uc_mem_map_ptr(uc, physical(RAM_BASE), ram_.size(), UC_PROT_ALL, report_.ram.data()));
    check(uc_mem_map(uc, physical(ROM_BASE), PAGE_SIZE, UC_PROT_READ | UC_PROT_EXEC));
    for (uint32_t address = physical(ROM_BASE); uint32_t word : FIRMWARE) {
        // Unicorn copies raw bytes, and the processor is big-endian.
        word = htobe32(word);
        check(uc_mem_write(uc, address, &word, sizeof word));
        address += sizeof word;
    }

    const uc_cb_mmio_read_t port_load = [](uc_engine*, uint64_t offset, unsigned size, void* self) {
        uint64_t word = 0;
        guarded(self, [&](board& b) {
            if (size != 4) fault("a load from the serial port that is not a word");
            // as_addressed() puts the port's physical address into the window that the instruction
            // used. Through the cached window the result is 0x98020000, which differs from
            // UART_BASE. A kernel is not held to this.
            if (b.phase_ != phase::kernel && b.as_addressed(UART_BASE) != UART_BASE)
                fault("a load from the serial port that is not through the uncached window");
            word = b.port_.load(offset);
        });
        return word;
    };
    const uc_cb_mmio_write_t port_store = [](uc_engine*, uint64_t offset, unsigned size,
                                             uint64_t word, void* self) {
        // The window is not checked here, because on_store() does that for stores.
        guarded(self, [&](board& b) {
            if (size != 4) fault("a store to the serial port that is not a word");
            b.port_.store(offset, word);
            if (b.setup_.terminal) b.setup_.terminal->put(word).flush();
        });
    };
    check(uc_mmio_map(uc, physical(UART_BASE), PAGE_SIZE, port_load, this, port_store, this));

    const uc_cb_hookcode_t step = [](uc_engine*, uint64_t pc, uint32_t, void* self) {
        guarded(self, [&](board& b) { b.on_instruction(pc); });
    };
    const uc_cb_hookmem_t store = [](uc_engine*, uc_mem_type, uint64_t address, int size, int64_t,
                                     void* self) {
        guarded(self, [&](board& b) { b.on_store(address, size); });
    };
    uc_hook hook;  // a range from 1 to 0 is Unicorn's way to say "everywhere"
    // The handle can be overwritten by the second hook, as neither is removed before the engine
    // closes.
    check(uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(step), this, 1, 0));
    check(uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(store), this, 1, 0));
}

boot_report board::run() {
    // Register 0 is fixed at zero and is left out. The garbage goes in first, or it would
    // overwrite the values that follow. FIRMWARE reads k0, k1 and t9.
    for (int i = 1; i < REGISTERS; ++i) write_register(i, garbage_());
    for (int i = 0; uint32_t argument : setup_.boot_args) write_register(REG_A0 + i++, argument);
    write_register(REG_K0, setup_.status);
    write_register(REG_K1, setup_.config_k0);
    write_register(REG_T9, entry_);
    report_.registers_at_entry = read_registers();

    const uc_err error = uc_emu_start(processor_.get(), ROM_BASE, 0, 0, 0);
    // If a hook ended the run, the account is already written. Otherwise Unicorn stopped by
    // itself, and its error code gives the reason.
    if (phase_ != phase::ended)
        end_run(error == UC_ERR_OK          ? "the processor stopped"
                : error == UC_ERR_EXCEPTION ? "a processor exception"
                                            : "an access to something that this board lacks");
    // The engine must go before the report is moved out, as it still maps the report's RAM. This
    // also means that run() can be called only once.
    processor_.reset();
    report_.console = port_.wire();
    return std::move(report_);
}

// Called before the instruction at `pc` executes. The phase is brought up to date first, because
// it decides which checks apply; the firmware's own instructions are neither checked nor counted.
void board::on_instruction(uint32_t pc) {
    // as_addressed() and end_run() depend on this being the current instruction.
    pc_ = pc;
    if (phase_ == phase::firmware && pc == entry_) phase_ = phase::start_up;
    if (phase_ == phase::firmware) return;
    if (phase_ == phase::start_up && pc == boot_main_) on_main_sequence();
    if (phase_ == phase::main_sequence && pc == KERNEL_LOAD_ADDR) on_hand_off();

    if (phase_ == phase::kernel) {
        // The count is compared before it goes up: a limit of 0 ends the run before the kernel's
        // first instruction, and a limit of 3 lets three execute.
        if (kernel_instructions_++ == setup_.kernel_instructions)
            return end_run("the kernel's time was up");
        // A kernel may run from outside RAM, where fetch() has nothing to read.
        if (ram_.holds(pc, sizeof(instruction)) && fetch(pc).is_branch_to_itself())
            end_run("the kernel came to rest");
        return;
    }

    // Start-up runs first where it was loaded and then in its copy at the link address. Once the
    // main sequence has begun, only the copy counts as the loader's code.
    if (!(phase_ == phase::start_up && loaded_code_.holds(pc)) && !code_.holds(pc))
        fault("a jump out of the loader's code");
    if (!caches_.executable(pc))
        fault("a line executed before it was written back and invalidated");
    if (++report_.instructions > instruction_limit_) fault("a loop that does not end");
    on_loader_instruction(fetch(pc));
}

void board::on_loader_instruction(instruction current) {
    // What an instruction does to sp can be seen only when the next one is about to execute, hence
    // previous_. may_write_sp() looks at register fields alone and may be true for an instruction
    // that only reads sp, which does no harm to a maximum.
    if (phase_ == phase::main_sequence && previous_.may_write_sp()) {
        const uint32_t sp = read_register(REG_SP);
        // Keeps the subtraction from wrapping when sp lies above its initial value.
        if (sp < stack_.end)
            report_.deepest_stack = std::max(report_.deepest_stack, stack_.end - sp);
    }
    previous_ = current;

    if (current.is_cache()) on_cache_instruction(current);
    if (current.is_mtc0()) record(control_op::mtc0, current.rd(), read_register(current.rt()));
    if (current.is_ehb()) record(control_op::ehb);
    if (current.is_sync()) record(control_op::sync);
    if (current.is_branch_to_itself()) {
        // Set before end_run(), which chooses its wording by it.
        report_.end = ending::loader_halted;
        end_run("");
    }
}

void board::on_cache_instruction(instruction current) {
    const uint32_t address = operand_address(current);
    // Also keeps the index that caches_ derives from the address within its table.
    if (!ram_.holds(address)) fault("a cache operation outside RAM, at " + hex(address));
    switch (current.rt()) {
        case HIT_WRITEBACK_INV_D: caches_.write_back_data(address); break;
        case HIT_INVALIDATE_I: caches_.invalidate_instructions(address); break;
        default: fault("an unknown cache operation");
    }
    // Comes after the switch, so an operation that faults is not recorded.
    record(control_op::cache, current.rt(), address);
}

void board::on_store(uint32_t reported, uint32_t size) {
    if (phase_ == phase::kernel) return;
    const uint32_t address = as_addressed(reported);
    if (address == UART_BASE + UART_THR) return;

    const auto in = [&](const area& a) { return a.holds(address, size); };
    // Start-up may write only its copy and the zeroed storage. After that the copy is closed to
    // stores, and the probabilities, the kernel and the stack are open.
    const bool allowed = phase_ == phase::start_up
                             ? in(copy_) || in(zeroed_)
                             : in(prob_) || in(kernel_) || in(stack_) || in(zeroed_);
    // The areas come from the linked loader and not from the size of RAM, so with little RAM they
    // can reach past its end.
    if (!allowed || !in(ram_)) fault("a store outside the loader's areas, to " + hex(address));
    // Counts bytes stored, so a byte written twice counts twice.
    if (in(kernel_)) report_.kernel_bytes_stored += size;
    caches_.store(address);
}

void board::on_main_sequence() {
    const auto storage = std::span(report_.ram).subspan(physical(zeroed_.start), zeroed_.size());
    if (std::ranges::count(storage, 0) != std::ssize(storage)) fault("zeroed storage not zero");
    if (read_register(REG_SP) != stack_.end) fault("the stack pointer not at its initial value");
    report_.registers_at_main = read_registers();
    phase_ = phase::main_sequence;
}

// The kernel may execute any of its lines, and from here on the caches are its own affair.
void board::on_hand_off() {
    // The start, 0x80060000, is a multiple of 32, so each step lands on the start of a line. A
    // kernel of 33 bytes has two lines checked.
    for (uint32_t line = kernel_.start; line < kernel_.end; line += CACHE_LINE_SIZE)
        if (!caches_.executable(line))
            fault("the kernel's line " + hex(line) + " not written back and invalidated");
    report_.registers_at_hand_off = read_registers();
    // From here on a fault is reported as the end of the kernel's run and no longer as the
    // loader's failure.
    report_.end = ending::kernel_entered;
    phase_ = phase::kernel;
}

void board::end_run(const std::string& what) {
    const std::string at = " at " + hex(pc_);
    // The ending starts out as loader_faulted, so an exception from a hook counts as a fault
    // unless a halt or the hand-off was noted before.
    switch (report_.end) {
        case ending::kernel_entered:
            report_.account = "kernel entered; the run ended" + at + ": " + what;
            break;
        case ending::loader_halted: report_.account = "loader halted" + at; break;
        case ending::loader_faulted: report_.account = "loader faulted" + at + ": " + what; break;
    }
    phase_ = phase::ended;
    uc_emu_stop(processor_.get());
}

void board::record(decltype(control_op::kind) kind, uint32_t target, uint32_t value) {
    // The length of the console output so far places the operation in time relative to what was
    // printed.
    report_.control_ops.push_back(
        {kind, target, value, static_cast<uint32_t>(port_.wire().size())});
}

instruction board::fetch(uint32_t pc) const {
    uint32_t word;
    std::memcpy(&word, &report_.ram[physical(pc)], sizeof word);
    return {be32toh(word)};
}

uint32_t board::operand_address(instruction current) const {
    // The offset is sign-extended and the sum wraps: 0xfffc on a base of 0x80001000 gives
    // 0x80000ffc.
    return read_register(current.rs()) +
           (current.is_indexed() ? read_register(current.rt()) : current.offset());
}

// The virtual address of the load or store that the loader is making. Unicorn may report only the
// physical one, so the window comes from the instruction.
uint32_t board::as_addressed(uint32_t reported) const {
    const uint32_t operand = operand_address(fetch(pc_));
    // The first two terms leave the base of the window: an operand of 0xb8020000 gives 0xa0000000,
    // and a reported 0x18020000 then becomes 0xb8020000. A reported virtual address gives the same
    // result.
    return operand - physical(operand) + physical(reported);
}

uint32_t board::read_register(int number) const {
    uint32_t value;
    check(uc_reg_read(processor_.get(), UC_MIPS_REG_0 + number, &value));
    return value;
}

register_file board::read_registers() const {
    register_file registers;
    for (int i = 0; i < REGISTERS; ++i) registers[i] = read_register(i);
    return registers;
}

void board::write_register(int number, uint32_t value) {
    check(uc_reg_write(processor_.get(), UC_MIPS_REG_0 + number, &value));
}

}  // namespace

// Errors in the preparation, such as an image that does not fit, reach the caller as exceptions;
// those in the run itself come back in the report.
boot_report boot(const board_setup& setup) {
    return board(setup).run();
}
