#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Files.h"
#include "core/Image.h"
#include "core/LargeBuffer.h"
#include "core/Logbook.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/Text.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

// Buffers on both sides of the thresholds where memory is mapped on its own
// (small, paged, huge pages, exact 2 MB steps): every byte keeps what was
// written through growing, copying and freeing.
TEST(LargeBuffer, KeepsEveryByteAcrossSizes) {
  const size_t sizes[] = {1, 4096, (size_t{128} << 10) - 1, size_t{128} << 10, (size_t{1} << 20) - 1,
                          size_t{1} << 20, size_t{2} << 20, (size_t{4} << 20) + 3};
  for (const size_t size : sizes) {
    std::vector<uint8_t, LargeAllocator<uint8_t>> bytes(size);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) << size;
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    const auto copy = bytes;
    bytes.resize(size * 2 + 1, 9);  // moves into a larger buffer
    for (size_t i = 0; i < size; i += 997) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 7 + 1)) << size;
    EXPECT_EQ(bytes.back(), 9) << size;
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), bytes.begin())) << size;
  }
  // A picture in such memory compares, copies and fills as before.
  Image picture(1500, 1000, 0xFF102030u);
  Image same = picture;
  EXPECT_EQ(same, picture);
  same.at(1499, 999) = 0xFF000000u;
  EXPECT_NE(same, picture);
}

TEST(Round, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, int> cases[] = {{0.5, 0},    {1.5, 2},      {2.5, 2},       {3.5, 4},
                                          {-0.5, 0},   {-1.5, -2},    {-2.5, -2},     {2.4999, 2},
                                          {2.5001, 3}, {-2.5001, -3}, {1296.0, 1296}, {0.0, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
}

struct SortCase {
  std::vector<int32_t> distance;  // positions 1..n
  std::vector<int32_t> expectedOrder;
};

// Orders worked out by hand from the gap sequence 1, 4, 13, 40: with at most
// three entries the sort is a plain insertion sort and keeps ties in index
// order; from four entries on the gap-4 pass can move an entry past its
// equals, which decides which colour wins a tie.
TEST(SortCandidates, TieOrderFollowsTheGapSequence) {
  const SortCase cases[] = {
      {{7, 7, 7}, {1, 2, 3}},
      {{9, 4, 4}, {2, 3, 1}},
      {{3, 1, 3, 1, 2}, {2, 4, 5, 3, 1}},
      {{2, 2, 1, 2, 1}, {5, 3, 2, 4, 1}},
      {{5, 3, 5, 0, 5, 3, 9, 0, 5, 3, 1, 5, 0, 3}, {13, 4, 8, 11, 2, 14, 6, 10, 3, 5, 12, 9, 1, 7}},
  };
  for (const auto& test : cases) {
    const int n = static_cast<int>(test.distance.size());
    std::vector<int32_t> distance{0};
    std::vector<int32_t> candidate{0};
    for (int i = 1; i <= n; ++i) {
      distance.push_back(test.distance[static_cast<size_t>(i - 1)]);
      candidate.push_back(i);
    }
    SortCandidates(distance, candidate, n);
    const std::vector<int32_t> order(candidate.begin() + 1, candidate.end());
    EXPECT_EQ(order, test.expectedOrder);
    EXPECT_TRUE(std::is_sorted(distance.begin() + 1, distance.end()));
    EXPECT_EQ(distance[0], 0);  // position 0 is never touched
  }
}

TEST(SortCandidates, EmptyAndSingleRangesAreLeftAlone) {
  std::vector<int32_t> distance{0, 5};
  std::vector<int32_t> candidate{0, 1};
  SortCandidates(distance, candidate, 0);
  SortCandidates(distance, candidate, 1);
  EXPECT_EQ(candidate[1], 1);
}

TEST(Colour, PackedAndDisplayForms) {
  EXPECT_EQ(PackColour(1, 2, 3), 1u + 2u * 256u + 3u * 65536u);
  EXPECT_EQ(DisplayValue(0x12, 0x34, 0x56), 0xFF123456u);
  EXPECT_EQ(PackedToDisplay(PackColour(10, 20, 30)), DisplayValue(10, 20, 30));
  EXPECT_EQ(DisplayToPacked(0x80102030u), PackColour(0x10, 0x20, 0x30));
  EXPECT_EQ(HexRgb({255, 0, 16}), "FF0010");
  const Rgb white{255, 255, 255};
  EXPECT_EQ(ParseHexRgb("00FF00", white), (Rgb{0, 255, 0}));
  EXPECT_EQ(ParseHexRgb("FFF", white), white);
  EXPECT_EQ(ParseHexRgb("00GG00", white), white);
}

TEST(Logbook, TimePrefixInBothForms) {
  EXPECT_EQ(LogTimePrefix({9, 5, 3}, true), "09:05:03 - ");
  EXPECT_EQ(LogTimePrefix({0, 5, 3}, false), "12:05:03 AM - ");
  EXPECT_EQ(LogTimePrefix({12, 30, 0}, false), "12:30:00 PM - ");
  EXPECT_EQ(LogTimePrefix({23, 59, 59}, false), "11:59:59 PM - ");

  Logbook log([] { return ClockTime{14, 2, 9}; });
  log.LogMessage("Error E027");
  log.SetMetric(false);
  log.LogMessage("Error E035");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"14:02:09 - Error E027", "2:02:09 PM - Error E035"}));
  EXPECT_TRUE(log.Contains("Error E035"));
  EXPECT_FALSE(log.Contains("Error E036"));
}

TEST(Progress, FiguresAndCancel) {
  Progress progress;
  int notified = 0;
  progress.SetListener([&](const Progress&) { ++notified; });
  progress.Start(200, "Finding the best matching colours");
  progress.SetPosition(50);
  EXPECT_EQ(progress.Percent(), 25);
  EXPECT_EQ(progress.Label(), "Finding the best matching colours");
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(progress.NotCancelled());
  progress.Cancel();
  EXPECT_TRUE(progress.Cancelled());
  progress.Reset();
  EXPECT_FALSE(progress.Cancelled());
}

TEST(Text, StrictIntegersAndExactNumbers) {
  EXPECT_EQ(ParseInt32(" 42 "), 42);
  EXPECT_EQ(ParseInt32("-7"), -7);
  EXPECT_FALSE(ParseInt32("4.5"));
  EXPECT_FALSE(ParseInt32("abc"));
  EXPECT_FALSE(ParseInt32(""));
  EXPECT_FALSE(ParseInt32("99999999999"));
  for (double value : {96.0, 0.1, 12.5, -3.25, 1.0 / 3.0}) EXPECT_EQ(ParseDouble(FormatNumber(value)), value);
  EXPECT_EQ(FormatNumber(96), "96");
}

TEST(Files, AtomicWriteReplacesOrLeavesTheOldFile) {
  test::ScratchFolder scratch;
  const std::string path = scratch.Write("table.xml", "old");
  ASSERT_TRUE(WriteFileAtomically(path, "new content"));
  EXPECT_EQ(test::ReadFile(path), "new content");
  // A target that cannot be replaced: the write fails and nothing is left behind.
  const std::string folderTarget = scratch.File("folder");
  std::filesystem::create_directories(folderTarget + "/inside");
  EXPECT_FALSE(WriteFileAtomically(folderTarget, "x"));
  EXPECT_FALSE(WriteFileAtomically(scratch.File("missing/x.xml"), "x"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // table.xml and folder, no temporary files
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Links planted beside the target under the names a careless writer would
// pick (the old fixed BMP name among them) are never written through.
TEST(Files, AtomicWriteFollowsNoPlantedLink) {
  test::ScratchFolder scratch;
  test::ScratchFolder elsewhere;
  const std::string victim = elsewhere.Write("victim", "precious");
  const std::string target = scratch.Write("p.bmp", "old");
  const std::vector<std::string> planted = {"p.bmp.part", "p.bmp.tmp", ".p.bmp.tmp", ".p.bmp.tmp-XXXXXX"};
  for (const std::string& name : planted) std::filesystem::create_symlink(victim, scratch.File(name));

  ASSERT_TRUE(WriteFileAtomically(target, [](AtomicFile& file) { return file.Write("new"); }));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_EQ(test::ReadFile(victim), "precious");
  for (const std::string& name : planted)
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.File(name))) << name;
  EXPECT_EQ(Entries(scratch.path()).size(), planted.size() + 1);  // no temporary file left
}

// Points the descriptor an AtomicFile writes through at /dev/full, so that
// its next write fails as it does on a full disk.
bool RedirectToFullDisk(const AtomicFile& file) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) return false;
  const std::filesystem::path temporary = std::filesystem::canonical(file.TemporaryPath());
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) != temporary) continue;
    found = ::dup2(full, std::stoi(entry.path().filename().string())) >= 0;
  }
  ::close(full);
  return found;
}

// Whatever way a write fails, the message says why (naming the file when
// the system refused it), the old file stays as it was and no temporary
// file is left behind.
TEST(Files, FailedAtomicWriteNamesTheReasonAndLeavesNothing) {
  using Writer = std::function<Status(AtomicFile&)>;
  const Writer writeSome = [](AtomicFile& file) { return file.Write("new"); };
  const struct {
    const char* name;
    const char* target;
    Writer write;
    const char* message;  // after the scratch folder's path
  } cases[] = {
      {"missing folder", "missing/p.bmp", writeSome,
       "Cannot write {}/missing/p.bmp: No such file or directory"},
      {"target is a folder", "folder", writeSome, "Cannot replace {}/folder: Is a directory"},
      {"writer stops", "p.bmp", [](AtomicFile&) { return Status{Error{"Stopped."}}; }, "Stopped."},
      {"full disk", "p.bmp",
       [](AtomicFile& file) {
         if (!RedirectToFullDisk(file)) return Status{Error{"/dev/full is missing"}};
         return file.Write(std::string(100000, 'x'));
       },
       "Cannot write {}/p.bmp: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder scratch;
    scratch.Write("p.bmp", "old");
    std::filesystem::create_directories(scratch.File("folder/inside"));
    const Status status = WriteFileAtomically(scratch.File(c.target), c.write);
    ASSERT_FALSE(status.ok());
    std::string expected = c.message;
    if (const size_t at = expected.find("{}"); at != std::string::npos)
      expected.replace(at, 2, scratch.path());
    EXPECT_EQ(status.error(), expected);
    EXPECT_EQ(test::ReadFile(scratch.File("p.bmp")), "old");
    EXPECT_EQ(Entries(scratch.path()), (std::vector<std::string>{"folder", "p.bmp"}));
  }
}

// An AtomicFile that fails removes its temporary file at once, and keeps
// giving the first reason.
TEST(Files, AtomicFileKeepsTheFirstFailure) {
  test::ScratchFolder scratch;
  auto file = AtomicFile::Create(scratch.File("p.bmp"));
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_TRUE(RedirectToFullDisk(*file));
  const Status written = file->Write(std::string(100000, 'x'));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Cannot write " + scratch.File("p.bmp") + ": No space left on device");
  EXPECT_TRUE(Entries(scratch.path()).empty());
  EXPECT_EQ(file->Commit().error(), written.error());
  EXPECT_FALSE(FileExists(scratch.File("p.bmp")));
}

// Only another program's lock makes a file "in use"; a file that cannot be
// opened is left to the writer, which then says why it failed.
TEST(Files, InUseOnlyWhileAnotherProgramHoldsALock) {
  test::ScratchFolder scratch;
  const std::string plain = scratch.Write("plain.pdf", "x");
  const std::string locked = scratch.Write("locked.pdf", "x");
  const std::string unreadable = scratch.Write("unreadable.pdf", "x");
  ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
  const std::string fifo = scratch.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int holder = ::open(locked.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(FileInUse(locked));
  EXPECT_FALSE(FileInUse(plain));
  EXPECT_FALSE(FileInUse(unreadable));
  EXPECT_FALSE(FileInUse(fifo));  // and does not wait for a writer
  EXPECT_FALSE(FileInUse(scratch.File("absent.pdf")));
  ::close(holder);
  EXPECT_FALSE(FileInUse(locked));
}

TEST(Files, PathPieces) {
  EXPECT_EQ(FileNameOf("/a/b/cat.jpg"), "cat.jpg");
  EXPECT_EQ(FileStemOf("/a/b/cat.jpg"), "cat");
  EXPECT_EQ(FolderOf("/a/b/cat.jpg"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  // A picture a project names relatively lies beside the project.
  EXPECT_EQ(ResolveBesideFile("pics/cat.jpg", "/p/r.xml"), "/p/pics/cat.jpg");
  EXPECT_EQ(ResolveBesideFile("../cat.jpg", "/p/q/r.xml"), "/p/cat.jpg");
  EXPECT_EQ(ResolveBesideFile("/x/cat.jpg", "/p/r.xml"), "/x/cat.jpg");
  EXPECT_EQ(ResolveBesideFile("C:\\Pictures\\cat.jpg", "/p/r.xml"), "C:\\Pictures\\cat.jpg");
  EXPECT_EQ(ResolveBesideFile("", "/p/r.xml"), "");
}

}  // namespace
}  // namespace tessellora
