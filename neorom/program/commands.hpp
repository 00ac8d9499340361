// SPDX-License-Identifier: MIT
// The commands of neorom over a parsed command line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "console.hpp"
#include "containers/container.hpp"
#include "report/report.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

struct BuildRequest {
  std::string list;
  std::optional<std::string> game;
  std::vector<SourceOption> sources;
  std::vector<std::string> ports;  // files, folders and packages, by content
  std::string out;
  bool split = false;  // a clone's shared ROMs left to its parent's set
  bool verbose = false;  // every file that fed nothing named
  bool quiet = false;    // errors and the summary alone
  bool unzipped = false;  // a ROM folder's sets as folders of ROM files
  bool force = false;     // a set in place replaced however good
};

struct VerifyRequest {
  std::string list;
  std::optional<std::string> game;
  std::string path;
  bool verbose = false;
  bool quiet = false;
};

struct IdentifyRequest {
  std::string list;
  std::optional<std::string> game;
  std::vector<SourceOption> sources;
  std::vector<std::string> ports;
  bool verbose = false;
};

struct DatRequest {
  std::string list;  // none: the list built in
};

// Both print the report on con.out and return its status (ExitStatus);
// every failure that leaves nothing done throws (ListError, SourceError,
// OutputError).
int build(const BuildRequest& request, const Console& con);
int verify(const VerifyRequest& request, const Console& con);
// The same over the folder or zip already open, each ROM file read through it.
int verify(const VerifyRequest& request, Container& files, const Console& con);
// kAllOk when one set is wholly proven, kNotAllOk when the best is partial.
int identify(const IdentifyRequest& request, const Console& con);
// Writes the list's NEOGEO sets and their BIOS sets to con.out as a Logiqx
// XML DAT; kAllOk, or throws ListError.
int dat(const DatRequest& request, const Console& con);

}  // namespace neo::rom
