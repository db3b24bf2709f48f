#include "bricklink/CatalogueUpdate.h"

// The calls go through the table below, not the checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "bricklink/Catalogue.h"
#include "core/Files.h"
#include "core/Text.h"

namespace tessellora {

namespace {

namespace fs = std::filesystem;

// Limits on what the web and the zip may hand us.
constexpr curl_off_t kMaxPageBytes = 64 * 1024;
constexpr curl_off_t kMaxDownloadBytes = 200LL * 1024 * 1024;
constexpr zip_uint64_t kMaxMemberBytes = 100ULL * 1024 * 1024;
constexpr long kConnectTimeoutSeconds = 30;
// A transfer slower than this many bytes a second for this long is dropped.
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 60;
constexpr long kMaxRedirects = 5;
constexpr const char* kWebProtocols = "http,https";
// What the setting is called where the user sets it.
constexpr const char* kSourceSettingName = "UpdateSource in the [Bricklink] section of the settings file";

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

std::string SystemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The parts of a version split at '.' and '-', each digits only; empty when
// the text is not such a version.
std::vector<std::string> NumericParts(const std::string& version) {
  std::vector<std::string> parts(1);
  for (const char c : version) {
    if (c == '.' || c == '-')
      parts.emplace_back();
    else if (std::isdigit(static_cast<unsigned char>(c)))
      parts.back() += c;
    else
      return {};
  }
  for (std::string& part : parts) {
    if (part.empty()) return {};
    // Leading zeros dropped, so that length then digits orders the numbers
    // whatever their size.
    part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
  }
  return parts;
}

// <0, 0, >0 as a is less, equal or greater than b; missing parts count as 0.
int CompareNumericParts(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string& x = i < a.size() ? a[i] : "0";
    const std::string& y = i < b.size() ? b[i] : "0";
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    if (const int order = x.compare(y); order != 0) return order;
  }
  return 0;
}

// libcurl is opened when a web update runs, not linked: linked, it loads its
// TLS, Kerberos and LDAP libraries and runs their initialisers in every
// command of the program, which costs more than many commands take.
struct CurlApi {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_free) free = nullptr;
  std::string error;  // why the library cannot be used; "" when it can
};

// Opened once per process and kept; curl_global_init runs once with it.
const CurlApi& Curl() {
  static const CurlApi api = [] {
    CurlApi a;
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* reason = ::dlerror();
      a.error = reason != nullptr ? reason : "libcurl.so.4 cannot be opened";
      return a;
    }
    auto load = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      if (function == nullptr && a.error.empty()) a.error = std::string("libcurl has no ") + name;
    };
    load(a.global_init, "curl_global_init");
    load(a.easy_init, "curl_easy_init");
    load(a.easy_cleanup, "curl_easy_cleanup");
    load(a.easy_setopt, "curl_easy_setopt");
    load(a.easy_perform, "curl_easy_perform");
    load(a.easy_getinfo, "curl_easy_getinfo");
    load(a.easy_strerror, "curl_easy_strerror");
    load(a.url, "curl_url");
    load(a.url_cleanup, "curl_url_cleanup");
    load(a.url_get, "curl_url_get");
    load(a.url_set, "curl_url_set");
    load(a.free, "curl_free");
    if (a.error.empty() && a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) a.error = "libcurl cannot start";
    return a;
  }();
  return api;
}

// Whether the web functions can run; the error says why not.
Status CurlReady() {
  const CurlApi& api = Curl();
  if (!api.error.empty()) return Error{"The web update needs libcurl, which cannot be loaded: " + api.error};
  return {};
}

using CurlHandle = std::unique_ptr<CURL, decltype(&::curl_easy_cleanup)>;
using UrlHandle = std::unique_ptr<CURLU, decltype(&::curl_url_cleanup)>;

UrlHandle NewUrl() {
  return UrlHandle(Curl().url(), Curl().url_cleanup);
}

std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (Curl().url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string copy(text);
  Curl().free(text);
  return copy;
}

bool IsWebScheme(const std::string& scheme) {
  return EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https");
}

// An absolute http or https address, normalised; an error saying why not.
Result<std::string> WebAddress(const std::string& address) {
  UrlHandle url = NewUrl();
  if (!url || Curl().url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
    return Error{"\"" + address + "\" is not a valid web address"};
  if (!IsWebScheme(UrlPart(url.get(), CURLUPART_SCHEME)))
    return Error{"\"" + address + "\" is not an http or https address"};
  return UrlPart(url.get(), CURLUPART_URL);
}

// True when the reference starts with a URL scheme ("https:", "file:").
bool HasScheme(std::string_view reference) {
  if (reference.empty() || !std::isalpha(static_cast<unsigned char>(reference[0]))) return false;
  for (const char c : reference) {
    if (c == ':') return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// The download named by the page, as an absolute address. An address with a
// scheme must be http or https; a name without one is resolved against the
// page's address and must stay inside the page's folder ("../", "/x",
// "//host/x" and an encoded dot "%2e%2e/" leave it).
Result<std::string> ResolveDownload(const std::string& pageUrl, const std::string& file) {
  if (HasScheme(file)) {
    Result<std::string> address = WebAddress(file);
    if (!address)
      return Error{"The catalogue information page " + pageUrl +
                   " names a download that is refused: " + address.error()};
    return address;
  }
  auto resolve = [&pageUrl](const std::string& reference) -> std::string {
    UrlHandle url = NewUrl();
    if (!url || Curl().url_set(url.get(), CURLUPART_URL, pageUrl.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK)
      return {};
    return UrlPart(url.get(), CURLUPART_URL);
  };
  const std::string folder = resolve("./");
  const std::string address = resolve(file);
  if (folder.empty() || address.size() <= folder.size() || address.compare(0, folder.size(), folder) != 0 ||
      file.find('\\') != std::string::npos || ToLower(file).find("%2e") != std::string::npos)
    return Error{"The catalogue information page " + pageUrl +
                 " names a download outside its own folder (\"" + file + "\"); this is refused"};
  return address;
}

// One GET: the body goes to `sink` (false stops the transfer), at most
// `maxBytes` of it.
struct Transfer {
  std::string url;
  curl_off_t maxBytes = 0;
  std::function<bool(const char*, size_t)> sink;
  Progress* progress = nullptr;
  // Filled while running.
  curl_off_t received = 0;
  bool tooLarge = false;
  bool sinkFailed = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.received + static_cast<curl_off_t>(bytes) > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;
  }
  transfer.received += static_cast<curl_off_t>(bytes);
  if (!transfer.sink(data, bytes)) {
    transfer.sinkFailed = true;
    return 0;
  }
  return bytes;
}

// Progress in bytes, or in kilobytes when the total does not fit an int.
int ProgressUnits(curl_off_t bytes, curl_off_t total) {
  const curl_off_t scale = total > INT_MAX ? 1024 : 1;
  return static_cast<int>(std::min<curl_off_t>(bytes / scale, INT_MAX));
}

int ReportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  Progress& progress = *transfer.progress;
  if (progress.Cancelled()) return 1;
  if (total > 0) {
    const int maximum = ProgressUnits(total, total);
    const int position = ProgressUnits(now, total);
    if (progress.Maximum() != maximum) progress.SetMaximum(maximum);
    if (progress.Position() != position) progress.SetPosition(position);
  }
  return 0;
}

std::string SizeText(curl_off_t bytes) {
  return bytes >= 1024 * 1024 ? std::to_string(bytes / (1024 * 1024)) + " MB"
                              : std::to_string(bytes / 1024) + " KB";
}

// Runs the transfer over http or https only (redirects too); the error names
// the address and the cause. `effectiveUrl` receives the address after
// redirects.
Status RunTransfer(Transfer& transfer, std::string* effectiveUrl = nullptr) {
  CurlHandle curl(Curl().easy_init(), Curl().easy_cleanup);
  if (!curl) return Error{"Cannot fetch " + transfer.url + ": the network library could not start"};
  std::array<char, CURL_ERROR_SIZE> reason{};
  CURL* c = curl.get();
  Curl().easy_setopt(c, CURLOPT_URL, transfer.url.c_str());
  Curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, kWebProtocols);
  Curl().easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
  Curl().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  Curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  Curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  Curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  Curl().easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, transfer.maxBytes);
  Curl().easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM
  Curl().easy_setopt(c, CURLOPT_USERAGENT, "Tessellora");
  Curl().easy_setopt(c, CURLOPT_ERRORBUFFER, reason.data());
  Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  Curl().easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  Curl().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
  Curl().easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  Curl().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = Curl().easy_perform(c);
  if (effectiveUrl != nullptr) {
    char* last = nullptr;
    if (Curl().easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last != nullptr)
      *effectiveUrl = last;
  }
  if (code == CURLE_OK) return {};

  const std::string prefix = "Cannot fetch " + transfer.url + ": ";
  if (code == CURLE_ABORTED_BY_CALLBACK) return Error{std::string(kCatalogueUpdateCancelled)};
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return Error{prefix + "it is larger than " + SizeText(transfer.maxBytes)};
  if (code == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    Curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return Error{prefix + "the server answered with HTTP status " + std::to_string(status)};
  }
  if (transfer.sinkFailed) return Error{prefix + "the download could not be written"};
  return Error{prefix + (reason[0] != '\0' ? std::string(reason.data()) : Curl().easy_strerror(code))};
}

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipMember = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// A member name that stays inside the folder it is extracted to: no folder
// part (either slash), not "." or "..", not empty.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find(':') == std::string_view::npos;
}

bool IsLinkMember(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The catalogue file a member installs, or "" for a member that is not one.
std::string_view CatalogueFileOf(std::string_view name) {
  for (const std::string_view file : kCatalogueFiles)
    if (EqualsNoCase(name, file)) return file;
  return {};
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

Status WriteAll(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Error{"Cannot write " + path + ": " + SystemReason(errno)};
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return {};
}

// Copies one member into a new file (never through an existing name or a
// link), checking its size against the stated one and the cap.
Status ExtractMember(zip_t* zip, zip_uint64_t index, const std::string& name, const std::string& target) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
    return Error{"Cannot read the member " + name + " of the catalogue zip: " + zip_strerror(zip)};
  if (stat.size > kMaxMemberBytes)
    return Error{"The member " + name + " of the catalogue zip is larger than " +
                 SizeText(static_cast<curl_off_t>(kMaxMemberBytes))};
  ZipMember member(zip_fopen_index(zip, index, 0), &zip_fclose);
  if (!member) return Error{"Cannot read the member " + name + " of the catalogue zip: " + zip_strerror(zip)};
  FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (out.get() < 0) {
    if (errno == EEXIST) return Error{"The catalogue zip holds " + name + " more than once"};
    return Error{"Cannot create " + target + ": " + SystemReason(errno)};
  }
  std::vector<char> buffer(64 * 1024);
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(member.get(), buffer.data(), buffer.size());
    if (got < 0)
      return Error{"The member " + name +
                   " of the catalogue zip is damaged: " + zip_file_strerror(member.get())};
    if (got == 0) break;
    total += static_cast<zip_uint64_t>(got);
    if (total > stat.size) break;
    if (Status written = WriteAll(out.get(), buffer.data(), static_cast<size_t>(got), target); !written)
      return written;
  }
  if (total != stat.size)
    return Error{"The member " + name + " of the catalogue zip does not hold the size it states"};
  if (::fsync(out.get()) != 0 || ::close(out.release()) != 0)
    return Error{"Cannot write " + target + ": " + SystemReason(errno)};
  return {};
}

// Extracts the four catalogue files of the zip into `folder`. Any member
// whose name has a folder part, or a catalogue member that is a link,
// refuses the whole archive; other members are left in it.
Status ExtractCatalogue(const std::string& zipFile, const std::string& folder) {
  int error = 0;
  ZipHandle zip(zip_open(zipFile.c_str(), ZIP_RDONLY, &error), &zip_discard);
  if (!zip) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    const std::string message =
        "Cannot open the catalogue zip " + zipFile + ": " + zip_error_strerror(&reason);
    zip_error_fini(&reason);
    return Error{message};
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS);
    if (raw == nullptr)
      return Error{"Cannot read the catalogue zip " + zipFile + ": " + zip_strerror(zip.get())};
    const std::string name = raw;
    if (!IsPlainName(name))
      return Error{"The catalogue zip " + zipFile + " is refused: unsafe member name \"" + name +
                   "\" (members must be plain file names)"};
    if (!EndsWithNoCase(name, ".xml")) continue;
    const std::string_view file = CatalogueFileOf(name);
    if (file.empty()) continue;
    if (IsLinkMember(zip.get(), index))
      return Error{"The catalogue zip " + zipFile + " is refused: its member " + name + " is a link"};
    if (Status extracted = ExtractMember(zip.get(), index, name, JoinPath(folder, std::string(file)));
        !extracted)
      return extracted;
  }
  return {};
}

// Reads each of the four extracted files back with the catalogue's own
// readers; each must give at least one entry, and the prices must pair with
// the part-colour combinations one to one (they are matched by position).
Status VerifyCatalogue(const std::string& folder) {
  using Reader = Status (*)(std::string_view, Catalogue&);
  struct Check {
    std::string_view file;
    Reader read;
    size_t (*entries)(const Catalogue&);
  };
  const std::array<Check, 4> checks = {{
      {kCatalogueFile, &ReadPartsXML, [](const Catalogue& c) { return c.Parts.size(); }},
      {kPartColoursFile, &ReadPartColorsXML, [](const Catalogue& c) { return c.Bricks.size(); }},
      {kColoursFile, &ReadColorsXML, [](const Catalogue& c) { return c.Colours.size(); }},
      {kPricesFile, &ReadPricesXML, [](const Catalogue& c) { return c.UsedPrices.size(); }},
  }};
  Catalogue catalogue;
  for (const Check& check : checks) {
    const std::string name(check.file);
    const std::string path = JoinPath(folder, name);
    if (!FileExists(path)) return Error{"The catalogue zip does not hold " + name};
    Result<std::string> text = ReadTextFile(path);
    if (!text) return Error{text.error()};
    if (Status read = check.read(*text, catalogue); !read)
      return Error{"The file " + name + " of the catalogue zip cannot be read: " + read.error()};
    if (check.entries(catalogue) == 0)
      return Error{"The file " + name + " of the catalogue zip has no entries"};
  }
  if (catalogue.UsedPrices.size() != catalogue.Bricks.size())
    return Error{"The catalogue zip is inconsistent: " + std::string(kPricesFile) + " has " +
                 std::to_string(catalogue.UsedPrices.size()) + " entries for " +
                 std::to_string(catalogue.Bricks.size()) + " part-colour combinations"};
  return {};
}

// Puts the four verified files over the old ones. The old files are first
// linked (or copied) into `backupFolder`, so that a rename failing half way
// puts back the ones already replaced: the catalogue is never a mix.
Status MoveIntoPlace(const std::string& fromFolder, const std::string& toFolder,
                     const std::string& backupFolder) {
  std::error_code error;
  fs::create_directory(backupFolder, error);
  if (error) return Error{"Cannot create " + backupFolder + ": " + error.message()};
  std::vector<std::string_view> backedUp;
  for (const std::string_view file : kCatalogueFiles) {
    const std::string name(file);
    const std::string old = JoinPath(toFolder, name);
    const fs::file_type type = fs::symlink_status(old, error).type();
    if (type == fs::file_type::not_found || type == fs::file_type::directory) continue;
    const std::string backup = JoinPath(backupFolder, name);
    fs::create_hard_link(old, backup, error);
    if (error) fs::copy_file(old, backup, error);
    if (error) return Error{"Cannot keep a copy of " + old + ": " + error.message()};
    backedUp.push_back(file);
  }
  for (size_t moved = 0; moved < kCatalogueFiles.size(); ++moved) {
    const std::string name(kCatalogueFiles[moved]);
    const std::string target = JoinPath(toFolder, name);
    if (::rename(JoinPath(fromFolder, name).c_str(), target.c_str()) == 0) continue;
    const std::string reason = SystemReason(errno);
    for (size_t back = 0; back < moved; ++back) {
      const std::string undone(kCatalogueFiles[back]);
      const bool hadOld =
          std::find(backedUp.begin(), backedUp.end(), kCatalogueFiles[back]) != backedUp.end();
      if (hadOld)
        ::rename(JoinPath(backupFolder, undone).c_str(), JoinPath(toFolder, undone).c_str());
      else
        ::unlink(JoinPath(toFolder, undone).c_str());
    }
    return Error{"Cannot put " + target + " in place: " + reason};
  }
  return {};
}

// An absolute folder path without links, "." or "..", ending in one '/'.
std::string FolderPrefix(const std::string& path) {
  std::error_code error;
  std::string text = fs::weakly_canonical(fs::absolute(path, error), error).lexically_normal().string();
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text + "/";
}

// Removes the scratch folder when it goes out of scope, whatever happened.
class ScratchGuard {
 public:
  explicit ScratchGuard(std::string folder) : folder_(std::move(folder)) {}
  ~ScratchGuard() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  ScratchGuard(const ScratchGuard&) = delete;
  ScratchGuard& operator=(const ScratchGuard&) = delete;

 private:
  std::string folder_;
};

}  // namespace

bool IsNewerCatalogueVersion(const std::string& a, const std::string& b) {
  const std::string x = Trim(a);
  const std::string y = Trim(b);
  const std::vector<std::string> xs = NumericParts(x);
  const std::vector<std::string> ys = NumericParts(y);
  if (!xs.empty() && !ys.empty()) return CompareNumericParts(xs, ys) > 0;
  return x > y;
}

Result<CatalogueUpdateInfo> CheckForCatalogueUpdate(const std::string& sourceUrl,
                                                    const std::string& currentVersion, Progress& progress) {
  const std::string source = Trim(sourceUrl);
  if (source.empty())
    return Error{std::string("No catalogue update source is set: give the address of the catalogue's "
                             "information page as ") +
                 kSourceSettingName};
  if (Status ready = CurlReady(); !ready) return Error{ready.error()};
  Result<std::string> address = WebAddress(source);
  if (!address) return Error{"The catalogue update source is refused: " + address.error()};

  std::string page;
  Transfer transfer;
  transfer.url = *address;
  transfer.maxBytes = kMaxPageBytes;
  transfer.progress = &progress;
  transfer.sink = [&page](const char* data, size_t size) {
    page.append(data, size);
    return true;
  };
  std::string pageUrl = *address;
  if (Status fetched = RunTransfer(transfer, &pageUrl); !fetched) return Error{fetched.error()};

  // "key=value" lines; blank lines, lines starting with '#' and unknown keys
  // are skipped; a key given twice counts the last time.
  std::string version;
  std::string file;
  for (const std::string& text : SplitLines(page)) {
    const std::string line = Trim(text);
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    const std::string key = ToLower(Trim(std::string_view(line).substr(0, equals)));
    const std::string value = Trim(std::string_view(line).substr(equals + 1));
    if (key == "version") version = value;
    if (key == "file") file = value;
  }
  if (version.empty()) return Error{"The catalogue information page " + pageUrl + " names no version"};
  if (file.empty()) return Error{"The catalogue information page " + pageUrl + " names no file to download"};
  Result<std::string> download = ResolveDownload(pageUrl, file);
  if (!download) return Error{download.error()};

  CatalogueUpdateInfo info;
  info.Version = version;
  info.DownloadUrl = *download;
  info.Newer = IsNewerCatalogueVersion(version, currentVersion);
  return info;
}

Status DownloadCatalogue(const std::string& url, const std::string& zipFile, Progress& progress) {
  if (Status ready = CurlReady(); !ready) return ready;
  Result<std::string> address = WebAddress(url);
  if (!address) return Error{"The catalogue download is refused: " + address.error()};
  return WriteFileAtomically(zipFile, [&](AtomicFile& file) -> Status {
    Status written;
    Transfer transfer;
    transfer.url = *address;
    transfer.maxBytes = kMaxDownloadBytes;
    transfer.progress = &progress;
    transfer.sink = [&file, &written](const char* data, size_t size) {
      written = file.Write(data, size);
      return written.ok();
    };
    Status fetched = RunTransfer(transfer);
    if (!written) return written;
    return fetched;
  });
}

Status InstallCatalogueZip(const std::string& zipFile, const std::string& catalogueFolder,
                           const std::string& scratchFolder) {
  // The scratch folder is emptied; it must never be the catalogue folder or
  // one holding it.
  if (scratchFolder.empty() || FolderPrefix(catalogueFolder).rfind(FolderPrefix(scratchFolder), 0) == 0)
    return Error{"The scratch folder " + scratchFolder + " must not be or hold the catalogue folder"};
  if (!DirectoryExists(catalogueFolder))
    return Error{"The catalogue folder " + catalogueFolder + " does not exist"};

  std::error_code error;
  // Fresh: whatever an interrupted run left there goes first.
  fs::remove_all(scratchFolder, error);
  if (error) return Error{"Cannot clear " + scratchFolder + ": " + error.message()};
  ScratchGuard guard(scratchFolder);
  const std::string extracted = JoinPath(scratchFolder, "new");
  fs::create_directories(extracted, error);
  if (error) return Error{"Cannot create " + extracted + ": " + error.message()};

  if (Status status = ExtractCatalogue(zipFile, extracted); !status) return status;
  if (Status status = VerifyCatalogue(extracted); !status) return status;
  return MoveIntoPlace(extracted, catalogueFolder, JoinPath(scratchFolder, "old"));
}

}  // namespace tessellora
