#include "framework/sealed_file.h"

#include "framework/system_call.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>

namespace {

// Kernels that know this flag may be set to refuse running a memory file
// made without it; older ones refuse the flag itself.
#ifndef MFD_EXEC
constexpr unsigned kExecutable = 0x0010U;
#else
constexpr unsigned kExecutable = MFD_EXEC;
#endif

constexpr int kSeals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

}  // namespace

std::optional<SealedFile> SealedFile::Create(const char* name, std::error_code& error)
{
    constexpr unsigned kFlags = MFD_ALLOW_SEALING | MFD_CLOEXEC;
    int file = ::memfd_create(name, kFlags | kExecutable);
    if (file < 0 && errno == EINVAL)
        file = ::memfd_create(name, kFlags);
    if (file < 0) {
        error = LastError();
        return std::nullopt;
    }
    return SealedFile(UniqueFd(file));
}

bool SealedFile::Write(std::string_view bytes)
{
    return WriteAll(m_file.Get(), bytes);
}

bool SealedFile::Seal()
{
    return ::fcntl(m_file.Get(), F_ADD_SEALS, kSeals) == 0 && (::fcntl(m_file.Get(), F_GET_SEALS) & kSeals) == kSeals;
}
