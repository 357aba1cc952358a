#pragma once

#include "framework/unique_fd.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// A file that this process writes and then checks or runs, made so that
// what it checks and runs is what it wrote: it lives in a new directory of
// its own (0700), and it is read only through a descriptor opened when the
// file was made. Whatever is later put at its path, that descriptor still
// names the written file.
class PrivateFile {
public:
    // Makes `parent` (and the directories above it) private where missing,
    // a new directory `prefix`XXXXXX in it, and the empty file `name` there
    // (0600).
    static std::optional<PrivateFile> Create(const std::string& parent, std::string_view prefix, std::string_view name,
                                             std::error_code& error);

    const std::string& Path() const { return m_path; }

    bool Write(std::string_view bytes);
    // No more writing: a file still open for writing cannot be run.
    bool EndWriting();
    // Open for reading from the start to the end.
    int Descriptor() const { return m_reader.Get(); }
    // Executable by its owner alone.
    bool MakeExecutable() const;
    // The file and its directory go; the descriptor stays open until the
    // object goes.
    void Remove();

private:
    PrivateFile(std::string directory, std::string path, UniqueFd writer, UniqueFd reader);

    std::string m_directory;
    std::string m_path;
    UniqueFd m_writer;
    UniqueFd m_reader;
};
