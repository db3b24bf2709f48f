#pragma once
// Updating the catalogue copy from the web or from a zip file. The update
// source is a setting (an address; empty: no source is set). Its page is a
// small text of "key=value" lines naming the catalogue version and the zip
// to download ("version=2027-01", "file=catalogue-2027-01.zip"; blank lines,
// "#" comments and other keys are skipped). The file is an absolute http or
// https address, or a name resolved against the page's address that stays
// in the page's folder. The zip is read with libzip: every member must have
// a plain name (no folders, no "..", no absolute path) or the whole archive
// is refused; of its "*.xml" members the four catalogue files are taken
// (not links), into a scratch folder first; they are read back there, and
// only then moved over the old ones. The old catalogue stays whenever
// anything fails.

#include <string>
#include <string_view>

#include "core/Progress.h"
#include "core/Result.h"

namespace tessellora {

struct CatalogueUpdateInfo {
  std::string Version;      // on the web
  std::string DownloadUrl;  // absolute
  bool Newer = false;       // than the current version
};

// The error message of a check or download stopped by Progress::Cancel.
inline constexpr std::string_view kCatalogueUpdateCancelled = "cancelled";

// True when version a is newer than b: dotted or dashed numbers compared
// number by number, missing numbers counting as 0 ("2027-01" > "2026-12",
// "1.6.11.24" < "1.6.12", "1.6" == "1.6.0"), else as texts.
bool IsNewerCatalogueVersion(const std::string& a, const std::string& b);

// Fetches and reads the information page (http or https only, redirects
// too; at most 64 KB). Errors name the address and the cause (no source set,
// network, HTTP status, page without a version or a file, a refused file).
Result<CatalogueUpdateInfo> CheckForCatalogueUpdate(const std::string& sourceUrl,
                                                    const std::string& currentVersion, Progress& progress);

// Downloads the zip into `zipFile` through a temporary file beside it
// (removed on failure or cancel; an old `zipFile` stays then), at most
// 200 MB. Progress: maximum the total size and position the bytes received
// (kilobytes when the total does not fit an int); cancel stops it with
// kCatalogueUpdateCancelled.
Status DownloadCatalogue(const std::string& url, const std::string& zipFile, Progress& progress);

// Installs the four files of a zip into the catalogue folder as described
// above. Each member is at most 100 MB and must hold the size it states;
// each file must read back with the catalogue's readers and hold at least
// one entry, and the prices pair one to one with the part-colour
// combinations. `scratchFolder` is emptied first and removed afterwards; it
// must be on the catalogue folder's file system (inside it, say) so that
// the files move by renaming, and must not be or hold the catalogue folder.
// The old files are kept there until all four are in place: a failure half
// way puts them back.
Status InstallCatalogueZip(const std::string& zipFile, const std::string& catalogueFolder,
                           const std::string& scratchFolder);

}  // namespace tessellora
