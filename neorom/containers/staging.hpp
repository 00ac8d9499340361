// SPDX-License-Identifier: MIT
// Where the files of a run wait until the whole set is written: under
// temporary names in the output's folder, or in a scratch folder of the
// run's own. They take their final names all at once, or nothing is left.
// Every temporary name is short, random and made only where nothing is
// (never through a link planted there), and a signal that ends the run
// removes them too (see temporaries.hpp).
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "temporaries.hpp"

namespace neo::rom {

// Throws OutputError: "cannot write WHAT: WHY".
[[noreturn]] void output_failed(const std::string& what, const std::string& why);

class Staging {
 public:
  // Makes `folder` and its missing parents, and with `scratch` a folder of
  // the run's own in it (see fresh()); `output` names the output in
  // errors. Throws OutputError, having removed every folder it made.
  Staging(std::filesystem::path folder, std::string output, bool scratch);
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  // Without done(), removes every file staged and every folder made.
  ~Staging();

  const std::filesystem::path& folder() const { return folder_; }
  // A new temporary file for a ROM, open for writing, in place of the one
  // an earlier try had (closed by now): the last one is kept. `temp` is its name.
  std::FILE* stage(const std::string& rom_name, std::string& temp);
  // A new name in the scratch folder, never given before in this run.
  std::filesystem::path fresh(const std::string& suffix);
  // Every staged file takes its ROM's name in the folder; a rename that
  // fails puts back every file renamed or replaced before it.
  void rename_all();
  // Has `write` make the file `target` in a file of its own, open for
  // writing, then closes and renames it; on failure, nothing of it is left.
  void publish(const std::string& target, const std::function<void(std::FILE* part)>& write);
  // The run went through: only the scratch folder is removed.
  void done();

 private:
  struct Named {
    std::filesystem::path path;
    Temporary name;
  };
  Temporary named(const std::filesystem::path& path, bool folder) const;
  void make_folders();
  std::FILE* create(const char* suffix, const std::string& what, Named& made);
  std::filesystem::path random_name(const char* suffix) const;
  // Random names until `make` takes one that was free; `made` holds it.
  template <typename Make>
  void take_new_name(const char* suffix, bool folder, const std::string& what, Named& made, Make make);
  void undo() noexcept;

  std::filesystem::path folder_;
  std::string output_;
  std::vector<Named> folders_;           // made by this run, outermost first
  std::filesystem::path scratch_;        // empty without one
  std::map<std::string, Named> staged_;  // ROM name -> temporary file
  std::vector<Named> fresh_;             // in the scratch folder
  bool done_ = false;
};

}  // namespace neo::rom
