/*
 * Replaces a file by a copy beside it and a rename. stage must succeed before commit, and the
 * destructor deletes a copy that was never committed.
 */
#include "image/output_file.h"

#include <unistd.h>

#include "image/refusal.h"

output_file::output_file(const std::string& name) : name_(name) {
    std::error_code error, absent;
    // Links are resolved, so that the rename replaces the file itself and not a link to it.
    target_ = fs::weakly_canonical(fs::absolute(name), error);
    refuse_on(error);
    if (!target_.has_filename() || (fs::exists(target_, absent) && !fs::is_regular_file(target_)))
        refuse(name, "not a regular file, so the build cannot write it");
}

output_file::~output_file() {
    std::error_code absent;
    fs::remove(staged_, absent);
}

void output_file::require_distinct(const std::string& other, const std::string& role) const {
    std::error_code absent;
    // Paths also compare for files not made yet; equivalent catches hard links.
    if (target_ == fs::weakly_canonical(fs::absolute(other), absent) ||
        fs::equivalent(target_, other, absent))
        refuse(name_, "is " + role + ", so the build cannot write it");
}

void output_file::stage(const fs::path& content) {
    std::error_code error;
    fs::create_directories(target_.parent_path(), error);
    refuse_on(error);
    // In the target's own folder, so the rename stays within one file system. The process id keeps
    // parallel builds apart.
    staged_ = target_.string() + "." + std::to_string(getpid());
    fs::copy_file(content, staged_, fs::copy_options::overwrite_existing, error);
    refuse_on(error);
}

void output_file::commit() {
    std::error_code error;
    fs::rename(staged_, target_, error);
    refuse_on(error);
}

void output_file::refuse_on(const std::error_code& error) const {
    if (error) refuse(name_, "cannot be written: " + error.message());
}
