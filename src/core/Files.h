#pragma once
// File helpers. Files the user keeps are written to a temporary file beside
// the target and renamed over it, so a failed save never leaves half a file.

#include <cstddef>
#include <functional>
#include <string>

#include "core/Result.h"

namespace tessellora {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and its parents; fine when it exists already.
Status EnsureDirectory(const std::string& path);
// True when another program holds a lock on the file (a spreadsheet or PDF
// viewer that has it open). A file that cannot be opened at all is not "in
// use": writing it fails later with the system's reason (read-only disk,
// no permission).
bool FileInUse(const std::string& path);
Result<std::string> ReadTextFile(const std::string& path);

// A file written under a unique temporary name beside its target and put in
// place in one step; every writer of the program saves through it.
// Create makes ".<name>.tmp-XXXXXX" in the target's folder with mkstemp
// (O_EXCL), so a link planted under any name is never followed. Commit gives
// it the permissions of the file it replaces (new files 0644), flushes it to
// disk and renames it over the target. Until then the target is untouched;
// a file that is never committed is removed when the AtomicFile goes away.
// Errors name the target and the system's reason.
class AtomicFile {
 public:
  static Result<AtomicFile> Create(const std::string& path);
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  AtomicFile& operator=(AtomicFile&&) = delete;
  ~AtomicFile();

  const std::string& TargetPath() const { return path_; }
  // For writers that open a file by name (libxlsxwriter): they write here
  // instead of calling Write.
  const std::string& TemporaryPath() const { return temporary_; }

  // Appends the bytes (buffered). After a failure every later call fails
  // with the same message.
  Status Write(const char* data, size_t size);
  Status Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
  Status Commit();

 private:
  AtomicFile(std::string path, std::string temporary, int fd);
  Status Flush();
  Status Fail(const char* what);
  void Discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool done_ = false;  // committed, or moved from
  std::string buffer_;
  std::string failure_;
};

// The whole content in one go, through an AtomicFile.
Status WriteFileAtomically(const std::string& path, const std::string& content);
// A streaming writer: `write` puts the content through file.Write, or stops
// with its own error (a cancel, say); then nothing is left behind and the
// old file stays as it was.
Status WriteFileAtomically(const std::string& path, const std::function<Status(AtomicFile& file)>& write);

// Path pieces, for '/' separated paths.
std::string JoinPath(const std::string& folder, const std::string& name);
std::string FileNameOf(const std::string& path);  // "a/b/c.xml" -> "c.xml"
std::string FileStemOf(const std::string& path);  // "a/b/c.xml" -> "c"
std::string FolderOf(const std::string& path);    // "a/b/c.xml" -> "a/b"
// The path from the root: a relative path is taken from the current folder.
std::string AbsolutePath(const std::string& path);
// A relative `path` named in `file` is taken from the folder of `file`;
// absolute paths, empty ones and Windows paths ("C:\...") stay as they are.
std::string ResolveBesideFile(const std::string& path, const std::string& file);

}  // namespace tessellora
