// SPDX-License-Identifier: MIT
// A zip that libzip writes straight into a file the caller has made and
// holds open, in place of a temporary file of libzip's own beside it,
// whose name the caller could neither choose nor remove on a signal.
#pragma once
#include <zip.h>

#include <cstdio>
#include <string>

namespace neo::rom {

// A new, empty archive that zip_close() writes into `file` from its start
// and flushes. libzip never closes or removes the file; the caller does.
// Null with `why` set.
zip_t* open_zip_into(std::FILE* file, std::string& why);

}  // namespace neo::rom
