#include "model/archive_format.h"
#include "support/archive_records.h"
#include "support/huge_archives.h"
#include "support/temp_dir.h"
#include "workers/archive_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Memory while the archive file loads, for files that announce far more
// than they hold, beside the records the load keeps made directly in
// memory. Each figure comes from a child process of its own, measured from
// what it holds when it starts, so nothing one leaves behind counts for the
// next.

namespace {

constexpr int kLyingCountRecords = 1'000'000;
// The loader's own room, whatever it loads: its read buffer and the steps
// in which the heap grows.
constexpr long kOwnRoomKiB = 1024;

// Resident memory above what the process held before its work, in KiB.
struct Memory {
    long peakKiB = 0;
    long afterKiB = 0;
};

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, length, field) == 0)
            return std::stol(line.substr(length));
    }
    throw std::runtime_error(std::string("no ") + field + " in /proc/self/status");
}

// Runs `work` in a child and measures the memory it adds, at its peak and
// while the links it returns are still held.
Memory MeasuredInChild(const std::function<CLinkArray()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
        const long baseline = StatusKiB("VmRSS:");
        const CLinkArray links = work();
        const Memory memory{StatusKiB("VmHWM:") - baseline, StatusKiB("VmRSS:") - baseline};
        static_cast<void>(::write(fds[1], &memory, sizeof memory));
        ::_exit(links.GetSize() > 0 ? 0 : 1);
    }
    ::close(fds[1]);
    Memory memory;
    const bool told = child > 0 && ::read(fds[0], &memory, sizeof memory) == static_cast<ssize_t>(sizeof memory);
    ::close(fds[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a measuring child failed or kept no links");
    return memory;
}

CLinkArray Loaded(const std::string& path)
{
    CMyArchive archive;
    LoadArchiveFile(path, archive);
    return std::move(archive.links);
}

// The pieces joined in a string allocated once, to its length, as a load
// that keeps nothing more would make it.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::size_t length = 0;
    for (const std::string_view piece : pieces)
        length += piece.size();
    std::string text;
    text.reserve(length);
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

LinkItem LyingCountRecord(int n)
{
    const std::string number = std::to_string(n);
    return LinkItem{Joined({"http://news.test/section/", number, "/story.htm"}),
                    Joined({"Headline number ", number, " about something that happened today"}),
                    0,
                    1,
                    LINK_ARCHIVE_PENDING,
                    n};
}

struct Input {
    std::string what;
    std::string path;
    std::function<CLinkArray()> kept;  // the records a load keeps, made in memory
};

std::function<CLinkArray()> Only(const LinkItem& kept)
{
    return [kept] {
        CLinkArray links;
        links.Add(kept);
        return links;
    };
}

Input RandomBytes(const TempDir& dir)
{
    const std::string path = dir.File("random.tw");
    return {"2 GiB of random bytes, one record", path,
            Only(WriteRandomArchive(path, std::numeric_limits<std::int32_t>::max(), 7))};
}

Input SparseFile(const TempDir& dir)
{
    const std::string path = dir.File("sparse.tw");
    return {"sparse 1 GiB, one address length of 2^30", path, Only(WriteSparseArchive(path, 1 << 30))};
}

Input LyingCount(const TempDir& dir)
{
    const std::string path = dir.File("lying.tw");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << Int32(std::numeric_limits<std::int32_t>::max());
        for (int n = 0; n < kLyingCountRecords; ++n)
            out << Record(LyingCountRecord(n));
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    return {"count 2^31-1, 1,000,000 records", path, [] {
                CLinkArray links;
                links.SetSize(kLyingCountRecords);
                for (int n = 0; n < kLyingCountRecords; ++n)
                    links[n] = LyingCountRecord(n);
                return links;
            }};
}

struct FileSize {
    double mib = 0;
    double onDiskMib = 0;
};

FileSize SizeOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path);
    return {static_cast<double>(status.st_size) / (1 << 20), static_cast<double>(status.st_blocks) * 512 / (1 << 20)};
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void Measure()
{
    TempDir dir;
    std::printf("%-42s %11s %10s %11s %11s %11s  %s\n", "archive file", "size", "on disk", "records", "load peak",
                "load after", "targets: peak <= 1.5 x records, after <= records (+ 1 MiB own room)");
    for (const auto& make : {RandomBytes, SparseFile, LyingCount}) {
        const Input input = make(dir);
        const FileSize size = SizeOf(input.path);
        const Memory records = MeasuredInChild(input.kept);
        const Memory load = MeasuredInChild([&input] { return Loaded(input.path); });
        const bool peakMet = load.peakKiB <= records.afterKiB * 3 / 2 + kOwnRoomKiB;
        const bool afterMet = load.afterKiB <= records.afterKiB + kOwnRoomKiB;
        std::printf("%-42s %7.0f MiB %6.2f MiB %7ld KiB %7ld KiB %7ld KiB  peak %s, after %s\n", input.what.c_str(),
                    size.mib, size.onDiskMib, records.afterKiB, load.peakKiB, load.afterKiB, Verdict(peakMet),
                    Verdict(afterMet));
        std::remove(input.path.c_str());
    }
}

}  // namespace

int main()
{
    try {
        Measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "archive_memory_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
