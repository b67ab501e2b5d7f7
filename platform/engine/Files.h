#pragma once
// Small file helpers; writes that must survive a crash go through WriteFileAtomic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

/// Writes `bytes` to `path` so that a crash at any instant leaves either the old file or the new
/// one: a temporary file in the same folder, flushed, then renamed over the target.
/// Returns false (and sets `error`) on failure; the old file is then untouched. `mode` is the new
/// file's permission bits from the moment it exists (0600 for secrets).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     bool durable = true, unsigned mode = 0644);
/// Makes a file that was written without `durable` reach the disk, its folder's entry too (what a
/// durable WriteFileAtomic does after writing). False, with the reason in `error`, on failure.
bool SyncFile(const std::string& path, std::string* error = nullptr);
/// Removes what atomic writes of processes that no longer run left behind in `folder` and below
/// (a kill between writing and renaming leaves the temporary file). Returns how many went.
int RemoveStaleTemporaries(const std::string& folder);
/// Whole-file read; nullopt when the file cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
/// Plain (non-atomic) write, creating or truncating.
bool WriteFile(const std::string& path, std::string_view bytes);
bool Exists(const std::string& path);
/// The names of the regular files in `folder` (a link counts by what it points to), in the order
/// the folder gives them; empty when it cannot be read. One pass, no path objects: the resource
/// folders are listed on the way to the lobby.
std::vector<std::string> ListFiles(const std::string& folder);
bool DirectoryExists(const std::string& path);
/// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
/// Creates the folder when needed and writes (then removes) a small file in it: false, with the
/// reason in `error`, when nothing could be kept there.
bool CheckWritableFolder(const std::string& path, std::string* error = nullptr);
/// `a` + "/" + `b`, without doubling the slash.
std::string Join(std::string_view a, std::string_view b);

}  // namespace engine::files
