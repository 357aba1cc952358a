#include "workers/background_thread.h"

#include <chrono>

bool CBackgroundThread::OnIdle(long)
{
    using namespace std::chrono_literals;
    Pause(1000ms);
    return true;
}
