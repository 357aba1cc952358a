/*
 * Hands the one application object to AfxWinMain and returns its exit status.
 */
#include "app/headline_app.h"

namespace {
CHeadlineApp theApp;
}

int main(int argc, char** argv)
{
    return AfxWinMain(theApp, argc, argv);
}
