#include "ui/options_dlg.h"

#include <gtest/gtest.h>
