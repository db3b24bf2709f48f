// tessellora-cli match: resample a picture to one pixel per stud and match
// every stud to the table's colours.

#include <algorithm>
#include <atomic>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/SourcePicture.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "engine/ResampleAndMatch.h"
#include "engine/SourcePreparation.h"
#include "imaging/Imaging.h"

namespace tessellora::cli {

namespace {

// Writes the matched picture as PNG on a thread of its own, row after row as
// the matching threads finish them, so that the file is made while the
// picture is matched instead of after it.
class MatchedRowWriter {
 public:
  MatchedRowWriter(int width, int height)
      : writer_(width, height), rows_(static_cast<size_t>(height)), ready_(static_cast<size_t>(height)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~MatchedRowWriter() { Stop(); }
  MatchedRowWriter(const MatchedRowWriter&) = delete;
  MatchedRowWriter& operator=(const MatchedRowWriter&) = delete;

  // MatchRequest::rowMatched: the row stays where it is until Finish.
  void RowMatched(int y, const uint32_t* row) {
    if (y < 0 || static_cast<size_t>(y) >= rows_.size()) return;
    rows_[static_cast<size_t>(y)] = row;
    ready_[static_cast<size_t>(y)].store(kReady, std::memory_order_release);
    ready_[static_cast<size_t>(y)].notify_one();
  }

  // The file, once the matching is over; nothing when rows never came (a
  // cancel, or a result the matching pass did not make alone).
  std::optional<Result<std::string>> Finish() {
    Stop();
    if (written_ != static_cast<int>(rows_.size())) return std::nullopt;
    return writer_.Finish();
  }

 private:
  static constexpr int kWaiting = 0;
  static constexpr int kReady = 1;
  static constexpr int kAbandoned = 2;

  void Run() {
    for (size_t y = 0; y < rows_.size(); ++y) {
      int state = ready_[y].load(std::memory_order_acquire);
      while (state == kWaiting) {
        ready_[y].wait(kWaiting, std::memory_order_acquire);
        state = ready_[y].load(std::memory_order_acquire);
      }
      if (state != kReady) return;
      writer_.WriteRow(rows_[y]);
      ++written_;
    }
  }

  // Rows that have not come will not come now.
  void Stop() {
    if (!thread_.joinable()) return;
    for (auto& ready : ready_) {
      int waiting = kWaiting;
      if (ready.compare_exchange_strong(waiting, kAbandoned, std::memory_order_acq_rel)) ready.notify_one();
    }
    thread_.join();
  }

  PngRowWriter writer_;
  std::vector<const uint32_t*> rows_;
  std::vector<std::atomic<int>> ready_;
  int written_ = 0;  // by the writing thread, read after it ended
  std::thread thread_;
};

int RunMatch(const MatchOptions& o, const CLI::App* command) {
  CliPrompter prompter(o.quiet || o.json);
  ApplicationState app;
  if (!StartUp(app, o.table, "", prompter)) return 1;
  if (!FileExists(o.picture)) {
    std::cerr << "error: The picture " << o.picture << " does not exist.\n";
    return 1;
  }

  MosaicSettings& s = app.settings;
  if (const Status prepared = ApplyPreparationOptions(o.preparation, *command, s); !prepared) {
    std::cerr << "error: " << prepared.error() << "\n";
    return 1;
  }
  if (const Status grouped = ApplyColourGroupOptions(o, *command, app); !grouped) {
    std::cerr << "error: " << grouped.error() << "\n";
    return 1;
  }
  SourcePicture source;  // its sizes, as LoadSourcePicture gives them
  CropSelection selection;
  MatchRequest request;
  request.settings = &s;
  request.selection = &selection;
  auto applyOptions = [&] {
    ApplyMatchingOptions(o, *command, source, s);
    request.width = Round(s.Width);
    request.height = Round(s.Height);
  };
  // The picture is resampled as it loads and never held whole, unless it is
  // to be turned, reduced or prepared first: those work on the whole picture.
  auto plan = [&](int width, int height) -> std::optional<ResamplePlan> {
    if (o.rotate || std::max(width, height) > kMaxSourceSide || ChangesPicture(s)) return std::nullopt;
    source.SourceWidth = width;
    source.SourceHeight = height;
    applyOptions();
    return PlanResample(width, height, request);
  };
  auto loaded = LoadResampled(o.picture, plan);
  if (!loaded) {
    std::cerr << "error: " << loaded.error() << "\n";
    return 1;
  }
  if (!loaded->resampled) {
    // As LoadSourcePicture prepares the picture.
    source.picture = o.rotate ? Rotate90(loaded->image) : std::move(loaded->image);
    if (std::max(source.picture.width(), source.picture.height()) > kMaxSourceSide)
      source.picture = ReduceToMaxSide(source.picture, kMaxSourceSide);
    if (ChangesPicture(s)) source.picture = PreparedPicture(source.picture, s);
    source.SourceWidth = source.picture.width();
    source.SourceHeight = source.picture.height();
    applyOptions();
  }

  std::optional<MatchedRowWriter> rowWriter;
  if (PngRowWriter::Writes(request.width, request.height)) {
    rowWriter.emplace(request.width, request.height);
    request.rowMatched = [&rowWriter](int y, const uint32_t* row) { rowWriter->RowMatched(y, row); };
  }
  Progress progress;
  MatchResult result;
  const bool measure = o.json || !o.referencePng.empty();
  Image reference;
  {
    ProgressBar bar(progress, o.quiet || o.json);
    progress.SetLabel("Finding the best matching colours");
    if (loaded->resampled && measure) reference = loaded->image;
    result = loaded->resampled
                 ? MatchResampled(std::move(loaded->image), app.table, request, progress, app.log)
                 : ResampleAndMatch(source.picture, app.table, request, progress, app.log);
  }
  // The picture at one pixel per stud, as matching cut and resized it.
  if (measure && reference.empty())
    reference = TransparencyMask(source.picture, request.width, request.height, s, selection);
  if (!reference.empty()) reference = DropAlpha(reference);
  const std::optional<Result<std::string>> written = rowWriter ? rowWriter->Finish() : std::nullopt;
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (!result.completed) {
    std::cerr << "error: matching did not complete\n";
    return 1;
  }
  // As SavePng words its errors.
  auto save = [&]() -> Status {
    if (!written) return SavePng(result.matched, o.png);
    if (!*written) return Error{"Cannot save " + o.png + ": " + written->error()};
    return WriteFileAtomically(o.png, **written);
  };
  if (auto status = save(); !status) {
    std::cerr << "error: " << status.error() << "\n";
    return 1;
  }
  if (!o.referencePng.empty()) {
    if (const Status saved = SavePng(reference, o.referencePng); !saved) {
      std::cerr << "error: " << saved.error() << "\n";
      return 1;
    }
  }
  if (o.json) {
    std::vector<int> studs(static_cast<size_t>(app.table.ColourCount), 0);
    for (int y = 0; y < result.matched.height(); ++y)
      for (int x = 0; x < result.matched.width(); ++x) {
        // Count the colour each stud shows (cartoon colours may differ from the grid).
        const uint32_t value = result.matched.at(x, y) | 0xFF000000u;
        for (int c = 0; c < app.table.ColourCount; ++c)
          if (app.table.ColourValues[static_cast<size_t>(c)] == value) {
            ++studs[static_cast<size_t>(c)];
            break;
          }
      }
    nlohmann::json colours = nlohmann::json::array();
    for (int c = 0; c < app.table.ColourCount; ++c) {
      if (studs[static_cast<size_t>(c)] == 0) continue;
      colours.push_back({{"index", c},
                         {"name", app.table.ColourNames[static_cast<size_t>(c)]},
                         {"studs", studs[static_cast<size_t>(c)]}});
    }
    std::cout << nlohmann::json{{"width", result.matched.width()},
                                {"height", result.matched.height()},
                                {"table", app.session.DataFile},
                                {"colours", colours},
                                {"quality",
                                 QualityJson(MeasureMatchQuality(reference, result.matched, app.table),
                                             app.table)}}
                     .dump(2)
              << "\n";
  } else if (!o.quiet) {
    std::cout << "Matched " << result.matched.width() << " x " << result.matched.height() << " studs to "
              << o.png << "\n";
  }
  return 0;
}

}  // namespace

void AddMatchCommand(CLI::App& app, ExitStatus& status) {
  static MatchOptions o;
  auto* cmd = app.add_subcommand("match", "Resample a picture to one pixel per stud and match the colours");
  AddMatchingOptions(*cmd, o);
  cmd->add_option("--png", o.png, "Matched picture to write, one pixel per stud")->required();
  cmd->add_option("--reference-png", o.referencePng,
                  "The picture resampled to one pixel per stud, which the colours are measured against");
  cmd->add_flag("--json", o.json, "Print the size, the studs per colour and the colour accuracy as JSON");
  cmd->callback([&status, cmd] { status.value = RunMatch(o, cmd); });
}

}  // namespace tessellora::cli
