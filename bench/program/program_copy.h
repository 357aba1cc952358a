#pragma once

#include <optional>
#include <string>

// A directory of its own for one run of the program, holding a copy of
// its executable, so that the files it keeps beside it are that run's
// alone, and, when given, the archive it starts with. Removed with
// everything in it when the object goes.
class ProgramCopy {
public:
    ProgramCopy(const std::string& program, const std::optional<std::string>& archive);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::string& Executable() const { return m_executable; }

private:
    std::string m_dir;
    std::string m_executable;
};
