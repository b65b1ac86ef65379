#include "engine/storage/KeyValueStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/storage/StoreFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "zunbaro.db";
// How many key names a warning about unsaved changes lists.
constexpr size_t kKeysNamed = 6;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The integer a text starts with ("12", " -3", "7,0,0"), or nothing when it starts otherwise.
std::optional<long long> leadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Digits past the 64-bit range still say which way the value lies.
    return i < text.size() && text[i] == '-' ? LLONG_MIN : LLONG_MAX;
  }
  if (ec != std::errc()) return std::nullopt;
  (void)end;
  return value;
}

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int integerOf(const StoredValue& value, int fallback) {
  if (const auto* i = std::get_if<long long>(&value)) return clampToInt(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    // Never written by us, but a foreign file may hold any real (even NaN).
    if (std::isnan(*d)) return fallback;
    return static_cast<int>(std::clamp(*d, double(INT_MIN), double(INT_MAX)));
  }
  const auto v = leadingInteger(std::get<std::string>(value));
  return v ? clampToInt(*v) : fallback;
}

bool boolOf(const StoredValue& value, bool fallback) {
  if (const auto* i = std::get_if<long long>(&value)) return *i != 0;
  if (const auto* d = std::get_if<double>(&value)) return *d != 0.0;
  const std::string text = lower(std::get<std::string>(value));
  if (text == "true" || text == "yes") return true;
  if (text == "false" || text == "no") return false;
  const auto v = leadingInteger(text);
  return v ? *v != 0 : fallback;
}

std::string textOf(const StoredValue& value) {
  if (const auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", *d);
    return buffer;
  }
  return std::get<std::string>(value);
}

// "<path><suffix><n>" with the first n that is not taken.
std::string asidePath(const std::string& path, const char* suffix = ".corrupt-") {
  for (int n = 1;; ++n) {
    std::string candidate = path + suffix + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !fs::exists(candidate + "-wal", ec)) return candidate;
  }
}

// Moves an unusable store and its journal files out of the way. Never deletes anything: a file
// that cannot be renamed stays where it is. Empty when the store itself could not be moved.
std::string moveAside(const std::string& file) {
  const std::string aside = asidePath(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code sec;
    if (fs::exists(file + suffix, sec)) fs::rename(file + suffix, aside + suffix, sec);
  }
  return aside;
}

}  // namespace

struct KeyValueStore::Impl {
  std::string path;
  Mode mode = Mode::ReadWrite;
  std::unique_ptr<StoreFile> file;  // only in ReadWrite mode
  StoredValues snapshot;            // what the file held, when it is not open (ReadOnly)
  StoredValues pending;             // set since the last successful save
  int transactionDepth = 0;
  // The trouble the last save ran into, so each kind is reported once, not once per save.
  StoreFile::Problem trouble = StoreFile::Problem::None;
  bool readTroubleReported = false;
  std::string keptAside;  // where unsaved changes went, if anywhere

  // Writes `pending` into a store of its own beside the file; its path, or empty with `why`.
  std::string keepAside(std::string& why) {
    const std::string aside = asidePath(path, ".unsaved-");
    StoreFile::Problem problem = StoreFile::Problem::None;
    auto sideFile = StoreFile::open(aside, problem, why, StoreFile::kShutDownBusyMs);
    if (!sideFile) return {};
    if (sideFile->write(pending, why, StoreFile::kShutDownBusyMs) != StoreFile::Problem::None) {
      sideFile.reset();
      std::error_code ec;
      fs::remove(aside, ec);  // an empty store of our own making, never the record
      return {};
    }
    return aside;
  }

  // Some key names of `pending`, for a warning.
  std::string pendingKeys() const {
    std::string names;
    size_t n = 0;
    for (const auto& entry : pending) {
      if (n++ == kKeysNamed) {
        names += ", ...";
        break;
      }
      names += (names.empty() ? "" : ", ") + entry.first;
    }
    return names;
  }

  Retry retry() {
    if (transactionDepth > 0) return Retry::Nothing;
    if (mode == Mode::ReadWrite) {
      if (pending.empty()) return Retry::Nothing;
      save(StoreFile::kFrameBusyMs);
      return pending.empty() ? Retry::Saved : Retry::Nothing;
    }
    StoreFile::Problem problem = StoreFile::Problem::None;
    std::string why;
    auto opened = StoreFile::open(path, problem, why, StoreFile::kFrameBusyMs);
    if (!opened) return Retry::Nothing;
    const bool wasRead = mode == Mode::ReadOnly;
    file = std::move(opened);
    snapshot.clear();
    mode = Mode::ReadWrite;
    trouble = StoreFile::Problem::None;
    if (wasRead) {
      // This run read the file, so its changes belong on it.
      logWarning("KeyValueStore", "%s can be written again; this run's changes are saved",
                 path.c_str());
      save(StoreFile::kFrameBusyMs);
      return pending.empty() ? Retry::Saved : Retry::Nothing;
    }
    // This run's values did not come from the file: writing them would put a made-up record
    // over the real one. They are kept aside and the file is read from now on.
    if (pending.empty()) {
      logWarning("KeyValueStore", "%s can be read now; the record goes on from it", path.c_str());
    } else {
      std::string asideWhy;
      keptAside = keepAside(asideWhy);
      if (!keptAside.empty()) {
        logWarning("KeyValueStore",
                   "%s can be read now; the record goes on from it, and the %zu values this "
                   "run had set are kept aside in %s",
                   path.c_str(), pending.size(), keptAside.c_str());
      } else {
        logWarning("KeyValueStore",
                   "%s can be read now; the record goes on from it, and the %zu values this "
                   "run had set could not be kept aside (%s): %s",
                   path.c_str(), pending.size(), asideWhy.c_str(), pendingKeys().c_str());
      }
      pending.clear();
    }
    return Retry::Opened;
  }

  // The end of the store's life: one last save that may wait for a lock, and whatever is still
  // unsaved is kept aside, or at least named.
  void close() {
    transactionDepth = 0;
    save(StoreFile::kShutDownBusyMs);
    if (pending.empty()) return;
    std::string why;
    keptAside = keepAside(why);
    const char* reason = mode == Mode::MemoryOnly ? "the store could not be read this run"
                         : mode == Mode::ReadOnly ? "the store cannot be written"
                                                  : "the last save did not go through";
    if (!keptAside.empty()) {
      logWarning("KeyValueStore", "%s: %zu changes were not saved (%s); they are kept aside in %s",
                 path.c_str(), pending.size(), reason, keptAside.c_str());
    } else {
      logWarning("KeyValueStore", "%s: %zu changes were not saved (%s) and are lost: %s",
                 path.c_str(), pending.size(), reason, pendingKeys().c_str());
    }
  }

  void open() {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    StoreFile::Problem problem = StoreFile::Problem::None;
    std::string why;
    file = StoreFile::open(path, problem, why);
    if (file) return;

    if (problem == StoreFile::Problem::NotAStore) {
      const std::string aside = moveAside(path);
      if (aside.empty()) {
        logWarning("KeyValueStore",
                   "%s: %s, and it cannot be moved aside; this run keeps its "
                   "values in memory only",
                   path.c_str(), why.c_str());
        mode = Mode::MemoryOnly;
        return;
      }
      std::string retryWhy;
      file = StoreFile::open(path, problem, retryWhy);
      if (file) {
        // What still reads (statistics, trophies, levels) goes on in the fresh store.
        const StoredValues recovered = StoreFile::salvage(aside);
        std::string writeWhy;
        if (!recovered.empty() &&
            file->write(recovered, writeWhy, StoreFile::kShutDownBusyMs) != StoreFile::Problem::None) {
          pending = recovered;  // saved by a later retry
        }
        logWarning("KeyValueStore",
                   "%s: %s; moved aside to %s, and the %zu values still readable in it start "
                   "a fresh store",
                   path.c_str(), why.c_str(), aside.c_str(), recovered.size());
        return;
      }
      logWarning("KeyValueStore",
                 "%s: %s; moved aside to %s, but a fresh store cannot be made "
                 "(%s); this run keeps its values in memory only",
                 path.c_str(), why.c_str(), aside.c_str(), retryWhy.c_str());
      mode = Mode::MemoryOnly;
      return;
    }

    if (problem == StoreFile::Problem::CannotWrite) {
      std::string readWhy;
      if (StoreFile::readAll(path, snapshot, readWhy)) {
        logWarning("KeyValueStore",
                   "%s cannot be written (%s); it is read, and this run's "
                   "changes are kept in memory only",
                   path.c_str(), why.c_str());
        mode = Mode::ReadOnly;
        return;
      }
      why += "; reading it failed too: " + readWhy;
    }
    // Locked past the timeout, or not readable at all: the file is left exactly as it is.
    logWarning("KeyValueStore",
               "%s: %s; the file is left alone and this run keeps its values "
               "in memory only",
               path.c_str(), why.c_str());
    mode = Mode::MemoryOnly;
  }

  std::optional<StoredValue> lookup(const std::string& key) {
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (!file) {
      auto it = snapshot.find(key);
      return it == snapshot.end() ? std::nullopt : std::optional<StoredValue>(it->second);
    }
    StoreFile::Problem problem = StoreFile::Problem::None;
    auto value = file->read(key, problem);
    if (problem != StoreFile::Problem::None && !readTroubleReported) {
      readTroubleReported = true;
      logWarning("KeyValueStore", "%s: cannot read \"%s\"; its default is used", path.c_str(),
                 key.c_str());
    }
    return value;
  }

  void save(int busyMs = StoreFile::kFrameBusyMs) {
    if (pending.empty() || !file || transactionDepth > 0) return;
    std::string why;
    const StoreFile::Problem problem = file->write(pending, why, busyMs);
    if (problem == StoreFile::Problem::None) {
      pending.clear();
      if (trouble != StoreFile::Problem::None) {
        logWarning("KeyValueStore", "%s: saving works again; the changes kept in memory are saved",
                   path.c_str());
      }
      trouble = StoreFile::Problem::None;
      return;
    }
    // Nothing of this save reached the file: it keeps its last whole save, and the changes
    // stay in memory for the next flush to try again.
    if (problem != trouble) {
      const char* meaning = problem == StoreFile::Problem::Locked
                                ? "another process holds the store"
                                : "the store cannot be written (full disk, read-only or I/O "
                                  "error)";
      logWarning("KeyValueStore",
                 "%s: %s (%s); the last whole save is kept and the changes "
                 "wait in memory to be saved on a later frame",
                 path.c_str(), meaning, why.c_str());
    }
    trouble = problem;
  }
};

KeyValueStore::KeyValueStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->open();
}

KeyValueStore::~KeyValueStore() { impl_->close(); }

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
  const auto value = impl_->lookup(key);
  return value ? integerOf(*value, defaultValue) : defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
  const auto value = impl_->lookup(key);
  return value ? boolOf(*value, defaultValue) : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
  const auto value = impl_->lookup(key);
  return value ? textOf(*value) : defaultValue;
}

bool KeyValueStore::hasKey(const std::string& key) { return impl_->lookup(key).has_value(); }

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  impl_->pending[key] = static_cast<long long>(value);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  impl_->pending[key] = static_cast<long long>(value ? 1 : 0);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
  impl_->pending[key] = value;
}

void KeyValueStore::flush() { impl_->save(); }

void KeyValueStore::checkpoint() {
  if (impl_->file) impl_->file->checkpoint();
}

void KeyValueStore::beginTransaction() { ++impl_->transactionDepth; }

void KeyValueStore::endTransaction() {
  if (impl_->transactionDepth == 0) {
    logWarning("KeyValueStore", "%s: no transaction is open", impl_->path.c_str());
    return;
  }
  if (--impl_->transactionDepth == 0) impl_->save();
}

KeyValueStore::Retry KeyValueStore::retry() { return impl_->retry(); }

const std::string& KeyValueStore::keptAside() const { return impl_->keptAside; }

long KeyValueStore::busyCalls() const { return impl_->file ? impl_->file->busyCalls() : 0; }

KeyValueStore::Mode KeyValueStore::mode() const { return impl_->mode; }

bool KeyValueStore::hasUnsavedChanges() const { return !impl_->pending.empty(); }

const std::string& KeyValueStore::getPath() const { return impl_->path; }

// --- the process-wide store -------------------------------------------------------------------

namespace {

std::unique_ptr<KeyValueStore>& instanceSlot() {
  static std::unique_ptr<KeyValueStore> instance;
  return instance;
}

// The host sets the writable path at start-up; a tool that never did writes beside itself.
std::string writableDirectory() {
  const std::string& dir = Files::getInstance()->getWritablePath();
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
  auto& slot = instanceSlot();
  if (!slot)
    slot = std::make_unique<KeyValueStore>((fs::path(writableDirectory()) / kFileName).string());
  return slot.get();
}

void KeyValueStore::destroyInstance() { instanceSlot().reset(); }

}  // namespace engine
