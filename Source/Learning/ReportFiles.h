#pragma once
// Progress reports as files: `kelvado --report NAME... [--all] [--since YYYY-MM-DD]
// [--format csv|html] [--out FILE]` without a window, and the statistics screen's "Export". The
// profiles are only read (see ReadProfileForViewing); a report file is written whole or not at all.
#include "Learning/ProgressReport.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CommandLine;
class PlayerProfile;

struct ReportRequest {
    std::vector<std::u16string> names;
    bool allPlayers = false;
    ReportPeriod period;
    enum class Format { kCsv, kHtml } format = Format::kCsv;
    std::filesystem::path out; // empty: standard output
};

// The request the command line makes (`now` is the current time, for the default period): false
// with a message in `error` for a bad date, format or a missing value. Without --format the
// format follows --out's extension (".html" or ".htm" give HTML), CSV otherwise.
bool ParseReportRequest(const CommandLine& commandLine, std::time_t now, ReportRequest& request,
                        std::string& error);

// Reads every player the request names: false, with the first player that cannot be read named
// in `error`, when any of them fails (a report never leaves a player out silently).
bool LoadReports(const ReportRequest& request, std::vector<PlayerReport>& reports, std::string& error);

// The whole command: the exit status, 0 or 1. The report goes to `standardOutput` when the request
// names no file; messages for the terminal go to `error`.
int RunReport(const ReportRequest& request, std::string& standardOutput, std::string& error);

// Writes `text` to `path` through a temporary file and one rename: a failure leaves no file, or
// the old one, never part of the new. False with the reason in `error`.
bool WriteReportFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// The folder documents belong in: $XDG_DOCUMENTS_DIR when set, else XDG_DOCUMENTS_DIR as
// user-dirs.dirs writes it ("$HOME/..." or an absolute path), else the home folder. The three
// values are passed in (any may be empty).
std::filesystem::path DocumentsFolderFrom(std::string_view documentsVariable, std::string_view userDirsText,
                                          std::string_view home);
// The same from the environment and $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default).
std::filesystem::path DocumentsFolder();

// The statistics screen's export: the player's HTML report of the last two weeks, from the
// profile as it stands in memory, as "Kelvado report NAME YYYY-MM-DD.html" in `folder`. The path
// written, or empty with `error`.
std::filesystem::path ExportPlayerReport(PlayerProfile& profile, const std::filesystem::path& folder,
                                         std::time_t now, std::string& error);
