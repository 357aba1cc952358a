/*
 * Sets up the heap before AfxWinMain runs the application object.
 */
#include "app/headline_app.h"
#include "framework/heap_settings.h"

namespace {
CHeadlineApp theApp;
}

int main(int argc, char** argv)
{
    SetHeapForLongRun();
    return AfxWinMain(theApp, argc, argv);
}
