#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>

// Writes to an open descriptor; returns bytes written or -1 with errno set.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// Takes the next piece of a file's contents, leaving `piece` empty (its
// buffer may be exchanged for another, so nothing is copied); returns the
// disk's first error.
using ContentsSink = std::function<std::error_code(std::string& piece)>;
// Hands a file's contents to the sink piece by piece, so a large file is
// never whole in memory; returns the first error (the sink's or its own).
using ContentsProducer = std::function<std::error_code(const ContentsSink& sink)>;

// The one writer for files that must survive a crash: writes a temporary file
// beside `path` (hidden: '.', the name, ".tw-tmp-" and six characters),
// flushes it to disk, renames it over `path` and flushes the directory. On any failure the
// previous file stays whole, the temporary file is removed and the error is
// returned. `write` is replaceable so tests can make the disk fail part-way.
std::error_code WriteFileAtomically(const std::string& path, const ContentsProducer& contents,
                                    const WriteFunction& write = {});
std::error_code WriteFileAtomically(const std::string& path, std::string_view contents,
                                    const WriteFunction& write = {});

// Grows, in place, an existing file whose header names what follows it:
// writes `tail` at offset `end` and flushes it to disk, then writes `header`
// over the file's first bytes and flushes again. Whenever the writing stops,
// the file holds the old header or the new one, each naming only bytes that
// are already on disk; bytes beyond what the header names are the reader's to
// ignore. The first `end` bytes are never touched but for the header, so
// after an error the same call, or one with a longer tail that starts with
// this one, may simply be repeated. `path` itself must not be a symbolic
// link: a link put in its place is refused (ELOOP), never followed.
std::error_code AppendThenWriteHeader(const std::string& path, std::uint64_t end, std::string_view tail,
                                      std::string_view header, const WriteFunction& write = {});

// Opens `path` for reading. A missing file is created empty (an existing one
// is never shortened); one that is missing and cannot be created gives -1
// with `error` set to no_such_file_or_directory. Any other failure gives -1
// with the reason: the file exists but cannot be read.
int OpenForLoading(const std::string& path, std::error_code& error);

// Keeps the file at `path` as `path` + `suffix`, or, where that exists,
// `path` + `suffix` + ".1", ".2", ...; an existing file is never replaced.
std::error_code KeepCopy(const std::string& path, const std::string& suffix);

// Removes the temporaries that an interrupted WriteFileAtomically left
// beside `path`: regular files of this user named exactly '.', its name,
// ".tw-tmp-" and six letters or digits; nothing else is touched. Where
// `path` is a symbolic link, also those beside the file it leads to.
void RemoveLeftoverTemporaries(const std::string& path);

// Where `path` is a symbolic link (or a chain of them) whose last target is
// not there, perhaps with its directory (a disk not mounted): that target,
// absolute as far as its directories exist. Empty for anything else: no
// link, or a link to something that exists.
std::string MissingLinkTarget(const std::string& path);

// The file that `path` names, with every symbolic link on the way resolved:
// the place to write so that a link stays a link. A file that does not exist
// yet resolves to where it would be made, also behind a dangling link;
// where even its directory is missing, `path` comes back as it is.
std::string ResolvedPath(const std::string& path);
