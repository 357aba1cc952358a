#pragma once

#include "framework/atomic_file.h"

// A write function that lets `budget` bytes through and then fails with
// ENOSPC, like a disk that fills up part-way.
WriteFunction FailAfterBytes(std::size_t budget);
