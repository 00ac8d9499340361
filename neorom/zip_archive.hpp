// SPDX-License-Identifier: MIT
// Opening a zip with libzip, the reason in words when it does not open.
#pragma once
#include <zip.h>

#include <string>

namespace neo::rom {

// The archive, or null with `why` set.
zip_t* open_zip(const std::string& path, int flags, std::string& why);

}  // namespace neo::rom
