#include "bricklink/CatalogueUpdate.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bricklink/Catalogue.h"
#include "core/Files.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

namespace fs = std::filesystem;

// An HTTP/1.0 server on 127.0.0.1 (a free port): one thread answers each
// request from a table of paths and closes the connection.
class TinyServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    // The body stops here until the client hangs up (at most a few
    // seconds): a download that is still running when the test acts.
    size_t stallAfter = std::string::npos;
  };

  TinyServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "the test server cannot listen";
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TinyServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  TinyServer(const TinyServer&) = delete;
  TinyServer& operator=(const TinyServer&) = delete;

  void Serve(const std::string& path, Response response) {
    const std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Answer(client);
      ::close(client);
    }
  }

  void Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Response response{404, "not here"};
    {
      const std::lock_guard lock(mutex_);
      if (const auto found = responses_.find(path); found != responses_.end()) response = found->second;
    }
    const std::string head = "HTTP/1.0 " + std::to_string(response.status) +
                             " Status\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                             std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    Send(client, head);
    const std::string& body = response.body;
    if (response.stallAfter < body.size()) {
      Send(client, body.substr(0, response.stallAfter));
      pollfd hangUp{client, POLLIN, 0};
      ::poll(&hangUp, 1, 5000);
      Send(client, body.substr(response.stallAfter));
    } else {
      Send(client, body);
    }
  }

  static void Send(int client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, Response> responses_;
  std::thread thread_;
};

struct Member {
  std::string name;
  std::string content;
  bool link = false;  // stored as a Unix symbolic link
};

std::string ZipOf(const std::string& path, const std::vector<Member>& members) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) {
    ADD_FAILURE() << "cannot make " << path;
    return {};
  }
  for (const Member& member : members) {
    zip_source_t* source = zip_source_buffer(zip, member.content.data(), member.content.size(), 0);
    const zip_int64_t index = zip_file_add(zip, member.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0) << member.name << ": " << zip_strerror(zip);
    if (member.link && index >= 0)
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  EXPECT_EQ(zip_close(zip), 0);
  return test::ReadFile(path);
}

// A catalogue of one part in one colour; `mark` tells two of them apart.
std::vector<Member> CatalogueMembers(const std::string& mark) {
  return {
      {"Bricklink_Catalogue.xml", "<c><part id=\"3001\"><description>" + mark +
                                      "</description><width>2</width><length>4</length></part></c>"},
      {"Bricklink_Parts.xml", "<p><part id=\"3001\"><color>5</color><offered>7</offered></part></p>"},
      {"Bricklink_Colours.xml",
       "<k><colour id=\"5\"><name>Red " + mark + "</name><hex>C91A09</hex></colour></k>"},
      {"Bricklink_Prices.xml", "<q><price id=\"3001\"><color>5</color><usedavg>0.1</usedavg></price></q>"},
  };
}

std::vector<Member> With(std::vector<Member> members, const std::string& name, const std::string& content,
                         bool link = false) {
  std::erase_if(members, [&name](const Member& m) { return m.name == name; });
  members.push_back({name, content, link});
  return members;
}

std::vector<Member> Without(std::vector<Member> members, const std::string& name) {
  std::erase_if(members, [&name](const Member& m) { return m.name == name; });
  return members;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

const std::set<std::string> kFourFiles = {"Bricklink_Catalogue.xml", "Bricklink_Parts.xml",
                                          "Bricklink_Colours.xml", "Bricklink_Prices.xml"};

// A catalogue folder holding an old catalogue, a downloads folder and a
// server; Update runs check, download and install as the program does.
class CatalogueUpdateTest : public ::testing::Test {
 protected:
  CatalogueUpdateTest() {
    EXPECT_TRUE(EnsureDirectory(catalogueFolder));
    EXPECT_TRUE(EnsureDirectory(downloads));
    for (const Member& m : CatalogueMembers("old")) {
      scratch.Write("Settings/" + m.name, m.content);
      old[m.name] = m.content;
    }
  }

  Status Update(const std::string& source, const std::string& current = "2026-12") {
    Result<CatalogueUpdateInfo> info = CheckForCatalogueUpdate(source, current, progress);
    if (!info) return Error{info.error()};
    if (Status downloaded = DownloadCatalogue(info->DownloadUrl, zipFile, progress); !downloaded)
      return downloaded;
    return InstallCatalogueZip(zipFile, catalogueFolder, JoinPath(catalogueFolder, ".update"));
  }

  void ExpectOldCatalogue() {
    EXPECT_EQ(FilesIn(catalogueFolder), kFourFiles);
    for (const auto& [name, content] : old)
      EXPECT_EQ(test::ReadFile(JoinPath(catalogueFolder, name)), content);
  }

  test::ScratchFolder scratch;
  const std::string catalogueFolder = scratch.File("Settings");
  const std::string downloads = scratch.File("downloads");
  const std::string zipFile = JoinPath(downloads, "catalogue.zip");
  std::map<std::string, std::string> old;
  TinyServer server;
  Progress progress;
};

TEST_F(CatalogueUpdateTest, NewerCatalogueIsDownloadedAndReplacesTheOldOne) {
  // Other members are ignored, and a member's name case does not matter.
  std::vector<Member> members = CatalogueMembers("new");
  members[2].name = "bricklink_colours.XML";
  members.push_back({"Extra.xml", "<x/>"});
  members.push_back({"notes.txt", "hello"});
  const std::string zip = ZipOf(scratch.File("made.zip"), members);
  server.Serve("/pages/info.txt", {200, "# catalogue\r\nversion = 2027-01\r\nfile=cat.zip\r\n"});
  server.Serve("/pages/cat.zip", {200, zip});

  Result<CatalogueUpdateInfo> info =
      CheckForCatalogueUpdate(server.Url("/pages/info.txt"), "2026-12", progress);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->Version, "2027-01");
  EXPECT_EQ(info->DownloadUrl, server.Url("/pages/cat.zip"));
  EXPECT_TRUE(info->Newer);
  Result<CatalogueUpdateInfo> same =
      CheckForCatalogueUpdate(server.Url("/pages/info.txt"), "2027-01", progress);
  ASSERT_TRUE(same) << same.error();
  EXPECT_FALSE(same->Newer);

  const Status updated = Update(server.Url("/pages/info.txt"));
  ASSERT_TRUE(updated) << updated.error();
  EXPECT_EQ(progress.Maximum(), static_cast<int>(zip.size()));
  EXPECT_EQ(progress.Position(), static_cast<int>(zip.size()));
  EXPECT_EQ(FilesIn(downloads), std::set<std::string>{"catalogue.zip"});
  EXPECT_EQ(FilesIn(catalogueFolder), kFourFiles);  // the scratch folder is gone
  const Catalogue installed = ReadCatalogue(catalogueFolder);
  ASSERT_EQ(installed.Parts.size(), 1u);
  EXPECT_EQ(installed.Parts[0].Description, "new");
  ASSERT_EQ(installed.Colours.size(), 1u);
  EXPECT_EQ(installed.Colours[0].Name, "Red new");
}

TEST_F(CatalogueUpdateTest, RefusedUpdatesLeaveTheOldCatalogue) {
  const std::vector<Member> good = CatalogueMembers("new");
  const std::string goodPage = "version=2027-01\nfile=cat.zip\n";
  struct Case {
    const char* what;
    std::string page;
    std::vector<Member> zip;
    const char* error;  // part of the message
    int zipStatus = 200;
    size_t zipCut = std::string::npos;  // the zip served only up to here
    const char* source = nullptr;       // else the page's address
  };
  const std::vector<Case> cases = {
      {"member climbing out of the folder", goodPage, With(good, "../x.xml", "<x/>"), "unsafe member name"},
      {"member with an absolute path", goodPage, With(good, "/tmp/Bricklink_Parts.xml", "<x/>"),
       "unsafe member name"},
      {"member in a folder, not xml", goodPage, With(good, "docs/readme.txt", "hi"), "unsafe member name"},
      {"catalogue member that is a link", goodPage, With(good, "Bricklink_Colours.xml", "/etc/passwd", true),
       "is a link"},
      {"zip cut short", goodPage, good, "Cannot open the catalogue zip", 200, 200},
      {"zip answered with 404", goodPage, good, "HTTP status 404", 404},
      {"page without a version", "file=cat.zip\n", good, "names no version"},
      {"page without a file", "version=2027-01\n", good, "names no file"},
      {"page naming a local file", "version=2027-01\nfile=file:///etc/passwd\n", good, "http or https"},
      {"page naming a file above its folder", "version=2027-01\nfile=../cat.zip\n", good,
       "outside its own folder"},
      {"page larger than 64 KB", goodPage + std::string(70000, '#'), good, "larger than 64 KB"},
      {"zip without the prices", goodPage, Without(good, "Bricklink_Prices.xml"),
       "does not hold Bricklink_Prices.xml"},
      {"file that is not XML", goodPage, With(good, "Bricklink_Parts.xml", "not <xml"), "cannot be read"},
      {"file without entries", goodPage, With(good, "Bricklink_Colours.xml", "<k/>"), "has no entries"},
      {"prices not paired with the combinations", goodPage,
       With(good, "Bricklink_Prices.xml", "<q><price id=\"3001\"/><price id=\"3002\"/></q>"), "inconsistent"},
      {"no source set", goodPage, good, "UpdateSource", 200, std::string::npos, ""},
      {"source that is not a web address", goodPage, good, "http or https", 200, std::string::npos,
       "ftp://127.0.0.1/pages/info.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string zip = ZipOf(scratch.File("made.zip"), c.zip);
    server.Serve("/pages/info.txt", {200, c.page});
    server.Serve("/pages/cat.zip", {c.zipStatus, zip.substr(0, c.zipCut)});
    const Status updated = Update(c.source != nullptr ? c.source : server.Url("/pages/info.txt"));
    ASSERT_FALSE(updated);
    EXPECT_NE(updated.error().find(c.error), std::string::npos) << updated.error();
    ExpectOldCatalogue();
    for (const std::string& name : FilesIn(downloads)) EXPECT_EQ(name, "catalogue.zip");
  }
}

TEST_F(CatalogueUpdateTest, FailedMoveHalfWayPutsTheOldFilesBack) {
  // The prices go last; a folder in their place stops the move there.
  fs::remove(JoinPath(catalogueFolder, "Bricklink_Prices.xml"));
  fs::create_directory(JoinPath(catalogueFolder, "Bricklink_Prices.xml"));
  old.erase("Bricklink_Prices.xml");
  const std::string zip = scratch.File("made.zip");
  ZipOf(zip, CatalogueMembers("new"));

  const Status installed = InstallCatalogueZip(zip, catalogueFolder, JoinPath(catalogueFolder, ".update"));
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("Bricklink_Prices.xml"), std::string::npos) << installed.error();
  ExpectOldCatalogue();
}

TEST_F(CatalogueUpdateTest, CancelStopsTheDownloadAndLeavesNothing) {
  const std::string zip =
      ZipOf(scratch.File("made.zip"), CatalogueMembers("new")) + std::string(1 << 20, 'x');
  server.Serve("/cat.zip", {200, zip, 4096});
  progress.SetListener([this](const Progress&) {
    if (progress.Position() > 0) progress.Cancel();
  });
  const Status downloaded = DownloadCatalogue(server.Url("/cat.zip"), zipFile, progress);
  ASSERT_FALSE(downloaded);
  EXPECT_EQ(downloaded.error(), kCatalogueUpdateCancelled);
  EXPECT_EQ(progress.Maximum(), static_cast<int>(zip.size()));
  EXPECT_TRUE(FilesIn(downloads).empty());
}

TEST(CatalogueVersion, NewerComparesNumberByNumberElseAsText) {
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  };
  const Case cases[] = {
      {"2027-01", "2026-12", true},    {"2026-12", "2027-01", false},
      {"2026-12", "2026-12", false},   {"1.6.12", "1.6.11.24", true},
      {"1.6.11.24", "1.6.12", false},  {"1.6.10", "1.6.9", true},
      {"1.6", "1.6.0", false},         {"1.6.0.1", "1.6", true},
      {"2026-12", "1.6.11.24", true},  {"12345678901234567890", "9", true},
      {" 2027-01 ", "2027-01", false}, {"2027b", "2027a", true},
      {"beta", "beta", false},         {"1.6.x", "1.7", false},
      {"2027-01", "", true},           {"", "2026-12", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewerCatalogueVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace tessellora
