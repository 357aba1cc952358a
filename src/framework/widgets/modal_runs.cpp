#include "framework/widgets/modal_runs.h"

#include <algorithm>
#include <vector>

namespace {

// Main thread only, like every window. Outermost first.
std::vector<ModalRun*>& Runs()
{
    static std::vector<ModalRun*> runs;
    return runs;
}

// Ending a loop only asks it to stop, so the list keeps its entries until
// each loop has really returned; indexes stay valid while ending.
void EndRunsFrom(std::size_t first)
{
    for (std::size_t index = Runs().size(); index > first; --index)
        Runs()[index - 1]->End();
}

}  // namespace

ModalRun::ModalRun(HWND window, std::function<void()> endAsCancelled)
    : m_window(window), m_endAsCancelled(std::move(endAsCancelled))
{
    Runs().push_back(this);
}

ModalRun::~ModalRun()
{
    std::erase(Runs(), this);
}

void ModalRun::End()
{
    if (m_ended)
        return;
    m_ended = true;
    m_endAsCancelled();
}

void EndModalRunsInside(HWND window)
{
    const auto& runs = Runs();
    const auto own =
        std::ranges::find_if(runs, [window](const ModalRun* run) { return window != 0 && run->Window() == window; });
    if (own != runs.end())
        EndRunsFrom(static_cast<std::size_t>(own - runs.begin()) + 1);
}

void EndEveryModalRun()
{
    EndRunsFrom(0);
}
