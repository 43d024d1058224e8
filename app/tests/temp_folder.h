// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace halvek::test {

// A fresh folder under the temporary directory, removed with everything in it.
class TempFolder {
public:
    // mkdtemp replaces the XXXXXX in the buffer with unique characters and creates the folder. Its
    // result is kept as the path.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvek-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload is used so that a failed removal cannot throw out of the destructor.
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    // Joins with a plain "/". The relative part is not checked or normalised.
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file, making its folders; `executable` sets the mode to 0755.
    std::string write(const std::string& relative, const std::string& content, bool executable = false) const {
        std::string file = *this / relative;
        // Creates any missing parent folders so that nested relative paths can be written in one
        // call.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << content;
        if (executable)
            std::filesystem::permissions(file, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::group_exec);
        return file;
    }
    // Reads the whole file as bytes. A file that cannot be opened yields an empty string, because
    // the stream iterator starts at its end.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

} // namespace halvek::test
