#include "Learning/ReportFiles.h"

#include "Core/DurableFile.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "shared/CommandLine.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted "$HOME/..." or absolute path.
std::string UserDirsDocuments(std::string_view text, std::string_view home) {
    std::istringstream lines{std::string(text)};
    std::string line;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0)
            continue;
        std::string value = line.substr(start + kKey.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty())
                return {};
            value = std::string(home) + value.substr(5);
        }
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

std::string ReportText(const ReportRequest& request, const std::vector<PlayerReport>& reports) {
    return request.format == ReportRequest::Format::kHtml ? ReportHtml(reports, request.period)
                                                          : ReportCsv(reports);
}

} // namespace

bool ParseReportRequest(const CommandLine& commandLine, std::time_t now, ReportRequest& request,
                        std::string& error) {
    request = ReportRequest{};
    request.period.now = now;
    bool formatGiven = false;
    for (const CommandLineOption& option : commandLine.Options()) {
        const auto single = [&](const char* what) {
            if (option.values.size() == 1)
                return true;
            error = "--" + ToUtf8(option.name) + " takes " + what;
            return false;
        };
        if (option.name == u"report") {
            request.names.insert(request.names.end(), option.values.begin(), option.values.end());
        } else if (option.name == u"all") {
            request.allPlayers = true;
            if (!option.values.empty()) {
                error = "--all takes no names; give them after --report";
                return false;
            }
        } else if (option.name == u"since") {
            if (!single("a date, YYYY-MM-DD"))
                return false;
            const std::optional<ReportPeriod> since = ReportPeriod::Since(ToUtf8(option.values[0]));
            if (!since) {
                error = "--since takes a date as YYYY-MM-DD, not \"" + ToUtf8(option.values[0]) + "\"";
                return false;
            }
            request.period = *since;
        } else if (option.name == u"format") {
            if (!single("csv or html"))
                return false;
            if (option.values[0] == u"csv")
                request.format = ReportRequest::Format::kCsv;
            else if (option.values[0] == u"html")
                request.format = ReportRequest::Format::kHtml;
            else {
                error = "--format takes csv or html, not \"" + ToUtf8(option.values[0]) + "\"";
                return false;
            }
            formatGiven = true;
        } else if (option.name == u"out") {
            if (!single("a file name"))
                return false;
            request.out = std::filesystem::path(ToUtf8(option.values[0]));
        }
    }
    if (!formatGiven && (EndsWith(request.out.string(), ".html") || EndsWith(request.out.string(), ".htm")))
        request.format = ReportRequest::Format::kHtml;
    if (request.names.empty() && !request.allPlayers) {
        error = "--report needs the names of the players, or --all";
        return false;
    }
    return true;
}

bool LoadReports(const ReportRequest& request, std::vector<PlayerReport>& reports, std::string& error) {
    std::vector<std::u16string> names = request.names;
    if (request.allPlayers) {
        for (std::u16string& name : ListProfilesUntouched()) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    }
    reports.clear();
    for (const std::u16string& name : names) {
        std::string why;
        std::unique_ptr<PlayerProfile> profile = ReadProfileForViewing(name, &why);
        if (!profile) {
            error = why;
            return false;
        }
        reports.push_back(BuildPlayerReport(name, profile->Multiplication()->Records(),
                                            profile->Addition()->Records(), request.period));
    }
    return true;
}

bool WriteReportFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
    return WriteWholeFileAtomically(path, text, error);
}

int RunReport(const ReportRequest& request, std::string& standardOutput, std::string& error) {
    std::vector<PlayerReport> reports;
    std::string why;
    if (!LoadReports(request, reports, why)) {
        error = "kelvado: no report: " + why + "\n";
        return 1;
    }
    std::string text = ReportText(request, reports);
    if (request.out.empty()) {
        standardOutput = std::move(text);
        return 0;
    }
    if (!WriteReportFile(request.out, text, why)) {
        error = "kelvado: no report: " + why + "\n";
        return 1;
    }
    return 0;
}

std::filesystem::path DocumentsFolderFrom(std::string_view documentsVariable, std::string_view userDirsText,
                                          std::string_view home) {
    if (!documentsVariable.empty() && documentsVariable.front() == '/')
        return std::filesystem::path(documentsVariable);
    const std::string fromFile = UserDirsDocuments(userDirsText, home);
    if (!fromFile.empty())
        return std::filesystem::path(fromFile);
    return std::filesystem::path(home.empty() ? std::string_view(".") : home);
}

std::filesystem::path DocumentsFolder() {
    const std::string home = Variable("HOME");
    std::filesystem::path config;
    if (const std::string xdgConfig = Variable("XDG_CONFIG_HOME"); !xdgConfig.empty() && xdgConfig[0] == '/')
        config = xdgConfig;
    else if (!home.empty())
        config = std::filesystem::path(home) / ".config";
    std::string userDirs;
    if (!config.empty()) {
        std::ifstream in(config / "user-dirs.dirs");
        std::ostringstream text;
        text << in.rdbuf();
        userDirs = text.str();
    }
    const std::filesystem::path folder = DocumentsFolderFrom(Variable("XDG_DOCUMENTS_DIR"), userDirs, home);
    std::error_code ec;
    // A documents folder named but never made: the home folder rather than a new folder.
    if (!std::filesystem::is_directory(folder, ec) && !home.empty())
        return std::filesystem::path(home);
    return folder;
}

std::filesystem::path ExportPlayerReport(PlayerProfile& profile, const std::filesystem::path& folder,
                                         std::time_t now, std::string& error) {
    ReportRequest request;
    request.period.now = now;
    request.format = ReportRequest::Format::kHtml;
    const std::u16string& name = profile.Name();
    const std::vector<PlayerReport> reports = {BuildPlayerReport(
        name, profile.Multiplication()->Records(), profile.Addition()->Records(), request.period)};
    const SessionTime today = SessionTime::From(*std::localtime(&now));
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.yearsSince1900 + 1900, today.month + 1,
                  today.dayOfMonth);
    const std::filesystem::path path = folder / ("Kelvado report " + ToUtf8(name) + " " + date + ".html");
    if (!WriteReportFile(path, ReportText(request, reports), error))
        return {};
    return path;
}
