#pragma once

#include "framework/atomic_file.h"
#include "model/settings_file.h"

#include <cstddef>

// A disk that fails part-way: the first `budget` bytes go through, then
// writes fail with ENOSPC and reads with EIO.
WriteFunction WriteFailingAfter(std::size_t budget);
SettingsReadFunction ReadFailingAfter(std::size_t budget);
