#include "app/OutputCommands.h"

#include <ctime>
#include <iterator>

#include "app/CreateMosaic.h"
#include "app/Sizes.h"
#include "core/Files.h"
#include "layout/Pegboard.h"
#include "output/MosaicPictures.h"
#include "output/PdfCanvas.h"

namespace tessellora {

BlueprintInputs BlueprintInputsOf(const ApplicationState& app) {
  const MosaicSession& s = app.session;
  BlueprintInputs in;
  in.table = &app.table;
  in.layout = &s.Layout;
  in.result = &s.Result;
  in.texts = &app.texts;
  in.MosaicWidth = s.Layout.Width();
  in.MosaicHeight = s.Layout.Height();
  in.CellAspect = s.CellAspect;
  in.IsDuplo = s.Kind.IsDuplo;
  in.EvenBrickSet = s.Kind.EvenBrickSet;
  in.Sideways = app.settings.Sideways;
  in.TotalCost = s.TotalCost;
  in.Unity = app.table.Unity > 0 ? app.table.Unity : 100;
  in.CurrencyCode = s.CurrencyCode;
  in.ProjectName = FileStemOf(s.SourceFile);
  in.MinisteckSets = s.MinisteckSets;
  in.MinisteckStrips = s.MinisteckStrips;
  in.SetPrice = app.settings.SetPrice;
  in.StripPrice = app.settings.StripPrice;
  in.MinisteckCost = s.MinisteckCost;
  if (!s.Quality.empty()) {
    in.MeanDeltaE2000 = s.Quality.meanDeltaE2000;
    in.P95DeltaE2000 = s.Quality.p95DeltaE2000;
  }
  in.SizeText = SizeLabel(s, app.table, app.preferences.Metric, 0,
                          ImageMB(s.MosaicWidth, s.MosaicHeight, s.StudPixels), app.texts);
  return in;
}

PdfOptions PdfOptionsOf(const ApplicationState& app, int studsPerPage) {
  PdfOptions options;
  options.StudsPerPage = studsPerPage;
  options.LargeFont = app.preferences.PDFLargeFont;
  options.ColoursOnNewPage = app.preferences.PDFExtraPage;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &options.Date);
  return options;
}

PegboardBlueprintInputs PegboardBlueprintInputsOf(const ApplicationState& app) {
  PegboardBlueprintInputs in;
  in.table = &app.table;
  in.layout = &app.session.Layout;
  in.texts = &app.texts;
  const std::string& board = app.settings.Pegboard;
  in.Kind = PegboardKindOf(PegboardLabel(FileNameOf(board)));
  in.ProjectName = FileStemOf(board);
  in.Metric = app.preferences.Metric;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &in.Date);
  return in;
}

PdfOutcome SaveMosaicPdf(ApplicationState& app, const std::string& file, const PdfOptions& options,
                         Prompter& prompter, Progress& progress, bool& pdfBusy) {
  if (InPegboardMode(app))
    return SavePegboardPdf(file, PegboardBlueprintInputsOf(app), prompter, progress, app.log, pdfBusy);
  return SavePdfBlueprint(file, BlueprintInputsOf(app), options, prompter, progress, app.log, pdfBusy);
}

XlsxOptions XlsxOptionsOf(const ApplicationState& app) {
  XlsxOptions options;
  const Preferences& p = app.preferences;
  options.Label = p.UseName ? XlsxLabel::Name : p.UseCode ? XlsxLabel::Code : XlsxLabel::Sequence;
  // The settings keep a packed colour; the spreadsheet wants RRGGBB.
  const auto packed = static_cast<uint32_t>(p.ExcelEdges);
  options.LineColour = packed <= 0xFFFFFFu ? PackedToDisplay(packed) & 0xFFFFFFu : kDefaultXlsxLineColour;
  return options;
}

int PaperIndex(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kPaperNames)); ++i)
    if (name == kPaperNames[i]) return i;
  return -1;
}

Result<std::string> SaveFinalMosaic(MosaicSession& session, const std::string& chosenName, int filterIndex) {
  const std::string base = WithoutExtension(chosenName);
  Result<std::string> saved = SaveMosaicPicture(session.Result, base, FormatOfSaveFilter(filterIndex), 90);
  if (saved) {
    session.ResultBaseName = base;
    session.ResultBaseNameSource = session.SourceFile;
    session.SavedPicture = *saved;
  }
  return saved;
}

Result<std::string> SavePosterPdf(const ApplicationState& app, const PosterRequest& request,
                                  const std::string& file) {
  const Result<std::string> pdf = PosterPdfText(app.session.Result, request);
  if (!pdf) return Error{pdf.error()};
  if (Status written = WriteFileAtomically(file, *pdf); !written) return Error{file + ": " + written.error()};
  return file;
}

}  // namespace tessellora
