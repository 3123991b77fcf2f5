// What `make run` and `make bench` run.

#include <iostream>
#include <string>

#include "board/board.h"
#include "host/figures.h"

namespace {

// Ample for the demo kernel, and for a real one to reach for hardware that is not there. Tens of
// millions would let a kernel that rewrites its own code crash Unicorn.
constexpr uint64_t KERNEL_INSTRUCTIONS = 1'000'000;

void print_measurements(const boot_report& report) {
    std::printf("  instructions     %s\n", grouped(report.instructions).c_str());
    std::printf("  per kernel byte  %.2f\n",
                static_cast<double>(report.instructions) / report.kernel_bytes_stored);
    std::printf("  loader           %s bytes\n", grouped(report.loader_bytes).c_str());
    std::printf("  deepest stack    %s bytes\n", grouped(report.deepest_stack).c_str());
}

}  // namespace

int main(int argc, char** argv) try {
    const std::string mode = argc == 5 ? argv[1] : "";
    if (mode != "run" && mode != "bench")
        throw std::runtime_error("usage: run_board run|bench IMAGE SYMBOLS RAM_MIB");

    const boot_report report = boot({
        .image = argv[2],
        .symbols = argv[3],
        .ram_mib = static_cast<uint32_t>(std::stoul(argv[4])),
        .terminal = mode == "run" ? &std::cout : nullptr,
        .kernel_instructions = mode == "run" ? KERNEL_INSTRUCTIONS : 0,
    });

    const bool entered = report.end == ending::kernel_entered;
    if (mode == "bench" && entered) {
        std::cout << "From entry to hand-off:\n";
        print_measurements(report);
    } else {
        if (!report.console.ends_with("\n\r")) std::cout << std::endl;
        std::cerr << "board: " << report.account << "\n";
    }
    return entered ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
    std::cerr << "board: " << error.what() << "\n";
    return EXIT_FAILURE;
}
