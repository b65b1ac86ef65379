#include "web/WebStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"

namespace web {

namespace {
WebStorage* gStorage = nullptr;

// clang-format off
EM_JS(void, zb_idbfs_mount_and_load, (const char* directory), {
  var dir = UTF8ToString(directory);
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function(err) {
    var text = err ? String(err && (err.message || err.name || err)) : "";
    var ptr = allocateUTF8(text);
    Module._zb_web_storage_loaded(ptr);
    _free(ptr);
  });
});
// Module.zbFailStorage (set by the tests) stands for a browser that refuses to store anything.
// window.zbOnTestEvent, where a test set it, hears when a copy starts and ends.
EM_JS(void, zb_idbfs_copy, (), {
  var tell = (typeof window !== "undefined" && window.zbOnTestEvent) || function() {};
  function finished(err) {
    var text = err ? String((err && (err.message || err.name)) || err) : "";
    var ptr = allocateUTF8(text);
    Module._zb_web_storage_copied(ptr);
    _free(ptr);
    tell("copy-end");
  }
  if (Module.zbFailStorage) setTimeout(function() { finished("QuotaExceededError"); }, 0);
  else FS.syncfs(false, finished);
  tell("copy-start");
});
// clang-format on
}  // namespace

void WebStorage::load(std::function<void()> done) {
  gStorage = this;
  loaded_ = std::move(done);
  zb_idbfs_mount_and_load(directory_.c_str());
}

std::string WebStorage::signature() const {
  // Names, sizes and change times of the directory's files: any save changes one of them.
  std::vector<std::string> entries;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0) continue;
    entries.push_back(entry.path().filename().string() + ":" + std::to_string(st.st_size) + ":" +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
  }
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& e : entries) all += e + "\n";
  return all;
}

void WebStorage::poll() {
  if (copying_) return;
  const std::string now = signature();
  if (now == copiedSignature_) return;
  copying_ = true;
  copyingSignature_ = now;
  zb_idbfs_copy();
}

void WebStorage::loadFinished(const std::string& error) {
  if (!error.empty()) {
    engine::logWarning("WebStorage", "the browser's stored record could not be read (%s): starting fresh",
                       error.c_str());
  }
  copiedSignature_ = signature();  // what IndexedDB holds now
  if (auto done = std::move(loaded_)) done();
}

void WebStorage::copyFinished(const std::string& error) {
  copying_ = false;
  if (error.empty()) {
    copiedSignature_ = copyingSignature_;
    if (!lastError_.empty()) engine::logWarning("WebStorage", "the browser stores the record again");
    lastError_.clear();
    return;
  }
  // Tried again on the next change; the copy in IndexedDB is still the last whole one.
  copiedSignature_ = copyingSignature_;
  if (error != lastError_) {
    engine::logWarning("WebStorage",
                       "the browser did not store the record (%s): this session's progress "
                       "stays in memory",
                       error.c_str());
  }
  lastError_ = error;
}

}  // namespace web

extern "C" {
EMSCRIPTEN_KEEPALIVE void zb_web_storage_loaded(const char* error) {
  if (web::gStorage) web::gStorage->loadFinished(error ? error : "");
}
EMSCRIPTEN_KEEPALIVE void zb_web_storage_copied(const char* error) {
  if (web::gStorage) web::gStorage->copyFinished(error ? error : "");
}
}
