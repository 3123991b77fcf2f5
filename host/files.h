// Whole files, and the folders and commands that make them. Failures are thrown as sentences.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using bytes = std::vector<uint8_t>;

bytes read_file(const fs::path& path);
void write_file(const fs::path& path, std::span<const uint8_t> content);

// Runs a shell command. No text from outside belongs in it.
void run_command(const std::string& command);

// A new folder under build/, removed at the end of its scope. Its path needs no quoting.
class scratch_folder {
public:
    scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    ~scratch_folder();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_ = "build/scratch.XXXXXX";
};
