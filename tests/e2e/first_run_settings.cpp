// Prints the settings file a first run writes, from the program's own table
// of keys and its defaults, so that the scripts start from the same lines.
//   first_run_settings

#include "common/app_options.h"
#include "model/settings_file.h"

#include <iostream>

int main()
{
    CAppOptions options;
    options.SetDefaults();
    std::cout << FormatSettings(options);
    return std::cout.good() ? 0 : 1;
}
