#pragma once

#include <QString>

#include <string>

// A dialog template's English text in the installed language; addresses and
// other texts with no translation stay as they are.
QString TemplateText(const std::string& english);
