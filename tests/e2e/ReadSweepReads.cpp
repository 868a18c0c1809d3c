#include "ReadSweepReads.h"

#include "ReadSweep.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <unistd.h>

const std::vector<ReadNames> READ_NAMES = {
    {"0x01010000", "the controller information",
     {"Failed to Perform get adapter info Operation", "Failed communicating to adapter"}},
    {"0x02020000", "a drive's information",
     {"Failed to Get Drive Information on Device\\(", "Failed to Perform get PD info Operation"}},
    {"0x02010000", "the drive list",
     {"Failed to Get Drive Information on Device\\(", "Failed to Perform get PD list Operation"}},
    {"0x03020000", "a virtual drive's information", {"Failed to get VD data on Adapter"}},
    {"0x03010000", "the logical-drive list", {"Failed to get Virtual Drive list"}},
    {"0x04010000", "the configuration", {"Failed to Perform configuration Operation"}},
    {"0x010e8481", "the OEM data", {"Failed to Perform get OEM data Operation", "get VD defaults"}},
    {"0x03100200", "the SSD cache's association list", {"Failed to Perform get Tidewell association Operation"}},
};

const std::vector<GenericFailureLine> GENERIC_FAILURE_LINES = {
    {"^Adapter \\d+: Failed to Clear Configuration\\.$",
     "-CfgClr's own outcome, after the line that named the read its checks could not make"},
};

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool searched(const std::string& line, const char* text)
{
    static std::mutex lock;
    static std::map<const char*, std::regex> compiled;
    std::lock_guard<std::mutex> hold(lock);
    auto found = compiled.find(text);
    if (found == compiled.end())
        found = compiled.emplace(text, std::regex(text)).first;
    return std::regex_search(line, found->second);
}

// QUILL_SWEEP_NAMES_DUMP=/path: every new failure line, with the read that failed, appended to
// /path.PID (to see what the runs print when the table is made).
void dump(const std::string& opcode, const std::string& line, const char* verdict)
{
    const char* path = std::getenv("QUILL_SWEEP_NAMES_DUMP");
    if (!path || !*path)
        return;
    std::ofstream(std::string(path) + "." + std::to_string(getpid()), std::ios::app)
        << opcode << "\t" << verdict << "\t" << line << "\n";
}

} // namespace

bool namesRead(const std::string& line, const std::string& opcode)
{
    for (const ReadNames& r : READ_NAMES)
        if (opcode == r.opcode &&
            std::any_of(r.texts.begin(), r.texts.end(), [&](const char* t) { return searched(line, t); }))
            return true;
    return false;
}

bool isGenericFailureLine(const std::string& line)
{
    return std::any_of(GENERIC_FAILURE_LINES.begin(), GENERIC_FAILURE_LINES.end(),
                       [&](const GenericFailureLine& g) { return searched(line, g.text); });
}

std::vector<std::string> newFailureLines(const std::string& healthy, const std::string& run)
{
    std::map<std::string, int> seen;
    for (const std::string& line : linesOf(healthy))
        ++seen[line];
    std::vector<std::string> added;
    for (const std::string& line : linesOf(run)) {
        if (seen[line]-- > 0)
            continue;
        if (namesFailure(line))
            added.push_back(line);
    }
    return added;
}

std::pair<std::string, std::string> failedReadUnnamed(const std::string& healthy, const std::string& run,
                                                      const std::string& opcode)
{
    const std::vector<std::string> added = newFailureLines(withoutClosingLines(healthy), withoutClosingLines(run));
    bool named = false;
    std::string other, generic;
    for (const std::string& line : added) {
        if (namesRead(line, opcode)) {
            named = true;
            dump(opcode, line, "names");
        } else if (isGenericFailureLine(line)) {
            dump(opcode, line, "generic");
            if (generic.empty())
                generic = line;
        } else {
            dump(opcode, line, "OTHER");
            if (other.empty())
                other = line;
        }
    }
    if (!other.empty())
        return {"a failure line names another read than the one that failed", other};
    if (!named && !generic.empty())
        return {"only a generic failure line: none names the read that failed", generic};
    return {};
}
