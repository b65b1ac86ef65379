// Whole-file reads and crash-safe writes for the host's small files.
//
// A write goes to a temporary file beside the target, is synced to disk, then renamed over the
// target (and the directory synced), so a reader or a crash sees either the old or the new text,
// never half of one.
#pragma once

#include <optional>
#include <string>

namespace desktop {

// False (with one log line) when any step fails; the old file is then left as it was.
bool writeFileAtomically(const std::string& path, const std::string& contents);

// Empty when the file does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Creates the directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);

}  // namespace desktop
