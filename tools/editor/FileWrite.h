// FileWrite: whole-file writes that never leave a half-written file behind.
//
// The text goes to a temporary file in the same directory, is flushed to the disk, and then
// replaces the target in one rename; any failure (a read-only directory, a full disk) leaves the
// old file as it was and comes back as a reason.
#pragma once

#include <optional>
#include <string>

namespace editor {

// Empty on success, else why the file could not be written. `durable` waits for the disk too
// (a saved level); without it the file survives a killed process but maybe not a power cut,
// which is enough for the journal and keeps each change quick.
std::string writeFileAtomically(const std::string& path, const std::string& data,
                                bool durable = true);
std::optional<std::string> readWholeFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace editor
