#include "program_copy.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

ProgramCopy::ProgramCopy(const std::string& program, const std::optional<std::string>& archive)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tidewick-program-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a directory for a run of the program");
    m_dir = pattern;
    m_executable = (fs::path(m_dir) / fs::path(program).filename()).string();
    fs::copy_file(program, m_executable);
    if (archive)
        fs::copy_file(*archive, fs::path(m_dir) / "archive.tw");
}

ProgramCopy::~ProgramCopy()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}
