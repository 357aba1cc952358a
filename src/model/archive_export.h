#pragma once

#include "framework/atomic_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

// The archive list's rows written out of the program: as CSV (RFC 4180:
// UTF-8, CR LF line ends, fields with a comma, a quote or a line break
// quoted, quotes doubled; the header line "headline,address,first seen")
// or as an HTML page of links. Texts that are not UTF-8 are written with
// U+FFFD, as the list shows them. First-seen times are ISO 8601 in UTC.

enum class ExportFormat { Csv, Html };

struct ExportRow {
    std::string_view headline;
    std::string_view address;
    std::int64_t firstSeen = 0;  // seconds since 1970-01-01 00:00:00 UTC
};

// Row 0 to the count less one, top to bottom as the list shows them.
using ExportRowAt = std::function<ExportRow(std::size_t row)>;
// Told how many rows are written so far, every few thousand and at the
// end; false stops the export.
using ExportProgress = std::function<bool(std::size_t written)>;

// The rows in `format`, handed to `sink` in pieces of about a megabyte.
// Returns the sink's first error, or operation_canceled when `progress`
// stopped it.
std::error_code StreamArchiveExport(ExportFormat format, std::size_t count, const ExportRowAt& rowAt,
                                    const ContentsSink& sink, const ExportProgress& progress = {});

// The same, written to `path` through WriteFileAtomically: an export that
// fails or is stopped leaves whatever was at `path` as it was, and no
// other file.
std::error_code ExportArchive(const std::string& path, ExportFormat format, std::size_t count, const ExportRowAt& rowAt,
                              const ExportProgress& progress = {}, const WriteFunction& write = {});

// "2027-01-03T10:15:00Z"; a year before 0 or after 9999 with its sign and
// at least four digits, as ISO 8601 extends them.
std::string Iso8601Utc(std::int64_t seconds);
