#pragma once

#include "framework/unique_fd.h"

#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

// A file in memory alone that this process writes and then seals: from the
// seal on, no process that holds or opens it (this one included) can
// change a byte of it or its size, so what is checked after the seal is
// what a later start through Descriptor() runs. Nothing of it is on disk;
// it goes with its last descriptor.
class SealedFile {
public:
    // `name` shows only in /proc's view of the descriptor.
    static std::optional<SealedFile> Create(const char* name, std::error_code& error);

    bool Write(std::string_view bytes);
    // No more writing, by anyone. False when the seal could not be set (a
    // writable mapping of the file exists somewhere).
    bool Seal();
    int Descriptor() const { return m_file.Get(); }

private:
    explicit SealedFile(UniqueFd file) : m_file(std::move(file)) {}

    UniqueFd m_file;
};
