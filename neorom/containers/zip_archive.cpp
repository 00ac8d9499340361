// SPDX-License-Identifier: MIT
#include "containers/zip_archive.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "containers/zip_target.hpp"
#include "platform.hpp"

namespace neo::rom {

namespace {

// One fixed time for every entry, 1980-01-01 00:00 in MS-DOS form, and
// fixed attributes, so the same ROMs always give the same zip.
constexpr zip_uint16_t kDosTime = 0;
// An MS-DOS date packs year-1980 from bit 9, month from bit 5 and day in bits 0-4. So 0, 1 and 1
// give 1980-01-01, which is the value 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// The high 16 bits of the external attributes hold the Unix mode: octal 0100644 is a regular file
// with permissions 0644.
constexpr zip_uint32_t kUnixMode = 0100644u << 16;

// libzip's own level, as the zips were before; the entry's flags say so.
constexpr int kLevel = Z_BEST_COMPRESSION;
// Bits 1-2 of the general purpose flags record the deflate level: bit 1 alone means maximum. The
// mask covers both bits, so only they are changed.
constexpr zip_uint16_t kMaximumFlag = 0x0002;
constexpr zip_uint16_t kLevelFlags = 0x0006;

// As much as deflate reaches back.
constexpr std::size_t kWindow = std::size_t{1} << 15;

std::string failed_on(const std::string& path) { return path + ": " + std::strerror(errno); }

// One raw deflate stream, reset for each piece.
class PieceDeflater {
 public:
  // Negative window bits give a raw deflate stream with no zlib header or trailer, which is what a
  // zip entry holds. An init failure is kept in status_ and thrown by the first run() instead of
  // from the constructor.
  PieceDeflater() { status_ = deflateInit2(&z_, kLevel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY); }
  PieceDeflater(const PieceDeflater&) = delete;
  PieceDeflater& operator=(const PieceDeflater&) = delete;
  ~PieceDeflater() {
    // Only a stream whose init succeeded is ended.
    if (status_ == Z_OK) deflateEnd(&z_);
  }

  // `data` deflated after `dictionary`, ending in a sync flush (a byte
  // boundary the next piece starts at) or, for the last, the final block.
  std::vector<std::uint8_t> run(const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& dictionary,
                                bool last) {
    if (status_ != Z_OK) throw ZipError(zError(status_));
    // The reset drops all state left by the previous piece, so one deflater can take pieces of any
    // ROM in any order. Only the dictionary carries context from before the piece.
    check(deflateReset(&z_));
    if (!dictionary.empty()) check(deflateSetDictionary(&z_, dictionary.data(), static_cast<uInt>(dictionary.size())));
    // deflateBound covers one deflate of `data`. The 16 extra bytes leave room for the flush's
    // trailing bytes.
    std::vector<std::uint8_t> out(deflateBound(&z_, static_cast<uLong>(data.size())) + 16);
    z_.next_in = const_cast<Bytef*>(data.data());
    z_.avail_in = static_cast<uInt>(data.size());
    z_.next_out = out.data();
    z_.avail_out = static_cast<uInt>(out.size());
    for (;;) {
      const int status = deflate(&z_, last ? Z_FINISH : Z_SYNC_FLUSH);
      // A sync flush is complete only when all input is taken and output room is left. If
      // avail_out is 0, zlib may still hold flush bytes, and the loop goes round again.
      if (last ? status == Z_STREAM_END : (status == Z_OK && z_.avail_in == 0 && z_.avail_out > 0)) break;
      // No progress with room left would never end.
      if (status != Z_OK && (status != Z_BUF_ERROR || z_.avail_out > 0)) throw ZipError(zError(status));
      if (z_.avail_out > 0) continue;
      // Out of room (never expected past deflateBound): more, and on.
      const std::size_t used = out.size();
      out.resize(used + kWindow);
      z_.next_out = out.data() + used;
      z_.avail_out = static_cast<uInt>(kWindow);
    }
    // Trims the room that was never written.
    out.resize(out.size() - z_.avail_out);
    return out;
  }

 private:
  static void check(int status) {
    if (status != Z_OK) throw ZipError(zError(status));
  }

  z_stream z_{};
  int status_;
};

// A deflated ROM's file as a zip source that says it is deflated already,
// so zip_close copies it as it is.
struct DeflatedSource {
  DeflatedRom rom;
  std::FILE* file = nullptr;
  // Counts the bytes handed to libzip since the last open, so they can be checked against
  // rom.compressed.
  std::uint64_t read = 0;
  zip_error_t error;
};

// Answers libzip's source commands for one deflated file. STAT reports the sizes, the CRC and the
// deflate method from the DeflatedRom without reading the file, so zip_close takes the bytes
// unchanged. The function owns `state` and deletes it on ZIP_SOURCE_FREE.
zip_int64_t deflated_source(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* s = static_cast<DeflatedSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s->file = std::fopen(s->rom.path.c_str(), "rb");
      if (s->file == nullptr) {
        zip_error_set(&s->error, ZIP_ER_OPEN, errno);
        return -1;
      }
      // Reset on each open, so a reopened source counts from zero.
      s->read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const std::size_t n = std::fread(data, 1, static_cast<std::size_t>(length), s->file);
      if (std::ferror(s->file)) {
        zip_error_set(&s->error, ZIP_ER_READ, errno);
        return -1;
      }
      s->read += n;
      // A file that is not the size deflating gave is no ROM of this run.
      if (s->read > s->rom.compressed || (n == 0 && s->read != s->rom.compressed)) {
        zip_error_set(&s->error, ZIP_ER_INCONS, 0);
        return -1;
      }
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      if (s->file != nullptr) std::fclose(s->file);
      s->file = nullptr;
      return 0;
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) {
        zip_error_set(&s->error, ZIP_ER_INVAL, 0);
        return -1;
      }
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = s->rom.size;
      st->comp_size = s->rom.compressed;
      st->crc = s->rom.crc;
      st->comp_method = ZIP_CM_DEFLATE;
      st->encryption_method = ZIP_EM_NONE;
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
      if (length < sizeof(zip_file_attributes_t)) {
        zip_error_set(&s->error, ZIP_ER_INVAL, 0);
        return -1;
      }
      auto* attributes = static_cast<zip_file_attributes_t*>(data);
      // Sets the level bits to "maximum" within the mask.
      attributes->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
      attributes->general_purpose_bit_flags = kMaximumFlag;
      attributes->general_purpose_bit_mask = kLevelFlags;
      return 0;
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      // FREE can arrive with the file still open. After `delete s`, the state is gone, so nothing
      // may touch it again.
      if (s->file != nullptr) std::fclose(s->file);
      zip_error_fini(&s->error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // Commands not listed here fall to the default case and fail with ZIP_ER_OPNOTSUPP.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_GET_FILE_ATTRIBUTES, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

zip_t* open_zip(const std::string& path, int flags, std::string& why) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &code);
  if (archive == nullptr) {
    zip_error_t error;
    // zip_open gives only an integer code; wrapping it in a zip_error_t turns it into text.
    zip_error_init_with_code(&error, code);
    why = zip_error_strerror(&error);
    zip_error_fini(&error);
  }
  return archive;
}

// The archive is written through open_zip_into. Each ROM becomes a function source with a fixed
// time and fixed attributes, and nothing is written until zip_close. give_up reads the error
// before zip_discard frees the archive and the sources already added, and then throws.
void join_deflated(std::FILE* out, const std::vector<DeflatedRom>& roms) {
  std::string why;
  zip_t* archive = open_zip_into(out, why);
  if (archive == nullptr) throw ZipError(why);
  auto give_up = [&]() {
    why = zip_strerror(archive);
    zip_discard(archive);
    throw ZipError(why);
  };
  for (const DeflatedRom& rom : roms) {
    // The state is freed here only until zip_source_function succeeds. After that the source owns
    // it and deletes it on FREE.
    auto* state = new DeflatedSource{rom, nullptr, 0, {}};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, deflated_source, state);
    if (source == nullptr) {
      zip_error_fini(&state->error);
      delete state;
      give_up();
    }
    const zip_int64_t index = zip_file_add(archive, rom.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A failed zip_file_add leaves the source with the caller. Freeing it sends ZIP_SOURCE_FREE,
      // which deletes the state.
      zip_source_free(source);
      give_up();
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixMode) != 0)
      give_up();
  }
  // zip_close is where every source is read and checked. An inconsistency flagged by
  // deflated_source surfaces here, and the archive is then discarded.
  if (zip_close(archive) != 0) give_up();
}

void join_deflated(const std::string& path, const std::vector<DeflatedRom>& roms) {
  std::FILE* out = platform::create_new_file(path.c_str());
  if (out == nullptr) throw ZipError(failed_on(path));
  try {
    join_deflated(out, roms);
  } catch (...) {
    std::fclose(out);
    std::remove(path.c_str());
    throw;
  }
  // fclose can fail while writing out buffered bytes. The message is taken before remove(),
  // because remove() can change errno.
  if (std::fclose(out) != 0) {
    const std::string why = failed_on(path);
    std::remove(path.c_str());
    throw ZipError(why);
  }
}

struct Deflater::Piece {
  // The index of the piece's ROM in roms_.
  std::size_t rom = 0;
  bool last = false;
  std::vector<std::uint8_t> data, dictionary;
  // Filled by whoever deflates it:
  std::vector<std::uint8_t> out;
  std::string why;  // empty unless it failed
  // Set under mutex_ by whoever deflated the piece; only then may `out` and `why` be read.
  bool done = false;
};

namespace {

// Nothing escapes, because deflate_piece runs on worker threads. A failure is kept in `why` and
// thrown on the caller's thread by store(). An empty what() is replaced so that an empty `why`
// still means success.
template <class Piece>
void deflate_piece(PieceDeflater& deflater, Piece& piece) noexcept {
  try {
    piece.out = deflater.run(piece.data, piece.dictionary, piece.last);
  } catch (const std::exception& e) {
    piece.why = e.what();
    if (piece.why.empty()) piece.why = zError(Z_MEM_ERROR);
  }
  // Only the deflated bytes wait to be written.
  std::vector<std::uint8_t>().swap(piece.data);
  std::vector<std::uint8_t>().swap(piece.dictionary);
}

}  // namespace

// A piece size of at least 1 means write() always takes a byte or more each round.
Deflater::Deflater(unsigned threads, std::size_t piece) : piece_size_(std::max<std::size_t>(piece, 1)) {
  try {
    while (workers_.size() < threads) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: then the caller deflates.
  }
  // Two pieces a worker: one deflating, one ready for it.
  in_hand_limit_ = std::max<std::size_t>(1, 2 * workers_.size());
}

// stop_ and the cleared waiting_ make every worker leave at its next wait. A worker in the middle
// of a piece finishes it first. Pieces that are done but not stored are never written.
Deflater::~Deflater() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  for (Rom& rom : roms_)
    if (rom.file != nullptr) std::fclose(rom.file);
}

std::size_t Deflater::begin(const std::string& path) {
  // Ends the previous ROM first, so its last piece is submitted even if the new file cannot be
  // made.
  end();
  std::FILE* file = platform::create_new_file(path.c_str());
  if (file == nullptr) throw ZipError(failed_on(path));
  Rom rom;
  rom.done.path = path;
  rom.file = file;
  roms_.push_back(std::move(rom));
  open_ = true;
  pending_.clear();
  pending_.reserve(piece_size_);
  return roms_.size() - 1;
}

void Deflater::write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // A full piece goes only once more follows: the last one is known so.
    if (pending_.size() == piece_size_) submit(false);
    const std::size_t take = std::min(size, piece_size_ - pending_.size());
    pending_.insert(pending_.end(), data, data + take);
    data += take;
    size -= take;
  }
}

// open_ makes a second end() do nothing.
void Deflater::end() {
  if (!open_) return;
  open_ = false;
  submit(true);
}

void Deflater::submit(bool last) {
  auto piece = std::make_unique<Piece>();
  Rom& rom = roms_.back();
  piece->rom = roms_.size() - 1;
  piece->last = last;
  // The dictionary is the window as it stood before this piece's bytes.
  piece->dictionary = rom.window;
  // Say the window holds 20000 bytes and the piece 20000. Appending gives 40000, and the first
  // 7232 are erased to keep 32768.
  if (pending_.size() >= kWindow) {
    rom.window.assign(pending_.end() - static_cast<std::ptrdiff_t>(kWindow), pending_.end());
  } else {
    rom.window.insert(rom.window.end(), pending_.begin(), pending_.end());
    if (rom.window.size() > kWindow)
      rom.window.erase(rom.window.begin(), rom.window.end() - static_cast<std::ptrdiff_t>(kWindow));
  }
  // Counts raw bytes; the deflated count grows in store().
  rom.done.size += pending_.size();
  piece->data = std::move(pending_);
  // A moved-from vector has no guaranteed state, so it is reset explicitly.
  pending_ = {};
  pending_.reserve(piece_size_);

  // With no worker, a fresh PieceDeflater runs on the caller's thread and the piece is stored at
  // once.
  if (workers_.empty()) {
    PieceDeflater deflater;
    deflate_piece(deflater, *piece);
    piece->done = true;
    store(*piece);
    return;
  }
  // Room first: the pieces in hand are stored in order as they are done.
  for (;;) {
    store_ready();
    std::unique_lock lock(mutex_);
    if (in_hand_.size() < in_hand_limit_) {
      waiting_.push_back(piece.get());
      in_hand_.push_back(std::move(piece));
      break;
    }
    // The wait is only for the front piece, because pieces are stored in order. The deque is not
    // empty here, since its size is at least the limit, which is at least 1.
    changed_.wait(lock, [this] { return in_hand_.front()->done; });
  }
  // Wakes a worker for the piece just queued.
  changed_.notify_all();
  store_ready();
}

// Pops done pieces from the front and stores each with the lock released, so workers keep going.
// It stops at the first piece that is not done.
void Deflater::store_ready() {
  for (;;) {
    std::unique_ptr<Piece> piece;
    {
      const std::lock_guard lock(mutex_);
      if (in_hand_.empty() || !in_hand_.front()->done) return;
      piece = std::move(in_hand_.front());
      in_hand_.pop_front();
    }
    store(*piece);
  }
}

void Deflater::store(Piece& piece) {
  // A failed piece throws in ROM order, after every earlier piece has been written.
  if (!piece.why.empty()) throw ZipError(piece.why);
  Rom& rom = roms_[piece.rom];
  const std::size_t n = piece.out.size();
  // Only the caller's thread writes the files, so no lock is needed here.
  if (n > 0 && std::fwrite(piece.out.data(), 1, n, rom.file) != n) throw ZipError(failed_on(rom.done.path));
  rom.done.compressed += n;
  if (piece.last) {
    std::FILE* file = rom.file;
    // The pointer is cleared before fclose, so the destructor never closes the file a second time,
    // even when fclose fails.
    rom.file = nullptr;
    if (std::fclose(file) != 0) throw ZipError(failed_on(rom.done.path));
  }
}

void Deflater::finish() {
  // Ends the current ROM, then drains in_hand_ until every piece is stored and every last piece
  // has closed its file.
  end();
  for (;;) {
    store_ready();
    std::unique_lock lock(mutex_);
    if (in_hand_.empty()) return;
    changed_.wait(lock, [this] { return in_hand_.front()->done; });
  }
}

// Each worker reuses its own PieceDeflater. The lock is held except while deflating. The raw
// pointer stays valid because in_hand_ owns the piece until it is done and popped. stop_ wins over
// a non-empty waiting_.
void Deflater::work() {
  PieceDeflater deflater;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (stop_) return;
    Piece* piece = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    deflate_piece(deflater, *piece);
    lock.lock();
    piece->done = true;
    changed_.notify_all();
  }
}

}  // namespace neo::rom
