#pragma once
// File helpers every subsystem uses: reading the program's text files, the list-reading rule
// of the state file and the content files, names compared without case on a file system
// that has case, safe saving, sizes, stamps and free space. Paths use "/"; folder values end
// with "/". Text files are Windows-1252 with CR LF (LF alone is accepted when reading).
// No function here throws; each reports failure in its result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelo::platform {

// --- Names without case ----------------------------------------------------------------------

/// Upper and lower case of Windows-1252 text (ASCII and the accented Latin-1 letters).
std::string AnsiUpper(std::string_view text);
std::string AnsiLower(std::string_view text);
/// True when a and b are equal without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);
/// True when text starts with prefix, without regard to case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
/// Position of the first occurrence of what in text at or after from, without regard to
/// case; std::string_view::npos when there is none.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0);
/// Text without the spaces at both ends (spaces only, as the program's Trim does).
std::string TrimSpaces(std::string_view text);

/// The path of an existing file or folder that `path` names when case is ignored: each
/// component that does not exist exactly is looked up without case in its folder, and a name
/// ending in "." also matches the same name without the dot (a name the program builds with
/// an empty extension). Returns `path` itself when nothing matches.
std::string ResolvePath(const std::string& path);

/// The last component of a name read from inside a file, after either "/" or "\"; empty
/// when that is empty, "." or "..", so the name can never leave the folder meant for it.
std::string SafeLeafName(std::string_view name);

/// The folder part of a path, with its "/" at the end (empty when there is no "/"), and the
/// file name after the last "/" (the whole path when there is none).
std::string FolderPart(const std::string& path);
std::string FileNamePart(const std::string& path);

// --- Existence, size and stamps ---------------------------------------------------------------

/// True when a regular file of that name exists (see ResolvePath).
bool FileExists(const std::string& path);
/// True when a folder of that name exists (see ResolvePath).
bool FolderExists(const std::string& path);
/// Size in bytes; -1 when the file does not exist.
int64_t FileSize(const std::string& path);

/// A file's modification stamp in local time, as numbers that compare in time order.
struct FileStamp {
  int32_t Datum = 0;  ///< yyyymmdd
  int32_t Zeit = 0;   ///< hhnnss
};
std::optional<FileStamp> FileModified(const std::string& path);

/// Free bytes for an unprivileged user on the file system that holds `folder` (the nearest
/// existing folder above it when it does not exist yet); -1 when unknown.
int64_t FreeBytes(const std::string& folder);

// --- Reading ---------------------------------------------------------------------------------

/// A descriptor open for reading on a regular file, or -1. The open never blocks: a FIFO, a
/// device or a socket named where a file belongs is refused, not waited on.
int OpenForReading(const std::string& path);

/// What a whole-file read takes at most unless told otherwise: more than any catalogue, text
/// or picture file of the program, far less than memory.
inline constexpr int64_t kReadLimit = int64_t{256} << 20;
/// The whole file as bytes; nullopt when it cannot be read, is not a regular file, or is
/// larger than `limit` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, int64_t limit = kReadLimit);

/// Physical lines of a text, split at CR LF or LF; a last line without an end is kept.
std::vector<std::string> SplitLines(std::string_view text);
/// The lines of a text file; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

/// Lines one at a time over text in memory (the file's bytes, or a test's string).
class LineSource {
 public:
  explicit LineSource(std::string_view text) : text_(text) {}
  /// The next physical line without its end; false at the end of the text.
  bool Next(std::string& line);
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

/// The list-reading rule of the state file and the content files: values separated by
/// commas or line ends; leading spaces skipped; a value that starts with a double quote runs
/// to the closing quote (commas inside it belong to it) and loses its quotes; an unquoted
/// value runs to the next comma or line end and loses its trailing spaces.
class ValueSource {
 public:
  explicit ValueSource(std::string_view text) : text_(text) {}
  /// The next value; false when the text is used up.
  bool Next(std::string& value);
  bool AtEnd() const;

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

/// Every value of a text by the list-reading rule.
std::vector<std::string> SplitValues(std::string_view text);

// --- Writing ---------------------------------------------------------------------------------

enum class KeepBackup { No, Yes };

/// Saves bytes without ever destroying the previous good file: writes a temporary file in the
/// same folder, flushes it to disk, then renames it over `path`. With KeepBackup::Yes the
/// previous file stays as path + ".bak". False (and the old file untouched) on any failure.
bool WriteFileSafely(const std::string& path, std::string_view bytes, KeepBackup backup = KeepBackup::No);
/// Why a write failed, as the user is told: each cause has its own remedy.
enum class WriteFault { None, DiskFull, NoPermission, NoFolder, Other };
/// What stopped the last safe save of this thread; fault None after one that succeeded.
struct WriteProblem {
  WriteFault fault = WriteFault::None;
  /// DiskFull: how many bytes more the disk would have to hold for the whole file.
  int64_t missingBytes = 0;
};
WriteProblem LastWriteProblem();
/// The cause an errno value of a failed open, write or rename stands for.
WriteFault WriteFaultOf(int err);
/// Why a file of `bytes` bytes could not be written to `path`, told from how its folder stands
/// now: for writers whose own error is not at hand (the engine's export, a coder). Other when
/// the folder is there, may be written and has the room.
WriteProblem WriteProblemAt(const std::string& path, int64_t bytes);
/// The name a save, an export or a coder writes under until its file is complete: hidden,
/// beside the target, "<folder>/.<name>.zelo-<pid>-" followed by `rest` (mkstemp's X's or a
/// fixed end). It names its owner, so a later start can tell a leftover of a killed run from
/// work in progress, and no user names a file so.
std::string WorkingNameBeside(const std::string& target, const std::string& rest);
/// Removes the working files (as WorkingNameBeside names them, and the export's own WAVs) in
/// `folder` whose owner is no longer running; the number removed. Never looks below `folder`.
int RemoveLeftovers(const std::string& folder);
/// Where a streamed safe save puts its bytes, piece by piece.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// False when the bytes could not all be written; the save then fails as a whole.
  virtual bool Write(std::string_view bytes) = 0;
};
/// WriteFileSafely for files too large to build in memory: `fill` writes the new file's bytes
/// into the sink. The same guarantee: the previous file is untouched unless every write, the
/// flush and the rename succeeded; `fill` returning false abandons the save.
bool WriteFileSafelyStreamed(const std::string& path, KeepBackup backup, const std::function<bool(ByteSink&)>& fill);
/// Lines joined with CR LF (each line ends with CR LF), as the program writes text files.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
/// Copies a file by the safe-saving rule, keeping its permissions; true when the copy has the
/// source's length.
bool CopyFileSafely(const std::string& from, const std::string& to);

/// Creates a folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

/// `path` with a "/" appended when it has none at the end (empty stays empty).
std::string WithSlash(std::string path);

}  // namespace zelo::platform
