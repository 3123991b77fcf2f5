// Writes a few valid streams into the given folder, for the fuzzer to start from.

#include "tests/encoder.h"

int main(int, char** argv) {
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    write_file(folder / "steps", random_steps({}, 100).stream());
    write_file(folder / "wide-context", random_steps({5, 1, 4}, 20).stream());
    write_file(folder / "end-marker", random_steps({0, 0, 0}, 20).end_marker().stream(100'000));
}
