/*
 * Exports rows as CSV or HTML and compares the whole text byte for byte with what is expected. The
 * tables feed rows by index through StreamArchiveExport into a string, while the last test sends
 * the same kind of rows through ExportArchive to a real file and takes the streamed text as its
 * measure. That test also breaks an export partway and checks that the earlier file survives.
 * Times are tested on their own through Iso8601Utc, and the rows in both formats show them in the
 * same form.
 */
#include "model/archive_export.h"

#include "support/failing_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The default time lets a case name only its texts; a case that is about time gives a third value,
// such as 0.
struct Row {
    std::string headline;
    std::string address;
    std::int64_t firstSeen = 1'798'971'300;  // 2027-01-03T10:15:00Z
};

// The returned function holds a reference to the rows, not a copy, so they must outlive every call
// of it. A vector built in the argument list of Exported lasts long enough, because the export
// ends before that full expression does.
ExportRowAt RowsOf(const std::vector<Row>& rows)
{
    return [&rows](std::size_t row) { return ExportRow{rows[row].headline, rows[row].address, rows[row].firstSeen}; };
}

std::string Exported(ExportFormat format, const std::vector<Row>& rows)
{
    std::string text;
    // Each piece is appended and the string handed back empty, so text ends up as the pieces
    // joined in the order they came.
    const std::error_code error = StreamArchiveExport(format, rows.size(), RowsOf(rows), [&text](std::string& piece) {
        text += piece;
        piece.clear();
        return std::error_code{};
    });
    // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
    // that returns a string.
    EXPECT_FALSE(error) << error.message();
    return text;
}

const std::string kCsvHeader = "headline,address,first seen\r\n";

TEST(ArchiveExportTest, CsvQuotesTheFieldsThatNeedItAndKeepsTheRestAsTheyAre)
{
    // Each line is the row without its closing CR LF, which the loop adds. A comma, a quote or a
    // line break puts the field in quotes, and an inner quote is doubled; spaces and letters
    // beyond ASCII do not. Each stray byte turns into U+FFFD, the bytes ef bf bd. Some literals
    // are split after \xac because a hex escape would otherwise take in the 4 and 0 that follow as
    // further digits.
    const struct {
        const char* name;
        Row row;
        std::string line;
    } cases[] = {
        {"plain", {"Harbour reopens", "http://n.test/a"}, "Harbour reopens,http://n.test/a,2027-01-03T10:15:00Z"},
        {"a comma",
         {"Rain, then sun", "http://n.test/b?x=1,2"},
         "\"Rain, then sun\",\"http://n.test/b?x=1,2\",2027-01-03T10:15:00Z"},
        {"quotes",
         {"The \"new\" bridge", "http://n.test/c"},
         "\"The \"\"new\"\" bridge\",http://n.test/c,2027-01-03T10:15:00Z"},
        {"line breaks",
         {"One\nTwo\r\nThree\rFour", "http://n.test/d"},
         "\"One\nTwo\r\nThree\rFour\",http://n.test/d,2027-01-03T10:15:00Z"},
        {"beyond ASCII",
         {"Caf\xc3\xa9 in Z\xc3\xbcrich \xe2\x82\xac"
          "40m \xf0\x9f\x8c\x8a",
          "http://n.test/\xc3\xa9"},
         "Caf\xc3\xa9 in Z\xc3\xbcrich \xe2\x82\xac"
         "40m \xf0\x9f\x8c\x8a,"
         "http://n.test/\xc3\xa9,2027-01-03T10:15:00Z"},
        {"not UTF-8",
         {"Caf\xe9, \xc3", "http://n.test/e"},
         "\"Caf\xef\xbf\xbd, \xef\xbf\xbd\",http://n.test/e,2027-01-03T10:15:00Z"},
        {"spaces and an empty headline", {"", " spaced "}, ", spaced ,2027-01-03T10:15:00Z"},
        {"the first second", {"Epoch", "http://n.test/f", 0}, "Epoch,http://n.test/f,1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exported(ExportFormat::Csv, {c.row}), kCsvHeader + c.line + "\r\n") << c.name;
    // No rows still give the header line, so an empty export is a valid table.
    EXPECT_EQ(Exported(ExportFormat::Csv, {}), kCsvHeader);
}

TEST(ArchiveExportTest, AnHtmlPageLinksEveryRowWithItsTextsEscaped)
{
    // The first row holds all five characters that are escaped, in the text and in the address,
    // where a bare quote would end the href attribute. The second has a byte that is not UTF-8 and
    // the time 0.
    const std::string page =
        Exported(ExportFormat::Html, {{"<b>Tom & \"Jerry\"</b> aren't > 2", "http://n.test/a?x=1&y=\"2\"&z='3'"},
                                      {"Caf\xc3\xa9 \xe9", "http://n.test/b", 0}});
    EXPECT_EQ(page, "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                    "<title>TidewickReporter archive</title>\n</head>\n<body>\n"
                    "<h1>TidewickReporter archive</h1>\n<ul>\n"
                    "<li><a href=\"http://n.test/a?x=1&amp;y=&quot;2&quot;&amp;z=&#39;3&#39;\">"
                    "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt; aren&#39;t &gt; 2</a> "
                    "<time datetime=\"2027-01-03T10:15:00Z\">2027-01-03T10:15:00Z</time></li>\n"
                    "<li><a href=\"http://n.test/b\">Caf\xc3\xa9 \xef\xbf\xbd</a> "
                    "<time datetime=\"1970-01-01T00:00:00Z\">1970-01-01T00:00:00Z</time></li>\n"
                    "</ul>\n</body>\n</html>\n");
}

TEST(ArchiveExportTest, TimesAreIso8601InUtcForEveryYear)
{
    // Years of four digits carry no sign. One second after 9999 ends, the year gets five digits
    // and a plus, and one second before year 0000 begins it reads -0001. The -1 case needs
    // rounding down: rounding toward zero would put it on 1970-01-01 instead of the day before.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1'798'971'300, "2027-01-03T10:15:00Z"},
        {951'782'400, "2000-02-29T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {253'402'300'799, "9999-12-31T23:59:59Z"},
        {253'402'300'800, "+10000-01-01T00:00:00Z"},
        {-62'167'219'201, "-0001-12-31T23:59:59Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Iso8601Utc(c.seconds), c.text) << c.seconds;
    // Any count of seconds gives a time, however far off.
    using Limits = std::numeric_limits<std::int64_t>;
    // Only the closing Z is checked here, at both ends of the range, where arithmetic on the
    // seconds is most likely to overflow.
    for (const std::int64_t seconds : {Limits::min(), Limits::max()})
        EXPECT_EQ(Iso8601Utc(seconds).back(), 'Z');
}

// The number in both texts makes every row different, so a row lost, repeated or out of place
// changes the exported text.
std::vector<Row> ManyRows(std::size_t count)
{
    std::vector<Row> rows;
    for (std::size_t n = 0; n < count; ++n)
        rows.push_back({"Headline number " + std::to_string(n), "http://n.test/" + std::to_string(n)});
    return rows;
}

TEST(ArchiveExportTest, AFileIsWrittenWholeOrLeftAsItWas)
{
    // Enough rows for several pieces and several reports of progress.
    const std::vector<Row> rows = ManyRows(40'000);
    const std::string whole = Exported(ExportFormat::Csv, rows);
    // A row with a five-digit number takes 64 bytes, so the text is about 2.5 million bytes long.
    // The failing write below is given 1 << 20, which has to fall well inside it.
    ASSERT_GT(whole.size(), 2u << 20);
    TempDir dir;
    const std::string path = dir.File("export.csv");
    std::vector<std::size_t> reported;
    // Returning true lets the export go on; the case named "stopped" below returns false.
    const ExportProgress recorded = [&reported](std::size_t written) {
        reported.push_back(written);
        return true;
    };
    ASSERT_FALSE(ExportArchive(path, ExportFormat::Csv, rows.size(), RowsOf(rows), recorded));
    EXPECT_EQ(dir.Read("export.csv"), whole);
    // Progress counts rows, not bytes: one report for every 8192 rows, four of them up to 32768,
    // then a last one at the full 40000.
    EXPECT_EQ(reported, (std::vector<std::size_t>{8192, 16384, 24576, 32768, 40000}));

    // Replaces the good export with a short text that no export could produce, so a later change
    // to the file shows at once.
    dir.Write("export.csv", "what was there");
    // Each case sets one of the two hooks and leaves the other empty. The progress function of
    // "stopped" accepts the report at 8192 and refuses the one at 16384, so that export ends with
    // rows already produced.
    const struct {
        const char* name;
        ExportProgress progress;
        WriteFunction write;
        std::errc error;
    } failures[] = {
        {"the disk fills up", {}, WriteFailingAfter(1 << 20), std::errc::no_space_on_device},
        {"stopped", [](std::size_t written) { return written < 16384; }, {}, std::errc::operation_canceled},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        EXPECT_EQ(ExportArchive(path, ExportFormat::Csv, rows.size(), RowsOf(rows), failure.progress, failure.write),
                  std::make_error_code(failure.error));
        EXPECT_EQ(dir.Read("export.csv"), "what was there");
        // The file must also be alone in its directory: a failed export leaves no partial file
        // beside it.
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"export.csv"});
    }
    // A missing directory is reported as an error rather than created.
    EXPECT_EQ(ExportArchive(dir.File("missing/export.csv"), ExportFormat::Html, rows.size(), RowsOf(rows)),
              std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace
