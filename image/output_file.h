// A file that is replaced whole or not at all.
#pragma once

#include <string>

#include "host/files.h"

class output_file {
public:
    // Refuses a name that cannot be a regular file's.
    explicit output_file(const std::string& name);
    output_file(const output_file&) = delete;
    ~output_file();

    const std::string& name() const { return name_; }

    // Refuses if writing this file would destroy `other`, which `role` describes.
    void require_distinct(const std::string& other, const std::string& role) const;

    // Copies `content` to beside the file, which is the step that can fail. commit renames it.
    void stage(const fs::path& content);
    void commit();

private:
    void refuse_on(const std::error_code& error) const;

    std::string name_;
    fs::path target_, staged_;
};
