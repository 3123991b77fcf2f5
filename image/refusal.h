#pragma once

#include <stdexcept>
#include <string>

// `subject` is the file or the setting at fault.
[[noreturn]] inline void refuse(const std::string& subject, const std::string& reason) {
    throw std::runtime_error(subject + ": " + reason);
}
