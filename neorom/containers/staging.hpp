// SPDX-License-Identifier: MIT
// Where the files of a run wait until the whole set is written: under
// temporary names in the output's folder, or in a scratch folder of the
// run's own. They take their final names all at once, or nothing is left.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "base/errors.hpp"

namespace neo::rom {

// Throws OutputError: "cannot write WHAT: WHY".
[[noreturn]] void output_failed(const std::string& what, const std::string& why);

class Staging {
 public:
  // Makes `folder` and its missing parents; `output` names the output in
  // errors. A `scratch` folder is the run's own, removed once done.
  // Throws OutputError.
  Staging(std::filesystem::path folder, std::string output, bool scratch);
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  // Without done(), removes every file staged and every folder made.
  ~Staging();

  // What this run adds to a name, so that two runs never share a file.
  static std::string tag();

  const std::filesystem::path& folder() const { return folder_; }
  // The temporary file of a ROM, the same for every try: the last one is kept.
  std::filesystem::path stage(const std::string& rom_name);
  // A new file of the folder, never given before in this run.
  std::filesystem::path fresh(const std::string& suffix);
  // Every staged file takes its ROM's name in the folder; a rename that
  // fails puts back every file renamed or replaced before it.
  void rename_all();
  // Has `write` make the file `target` under a name of its own, then
  // renames it; on failure, nothing of it is left.
  void publish(const std::string& target, const std::function<void(const std::string& part)>& write);
  // The run went through: only a scratch folder is removed.
  void done();

 private:
  std::filesystem::path folder_;
  std::string output_;
  bool scratch_;
  std::filesystem::path first_made_;  // the outermost folder this run made; empty if none
  std::map<std::string, std::filesystem::path> staged_;  // ROM name -> temporary file
  std::uint64_t fresh_ = 0;
  bool done_ = false;
};

}  // namespace neo::rom
