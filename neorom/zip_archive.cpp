// SPDX-License-Identifier: MIT
#include "zip_archive.hpp"

namespace neo::rom {

zip_t* open_zip(const std::string& path, int flags, std::string& why) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    why = zip_error_strerror(&error);
    zip_error_fini(&error);
  }
  return archive;
}

}  // namespace neo::rom
