#pragma once

#include "framework/atomic_file.h"
#include "model/settings_file.h"

#include <atomic>
#include <cstddef>
#include <memory>

// A disk that fails part-way: the first `budget` bytes go through, then
// writes fail with ENOSPC and reads with EIO.
WriteFunction WriteFailingAfter(std::size_t budget);
SettingsReadFunction ReadFailingAfter(std::size_t budget);

// A disk that fills up and empties again: while it is full, every write
// through Writer() fails with ENOSPC. The writer may run on any thread.
class FillableDisk {
public:
    WriteFunction Writer() const;
    void SetFull(bool full) { *m_full = full; }

private:
    std::shared_ptr<std::atomic<bool>> m_full = std::make_shared<std::atomic<bool>>(false);
};
