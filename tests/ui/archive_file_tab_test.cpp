#include "framework/atomic_file.h"
#include "main_window_test.h"
#include "model/mapped_archive.h"
#include "print_qstring.h"
#include "support/archive_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<QString>;

LinkItem Numbered(int n)
{
    return LinkItem{
        "http://n.test/" + std::to_string(n), "Headline " + std::to_string(n), 0, 1, LINK_ARCHIVED, 1'100'000'000 + n};
}

std::string Records(int from, int to)
{
    std::string bytes;
    for (int n = from; n < to; ++n)
        bytes += Record(Numbered(n));
    return bytes;
}

Rows Headlines(std::initializer_list<int> numbers)
{
    Rows rows;
    for (const int n : numbers)
        rows.push_back(QString::fromStdString("Headline " + std::to_string(n)));
    return rows;
}

// The archive file as the archive worker holds it, and its snapshots.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::string& bytes)
    {
        m_dir.Write("archive.tw", bytes);
        std::error_code error;
        m_mapped.Map(Path(), error);
        EXPECT_FALSE(error) << error.message();
    }

    std::string Path() const { return m_dir.File("archive.tw"); }
    std::unique_ptr<ArchiveSnapshot> Snapshot() const
    {
        return std::make_unique<ArchiveSnapshot>(m_mapped.Shared(), nullptr);
    }
    // As write-through appends a batch.
    void Append(int from, int to)
    {
        const std::string tail = Records(from, to);
        ASSERT_FALSE(AppendThenWriteHeader(Path(), m_mapped.RecordsEnd(), tail, Int32(m_mapped.Count() + to - from)));
        ASSERT_FALSE(m_mapped.TakeAppended(m_mapped.RecordsEnd() + tail.size()));
    }
    // As the archive worker after its rewrite.
    void Rewrite(const std::string& bytes)
    {
        ASSERT_FALSE(WriteFileAtomically(Path(), bytes));
        std::error_code error;
        m_mapped.Map(Path(), error);
        ASSERT_FALSE(error) << error.message();
    }
    std::weak_ptr<const MappedFile> Mapping() const { return m_mapped.Shared().file; }
    void LetGo() { m_mapped.Clear(); }

private:
    TempDir m_dir;
    MappedArchive m_mapped;
};

QString CountText(MainWindowHarness& h)
{
    return h.Window().findChild<QLabel*>("archiveCount")->text();
}

// The tab over an archive file as found at start: the rows are the whole
// records, newest first, whatever follows them.
TEST_F(MainWindowTest, TheArchiveTabShowsTheWholeRecordsOfItsFile)
{
    const struct {
        const char* what;
        std::string bytes;
        Rows rows;
        const char* count;
    } files[] = {
        {"an empty file", "", {}, "0 of 0"},
        {"one record", Int32(1) + Records(0, 1), Headlines({0}), "1 of 1"},
        {"a damaged tail", Int32(3) + Records(0, 2) + Records(2, 3).substr(0, 9), Headlines({1, 0}), "2 of 2"},
    };
    harness.Run([&](MainWindowHarness& h) {
        for (const auto& file : files) {
            SCOPED_TRACE(file.what);
            ArchiveFile archive(file.bytes);
            h.SelectTab(0);
            h.SelectTab(1);
            h.Post<msg::ShowArchive>(archive.Snapshot());
            EXPECT_EQ(h.Rows(1019), file.rows);
            EXPECT_EQ(CountText(h), file.count);
        }
    });
}

// While the tab shows the archive, the file changes: appended to by the
// archive worker, replaced by its rewrite, or cut by another program. The
// rows stay as they were shown, a search keeps working on them, and the
// next pick of the tab shows the file as it is; a cut file's rows are lost
// at once, and the tab asks for the archive again.
TEST_F(MainWindowTest, TheArchiveTabKeepsWhatItShowsWhileItsFileChanges)
{
    const struct {
        const char* what;
        void (*meanwhile)(ArchiveFile& file);
        Rows shown;  // after the change, searched for "headline 1"
        bool askedAgain;
        Rows picked;  // when the tab is picked again, with the search
    } cases[] = {
        {"appended", [](ArchiveFile& file) { file.Append(3, 12); }, Headlines({1}), false, Headlines({11, 10, 1})},
        {"replaced by a rewrite", [](ArchiveFile& file) { file.Rewrite(Int32(2) + Records(15, 17)); }, Headlines({1}),
         false, Headlines({16, 15})},
        {"cut", [](ArchiveFile& file) { std::filesystem::resize_file(file.Path(), 6); }, Rows{"Loading Archive..."},
         true, Rows{"Loading Archive..."}},
    };
    harness.Run([&](MainWindowHarness& h) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ArchiveFile file(Int32(3) + Records(0, 3));
            h.SelectTab(0);
            h.SelectTab(1);
            h.Post<msg::ShowArchive>(file.Snapshot());
            ASSERT_EQ(h.Rows(1019), Headlines({2, 1, 0}));
            const std::size_t asked = h.toArchive.size();

            c.meanwhile(file);
            h.Window().findChild<QLineEdit*>("archiveSearch")->setText("headline 1");
            h.Settle();
            EXPECT_EQ(h.Rows(1019), c.shown);
            // Asked again only for a file that lost what the tab showed.
            EXPECT_EQ(h.toArchive.size(), asked + (c.askedAgain ? 1 : 0));

            h.SelectTab(0);
            h.SelectTab(1);
            h.Post<msg::ShowArchive>(file.Snapshot());
            EXPECT_EQ(h.Rows(1019), c.picked);
            h.Window().findChild<QLineEdit*>("archiveSearch")->clear();
        }
    });
}

// Another tab picked, the Archive tab holds nothing of the archive: the
// mapping goes with the archive worker's last hold on it.
TEST_F(MainWindowTest, LeavingTheArchiveTabLetsGoOfTheArchive)
{
    harness.Run([](MainWindowHarness& h) {
        ArchiveFile file(Int32(2) + Records(0, 2));
        h.SelectTab(1);
        h.Post<msg::ShowArchive>(file.Snapshot());
        ASSERT_EQ(h.Rows(1019), Headlines({1, 0}));
        const std::weak_ptr<const MappedFile> mapping = file.Mapping();
        file.LetGo();
        EXPECT_FALSE(mapping.expired()) << "the list shows it";
        h.SelectTab(0);
        EXPECT_TRUE(mapping.expired());
    });
}

}  // namespace
