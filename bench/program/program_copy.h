#pragma once

#include "support/temp_dir.h"

#include <optional>
#include <string>

// A directory of its own for one run of the program, holding a copy of
// its executable and of the HTTP client module beside it, so that the
// files it keeps beside it are that run's alone, and, when given, the
// archive it starts with. Removed with everything in it when the object
// goes.
class ProgramCopy {
public:
    ProgramCopy(const std::string& program, const std::optional<std::string>& archive);

    const std::string& Executable() const { return m_executable; }

private:
    TempDir m_dir;
    std::string m_executable;
};
