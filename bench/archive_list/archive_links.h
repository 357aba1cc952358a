#pragma once

#include "model/link_array.h"

// An archive as the archive worker sends it, oldest link first: headlines
// 30 to 90 bytes long like a news site's, some with non-ASCII UTF-8 letters,
// each with its own address. The same count always gives the same links.
CLinkArray ArchiveLinks(int count);
