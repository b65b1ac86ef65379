// AtomicFile: whole-file reads and crash-safe whole-file writes for the small files beside the
// store (the host's record copy and leaderboard, a level editor's sources and journal).
//
// A write goes to a temporary file in the target's directory, is synced to the disk, renamed over
// the target, and the directory is synced, so a reader or a crash sees either the old or the new
// text, never half of one. Any failure (a read-only directory, a full disk) removes the temporary
// file, leaves the old file as it was and comes back as the reason, which callers can show.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class WriteDurability {
  Synced,     // the text is on the disk when the call returns (survives a power cut)
  ProcessSafe,  // no sync: survives a killed process, not a power cut; for frequent small files
};

// Empty on success, else why the file could not be written (one log line too).
std::string writeFileAtomically(const std::string& path, const std::string& contents,
                                WriteDurability durability = WriteDurability::Synced);

// Empty when the file does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Creates the directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);

// True for an existing regular file.
bool fileExists(const std::string& path);

}  // namespace engine
