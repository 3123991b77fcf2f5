/*
 * Moves whole files between disk and memory, runs shell commands and owns scratch folders.
 */
#include "host/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

[[noreturn]] void throw_errno(const fs::path& path, const char* what) {
    throw std::system_error(errno, std::generic_category(), path.string() + ": " + what);
}

}  // namespace

bytes read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that did not open gets an empty buffer, and the read below then fails and throws.
    bytes content(file ? fs::file_size(path) : 0);
    if (!file.read(reinterpret_cast<char*>(content.data()), content.size()))
        throw_errno(path, "cannot be read");
    return content;
}

void write_file(const fs::path& path, std::span<const uint8_t> content) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(content.data()), content.size());
    // Closing flushes the buffer, so a write that fails only then is still caught by the test.
    file.close();
    if (!file) throw_errno(path, "cannot be written");
}

void run_command(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("this failed: " + command);
}

scratch_folder::scratch_folder() {
    // mkdtemp writes the name it chose over the X's in path_.
    if (!mkdtemp(path_.data())) throw_errno(path_, "cannot be made");
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
