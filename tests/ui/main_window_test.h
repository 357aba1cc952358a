#pragma once

#include "common/app_options.h"
#include "main_window_harness.h"

#include <gtest/gtest.h>

// A test of the real main window: every test starts from the default
// options and leaves them so, the stored position included.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { AppOptions.SetDefaults(); }
    void TearDown() override
    {
        AppOptions.SetDefaults();
        AppOptions.WindowX = 0;
        AppOptions.WindowY = 0;
    }

    MainWindowHarness harness;
};
