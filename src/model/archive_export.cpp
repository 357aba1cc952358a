/*
 * Turns rows into CSV or HTML text in a string buffer and hands that buffer to a sink.
 * StreamArchiveExport chooses the row writer by format; the writer escapes both texts, which also
 * replaces broken UTF-8, and formats the time. ExportArchive runs the same stream as the callback
 * of WriteFileAtomically. Sink errors and cancellation come back as error codes, and nothing is
 * kept between calls.
 */
#include "model/archive_export.h"

#include "model/utf8_decode.h"

#include <cstdio>

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;
constexpr std::size_t kRowsBetweenProgress = 8192;
constexpr std::int64_t kSecondsPerDay = 86'400;

// `text` in UTF-8 as the lists read it: each byte that starts no valid
// sequence becomes U+FFFD.
void AppendValidUtf8(std::string& out, std::string_view text)
{
    std::size_t done = 0;
    for (std::size_t at = NextNonAscii(text, 0); at < text.size(); at = NextNonAscii(text, at)) {
        out.append(text.substr(done, at - done));
        char encoded[4];
        // NextCodePoint has to move `at` past what it read, or the loop would not advance;
        // `encoded` is filled before append copies from it.
        out.append(encoded, EncodeUtf8(NextCodePoint(text, at), encoded));
        done = at;
    }
    out.append(text.substr(done));
}

// The bytes a format treats apart, as a table: one pass over a text finds
// the first of them.
struct ByteSet {
    explicit constexpr ByteSet(std::string_view bytes)
    {
        for (const char c : bytes)
            in[static_cast<unsigned char>(c)] = true;
    }
    std::size_t FirstIn(std::string_view text) const
    {
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (in[static_cast<unsigned char>(text[at])])
                return at;
        }
        return std::string_view::npos;
    }
    // One flag per byte value; the casts to unsigned char keep bytes from 0x80 up from becoming
    // negative indexes where char is signed.
    bool in[256] = {};
};

constexpr ByteSet kCsvQuoted(",\"\r\n");
constexpr ByteSet kHtmlEscaped("&<>\"'");

// Text without special bytes goes out bare. Otherwise it is cut at each quote, so say "hi" becomes
// "say ""hi""". Cutting there splits no valid UTF-8 sequence, since a quote is ASCII.
void AppendCsvField(std::string& out, std::string_view text)
{
    if (kCsvQuoted.FirstIn(text) == std::string_view::npos) {
        AppendValidUtf8(out, text);
        return;
    }
    out += '"';
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        AppendValidUtf8(out, text.substr(0, quote));
        out += "\"\"";
        text.remove_prefix(quote + 1);
    }
    AppendValidUtf8(out, text);
    out += '"';
}

// Fit for an element's text and for an attribute value in double or single
// quotes.
void AppendHtmlEscaped(std::string& out, std::string_view text)
{
    for (std::size_t special = kHtmlEscaped.FirstIn(text); special != std::string_view::npos;
         special = kHtmlEscaped.FirstIn(text)) {
        AppendValidUtf8(out, text.substr(0, special));
        switch (text[special]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Only the apostrophe is left of the bytes in kHtmlEscaped; a byte added to that set needs
        // a case of its own here.
        default:
            out += "&#39;";
            break;
        }
        text.remove_prefix(special + 1);
    }
    AppendValidUtf8(out, text);
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 as a year, month and day of the proleptic
// Gregorian calendar (H. Hinnant's civil_from_days), in 64 bits for any
// day that a 64-bit count of seconds reaches.
CivilDate CivilFromDays(std::int64_t days)
{
    // Counts from 1 March of year 0, so a leap day falls at the end of its year. Day 0 becomes
    // 719468: era 4, day of era 135080, year of era 369, day of year 306, month 10 from March,
    // hence 1970-01-01.
    days += 719'468;
    // Rounds down for negative days too: -1 gives era -1, where plain division would give 0 and
    // leave a negative day of era to wrap when made unsigned.
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<std::uint64_t>(days - era * 146'097);
    const std::uint64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::uint64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// Writes exactly `digits` digits, at most 10: zeros pad a short value and the high digits of a
// long one are lost.
void AppendDigits(std::string& out, unsigned value, int digits)
{
    char text[10];
    for (int n = digits - 1; n >= 0; --n, value /= 10)
        text[n] = static_cast<char>('0' + value % 10);
    out.append(text, static_cast<std::size_t>(digits));
}

// Done by hand: a million rows each want one.
void AppendIso8601Utc(std::string& out, std::int64_t seconds)
{
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t secondOfDay = seconds % kSecondsPerDay;
    // Division rounds toward zero, so a time before 1970 borrows a day: -1 becomes day -1, second
    // 86399, or 1969-12-31T23:59:59Z.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    const CivilDate date = CivilFromDays(days);
    if (date.year >= 0 && date.year <= 9999) {
        AppendDigits(out, static_cast<unsigned>(date.year), 4);
    } else {
        char year[24];
        // The width of 5 counts the sign: -1 gives -0001 and 10000 gives +10000.
        std::snprintf(year, sizeof year, "%+05lld", static_cast<long long>(date.year));
        out += year;
    }
    out += '-';
    AppendDigits(out, date.month, 2);
    out += '-';
    AppendDigits(out, date.day, 2);
    out += 'T';
    AppendDigits(out, static_cast<unsigned>(secondOfDay / 3600), 2);
    out += ':';
    AppendDigits(out, static_cast<unsigned>(secondOfDay / 60 % 60), 2);
    out += ':';
    AppendDigits(out, static_cast<unsigned>(secondOfDay % 60), 2);
    out += 'Z';
}

void AppendCsvRow(std::string& out, const ExportRow& row)
{
    AppendCsvField(out, row.headline);
    out += ',';
    AppendCsvField(out, row.address);
    out += ',';
    // Needs no quoting, as a time holds only digits, signs, colons, T and Z.
    AppendIso8601Utc(out, row.firstSeen);
    out += "\r\n";
}

void AppendHtmlRow(std::string& out, const ExportRow& row)
{
    std::string time;
    AppendIso8601Utc(time, row.firstSeen);
    out += "<li><a href=\"";
    AppendHtmlEscaped(out, row.address);
    out += "\">";
    AppendHtmlEscaped(out, row.headline);
    out += "</a> <time datetime=\"";
    out += time;
    out += "\">";
    out += time;
    out += "</time></li>\n";
}

constexpr std::string_view kCsvHeader = "headline,address,first seen\r\n";
// Goes into the page unescaped, so it must hold no markup characters.
constexpr std::string_view kHtmlTitle = "TidewickReporter archive";

std::string HtmlHead()
{
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + std::string(kHtmlTitle)
           + "</title>\n</head>\n<body>\n<h1>" + std::string(kHtmlTitle) + "</h1>\n<ul>\n";
}

constexpr std::string_view kHtmlFoot = "</ul>\n</body>\n</html>\n";

}  // namespace

std::string Iso8601Utc(std::int64_t seconds)
{
    std::string text;
    AppendIso8601Utc(text, seconds);
    return text;
}

std::error_code StreamArchiveExport(ExportFormat format, std::size_t count, const ExportRowAt& rowAt,
                                    const ContentsSink& sink, const ExportProgress& progress)
{
    std::string piece;
    piece.reserve(kPieceBytes + kPieceBytes / 4);
    piece += format == ExportFormat::Csv ? std::string(kCsvHeader) : HtmlHead();
    for (std::size_t row = 0; row < count; ++row) {
        // Each row is fetched once, in order, and its views are read before the next fetch, so
        // they need to stay valid only that long.
        if (format == ExportFormat::Csv)
            AppendCsvRow(piece, rowAt(row));
        else
            AppendHtmlRow(piece, rowAt(row));
        if (piece.size() >= kPieceBytes) {
            if (const std::error_code error = sink(piece))
                return error;
        }
        if ((row + 1) % kRowsBetweenProgress == 0 && progress && !progress(row + 1))
            return std::make_error_code(std::errc::operation_canceled);
    }
    if (format == ExportFormat::Html)
        piece += kHtmlFoot;
    // Comes before the last sink call, so false here still withholds the closing piece. It runs
    // for zero rows too, and repeats the count when that is a multiple of 8192.
    if (progress && !progress(count))
        return std::make_error_code(std::errc::operation_canceled);
    return sink(piece);
}

std::error_code ExportArchive(const std::string& path, ExportFormat format, std::size_t count, const ExportRowAt& rowAt,
                              const ExportProgress& progress, const WriteFunction& write)
{
    // The lambda borrows the arguments by reference, so it must not be called after this function
    // returns.
    return WriteFileAtomically(
        path, [&](const ContentsSink& sink) { return StreamArchiveExport(format, count, rowAt, sink, progress); },
        write);
}
