#include "core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tessellora {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileInUse(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  // Read access is enough to ask for the lock; O_NONBLOCK keeps a FIFO from
  // hanging here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) ::flock(fd, LOCK_UN);
  ::close(fd);
  return locked;
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

Status EnsureDirectory(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return {};
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    return Error{"Cannot create the folder " + path + ": " + (ec ? ec.message() : "not a folder")};
  }
  return {};
}

Result<std::string> ReadTextFile(const std::string& path) {
  if (DirectoryExists(path)) return Error{"Cannot read " + path + ": it is a folder"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{"Cannot open " + path + ": " + std::strerror(errno)};
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return Error{"Cannot read " + path};
  return buffer.str();
}

namespace {

// Large enough that a picture row or a chunk of a workbook is one system
// call, small enough to be nothing beside the content.
constexpr size_t kWriteBuffer = 64 * 1024;

}  // namespace

Result<AtomicFile> AtomicFile::Create(const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.empty()) folder = ".";
  const std::string pattern = JoinPath(folder, "." + FileNameOf(path) + ".tmp-XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Error{"Cannot write " + path + ": " + std::strerror(errno)};
  return AtomicFile(path, std::string(name.data()), fd);
}

AtomicFile::AtomicFile(std::string path, std::string temporary, int fd)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      done_(other.done_),
      buffer_(std::move(other.buffer_)),
      failure_(std::move(other.failure_)) {
  other.fd_ = -1;
  other.done_ = true;
}

AtomicFile::~AtomicFile() {
  if (!done_) Discard();
}

void AtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  done_ = true;
}

// Keeps the first failure; the temporary file goes at once.
Status AtomicFile::Fail(const char* what) {
  if (failure_.empty()) failure_ = std::string("Cannot ") + what + " " + path_ + ": " + std::strerror(errno);
  Discard();
  return Error{failure_};
}

Status AtomicFile::Flush() {
  size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // never for a file; guards the loop
      return Fail("write");
    }
    written += static_cast<size_t>(n);
  }
  buffer_.clear();
  return {};
}

Status AtomicFile::Write(const char* data, size_t size) {
  if (!failure_.empty()) return Error{failure_};
  if (done_) return Error{"Cannot write " + path_ + ": the file is closed"};
  if (buffer_.capacity() < kWriteBuffer) buffer_.reserve(kWriteBuffer);
  while (size > 0) {
    const size_t part = std::min(size, kWriteBuffer - buffer_.size());
    buffer_.append(data, part);
    data += part;
    size -= part;
    if (buffer_.size() == kWriteBuffer) {
      if (Status flushed = Flush(); !flushed) return flushed;
    }
  }
  return {};
}

Status AtomicFile::Commit() {
  if (!failure_.empty()) return Error{failure_};
  if (done_) return Error{"Cannot write " + path_ + ": the file is closed"};
  if (Status flushed = Flush(); !flushed) return flushed;
  struct stat old {};
  const mode_t mode = ::stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (::fchmod(fd_, mode) != 0) return Fail("write");
  if (::fsync(fd_) != 0) return Fail("write");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail("write");
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail("replace");
  done_ = true;
  return {};
}

Status WriteFileAtomically(const std::string& path, const std::string& content) {
  return WriteFileAtomically(path, [&content](AtomicFile& file) { return file.Write(content); });
}

Status WriteFileAtomically(const std::string& path, const std::function<Status(AtomicFile& file)>& write) {
  Result<AtomicFile> file = AtomicFile::Create(path);
  if (!file) return Error{file.error()};
  if (Status written = write(*file); !written) return written;
  return file->Commit();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileStemOf(const std::string& path) {
  std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  if (path.front() == '/') return std::filesystem::path(path).lexically_normal().string();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

std::string ResolveBesideFile(const std::string& path, const std::string& file) {
  const bool windows = path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
  if (path.empty() || path.front() == '/' || windows) return path;
  return AbsolutePath(JoinPath(FolderOf(AbsolutePath(file)), path));
}

}  // namespace tessellora
