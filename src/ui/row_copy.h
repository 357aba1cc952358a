#pragma once

#include <QString>

#include <string>
#include <vector>

// A list row as the clipboard takes it: its headline as it reads and its
// address as the program holds it (UTF-8).
struct CopiedRow {
    std::string headline;
    std::string address;
};

// The rows as lines of text, one per row: the headline, a tab, the address.
// A tab or line break inside a headline becomes a space, so that each row
// stays one line that pastes into an editor or a spreadsheet alike.
QString CopiedRowsText(const std::vector<CopiedRow>& rows);
