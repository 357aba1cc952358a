#include "workers/foreground_thread.h"

#include "framework/main_window_ref.h"

#include <chrono>

bool CForegroundThread::InitInstance()
{
    return WaitForMainWindow(*this);
}

bool CForegroundThread::OnIdle(long)
{
    using namespace std::chrono_literals;
    Pause(1000ms);
    return true;
}
