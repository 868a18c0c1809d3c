/*
 * Turns the simulated host's transcript into data a test can check. Each "command " line is split
 * into a LoggedCommand by way of commandLogField, and a "-" field becomes an empty string. Other
 * lines are passed through, or folded into a one-line outline. hexBytesAt and hexFieldMismatches
 * compare the hex data a command sent against expected bytes at byte offsets, and
 * writtenDataMismatches joins those helpers to the command list. changesTheController sorts a
 * command as a change or a read from its frame, and for frame 5 from the firmware-command
 * catalogue's flags.
 */
#include "TranscriptReaders.h"

#include <cctype>
#include <cstdio>

#include "DataProvider/DcmdCatalogue.h"
#include "E2eHarness.h"
#include "SimHostFixture.h"

namespace {

std::string fieldOf(const std::string& line, const std::string& key)
{
    const std::string value = commandLogField(line, key);
    // The transcript writes "-" for a field with no value, so callers can test such fields with
    // empty().
    return value == "-" ? std::string() : value;
}

// The catalogue's flag of a command that moves data from the controller, and of one that moves
// data to it.
const unsigned short READS_DATA = 0x10;
const unsigned short WRITES_DATA = 0x08;

} // namespace

bool changesTheController(const std::string& frame, const std::string& opcode, const std::string& direction)
{
    // For pass-throughs only "read" counts as no change, so "none", "write", "both" and any
    // unknown direction all count as changes.
    if (frame == "3" || frame == "4")
        return direction != "read";
    if (frame != "5")
        return true;
    // The opcode is read as base 16, so a "0x" prefix is accepted; text with no hex digits makes
    // std::stoul throw std::invalid_argument.
    const unsigned int code = static_cast<unsigned int>(std::stoul(opcode, nullptr, 16));
    // An opcode of the plain table is that table's; the private and driver tables hold the
    // commands sent in their own request forms.
    const DcmdCatalogueEntry* entry = nullptr;
    // The tables are searched in this order and the first one holding the code wins, so an opcode
    // present in the general table never reaches the private or driver entry.
    for (DcmdCatalogue::Table table : {DcmdCatalogue::GENERAL, DcmdCatalogue::PRIVATE, DcmdCatalogue::DRIVER})
        if (entry == nullptr)
            entry = DcmdCatalogue::find(table, code);
    // When no table lists the code, its flags come from DcmdCatalogue::frameFlags for the general
    // table.
    const unsigned short flags = entry != nullptr ? entry->flags : DcmdCatalogue::frameFlags(DcmdCatalogue::GENERAL, code);
    // Only read-only is not a change: flags 0x10 give false, 0x18 gives true (it also writes), and
    // 0x00 gives true (an action).
    return (flags & READS_DATA) == 0 || (flags & WRITES_DATA) != 0;
}

std::vector<LoggedCommand> loggedCommandData(const std::string& hostDir, const std::string& opcode)
{
    std::vector<LoggedCommand> commands;
    for (const std::string& line : simhost::transcriptLines(hostDir)) {
        // rfind at position 0 is a prefix test: only lines starting with "command " are firmware
        // commands.
        if (line.rfind("command ", 0) != 0)
            continue;
        LoggedCommand c;
        c.host = fieldOf(line, "host");
        c.opcode = fieldOf(line, "opcode");
        // The filter is an exact string comparison, so `opcode` must be spelled as the transcript
        // spells it, e.g. "0x01010000".
        if (!opcode.empty() && c.opcode != opcode)
            continue;
        c.mbox = fieldOf(line, "mbox");
        c.dir = fieldOf(line, "dir");
        c.status = fieldOf(line, "status");
        c.block = fieldOf(line, "block");
        c.sent = fieldOf(line, "sent");
        c.returned = fieldOf(line, "returned");
        commands.push_back(c);
    }
    return commands;
}

std::vector<std::string> loggedShellCommands(const std::string& hostDir)
{
    return simhost::transcriptLines(hostDir, "shell");
}

std::vector<std::string> loggedVisibilitySteps(const std::string& hostDir)
{
    return simhost::transcriptLines(hostDir, "visibility");
}

std::vector<std::string> transcriptOutline(const std::string& hostDir)
{
    std::vector<std::string> outline;
    for (const std::string& line : simhost::transcriptLines(hostDir)) {
        if (line.rfind("command ", 0) == 0) {
            // An empty status marks a frame the driver refused, which the outline shows as "
            // refused".
            const std::string status = fieldOf(line, "status");
            outline.push_back("command opcode=" + fieldOf(line, "opcode") +
                              (status.empty() ? " refused" : " status=" + status));
        } else
            outline.push_back(line);
    }
    return outline;
}

std::string hexBytesAt(const std::string& hex, size_t offset, size_t count)
{
    // Offsets and counts are in bytes, and each byte is two hex characters. An offset at or past
    // the end gives "". Otherwise substr cuts the count short, so hex "0a0b0c" with offset 1 and
    // count 4 gives "0b0c".
    if (2 * offset >= hex.size())
        return std::string();
    return hex.substr(2 * offset, 2 * count);
}

std::string hexFieldMismatches(const std::string& hex, const std::vector<std::pair<size_t, std::string>>& fields)
{
    std::string mismatches;
    for (const auto& field : fields) {
        std::string expected = field.second;
        // Only the expected side is lowered, so upper-case bytes in a table still match the
        // transcript's hex.
        for (char& c : expected)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        // The byte count comes from the expected text, so "0a00" compares two bytes.
        const std::string found = hexBytesAt(hex, field.first, expected.size() / 2);
        if (found == expected)
            continue;
        char at[32];
        // The offset prints in hex: field offset 18 gives "at 0x12: ".
        snprintf(at, sizeof at, "at 0x%zx: ", field.first);
        mismatches += at + expected + " expected, " + (found.empty() ? "nothing" : found) + " found\n";
    }
    return mismatches;
}

std::string writtenDataMismatches(const std::string& hostDir, const WrittenData& expected)
{
    const std::vector<LoggedCommand> commands = loggedCommandData(hostDir, expected.opcode);
    // The prefix names the command and its place among those of the same opcode, e.g. "0x04020000
    // #1: ".
    const std::string which = std::string(expected.opcode) + " #" + std::to_string(expected.index) + ": ";
    // An index past the commands found reports how many were sent, so a missing command reads
    // differently from wrong bytes.
    if (expected.index >= commands.size())
        return which + "not sent (" + std::to_string(commands.size()) + " sent)";
    const std::string mismatches = hexFieldMismatches(commands[expected.index].sent, expected.fields);
    return mismatches.empty() ? std::string() : which + mismatches;
}
