// Prints the records of an archive file, one per line, as
//   url<TAB>headline<TAB>isNew<TAB>gone<TAB>state<TAB>firstSeen
// read independently of the program's own loader, and stops at the first
// record the file does not hold whole.
//   archive_dump [--whole] FILE
// --whole: exits 3 unless the file is a whole archive: a count that names
// exactly the records that follow it whole.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

class Reader {
public:
    explicit Reader(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool Bytes(std::size_t count, std::string& out)
    {
        if (m_bytes.size() - m_offset < count) {
            return false;
        }
        out = m_bytes.substr(m_offset, count);
        m_offset += count;
        return true;
    }

    template <class T>
    bool Number(T& value)
    {
        std::string raw;
        if (!Bytes(sizeof(T), raw)) {
            return false;
        }
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits |= std::uint64_t{static_cast<unsigned char>(raw[i])} << (8 * i);
        }
        value = static_cast<T>(bits);
        return true;
    }

    bool Text(std::string& out)
    {
        std::int32_t length = 0;
        return Number(length) && length >= 0 && Bytes(static_cast<std::size_t>(length), out);
    }

private:
    std::string m_bytes;
    std::size_t m_offset = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    const bool whole = argc == 3 && std::strcmp(argv[1], "--whole") == 0;
    if (argc != 2 && !whole) {
        std::cerr << "usage: archive_dump [--whole] FILE\n";
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "archive_dump: cannot open " << path << "\n";
        return 1;
    }
    Reader reader({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    std::int32_t count = 0;
    if (!reader.Number(count)) {
        if (whole) {
            std::cerr << "archive_dump: no count\n";
            return 3;
        }
        return 0;
    }
    std::int32_t read = 0;
    for (; read < count; ++read) {
        std::string url;
        std::string headline;
        std::uint8_t isNew = 0;
        std::uint8_t gone = 0;
        std::int32_t state = 0;
        std::int64_t firstSeen = 0;
        if (!reader.Text(url) || !reader.Text(headline) || !reader.Number(isNew) || !reader.Number(gone)
            || !reader.Number(state) || !reader.Number(firstSeen)) {
            break;
        }
        std::cout << url << '\t' << headline << '\t' << int{isNew} << '\t' << int{gone} << '\t' << state << '\t'
                  << firstSeen << '\n';
    }
    if (whole && (count < 0 || read != count)) {
        std::cerr << "archive_dump: the count names " << count << " records, " << read << " are whole\n";
        return 3;
    }
    return 0;
}
