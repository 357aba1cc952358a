#include "framework/atomic_file.h"

#include "framework/system_call.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A temporary of ours is hidden and carries an infix no user would choose:
// ".archive.tw.tw-tmp-" and mkostemp's six characters beside archive.tw.
constexpr char kTemporaryInfix[] = ".tw-tmp-";
constexpr char kTemplateChars[] = "XXXXXX";
constexpr std::size_t kTemporarySuffixChars = sizeof kTemplateChars - 1;
constexpr std::size_t kCopyChunk = 1024 * 1024;
constexpr std::uint64_t kWritebackStep = 8 * 1024 * 1024;
// As many links as the kernel follows in one path before it gives up.
constexpr int kMaxLinksFollowed = 40;

// "a" gives ".", "/a" gives "/", and "/d/a" gives "/d".
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::error_code WriteAll(int fd, std::string_view contents, const WriteFunction& write)
{
    while (!contents.empty()) {
        const ssize_t written = RetryOnInterrupt([&] {
            return write ? write(fd, contents.data(), contents.size()) : ::write(fd, contents.data(), contents.size());
        });
        if (written < 0)
            return LastError();
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// The position is set by seeking because a WriteFunction has no offset parameter.
std::error_code WriteAllAt(int fd, std::uint64_t offset, std::string_view contents, const WriteFunction& write)
{
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return LastError();
    return WriteAll(fd, contents, write);
}

// A new or renamed entry is durable once its directory is flushed, not just the file itself.
std::error_code SyncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    const int rc = ::fsync(fd);
    // Taken before the close, which could change errno.
    const std::error_code error = rc == 0 ? std::error_code{} : LastError();
    ::close(fd);
    return error;
}

std::string Joined(const std::string& directory, const std::string& name)
{
    return directory == "/" ? directory + name : directory + '/' + name;
}

// The text of the symbolic link at `path`; empty when it is none.
std::string LinkText(const std::string& path)
{
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0)
            return {};
        // readlink cuts a long text without saying so. A result that fills the buffer may be
        // incomplete, so it is read again with 512 bytes, then 1024, and so on.
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// Empty when the path cannot be resolved, for instance because its last part is missing.
std::string RealPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool Exists(const std::string& path)
{
    struct stat status {};
    // lstat makes a dangling link count as existing. So does any failure other than ENOENT, so a
    // name that cannot be examined is treated as taken.
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Where a temporary beside `path` starts: the directory, a '.', the name,
// the infix.
std::string TemporaryPrefix(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + '.' + path.substr(nameStart) + kTemporaryInfix;
}

// A copy for file systems without hard links, streamed through the writer.
std::error_code CopyFile(const std::string& from, const std::string& to)
{
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    const std::error_code error = WriteFileAtomically(to, [fd](const ContentsSink& sink) -> std::error_code {
        std::string chunk;
        for (;;) {
            chunk.resize(kCopyChunk);
            const ssize_t got = RetryOnInterrupt([&] { return ::read(fd, chunk.data(), chunk.size()); });
            if (got < 0)
                return LastError();
            if (got == 0)
                return {};
            chunk.resize(static_cast<std::size_t>(got));
            if (const std::error_code sunk = sink(chunk))
                return sunk;
        }
    });
    ::close(fd);
    return error;
}

// The writer's frame: a temporary file beside `path`, filled by `fill`,
// flushed, renamed over `path`, the directory flushed.
std::error_code ReplaceFile(const std::string& path, const std::function<std::error_code(int fd)>& fill)
{
    std::string temporary = TemporaryPrefix(path) + kTemplateChars;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return LastError();

    std::error_code error = fill(fd);
    if (!error && ::fchmod(fd, 0644) != 0)
        error = LastError();
    if (!error && ::fsync(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && !error)
        error = LastError();
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return SyncDirectory(DirectoryOf(path));
}

// Writes one piece on a thread of its own while the producer makes the next,
// and starts the disk's writeback behind it, so producing, copying into the
// page cache and writing to the disk overlap. Pieces change hands by swapping
// buffers; nothing is copied.
class PieceWriter {
public:
    PieceWriter(int fd, const WriteFunction& write) : m_fd(fd), m_write(write) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    // Destroying a joinable std::thread ends the program, so the destructor joins it. An earlier
    // Finish does no harm, as the join is skipped the second time.
    ~PieceWriter() { Finish(); }

    // std::thread reports a failed start by throwing; callers here expect an error code.
    std::error_code Start()
    {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error& error) {
            return error.code();
        }
        return {};
    }

    // Waits until the previous piece is written, then takes this one; its
    // buffer comes back empty. Returns the first error of the disk.
    std::error_code Take(std::string& piece)
    {
        std::unique_lock lock(m_mutex);
        // There is one slot, so the producer gets at most one finished piece ahead of the disk,
        // which bounds the memory in use.
        m_changed.wait(lock, [this] { return !m_full; });
        // After a failed write the piece is refused and stays with the caller, and the producer
        // learns that it can stop.
        if (m_error)
            return m_error;
        m_slot.swap(piece);
        piece.clear();
        m_full = true;
        m_changed.notify_all();
        return {};
    }

    // Waits until every piece is written; returns the first error.
    std::error_code Finish()
    {
        {
            // The flag is set under the lock so that the writer cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        // Read without the lock because the writer thread has ended by now.
        return m_error;
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_full || m_finished; });
            // Tested instead of m_finished, so a piece handed over just before Finish is still
            // written before the thread ends.
            if (!m_full)
                return;
            // The slot belongs to this thread while m_full is set, so the slow write needs no
            // lock.
            lock.unlock();
            const std::error_code error = WriteAll(m_fd, m_slot, m_write);
            if (!error)
                StartWriteback();
            lock.lock();
            // Stored before m_full is cleared, so the next Take sees the error of the piece it
            // waited for.
            if (error && !m_error)
                m_error = error;
            m_full = false;
            m_changed.notify_all();
        }
    }

    void StartWriteback()
    {
        // With pieces of 1 MiB, the eighth brings the difference to 8 MiB and starts writeback for
        // bytes 0 to 8 MiB; the next range begins there. This counts from offset 0, where a fresh
        // temporary starts. The call's result is ignored because it merely gives the disk a head
        // start: the fsync in ReplaceFile is what guarantees the data.
        m_written += m_slot.size();
        if (m_written - m_handedToDisk >= kWritebackStep) {
            ::sync_file_range(m_fd, static_cast<off_t>(m_handedToDisk), static_cast<off_t>(m_written - m_handedToDisk),
                              SYNC_FILE_RANGE_WRITE);
            m_handedToDisk = m_written;
        }
    }

    const int m_fd;
    // A reference, so the caller's function must outlive this object.
    const WriteFunction& m_write;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_slot;  // the piece being written; the writer's own while m_full
    bool m_full = false;
    bool m_finished = false;
    std::error_code m_error;
    std::uint64_t m_written = 0;       // the writer thread's own
    std::uint64_t m_handedToDisk = 0;  // the writer thread's own
    std::thread m_thread;
};

bool IsTemporaryOf(std::string_view name, const std::string& base)
{
    const std::string prefix = TemporaryPrefix(base);
    if (name.size() != prefix.size() + kTemporarySuffixChars || !name.starts_with(prefix))
        return false;
    // mkostemp's letters, whatever the locale says a letter is.
    const auto isTemplateChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), isTemplateChar);
}

}  // namespace

std::error_code WriteFileAtomically(const std::string& path, const ContentsProducer& contents,
                                    const WriteFunction& write)
{
    return ReplaceFile(path, [&contents, &write](int fd) -> std::error_code {
        PieceWriter writer(fd, write);
        if (const std::error_code error = writer.Start())
            return error;
        std::error_code error;
        try {
            error = contents([&writer](std::string& piece) { return writer.Take(piece); });
        } catch (const std::bad_alloc&) {
            // Turned into an error code so that ReplaceFile still closes and removes its
            // temporary.
            error = std::make_error_code(std::errc::not_enough_memory);
        }
        // Needed even when the producer failed, since the descriptor must not be closed under a
        // running thread. It also delivers the error of the last piece, which no later Take could
        // report.
        const std::error_code written = writer.Finish();
        return error ? error : written;
    });
}

std::error_code WriteFileAtomically(const std::string& path, std::string_view contents, const WriteFunction& write)
{
    return ReplaceFile(path, [contents, &write](int fd) { return WriteAll(fd, contents, write); });
}

// Opened without O_CREAT, so the file must already exist.
std::error_code AppendThenWriteHeader(const std::string& path, std::uint64_t end, std::string_view tail,
                                      std::string_view header, const WriteFunction& write)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    std::error_code error = WriteAllAt(fd, end, tail, write);
    // This flush keeps the order: without it the new header could reach the disk before the tail
    // it names.
    if (!error && ::fdatasync(fd) != 0)
        error = LastError();
    if (!error)
        error = WriteAllAt(fd, 0, header, write);
    if (!error && ::fdatasync(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && !error)
        error = LastError();
    return error;
}

int OpenForLoading(const std::string& path, std::error_code& error)
{
    error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Any failure but a missing file ends here with its own reason, so an unreadable file is not
    // taken for an absent one.
    if (fd >= 0 || errno != ENOENT) {
        if (fd < 0)
            error = LastError();
        return fd;
    }
    // O_CREAT without O_EXCL or O_TRUNC: a file that appeared meanwhile is
    // opened as it is.
    fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    // Whatever stopped the creation, the caller is told that the file is missing, which here means
    // there is nothing to load.
    if (fd < 0)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    return fd;
}

std::error_code KeepCopy(const std::string& path, const std::string& suffix)
{
    // Tries the plain suffix at n = 0, then ".1", ".2" and so on until a name is free.
    for (int n = 0;; ++n) {
        std::string candidate = path + suffix;
        if (n > 0)
            candidate += '.' + std::to_string(n);
        // A hard link costs no space and fails rather than replace a file.
        if (::link(path.c_str(), candidate.c_str()) == 0)
            return SyncDirectory(DirectoryOf(path));
        if (errno == EEXIST)
            continue;
        // These four mean that a hard link cannot be made here, for instance because the file
        // system has none, so a copy is tried. Other errors are final.
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK)
            return LastError();
        // The copy ends in a rename, which would replace an existing file, so a taken name moves
        // on to the next number.
        if (!Exists(candidate))
            return CopyFile(path, candidate);
    }
}

namespace {

void RemoveTemporariesBeside(const std::string& path)
{
    DIR* listing = ::opendir(DirectoryOf(path).c_str());
    if (!listing)
        return;
    const std::string base = NameOf(path);
    // Looked at and removed through the directory opened, so a directory
    // renamed meanwhile cannot send the removal elsewhere.
    const int directory = ::dirfd(listing);
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryOf(entry->d_name, base))
            leftovers.emplace_back(entry->d_name);
    }
    for (const std::string& leftover : leftovers) {
        struct stat status {};
        if (::fstatat(directory, leftover.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == ::geteuid())
            ::unlinkat(directory, leftover.c_str(), 0);
    }
    ::closedir(listing);
}

}  // namespace

// Must not run while a write to the same path is under way, since its live temporary has the same
// kind of name.
void RemoveLeftoverTemporaries(const std::string& path)
{
    RemoveTemporariesBeside(path);
    if (const std::string resolved = ResolvedPath(path); resolved != path)
        RemoveTemporariesBeside(resolved);
}

std::string MissingLinkTarget(const std::string& path)
{
    std::string current = path;
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (current == path || (errno != ENOENT && errno != ENOTDIR))
                return {};
            const std::string directory = RealPath(DirectoryOf(current));
            return directory.empty() ? current : Joined(directory, NameOf(current));
        }
        if (!S_ISLNK(status.st_mode))
            return {};
        const std::string target = LinkText(current);
        if (target.empty())
            return {};
        current = target.front() == '/' ? target : Joined(DirectoryOf(current), target);
    }
    return {};
}

std::string ResolvedPath(const std::string& path)
{
    std::string current = path;
    // realpath fails on a dangling link, so links are followed by hand here. If /a/x leads to
    // "../b/y" and y is missing, current becomes "/a/../b/y" and the result is "/b/y". Two links
    // that point at each other use up the 40 rounds, and the original path is returned.
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        if (std::string resolved = RealPath(current); !resolved.empty())
            return resolved;
        const std::string target = LinkText(current);
        if (target.empty()) {
            // Missing: it will be made in its directory, if that exists.
            const std::string directory = RealPath(DirectoryOf(current));
            return directory.empty() ? path : Joined(directory, NameOf(current));
        }
        // A relative target counts from the directory holding the link, not from the working
        // directory.
        current = target.front() == '/' ? target : Joined(DirectoryOf(current), target);
    }
    return path;
}
