#pragma once

#include "model/link_item.h"

#include <cstdint>
#include <string>

// Archive files that announce far more than any record keeps: one record
// whose address length says `addressLength`, written straight to `path`
// without ever holding those bytes. Each returns the record a load keeps.

// The address's bytes are all zero and never written: a sparse file of a
// few KB on disk.
LinkItem WriteSparseArchive(const std::string& path, std::int32_t addressLength);

// The address's bytes come from a generator started from `stream`; the address
// kept is what comes before their first zero.
LinkItem WriteRandomArchive(const std::string& path, std::int32_t addressLength, std::uint64_t stream);
