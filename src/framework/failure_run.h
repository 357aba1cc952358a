#pragma once

// Tells the user of a run of failures once: the first failure after a
// success (or since the start) is told, the failures after it are not, until
// an outcome succeeds again. A repeated failure would otherwise bring up
// the same message at every attempt.
class FailureRun {
public:
    // Takes the outcome of one attempt. For a failure of a run not told
    // yet, calls `tell`, which returns whether it reached the user; a run it
    // could not be told of is told at its next failure.
    template <class Tell>
    void Take(bool failed, Tell tell)
    {
        if (!failed)
            m_told = false;
        else if (!m_told)
            m_told = tell();
    }

    // The failures to come count as told until an attempt succeeds: the
    // user has already been told why they fail.
    void CountAsTold() { m_told = true; }
    // A fresh start: the next failure is told.
    void Reset() { m_told = false; }

private:
    bool m_told = false;
};
