// What the end-to-end tests of firmware reads that fail share: the lines that name the read
// that failed, the opcodes that change the controller, and one row type with its runner: a host
// made from a preset or from a description of tests/e2e/data, its controllers edited and faults
// added, a command line run on it, and what the run must leave.
#ifndef READFAILUREE2E_H
#define READFAILUREE2E_H

#include "DrivesHostTexts.h"
#include "E2eHarness.h"
#include "FirmwareCaseE2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The configuration that lists the virtual drives could not be read.
inline const std::string VD_LIST_FAILED = "Failed to get Virtual Drive list\n";

// A drive's information could not be read.
inline const std::string PD_INFO_FAILED = "Adapter #0: Failed to Perform get PD info Operation.\n";

// What a command line with one comma ("-a0,1", "-L0,2") prints before the command's own output.
inline const std::string ONE_COMMA_BLANK_OUT = "," + BLANK_OUT;

// The drive at enclosure 252, `slot`, could not be read (its information or the drive list).
inline std::string driveUnreadable(int adapter, int slot)
{
    return "Adapter " + std::to_string(adapter) + ": Failed to Get Drive Information on Device(Encl-252 Slot-" +
           std::to_string(slot) + ")\n";
}

// The information of virtual drive `target` could not be read.
inline std::string vdDataUnreadable(int adapter, int target)
{
    return "Failed to get VD data on Adapter " + std::to_string(adapter) + ", VD " + std::to_string(target) + "\n";
}

// The opcodes of the firmware commands that change the controller: what a command must not send
// after a read it depends on failed. Reads are left out; a row that pins a read names it in its
// own `watched`.
inline const Lines STATE_CHANGES = {
    // The controller.
    "0x01020200",   // set properties
    "0x01030200", "0x01030300", "0x01030400",   // alarm enable, disable, silence
    "0x01040200",   // clear the event log
    "0x01050000",   // shutdown
    "0x01070300", "0x01070400", "0x01070500", "0x01070600",   // patrol read: properties, start, stop, suspend
    "0x01080102",   // set the time
    "0x01090100",   // clear the terminal log
    "0x010a0200", "0x010a0300", "0x010a0400",   // the battery's terminal-log mode
    "0x010c0200",   // BIOS data (the boot drive)
    "0x010d0000",   // factory defaults
    "0x010e0103",   // PCI link speed
    "0x010e0202",   // manufacturing defaults
    "0x010f0100", "0x010f0200", "0x010f0300", "0x010f0400",   // flash: open, download, commit, close
    "0x01101000",   // flush the cache
    "0x01120100",   // start diagnostics
    "0x01130200",   // drive firmware download prepare
    "0x01140300",   // the check schedule
    "0x01150100", "0x01150302", "0x01150700", "0x01150800", "0x01150900",   // security keys
    "0x01170100",   // start the performance monitor
    "0x01180100",   // error-capture control
    "0x01190000",   // downgrade
    // Drives.
    "0x02030100",   // a drive's state
    "0x02040100", "0x02040200",   // rebuild start, stop
    "0x02050100", "0x02050200",   // clear start, stop
    "0x02070100", "0x02070200",   // locate start, stop
    "0x02080100", "0x02080200",   // mark missing, replace missing
    "0x02090100", "0x02090200",   // prepare for removal, undo
    "0x020b0100", "0x020b0200",   // copyback start, stop
    "0x020c0300",   // reprovision start
    "0x020e0100", "0x020e0200",   // rebuild, copyback suspend or resume
    "0x020f0100", "0x020f0200",   // a drive's secure erase start, stop
    // Virtual drives.
    "0x03040000",   // set properties
    "0x03040010",   // remove blocked access
    "0x03050100", "0x03050200",   // consistency check start, abort
    "0x0305e100",   // set consistent
    "0x03060100", "0x03060200",   // initialization start, abort
    "0x03070100",   // reconstruction start
    "0x03090000",   // delete
    "0x030c0000",   // make secure
    "0x030d0100",   // discard preserved cache
    "0x030e0000",   // clear the bad-block log
    "0x03100100",   // SSD-cache associations
    "0x03110100", "0x03110300",   // mirror break, join
    "0x03120100", "0x03120200",   // reconstruction, background operation suspend or resume
    "0x03130100", "0x03130200",   // a virtual drive's secure erase start, stop
    "0x03140100",   // protection information off
    // The configuration.
    "0x04020000",   // add
    "0x04030000",   // clear
    "0x04040000", "0x04050000",   // make, remove a hot spare
    "0x04060000",   // set an array
    "0x04060400", "0x04060500",   // foreign import, clear
    // The battery.
    "0x05040000",   // start a learn cycle
    "0x05050200",   // set properties
    "0x05060100", "0x05060200",   // dormant, seal
    // SAS.
    "0x07020200",   // connector mode
    "0x07040000", "0x07050000",   // phy control, link speed
    // Drive performance monitoring.
    "0x0a030000",   // set its configuration
};

// A line of ReadFailureRow::changes: the command with `opcode` sent to SCSI host `host` (2 for
// adapter 0, 3 for adapter 1), the first word of its mailbox and its status.
inline std::string change(unsigned host, const char* opcode, const char* mailbox, const char* status = "0x00")
{
    return "host=" + std::to_string(host) + " opcode=" + opcode + " mbox=" + mailbox + " status=" + status;
}

// The commands of the host's log with one of `opcodes`, in the order sent, as
// loggedFirmwareCommands gives them.
inline Lines loggedWithOpcodes(const std::string& hostDir, const Lines& opcodes)
{
    Lines kept;
    for (const std::string& line : loggedFirmwareCommands(hostDir))
        for (const std::string& opcode : opcodes)
            if (line.find(" opcode=" + opcode + " ") != std::string::npos)
                kept.push_back(line);
    return kept;
}

// One run of a command on a host whose reads fail.
struct ReadFailureRow {
    const char* what;
    const char* host;            // a quillsim preset, or a description in tests/e2e/data ending in .json
    nlohmann::json edit;         // merged into every controller of the host; null: none
    std::vector<Lines> faults;   // each the arguments of one "quillsim fault HOST ..."
    Lines args;                  // the command line
    int exitStatus;
    std::string out;             // the whole console output
    Lines changes;               // the commands of STATE_CHANGES and `watched` the host logged, in
                                 // order, each as change() writes it
    Lines watched = {};          // opcodes of reads the row pins too (that a walk stops, which fails)
};

// Runs on hosts made for each row; every folder made is removed after the test.
class ReadFailureE2e : public DrivesHostE2e {
protected:
    // A change to a description's controller.
    typedef std::function<void(nlohmann::json&)> Edit;

    // The edit that merges `patch` into a controller; none for a null or empty patch.
    static Edit merged(const nlohmann::json& patch)
    {
        if (patch.is_null() || patch.empty())
            return nullptr;
        return [patch](nlohmann::json& controller) { controller.merge_patch(patch); };
    }

    // A host made from `name`, a quillsim preset or a description in tests/e2e/data (a name
    // ending in .json), each of its controllers changed by `edit` when there is one, with
    // `faults` (each the arguments of one "quillsim fault HOST ...") added.
    std::string hostNamed(const std::string& name, const Edit& edit, const std::vector<Lines>& faults)
    {
        const bool described = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
        std::string dir;
        if (!described && !edit) {
            dir = makeSimHost(name);
        } else {
            nlohmann::json description;
            if (described) {
                const std::string path = std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/" + name;
                description = nlohmann::json::parse(readFile(path));
            } else {
                // The host is made again from the edited description, so that what it shows
                // outside the firmware (its PCI locations, files) follows the edit too.
                const std::string preset = makeSimHost(name);
                cleanup.push_back(preset.substr(0, preset.rfind('/')));
                description = nlohmann::json::parse(readFile(preset + "/state.json"));
            }
            if (edit)
                for (nlohmann::json& controller : description["controllers"])
                    edit(controller);
            dir = makeSimHostFrom(description.dump(2));
        }
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        for (const Lines& fault : faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        return dir;
    }

    // The commands of the host's log with an opcode of STATE_CHANGES or of `watched`, in the
    // order sent, each as change() writes it.
    static Lines changesLogged(const std::string& hostDir, const Lines& watched)
    {
        Lines out;
        std::istringstream log(readFile(hostDir + "/commands.log"));
        std::string line;
        while (std::getline(log, line)) {
            const std::string opcode = commandLogField(line, "opcode");
            bool kept = false;
            for (const Lines* opcodes : {&STATE_CHANGES, &watched})
                for (const std::string& op : *opcodes)
                    kept = kept || op == opcode;
            if (!kept)
                continue;
            const std::string mailbox = commandLogField(line, "mbox");
            out.push_back("host=" + commandLogField(line, "host") + " opcode=" + opcode +
                          " mbox=" + mailbox.substr(0, mailbox.find(',')) + " " + outcomeOf(line));
        }
        return out;
    }

    // Each row's command run on its host, in a fresh work folder that holds a drive-firmware
    // image fw.bin; the exit status, the whole output and the changes sent as the row says.
    void expectRows(const std::vector<ReadFailureRow>& rows)
    {
        for (const ReadFailureRow& row : rows) {
            SCOPED_TRACE(row.what);
            const std::string dir = hostNamed(row.host, merged(row.edit), row.faults);
            const std::string work = makeTempDir("quillreadfail");   // removed after the test (run records it)
            std::ofstream(work + "/fw.bin", std::ios::binary) << std::string(70000, '\x5a');
            const RunResult r = run(dir, row.args, work);
            EXPECT_EQ(r.exitCode, row.exitStatus);
            EXPECT_EQ(r.out, row.out);
            EXPECT_EQ(changesLogged(dir, row.watched), row.changes);
        }
    }

private:
    // How the controller answered one line of the log: "status=0x.." or how the driver refused it.
    static std::string outcomeOf(const std::string& line)
    {
        for (const char* key : {"status", "ioctl", "rejected"}) {
            const std::string value = commandLogField(line, key);
            if (!value.empty())
                return std::string(key) + "=" + value;
        }
        return "";
    }
};

#endif
