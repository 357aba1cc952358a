/*
 * Checks the settings text and the file around it in three steps: ApplySettingsText parses text
 * over options that already hold values, FormatSettings turns options into text, and
 * LoadSettingsFile and SaveSettingsFile join both to the disk. Results are compared through
 * Settings, a copy that SettingsOf takes from CAppOptions. A reading case states just its
 * difference from the defaults. Tests of awkward I/O pass in their own read or write function,
 * which splits the data or fails at a chosen byte.
 */
#include "model/settings_file.h"

#include "support/failing_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The ends of the 32-bit range, where numbers outside it are expected to stop.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A plain, comparable copy of what the settings file stores.
struct Settings {
    std::int32_t archiveImediate = 0;
    std::int32_t archiveTime = 0;
    std::int32_t archiveUnits = 0;
    std::int32_t autoArchive = 0;
    std::int32_t minToTray = 0;
    std::int32_t refreshTime = 0;
    std::int32_t refreshUnits = 0;
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    // A vector keeps order and duplicates, and both count: the same filter twice is not equal to
    // having it once.
    std::vector<std::pair<std::int32_t, std::string>> filters;

    // Compares every field. One added to the struct is compared at once, but SettingsOf has to
    // fill it and PrintTo has to print it.
    bool operator==(const Settings&) const = default;
};

// GoogleTest finds this through the namespace of Settings, so it has to stay beside the type;
// without it a mismatch would be printed as raw bytes.
void PrintTo(const Settings& s, std::ostream* out)
{
    *out << "{ArchiveImediate=" << s.archiveImediate << " ArchiveTime=" << s.archiveTime
         << " ArchiveUnits=" << s.archiveUnits << " AutoArchive=" << s.autoArchive << " MinToTray=" << s.minToTray
         << " RefreshTime=" << s.refreshTime << " RefreshUnits=" << s.refreshUnits << " WindowX=" << s.windowX
         << " WindowY=" << s.windowY << " Filters=[";
    // Values are cut at 40 characters, so that a mismatch in a case with 200,000 of them stays
    // readable.
    for (const auto& [type, value] : s.filters)
        *out << " " << type << ":\"" << value.substr(0, 40) << (value.size() > 40 ? "...\"" : "\"");
    *out << " ]}";
}

Settings SettingsOf(const CAppOptions& options)
{
    // The values are matched by position and share one type, so two swapped lines would still
    // compile. Keep the order of the fields in Settings.
    Settings s{
        options.ArchiveImediate, options.ArchiveTime,  options.ArchiveUnits, options.AutoArchive, options.MinToTray,
        options.RefreshTime,     options.RefreshUnits, options.WindowX,      options.WindowY,     {}};
    for (const FilterItem& filter : options.Filters)
        s.filters.emplace_back(filter.type, filter.value);
    return s;
}

Settings Defaults()
{
    CAppOptions options;
    options.SetDefaults();
    return SettingsOf(options);
}

// A std::string here, because a test below appends filter lines to it with +.
const std::string kDefaultFile = "ArchiveImediate=1\r\n"
                                 "ArchiveTime=4\r\n"
                                 "ArchiveUnits=1\r\n"
                                 "AutoArchive=1\r\n"
                                 "MinToTray=1\r\n"
                                 "RefreshTime=10\r\n"
                                 "RefreshUnits=0\r\n"
                                 "WindowX=0\r\n"
                                 "WindowY=0\r\n";

// ---- Reading ----------------------------------------------------------------

struct ReadCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string text;
    // A plain function pointer takes only lambdas that capture nothing, so constants they need
    // stand at namespace scope.
    void (*expect)(Settings&);  // turns the defaults into the expected result
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

// Has to stay above kReadCases. Both are built at run time in the order they are defined here, and
// the table copies this string.
const std::string kLongValue(200'000, 'x');

// The text is applied line by line over the defaults. The flags default to 1, so the row for other
// values first sets each flag to 0; otherwise an ignored line would look the same as one read as
// 1.
const ReadCase kReadCases[] = {
    {"EmptyFileKeepsDefaults", "", [](Settings&) {}},
    {"NumberWithoutDigitsIsZero", "RefreshTime=abc\r\n", [](Settings& s) { s.refreshTime = 0; }},
    {"KeysAreExactCaseSensitiveAndUntrimmed",
     "refreshtime=5\r\nRefreshTime =5\r\n RefreshTime=5\r\nRefreshTime\r\n=5\r\n\r\n", [](Settings&) {}},
    {"FlagsAreZeroForExactlyZero", "ArchiveImediate=0\r\nAutoArchive=0\r\nMinToTray=0\r\n",
     [](Settings& s) { s.archiveImediate = s.autoArchive = s.minToTray = 0; }},
    {"FlagsAreOneForAnyOtherValue",
     "ArchiveImediate=0\r\nArchiveImediate=\r\nAutoArchive=0\r\nAutoArchive=no\r\n"
     "MinToTray=0\r\nMinToTray= 0\r\n",
     [](Settings&) {}},
    {"UnitsAboveOneAreDays", "ArchiveUnits=3\r\nRefreshUnits=7\r\n",
     [](Settings& s) { s.archiveUnits = s.refreshUnits = 2; }},
    {"UnitsZeroAndOneAreTakenAsTheyAre", "ArchiveUnits=0\r\nRefreshUnits=1\r\n",
     [](Settings& s) {
         // 0 and 1 are kept as they are. The row below shows that the text has to match exactly:
         // "01" is not taken as 1 and gives 2.
         s.archiveUnits = 0;
         s.refreshUnits = 1;
     }},
    {"UnitsOtherTextIsDays", "ArchiveUnits=01\r\nRefreshUnits=\r\n",
     [](Settings& s) { s.archiveUnits = s.refreshUnits = 2; }},
    {"NumberIsTheLeadingDecimalPrefix", "ArchiveTime= \t-42 minutes\r\nRefreshTime=+7\r\n",
     [](Settings& s) {
         // Leading blanks and tabs are skipped, a sign is taken, and the number ends at the first
         // character that is no digit: " \t-42 minutes" gives -42.
         s.archiveTime = -42;
         s.refreshTime = 7;
     }},
    {"SignWithoutDigitsIsZero", "ArchiveTime=- 5\r\n", [](Settings& s) { s.archiveTime = 0; }},
    {"NumbersAreNotRangeChecked", "RefreshTime=5000\r\n", [](Settings& s) { s.refreshTime = 5000; }},
    {"NumbersAtThe32BitLimits", "ArchiveTime=2147483647\r\nRefreshTime=-2147483648\r\n",
     [](Settings& s) {
         s.archiveTime = kMax;
         s.refreshTime = kMin;
     }},
    {"NumbersBeyond32BitsSaturate", "ArchiveTime=2147483648\r\nRefreshTime=-" + std::string(400, '9') + "\r\n",
     [](Settings& s) {
         // 2147483648 is one above the maximum and gives the maximum. The 400 nines overflow 64
         // bits as well, so parsing into a wider integer and then clamping would not be enough.
         s.archiveTime = kMax;
         s.refreshTime = kMin;
     }},
    {"WindowPositionReadsSixCharacters", "WindowX=1234567\r\nWindowY=-32000\r\n",
     [](Settings& s) {
         // The value is cut before it is parsed: "1234567" becomes "123456", while "-32000" has
         // exactly six characters and stays whole.
         s.windowX = 123456;
         s.windowY = -32000;
     }},
    {"WindowPositionSixCharactersIncludeSignAndBlanks", "WindowX=-1234567\r\nWindowY=  12345\r\n",
     [](Settings& s) {
         // The sign uses up one of the six characters, so "-1234567" is read as "-12345". Two
         // blanks use up two, so "  12345" is read as "  1234".
         s.windowX = -12345;
         s.windowY = 1234;
     }},
    {"LastOccurrenceWins", "RefreshTime=5\r\nMinToTray=0\r\nRefreshTime=6\r\n",
     [](Settings& s) {
         s.refreshTime = 6;
         s.minToTray = 0;
     }},
    {"FilterValueKeepsLaterEquals", "FilterType=0\r\nFilterValue=a=b\r\n",
     [](Settings& s) {
         // The line is split at its first equals sign; the rest belongs to the value.
         s.filters = {{0, "a=b"}};
     }},
    {"FilterTypeLastsForEveryFollowingValue", "FilterType=1\r\nFilterValue=x\r\nFilterValue=y\r\n",
     [](Settings& s) {
         // The type is state carried from line to line: it stays 1 until another FilterType line
         // changes it.
         s.filters = {{1, "x"}, {1, "y"}};
     }},
    {"FilterTypeIsHeadlineOnlyForExactlyZero",
     "FilterType=1\r\nFilterValue=u\r\nFilterType=0\r\nFilterValue=h\r\n"
     "FilterType=2\r\nFilterValue=v\r\nFilterType=\r\nFilterValue=w\r\n",
     [](Settings& s) {
         // Both "2" and an empty type give 1; of the texts tried, "0" alone gives 0.
         s.filters = {{1, "u"}, {0, "h"}, {1, "v"}, {1, "w"}};
     }},
    {"FilterValueBeforeAnyTypeIsHeadline", "FilterValue=x\r\nFilterType=1\r\n",
     [](Settings& s) {
         // The type starts at 0, and a FilterType line does not change filters stored before it.
         s.filters = {{0, "x"}};
     }},
    {"FilterValueBlanksAreKept", "FilterType=1\r\nFilterValue= two words \r\nFilterValue=\r\n",
     [](Settings& s) {
         // An empty value still makes a filter, and blanks at either end are part of the value.
         s.filters = {{1, " two words "}, {1, ""}};
     }},
    {"DuplicateFiltersAreKept", "FilterType=1\r\nFilterValue=x\r\nFilterType=1\r\nFilterValue=x\r\n",
     [](Settings& s) {
         s.filters = {{1, "x"}, {1, "x"}};
     }},
    {"LfAndCrLfLineEnds", "RefreshTime=5\nArchiveTime=6\r\nFilterValue=x\nFilterValue=y\r\n",
     [](Settings& s) {
         s.refreshTime = 5;
         s.archiveTime = 6;
         s.filters = {{0, "x"}, {0, "y"}};
     }},
    {"LastLineNeedsNoLineEnd", "RefreshTime=5\r\nArchiveTime=6",
     [](Settings& s) {
         s.refreshTime = 5;
         s.archiveTime = 6;
     }},
    {"OnlyTheCrOfCrLfIsALineEnd", "FilterValue=a\rb\r\r\n",
     [](Settings& s) {
         // The line end takes the final "\r\n". The CR before it and the one between a and b
         // remain in the value.
         s.filters = {{0, "a\rb\r"}};
     }},
    {"LinesMayBeLong", "FilterValue=" + kLongValue + "\r\nRefreshTime=3\r\n",
     [](Settings& s) {
         // The option after the long value shows that reading goes on at the right place.
         s.filters = {{0, kLongValue}};
         s.refreshTime = 3;
     }},
};

class SettingsReading : public testing::TestWithParam<ReadCase> {};

// The options and the expected copy both start at the defaults, and the case changes only the
// copy. An option altered by mistake therefore shows as well.
TEST_P(SettingsReading, AppliesTheTextOverTheDefaults)
{
    CAppOptions options;
    options.SetDefaults();
    ApplySettingsText(GetParam().text, options);

    Settings expected = Defaults();
    GetParam().expect(expected);
    EXPECT_EQ(SettingsOf(options), expected);
}

// The last argument names each test after its case instead of its index, so a failure can be found
// in the table.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsReading, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// ---- Writing ----------------------------------------------------------------

TEST(SettingsFormat, DefaultsGiveExactlyTheNineOptionLines)
{
    CAppOptions options;
    options.SetDefaults();
    EXPECT_EQ(FormatSettings(options), kDefaultFile);
}

TEST(SettingsFormat, WritesSignedNumbersAndEachFilterAsStored)
{
    CAppOptions options;
    options.SetDefaults();
    options.ArchiveTime = kMin;
    options.WindowX = -32000;
    options.WindowY = 768;
    // Values are written without quoting or trimming, and each filter gets its own FilterType line
    // even where the type repeats.
    options.Filters = {{FILTER_URL, " a=b "}, {FILTER_HEADLINE, ""}, {FILTER_URL, " a=b "}};

    EXPECT_EQ(FormatSettings(options),
              "ArchiveImediate=1\r\nArchiveTime=-2147483648\r\nArchiveUnits=1\r\nAutoArchive=1\r\n"
              "MinToTray=1\r\nRefreshTime=10\r\nRefreshUnits=0\r\nWindowX=-32000\r\nWindowY=768\r\n"
              "FilterType=1\r\nFilterValue= a=b \r\n"
              "FilterType=0\r\nFilterValue=\r\n"
              "FilterType=1\r\nFilterValue= a=b \r\n");
}

TEST(SettingsFormat, WrittenTextReadsBackUnchanged)
{
    CAppOptions written;
    written.ArchiveImediate = 0;
    written.ArchiveTime = kMax;
    written.ArchiveUnits = UNITS_DAYS;
    written.AutoArchive = 0;
    written.MinToTray = 0;
    written.RefreshTime = kMin;
    written.RefreshUnits = UNITS_HOURS;
    written.WindowX = -99999;  // six characters: the most a window position keeps
    written.WindowY = 999999;
    written.Filters = {{FILTER_HEADLINE, "x=y"}, {FILTER_URL, "  "}, {FILTER_URL, "  "}, {FILTER_HEADLINE, ""}};

    // Starts from defaults whose flags, times and window position differ from those above, so a
    // line lost on the way would show.
    CAppOptions read;
    read.SetDefaults();
    ApplySettingsText(FormatSettings(written), read);

    EXPECT_EQ(SettingsOf(read), SettingsOf(written));
}

// ---- The file ---------------------------------------------------------------

SettingsReadFunction ReadingAtMost(std::size_t piece)
{
    // Short reads are allowed for read(), so the loader has to go on until it gets 0 bytes. The
    // piece size is captured by value because the returned function outlives this call.
    return [piece](int fd, void* data, std::size_t size) { return ::read(fd, data, std::min(size, piece)); };
}

class SettingsFile : public testing::Test {
protected:
    // Loading changes just what the file names, so the options need their defaults beforehand.
    SettingsFile() { options.SetDefaults(); }

    TempDir dir;
    // Built from dir, which therefore has to be declared first: members are initialised in the
    // order of their declaration.
    const std::string path = dir.File("tw.bin");
    CAppOptions options;
};

TEST_F(SettingsFile, MissingFileIsCreatedEmptyAndKeepsTheDefaults)
{
    EXPECT_EQ(LoadSettingsFile(path, options), std::error_code());

    ASSERT_TRUE(dir.Exists("tw.bin"));
    EXPECT_EQ(dir.Read("tw.bin"), "");
    EXPECT_EQ(SettingsOf(options), Defaults());
}

TEST_F(SettingsFile, LoadingAppliesTheFileAndLeavesItAsItWas)
{
    // "Junk" has no equals sign and no line end. Loading ignores it, yet it must still be in the
    // file afterwards.
    const std::string text = "RefreshTime=25\r\nFilterType=1\r\nFilterValue=x\r\nJunk";
    dir.Write("tw.bin", text);

    EXPECT_EQ(LoadSettingsFile(path, options), std::error_code());

    EXPECT_EQ(options.RefreshTime, 25);
    ASSERT_EQ(options.Filters.size(), 1u);
    EXPECT_EQ(options.Filters[0].value, "x");
    EXPECT_EQ(dir.Read("tw.bin"), text);
}

TEST_F(SettingsFile, LinesSplitAcrossReadsAreReadWhole)
{
    const std::string longValue(150'000, 'y');
    const std::string text = "FilterType=1\r\nFilterValue=" + longValue + "\r\nWindowX=-32000\r\nRefreshTime=7";
    dir.Write("tw.bin", text);
    Settings expected = Defaults();
    expected.filters = {{1, longValue}};
    expected.windowX = -32000;
    expected.refreshTime = 7;

    // One byte at a time puts a break between every CR and its LF; 2 and 5 move the breaks
    // elsewhere. 1 << 20 is larger than the file, so there the limit has no effect.
    for (const std::size_t piece : {1u, 2u, 5u, 1u << 20}) {
        SCOPED_TRACE(piece);
        // New options for each round, because filters are appended and those of the last round
        // would still be there.
        CAppOptions loaded;
        loaded.SetDefaults();
        EXPECT_EQ(LoadSettingsFile(path, loaded, ReadingAtMost(piece)), std::error_code());
        EXPECT_EQ(SettingsOf(loaded), expected);
    }
}

TEST_F(SettingsFile, ReadErrorKeepsTheCompleteLinesReadBeforeIt)
{
    const std::string complete = "RefreshTime=25\r\nFilterValue=x\r\n";
    dir.Write("tw.bin", complete + "ArchiveTime=6\r\nMinToTray=0\r\n");

    // The failure comes just before the line end of ArchiveTime=6.
    const std::size_t failAt = complete.size() + std::string("ArchiveTime=6").size();
    // The 6 of ArchiveTime=6 has arrived, but after an error it might be the start of 60, so the
    // line is dropped and the default 4 stays. At a normal end of file, a last line without a line
    // end does count.
    const std::error_code error = LoadSettingsFile(path, options, ReadFailingAfter(failAt));

    EXPECT_EQ(error, std::errc::io_error);
    Settings expected = Defaults();
    expected.refreshTime = 25;
    expected.filters = {{0, "x"}};
    EXPECT_EQ(SettingsOf(options), expected);
}

TEST_F(SettingsFile, FileThatCannotBeCreatedIsAnError)
{
    EXPECT_EQ(LoadSettingsFile(dir.File("no-such-directory/tw.bin"), options), std::errc::no_such_file_or_directory);
    EXPECT_EQ(SettingsOf(options), Defaults());
}

TEST_F(SettingsFile, SaveReplacesTheWholeFile)
{
    // The old file is longer than the new text, so a tail left by writing over it in place would
    // show.
    dir.Write("tw.bin", kDefaultFile + "FilterType=0\r\nFilterValue=old and longer\r\n");

    EXPECT_EQ(SaveSettingsFile(path, options), std::error_code());

    EXPECT_EQ(dir.Read("tw.bin"), kDefaultFile);
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFileWholeAndLeavesNoTemporaryFile)
{
    const std::string old = "RefreshTime=25\r\nFilterType=1\r\nFilterValue=keep me\r\n";
    options.Filters = {{FILTER_URL, "new"}};
    // Taken after the filter is set, because the filter's two lines are part of the size.
    const std::size_t fullSize = FormatSettings(options).size();

    // A budget of 0 fails at the first byte, 10 fails inside the first line, and fullSize - 1
    // fails when just the last byte is missing.
    for (const std::size_t budget : {std::size_t{0}, std::size_t{10}, fullSize - 1}) {
        SCOPED_TRACE(budget);
        // Written again in every round, so that one round cannot pass or fail because of what the
        // round before left.
        dir.Write("tw.bin", old);

        EXPECT_EQ(SaveSettingsFile(path, options, WriteFailingAfter(budget)), std::errc::no_space_on_device);

        EXPECT_EQ(dir.Read("tw.bin"), old);
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"tw.bin"});
    }
}

}  // namespace
