// SPDX-License-Identifier: MIT
// The texts of neorom. Like tileview it follows the conventions of a modern
// command-line program: errors on standard error, prefixed with its name.
// Every placeholder is %s, filled in order (see fill in console.hpp).
#pragma once

namespace neo::neorom_text {

// No placeholders, so it is printed whole on standard output for -h or --help and ends with its
// own newline. The commands, options and status rules it states are what the parser and the
// commands must match.
inline constexpr const char* kUsage =
    "usage: neorom build [LIST] [PORT]... [--game NAME] [--tiles FILE] [--fix FILE]\n"
    "                         [--program FILE] [--region NAME=FILE]... [--split]\n"
    "                         [--unzipped] [--force] [-q|-v] -o OUT\n"
    "       neorom verify [LIST] [--game NAME] [-q|-v] PATH\n"
    "       neorom identify [LIST] [PORT]... [--game NAME] [--tiles FILE] [--fix FILE]\n"
    "                         [--program FILE] [--region NAME=FILE]...\n"
    "       neorom dat [LIST]\n"
    "Builds a game's ROM set from a port's files, or checks one, against the\n"
    "emulator's ROM list; identify names the sets of the list that the port's\n"
    "files rebuild, best first; dat writes the list's NEOGEO sets as a Logiqx\n"
    "XML DAT for ROM managers.\n"
    "\n"
    "  LIST               MAME -listxml output, a Logiqx XML DAT (FinalBurn Neo's) or\n"
    "                     a ClrMamePro DAT,\n"
    "                     told by its content anywhere among the arguments; without\n"
    "                     one, MAME 0.251's NEOGEO list built into neorom\n"
    "  PORT               a port's file, a folder, or a zip such as its APK or OBB:\n"
    "                     what each file feeds is found by its bytes\n"
    "  --game NAME        the machine of the list (else the one the files prove)\n"
    "  --tiles FILE       the port's sprite tile file, as shipped: region sprites\n"
    "  --fix FILE         the port's fix tile file: region fixed\n"
    "  --program FILE     the 68k program file: region maincpu\n"
    "  --region NAME=FILE any other region, cut as it stands (audiocpu, ymsnd:adpcma, mcu)\n"
    "  --split            a clone without the ROMs it shares with its parent\n"
    "  -v, --verbose      name every file that fed nothing (else, past 4, counted)\n"
    "  -q, --quiet        only errors and the summary\n"
    "  -o, --output OUT   a ROM folder (one that exists, or OUT ending in /): each\n"
    "                     set proven goes in it as SET.zip; OUT.zip: that zip;\n"
    "                     else a folder made for one set's ROM files\n"
    "  --unzipped         in a ROM folder, each set as a folder SET/ of ROM files\n"
    "  --force            replace a set in place even when it is as good or better,\n"
    "                     and write one of which nothing is proven\n"
    "  -h, --help         this text\n"
    "  --version          the version\n"
    "\n"
    "One line a ROM: name, size, CRC32 found, verdict (ok, bad, missing, unbuilt,\n"
    "parent, nodump) and the reason. Status 0 when every ROM is ok (or belongs to\n"
    "the parent set, or has no dump), 1 when any is not, 2 when nothing could be\n"
    "done (then nothing is written). identify: 0 when one set is wholly proven, 1\n"
    "when the best is partial. Without --game on a list of many sets, build goes\n"
    "on only with a set that is wholly proven; verify checks the set the files\n"
    "are closest to, as --game would. Into a ROM folder without --game, build\n"
    "writes every set that the ports prove wholly, and keeps any set in place\n"
    "that is as good as the one built (status 1; --force replaces it).\n"
    "\n"
    "example: neorom build mslugx.apk -o roms/\n";
// The one %s takes NEOROM_VERSION, which cli.cpp defines as "0" when the build gives none. Like
// every text printed on its own, it carries its newline.
inline constexpr const char* kVersion = "neorom %s\n";
// Printed only after a usage error, on the line after kError, to point to the help text instead of
// repeating it.
inline constexpr const char* kTryHelp = "Try 'neorom --help'.\n";
// Wraps every error's message, whose text fills the %s. So the error texts below carry no program
// prefix and no newline.
inline constexpr const char* kError = "neorom: %s\n";

// Usage errors.
inline constexpr const char* kNoCommand = "no command given: build, verify, identify or dat";
// %s is the first word that is not an option, taken as the command. It is raised as a UsageError,
// so kTryHelp follows it.
inline constexpr const char* kUnknownCommand = "unknown command '%s': build, verify, identify or dat";
// %s is the argument as typed, with any "=value" part, because cli.cpp passes arg and not the
// split name.
inline constexpr const char* kUnknownOption = "unknown option '%s'";
// %s is the option name without its value. It is raised both when the command line ends before the
// value and when the value is empty, as in --game= or -o "".
inline constexpr const char* kNeedsValue = "option '%s' needs a value";
// Raised for a second --game, -o/--output or --split. add_source also raises it when two source
// options name the same region; for a --region the name is then "--region NAME".
inline constexpr const char* kTwice = "option '%s' given twice";
// %s is the value after --region. It is rejected when it has no '=', starts with '=' or ends with
// '=', so both NAME and FILE are non-empty.
inline constexpr const char* kRegionForm = "--region takes NAME=FILE, not '%s'";
// Three %s, filled in order. The last names the region for which the --region option should be
// given.
inline constexpr const char* kRegionMadeOf =
    "region %s (%s) is made of the decrypted sound program: give it as --region %s=FILE";
// Checked in run_command after the positional count and before the sources, so a build without -o
// stops with status 2 before any file is read.
inline constexpr const char* kNoOutput = "build needs -o OUT";
// Two %s: first the output as given, then the kind of archive its name was taken for. Only folders
// and .zip files are written.
inline constexpr const char* kOtherArchive =
    "-o %s: neorom writes a folder or a .zip, not a %s archive; name the output SET.zip";
// A note, not an error. The set name fills the first two %s, the zip and the folder a loader looks
// for; the third is the path actually written.
inline constexpr const char* kFolderNotNamed =
    "note: MAME and FinalBurn Neo look for %s.zip or a folder %s; this set is written as %s";
// The zip-only form of kFolderNotNamed: first the set name, then the path written.
inline constexpr const char* kZipNotNamed = "note: MAME and FinalBurn Neo look for %s.zip; this set is written as %s";
// Raised when verify gets its list but no second positional argument for the folder or zip to
// check.
inline constexpr const char* kNoPath = "verify needs the folder or zip to check";
// %s is the first argument past those the command takes: the second positional for build, the
// third for verify.
inline constexpr const char* kExtra = "unexpected argument '%s'";
// Raised when Parsed::sources is empty. Only --tiles, --fix, --program and --region fill it.
inline constexpr const char* kNoSource =
    "build needs at least one source: a port's files, folder or package, or --tiles, --fix, --program or --region";
inline constexpr const char* kNoSourceToIdentify = "identify needs at least one source: a port's files, folder or package";
// %s is a build-only option as the user gave it.
inline constexpr const char* kNotForIdentify = "option '%s' is for build, not identify";
// %s is the output path. --unzipped asks for a folder per set, so an output named as a zip cannot
// meet it.
inline constexpr const char* kUnzippedZip = "--unzipped writes a folder of ROM files, not the zip %s";
inline constexpr const char* kQuietVerbose = "-q and -v ask for opposite reports: give one";
// Here -q is refused outright because identify prints only a summary anyway.
inline constexpr const char* kQuietNotForIdentify = "option '-q' is not for identify, whose report is a summary";
// %s is the first entry of Parsed::build_options: -o/--output, --split, or a source option's name
// such as --tiles or "--region audiocpu".
inline constexpr const char* kNotForVerify = "option '%s' is for build, not verify";
inline constexpr const char* kNotForDat = "option '%s' is not for dat, which writes the whole list";

// Lists.
inline constexpr const char* kUsingBuiltin = "list: %s\n";
// The name messages give the built-in list, in the place where a list file's path would otherwise
// stand.
inline constexpr const char* kBuiltinList = "MAME 0.251's NEOGEO list (built in)";
// The list path, then the system's reason.
inline constexpr const char* kListUnreadable = "cannot read the list %s: %s";
// The list path and a position within it, then the reason. The kTextDat texts and
// kListTooDeep/kListLongTag below have no prefix of their own, so they fit this last %s.
inline constexpr const char* kListMalformed = "%s:%s: malformed list: %s";
// %s is the list path. The kind is told from the content, not the file name, so this is raised
// only when the content fits none of the three formats.
inline constexpr const char* kListKind = "%s is neither a MAME -listxml list nor a Logiqx or ClrMamePro DAT";
// The ClrMamePro-style text reasons here carry no placeholder. A quoted string must close on its
// own line.
inline constexpr const char* kTextDatString = "a string runs past the end of its line";
// One word is capped at 1 MiB, so a single token can never grow without limit.
inline constexpr const char* kTextDatLongWord = "a word longer than 1 MiB";
inline constexpr const char* kTextDatUnclosed = "the text ends inside a block";
inline constexpr const char* kTextDatNoKey = "a value or '(' without a name before it";
// A block name such as game must be followed by '('.
inline constexpr const char* kTextDatNoBlock = "a block name not followed by '('";
inline constexpr const char* kTextDatNoValue = "a name without its value";
inline constexpr const char* kTextDatUnopened = "a ')' without its '('";
// Nesting is capped at 4 levels, which is counted in the text itself, not filled in.
inline constexpr const char* kTextDatDeep = "blocks nested more than 4 deep";
// The list path and position. A list that declares entities is refused as a whole, one of the
// hostile lists a ListError covers.
inline constexpr const char* kListEntity =
    "%s:%s: entity declarations are not accepted in a ROM list";
// Five %s: path, position, ROM name, which numeric field is bad, and the text that failed to
// parse.
inline constexpr const char* kListBadNumber = "%s:%s: ROM %s has a bad %s '%s'";
// %s is the kind of element that came without a name.
inline constexpr const char* kListNoName = "%s:%s: a %s without a name";
// The path, position and machine, then the largest number of ROMs a machine may list.
inline constexpr const char* kListTooMany = "%s:%s: machine %s lists more than %s ROMs";
inline constexpr const char* kListUnsafeName =
    "%s: ROM name '%s' of %s is not a plain file name; refusing it";
// Two different entries with the same name in one machine would end up as one output file, so the
// list is refused.
inline constexpr const char* kListClash = "%s: machine %s lists two different ROMs named %s";
// Caps how many NEOGEO sets one list may hold; the last %s is that cap.
inline constexpr const char* kListTooManySets = "%s:%s: more than %s NEOGEO sets";
// Filled into kListMalformed, so it has no path or position of its own; %s is the depth limit.
inline constexpr const char* kListTooDeep = "elements nested more than %s deep";
inline constexpr const char* kListLongTag = "a tag or text longer than %s bytes";
// The list path, the machine and the summed sizes of its ROMs, in bytes.
inline constexpr const char* kListTooLarge = "%s: machine %s lists %s bytes of ROMs, more than any NEOGEO set holds";
// The name asked for with --game, then the list.
inline constexpr const char* kNoSuchGame = "no machine named '%s' in %s";
// Starts with ';' because it is appended to kNoSuchGame's message, with a close name in %s.
inline constexpr const char* kDidYouMean = "; did you mean %s?";
inline constexpr const char* kNoGame = "%s holds no machine with ROMs";
// The list, the count of machines, then their names. It is raised when no --game picks one.
inline constexpr const char* kManyGames =
    "%s holds %s machines with ROMs of their own (%s); pick one with --game";

// Sources and outputs.
inline constexpr const char* kSourceUnreadable = "cannot read %s: %s";
// %s is the path. Unlike kSourceUnreadable there is no system reason, since the path exists but is
// a folder.
inline constexpr const char* kSourceIsFolder = "cannot read %s: it is a folder";
inline constexpr const char* kSourceTooLarge = "%s does not fit in memory";
// The package path, then the zip reader's reason.
inline constexpr const char* kPackageUnreadable = "cannot read %s as a zip package: %s";
// The package, then the file-count cap. A larger package is refused before any of it is used.
inline constexpr const char* kTooManyInputs = "%s holds more than %s files: no port does";
// The file, then the largest ROM size in bytes that the list could use.
inline constexpr const char* kInputTooLarge = "%s is larger than any ROM of the list could use (%s bytes)";
// %s is the set name. A zip output takes its name from -o and not from the set, so the text
// suggests -o NAME.zip.
inline constexpr const char* kSetNameUnsafe =
    "the set name '%s' cannot be a file name; build it with -o NAME.zip";
// The output path, then the source it resolves to. build.cpp raises it when fs::equivalent finds
// them to be the same file.
inline constexpr const char* kOutputIsSource = "the output %s is the source %s; refusing to overwrite it";
inline constexpr const char* kOutputUnwritable = "cannot write %s: %s";
inline constexpr const char* kOutputNotFolder = "the output %s exists and is not a folder";
// The zip path, then the reason.
inline constexpr const char* kZipError = "cannot write the zip %s: %s";
inline constexpr const char* kNoRandomSource = "the system gives no random numbers for temporary names";
inline constexpr const char* kPathUnreadable = "cannot read %s: %s";
inline constexpr const char* kNoMemory = "out of memory";
// A reason for the last %s of kPathUnreadable or kSourceUnreadable, for paths that exist but are
// neither files nor folders.
inline constexpr const char* kNotRegular = "not a regular file";
// Has no placeholder. It is given when standard output fails, and the usage text puts it under
// status 2.
inline constexpr const char* kReportLost = "the report could not be written to standard output";

// The report.
inline constexpr const char* kLine = "%s %s %s %s\n";
// The four fields of kLine (name, size, CRC32 found, verdict), then the reason.
inline constexpr const char* kLineWithReason = "%s %s %s %s %s\n";
// Set name, count of ok ROMs and total count, for example "mslug: 10 of 12 ROMs ok".
inline constexpr const char* kSummaryHead = "%s: %s of %s ROMs ok";
// Appended once per other verdict with its count and word, so the example above goes on ", 2
// missing".
inline constexpr const char* kSummaryCount = ", %s %s";
// The count of ROMs that belong to the parent, then the parent's name. kSummaryParentUnnamed
// serves when no name is known.
inline constexpr const char* kSummaryParent = ", %s in the parent set %s";
inline constexpr const char* kSummaryParentUnnamed = ", %s in a parent set";
// Ends the summary line; %s takes whatever suffix comes last, before the newline.
inline constexpr const char* kSummaryEnd = "%s\n";
// One ranked identify candidate: set name, ROMs proven, ROMs in all, then a relation such as
// kParentSet or kCloneOf, then the description.
inline constexpr const char* kCandidate = "%s (%s of %s ROMs proven, %s): %s\n";
inline constexpr const char* kParentSet = "a parent set";
inline constexpr const char* kCloneOf = "clone of %s";
inline constexpr const char* kIndented = "  %s\n";
inline constexpr const char* kLacks = "  lacks %s\n";
// Follows a cut-off list of candidates with how many were left out.
inline constexpr const char* kMoreCandidates = "and %s more sets\n";
// %s lists sets that tie as wholly proven, so none can be picked without --game.
inline constexpr const char* kAlike = "%s are proven alike: name one with --game\n";
// The fed-lines texts that fed_lines builds; build.cpp adds them to the report's notes only when
// ports were given.
inline constexpr const char* kFed = "%s fed %s";
inline constexpr const char* kFedHow = "%s fed %s (%s)";
inline constexpr const char* kFedAsItStands = "%s is %s as it stands";
// The file and its size when nothing in it matched. kFedNothingWhy adds one of the reasons below.
inline constexpr const char* kFedNothing = "%s fed nothing (%s bytes)";
inline constexpr const char* kFedNothingWhy = "%s fed nothing (%s bytes: %s)";
// Counts the silent files past the few named without -v (four, by the usage text), then names the
// port.
inline constexpr const char* kOthersFedNothing = "%s other files of %s fed nothing (-v names each)";
inline constexpr const char* kNotReadLarger = "larger than any region of the list could be, not read";
inline constexpr const char* kNestedPackage = "a zip package inside a package, not read: give it unpacked";
// A tile file whose size is not a whole number of tiles cannot be sprite or fix data, so it feeds
// nothing.
inline constexpr const char* kNotWholeTiles = "not a whole number of sprite tiles";
inline constexpr const char* kNotWholeFixTiles = "not a whole number of fix tiles";
// Printed by build.cpp once identify settles on one set: its name and description.
inline constexpr const char* kIdentified = "identified as %s: %s\n";
// Set name, description, then ROMs proven and ROMs in all.
inline constexpr const char* kClosestSet = "closest set %s: %s (%s of %s ROMs proven)\n";
// Set name, description, and the name again for the --game hint.
inline constexpr const char* kAlsoProven = "also wholly proven: %s: %s (build it with --game %s)\n";
// %s is the list. build.cpp raises it when identify ranks no candidate at all.
inline constexpr const char* kNothingProven = "no set of %s is proven by these sources";
// The output, ok count of the set in place, its total, and how this build fares. The set kept is
// why build returns status 1.
inline constexpr const char* kKept =
    "%s stays: the set in place has %s of %s ROMs ok, this build %s (--force replaces it)";
// The set's file, then the BIOS set's name for the zip that must lie beside it. The NoBios forms
// drop that clause.
inline constexpr const char* kNextZip = "next: MAME and FinalBurn Neo load %s from their ROM folder, with %s.zip beside it\n";
inline constexpr const char* kNextZipNoBios = "next: MAME and FinalBurn Neo load %s from their ROM folder\n";
inline constexpr const char* kNextFolder =
    "next: give %s to MAME or FinalBurn Neo as a ROM folder; it needs %s.zip there too\n";
inline constexpr const char* kNextFolderNoBios = "next: give %s to MAME or FinalBurn Neo as a ROM folder\n";
inline constexpr const char* kProgressList = "reading the list";
inline constexpr const char* kProgressLooking = "looking at the sources";
// The progress texts. %s is the set name for those that take one.
inline constexpr const char* kProgressSprites = "converting the sprites of %s";
inline constexpr const char* kProgressLocking = "converting and locking the sprites of %s";
inline constexpr const char* kProgressMaking = "making the ROMs of %s";
inline constexpr const char* kProgressWriting = "writing %s";
// The set written, then the folder that now holds it.
inline constexpr const char* kSetWritten = "%s (in %s)\n";
// Set name, ROMs proven, total, then the name again for --game. Without --game only wholly proven
// sets are written.
inline constexpr const char* kPartialNotBuilt = "%s: %s of %s ROMs proven, not built (--game %s builds what is proven)\n";
inline constexpr const char* kPortNothing = "%s proved no set of %s\n";
// The singular and plural forms of the final tally. The count clauses below are appended to it in
// turn.
inline constexpr const char* kSetsBuiltOne = "1 set built";
inline constexpr const char* kSetsBuilt = "%s sets built";
inline constexpr const char* kKeptCount = ", %s kept";
inline constexpr const char* kNotBuiltCount = ", %s not built";
inline constexpr const char* kPortsNothingOne = ", 1 port proved nothing";
inline constexpr const char* kPortsNothing = ", %s ports proved nothing";
// %s is the list. It is given when not one ROM is proven, and then nothing is written.
inline constexpr const char* kNothingWritten = "no ROM of %s is proven by these sources: nothing written";
inline constexpr const char* kClosestSets = "closest sets of %s:\n";
// No placeholders, and it ends with its newline, so it is printed as it stands after the
// candidates.
inline constexpr const char* kNothingProvenTry =
    "try: the port's whole APK and OBB, or its whole folder; a list that holds the game (MAME's -listxml, "
    "FinalBurn Neo's DAT); or --game NAME with --tiles, --fix and --program\n";
// build.cpp raises it when settled() fails on a non-empty ranking, after print_candidates has
// shown the ranking.
inline constexpr const char* kNotSettled = "no one set of %s is wholly proven by these sources; name it with --game";
inline constexpr const char* kNoNeogeoSet = "%s holds no NEOGEO set";
// A scheme name, then its key as bare hex digits: the literal 0x is in the text. Every 0x%s below
// expects digits without a prefix in the same way.
inline constexpr const char* kLockCmc = "%s key 0x%s";
inline constexpr const char* kLockM1 = "CMC50 M1";
inline constexpr const char* kLockPcm2 = "PCM2 samples";
inline constexpr const char* kLockProgram = "%s program";
// The count and the place, with kBiosLineOne as the singular. kNamedSet and kTheBiosSet fill the
// place.
inline constexpr const char* kBiosLine = "%s BIOS ROMs are in %s\n";
inline constexpr const char* kBiosLineOne = "%s BIOS ROM is in %s\n";
inline constexpr const char* kNamedSet = "the %s set";
inline constexpr const char* kTheBiosSet = "the BIOS set";

// Reasons on a report line.
inline constexpr const char* kWhyNoSource = "no source for region %s";
// The source's name, where the ROM would end, and where the source ends, both as bare hex.
inline constexpr const char* kWhyTooShort = "%s is too short: the ROM ends at 0x%s, the source at 0x%s";
inline constexpr const char* kWhyNotFound = "not found in the sources given";
// %s is the source whose search hit its limit. The ROM is then reported unproven rather than
// absent.
inline constexpr const char* kWhySearchStopped = "the search of %s stopped at its limit: the list asks more than its sources can be searched for";
// %s is the CRC32 the list expects, shown beside the one found on the report line.
inline constexpr const char* kWhyDiffers = "checksums differ from the list (CRC32 %s expected)";
inline constexpr const char* kWhyNoChecksums = "the list gives no checksums";
inline constexpr const char* kWhyBadDump = "a known bad dump";
inline constexpr const char* kWhyParent = "in the parent set %s";
inline constexpr const char* kWhyParentUnnamed = "in a parent set";
// %s is the folder or zip checked by verify.
inline constexpr const char* kWhyMissing = "no such file in %s";
inline constexpr const char* kWhyWrongSize = "wrong size: %s bytes";
// %s names the other ROM of the list whose bytes this file holds.
inline constexpr const char* kWhyOtherRom = "holds the bytes of %s";
inline constexpr const char* kWhySwapped = "16-bit words byte-swapped";
inline constexpr const char* kWhyNibbles = "nibble-reversed sprite data";
inline constexpr const char* kWhyNibblesSwapped = "nibble-reversed sprite data with byte-swapped words";
inline constexpr const char* kWhyUnreadable = "cannot be read: %s";
inline constexpr const char* kWhyDecrypted = "decrypted: neorom build makes the encrypted one";
inline constexpr const char* kMendedNibbles = "mended: the tile file was already nibble-reversed";
inline constexpr const char* kMendedSwapped = "mended: %s has its 16-bit words byte-swapped";
inline constexpr const char* kMendedNibblesSwapped =
    "mended: the tile file was already nibble-reversed and has its 16-bit words byte-swapped";
// The offset found, the source, then the offset the loading rule expected; the offsets are bare
// hex.
inline constexpr const char* kMendedOffset = "mended: found at offset 0x%s of %s, not 0x%s";
// As kMendedOffset, with one more %s that describes the slip.
inline constexpr const char* kMendedOffsetSlip = "mended: found at offset 0x%s of %s, not 0x%s, %s";
inline constexpr const char* kMendedWindow =
    "mended: found at offset 0x%s of %s, behind MAME's 64 KiB window of the sound CPU";
// The last %s takes a lane suffix such as kByteLane or kWordLane, or nothing at all.
inline constexpr const char* kMendedHalvesSwapped = "mended: found at offset 0x%s of %s with its halves swapped%s";
inline constexpr const char* kMendedHalves = "mended: first half at 0x%s of %s, second half at 0x%s%s";
// The offset and the source, then a lane suffix from kByteLane or kWordLane.
inline constexpr const char* kMendedLanes = "mended: found at offset 0x%s of %s%s";
// The lane number and the lane count, appended to a mended text.
inline constexpr const char* kByteLane = ", byte lane %s of %s";
inline constexpr const char* kWordLane = ", word lane %s of %s";
// For ROMs that MAME reads none of. The bytes cannot come from a port, so they are written as 0xff
// and cannot match the list.
inline constexpr const char* kWhyKeptNone =
    "MAME keeps none of it: it cannot come from a port and is written as 0xff";
// %s is the size of the part MAME keeps. kWhyKeptPart says which part and out of how much.
inline constexpr const char* kWhyKeptFirst =
    "MAME keeps only its first %s of it: the rest cannot come from a port and is written as 0xff";
inline constexpr const char* kWhyKeptPart =
    "MAME keeps only %s of its %s: the rest cannot come from a port and is written as 0xff";
// The ROM, then why its encryption cannot be redone the way MAME decrypts the set.
inline constexpr const char* kSchemeRefuses = "%s cannot be encrypted as MAME decrypts this set: %s";
// The source, how many bytes differ, and the first of them as bare hex.
inline constexpr const char* kNoteSmaCopy =
    "note: MAME's SMA decryption copies part of the program over its first 0xC0000 bytes, but %s holds other bytes "
    "there (%s bytes, the first at 0x%s); the set is built from the rest";
inline constexpr const char* kNoteKof98Tail =
    "note: %s does not repeat 0x400000-0x4FFFFF from 0x500000 on, as MAME's decryption leaves it";
inline constexpr const char* kNoteSoundWindow =
    "note: %s keeps MAME's 64 KiB window of the sound CPU in front of the M1; the M1 is taken from 0x10000";
inline constexpr const char* kNoteNoSha1 = "note: the list gives no SHA-1: %s proven by CRC32 and size alone";
inline constexpr const char* kNoteFixAgrees = "note: the fix file %s agrees with the fix layer at the end of the sprites";
inline constexpr const char* kNoteFixDiffers =
    "note: the fix file %s differs from the fix layer at the end of the sprites (first at 0x%s); MAME shows the sprites' own";
// %s names the protection that MAME applies and neorom does not reverse, so the ROMs it touches
// are expected to fail.
inline constexpr const char* kNoteUnknownProtection =
    "note: MAME runs this set through %s, which neorom does not undo: the ROMs it changes cannot match";
inline constexpr const char* kWhyKof98 =
    "MAME's decryption keeps only 1 MiB of this P1's 2 MiB: the other MiB cannot come from a port and is written as "
    "0xff, so the set loads and runs but cannot match the dump; kof98h is the release that MAME loads unencrypted";
// %s is the number of candidates tried against the list's checksum.
inline constexpr const char* kMendedSbp =
    "mended: the 6 bytes that MAME patches at 0x2A6F8 found by checksum among %s candidates";
// Starts with ';' because it is appended to another reason; %s is the ROM of the list that covers
// the same bytes.
inline constexpr const char* kWhyOverlaps = "; the list puts %s over the same bytes";
// The region, the rule's description, and its size in bytes. The list's entry wins over the rule.
inline constexpr const char* kWhyRuleDisagrees =
    "the loading rule for %s (%s, %s bytes) does not fit the list's entry; the list is followed";

}  // namespace neo::neorom_text
