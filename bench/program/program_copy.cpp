/*
 * Fills its temporary directory with the executable under its own file name, the module lying
 * beside the original and, when given, an archive renamed to archive.tw; a failed copy throws.
 */
#include "program_copy.h"

#include <filesystem>

ProgramCopy::ProgramCopy(const std::string& program, const std::optional<std::string>& archive)
    : m_executable(m_dir.File(std::filesystem::path(program).filename().string()))
{
    std::filesystem::copy_file(program, m_executable);
    // The HTTP client module lies beside the program.
    const std::filesystem::path module = std::filesystem::path(program).replace_filename("tidewick-http.so");
    std::filesystem::copy_file(module, m_dir.File(module.filename().string()));
    if (archive)
        std::filesystem::copy_file(*archive, m_dir.File("archive.tw"));
}
