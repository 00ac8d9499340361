// SPDX-License-Identifier: MIT
// Writes a ROM list in the form of MAME's -listxml output for ROM files
// already made, as the emulator would list a game whose ROMs they are:
//   make_list GAME LIST.xml NAME=FILE@REGION:OFFSET... [+ CLONE NAME=FILE@REGION:OFFSET...]...
// Each game after a "+" is listed as a clone of the first.
// The demo lists the ROMs that the four tools cut by hand, then lets
// neorom build and check the same set from the port files alone.
#include <cstdio>
#include <string>
#include <vector>

#include "base/checksums.hpp"
#include "streams.hpp"

namespace {

bool digest_file(const std::string& path, neo::rom::Digest& digest) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  neo::rom::Hasher hasher;
  std::vector<std::uint8_t> chunk(neo::kStep);
  std::size_t got;
  while ((got = neo::read_up_to(f, chunk.data(), chunk.size())) > 0) hasher.update(chunk.data(), got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  digest = hasher.finish();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_list GAME LIST.xml NAME=FILE@REGION:OFFSET... [+ CLONE NAME=FILE@REGION:OFFSET...]...\n");
    return 1;
  }
  const std::string game = argv[1];
  std::string xml =
      "<?xml version=\"1.0\"?>\n<mame build=\"sample\">\n"
      "\t<machine name=\"neogeo\" isbios=\"yes\">\n\t\t<description>Neo-Geo</description>\n"
      "\t\t<rom name=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" "
      "sha1=\"4f5ed7105b7128794654ce82b51723e16e389543\" region=\"mainbios\" offset=\"0\"/>\n"
      "\t</machine>\n\t<machine name=\"" + game + "\" romof=\"neogeo\">\n"
      "\t\t<description>Sample</description>\n"
      "\t\t<rom name=\"sp-s2.sp1\" merge=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" "
      "sha1=\"4f5ed7105b7128794654ce82b51723e16e389543\" region=\"mainbios\" offset=\"0\"/>\n";
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "+" && i + 1 < argc) {
      xml += "\t</machine>\n\t<machine name=\"" + std::string(argv[++i]) + "\" cloneof=\"" + game + "\" romof=\"" + game +
             "\">\n\t\t<description>Sample, another release</description>\n";
      continue;
    }
    const auto eq = arg.find('='), at = arg.find('@'), colon = arg.rfind(':');
    if (eq == std::string::npos || at == std::string::npos || colon == std::string::npos || at < eq ||
        colon < at) {
      std::fprintf(stderr, "make_list: not NAME=FILE@REGION:OFFSET: %s\n", arg.c_str());
      return 1;
    }
    const std::string file = arg.substr(eq + 1, at - eq - 1);
    neo::rom::Digest d;
    if (!digest_file(file, d)) {
      std::fprintf(stderr, "make_list: cannot read %s\n", file.c_str());
      return 1;
    }
    xml += "\t\t<rom name=\"" + arg.substr(0, eq) + "\" size=\"" + std::to_string(d.size) + "\" crc=\"" +
           neo::rom::crc_text(d.crc) + "\" sha1=\"" + neo::rom::sha1_text(d.sha1) + "\" region=\"" +
           arg.substr(at + 1, colon - at - 1) + "\" offset=\"" + arg.substr(colon + 1) + "\"/>\n";
  }
  xml += "\t</machine>\n</mame>\n";
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(xml.data(), 1, xml.size(), out) != xml.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "make_list: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
