// SPDX-License-Identifier: MIT
// The ROMs of the NEOGEO BIOS set as MAME 0.251 lists them, by checksum: a
// list that holds no BIOS entry, or names it only after the game, still
// tells the board's ROMs from the cartridge's by them.
#pragma once
#include <cstdint>

namespace neo::rom {

struct BiosRom {
  std::uint32_t crc;
  std::uint64_t size;
};

inline constexpr BiosRom kNeogeoBiosRoms[] = {
    {0x5a86cff2, 131072},  // 000-lo.lo
    {0xdff6d41f, 131072},  // japan-j3.bin
    {0xc2ea0cfd, 131072},  // sfix.sfix
    {0x94416d67, 131072},  // sm1.sm1
    {0x162f0ebe, 131072},  // sp-1v1_3db8c.bin
    {0x03cc9f6a, 524288},  // sp-45.sp1
    {0x2723a5b5, 131072},  // sp-e.sp1
    {0xacede59c, 131072},  // sp-j2.sp1
    {0x486cb450, 524288},  // sp-j3.sp1
    {0xc7f2fa45, 131072},  // sp-s.sp1
    {0x9036d879, 131072},  // sp-s2.sp1
    {0x91b64be3, 131072},  // sp-s3.sp1
    {0xe72943de, 131072},  // sp-u2.sp1
    {0xfbc6d469, 131072},  // sp1-j3.bin
    {0x62f021f4, 131072},  // sp1-u2
    {0x2025b7a2, 131072},  // sp1-u3.bin
    {0x1179a30f, 131072},  // sp1-u4.bin
    {0x9fb0abe4, 131072},  // sp1.jipan.1024
    {0x0ce453a0, 131072},  // uni-bios_1_0.rom
    {0x5dda0d84, 131072},  // uni-bios_1_1.rom
    {0x4fa698e9, 131072},  // uni-bios_1_2.rom
    {0xe19d3ce9, 131072},  // uni-bios_1_2o.rom
    {0xb24b44a0, 131072},  // uni-bios_1_3.rom
    {0x0c12c2ad, 131072},  // uni-bios_2_0.rom
    {0x8dabf76b, 131072},  // uni-bios_2_1.rom
    {0x2d50996a, 131072},  // uni-bios_2_2.rom
    {0x27664eb5, 131072},  // uni-bios_2_3.rom
    {0x601720ae, 131072},  // uni-bios_2_3o.rom
    {0xa97c89a9, 131072},  // uni-bios_3_0.rom
    {0x0c58093f, 131072},  // uni-bios_3_1.rom
    {0xa4e8b9b3, 131072},  // uni-bios_3_2.rom
    {0x24858466, 131072},  // uni-bios_3_3.rom
    {0xa7aab458, 131072},  // uni-bios_4_0.rom
    {0xf0e8f27d, 131072},  // vs-bios.rom
};

}  // namespace neo::rom
