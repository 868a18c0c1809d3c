// -EncInfo and -EncStatus through the real QuillCli binary and a host written as a description
// (tests/e2e/data/enclosure-status-host.json): two enclosures, 252 with SES pages that hold
// every element type shown and every status code, 253 with the pages made from its list entry's
// counts. Each case edits the description, runs one command and compares the console text, the
// exit code, and the SES page reads in the host's command log.
#include "DrivesHostTexts.h"
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Short name for the JSON type that the host description is parsed into and that each case's edit
// changes in place.
typedef nlohmann::json Json;

// The console text the firmware's status 0x2d (device busy or unexpected error) produces;
// PageReadFailures expects it after a refused page read.
const std::string DEVICE_ERROR = "\nFW error description: \n The requested operation could not be completed as "
                                 "device is busy or unexpected error occurred.  \n";
// The console text the firmware's status 0x0c (no such device) produces; it closes the case where
// 253 has no inquiry data.
const std::string NO_DEVICE =
    "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n";

// How pageReads shows a page read that an injected fault answered: the log has no command block
// for it, so only the length and status remain. For example, refusedRead(1008) gives "refused
// len=1008 0x2d".
std::string refusedRead(unsigned length)
{
    return "refused len=" + std::to_string(length) + " 0x2d";
}

// A page read as the command log shows it.
std::string pageRead(unsigned target, unsigned page, unsigned length)
{
    // The page number comes before the enclosure's device id, and the status is always 0x00 here.
    // For example, pageRead(252, 1, 1008) gives "page 1 of 252 len=1008 0x00".
    return "page " + std::to_string(page) + " of " + std::to_string(target) + " len=" + std::to_string(length) +
           " 0x00";
}

// -EncStatus reads each enclosure's configuration page (1) with 1008 bytes, then its status page
// (2) with 1024 bytes, one enclosure after the other.
const Lines READS_252 = {pageRead(252, 1, 1008), pageRead(252, 2, 1024)};
const Lines READS_253 = {pageRead(253, 1, 1008), pageRead(253, 2, 1024)};
// -EncInfo reads the same two pages, but it asks for 2048 bytes of the status page.
const Lines INFO_READS_252 = {pageRead(252, 1, 1008), pageRead(252, 2, 2048)};
const Lines INFO_READS_253 = {pageRead(253, 1, 1008), pageRead(253, 2, 2048)};

// ---------------------------------------------------------------------------------------------
// -EncInfo texts.

std::string infoCount(int count)
{
    // The count line is always for adapter 0, because ENC_INFO names only -a0; the blank line
    // after it separates the count from the first block.
    return "    Number of enclosures on adapter 0 -- " + std::to_string(count) + "\n\n";
}

// The four identification lines of an enclosure that gave no identification. Three of them end in
// a space and the FRU line does not; the comparison is byte for byte, so those spaces must stay.
const std::string NA_IDENTIFICATION = "    FRU Part Number               : N/A\n"
                                      "    Enclosure Serial Number       : N/A \n"
                                      "    ESM Serial Number             : N/A \n"
                                      "    Enclosure Zoning Mode         : N/A \n";

// The -EncInfo block of enclosure 252. `number` is its place in the printed list, not its device
// id. Position and connector change when the controller lacks connector information or the
// enclosure sits on connector 0xFF. The partner defaults to 253, the other enclosure of the
// description.
std::string block252(const char* number, const char* position, const char* connector,
                     const char* partner = "253")
{
    return std::string("    Enclosure ") + number +
           ":\n"
           "    Device ID                     : 252\n"
           "    Number of Slots               : 4\n"
           "    Number of Power Supplies      : 2\n"
           "    Number of Fans                : 4\n"
           "    Number of Temperature Sensors : 3\n"
           "    Number of Alarms              : 1\n"
           "    Number of SIM Modules         : 1\n"
           "    Number of Physical Drives     : 3\n"
           "    Status                        : Normal\n"
           "    Position                      : " +
           position + "\n    Connector Name                : " + connector +
           "\n"
           "    Enclosure type                : SES\n" +
           NA_IDENTIFICATION + "    Partner Device Id             : " + partner +
           "\n\n"
           "    Inquiry data                  :\n"
           "        Vendor Identification     : QUILL   \n"
           "        Product Identification    : SES BACKPLANE   \n"
           "        Product Revision Level    : 0102\n"
           "        Vendor Specific           :                     \n"
           "\n\n";
}

// Only the part of 253's block before its identification lines. The identification test can then
// put its own identification, partner id and inquiry lines after it.
std::string block253Head(const char* number, const char* position, const char* connector)
{
    return std::string("    Enclosure ") + number +
           ":\n"
           "    Device ID                     : 253\n"
           "    Number of Slots               : 2\n"
           "    Number of Power Supplies      : 1\n"
           "    Number of Fans                : 0\n"
           "    Number of Temperature Sensors : 1\n"
           "    Number of Alarms              : 0\n"
           "    Number of SIM Modules         : 0\n"
           "    Number of Physical Drives     : 2\n"
           "    Status                        : Fault\n"
           "    Position                      : " +
           position + "\n    Connector Name                : " + connector +
           "\n"
           "    Enclosure type                : SAFTE\n";
}

// 253's inquiry lines as the unedited description gives them. The vendor and product fields are
// padded with blanks to a fixed width, and the block ends with two newlines.
const std::string INQUIRY_253 = "    Inquiry data                  :\n"
                                "        Vendor Identification     : QUILL   \n"
                                "        Product Identification    : JBOD SHELF      \n"
                                "        Product Revision Level    : 0200\n"
                                "        Vendor Specific           :                     \n"
                                "\n\n";

// The whole block of an unedited 253: no identification, with 252 as its partner.
std::string block253(const char* number, const char* position, const char* connector)
{
    return block253Head(number, position, connector) + NA_IDENTIFICATION +
           "    Partner Device Id             : 252\n\n" + INQUIRY_253;
}

// The -EncInfo status of 252: voltage sensors first, then power supplies, fans, temperature
// sensors and chassis.
const std::string VOLTAGES_252 = "Number of Voltage Sensors         :3\n\n"
                                 "Voltage Sensor                    :0\n"
                                 "Voltage Sensor                :Crit Over\n"
                                 "Voltage Sensor                :Crit Under\n"
                                 "voltage Sensor                :Warn Over\n"
                                 "Voltage Sensor                :Warn Under\n"
                                 "Voltage Sensor Status             :INVALID STATUS VALUE\n"
                                 "Voltage Value                     :5000 milli volts\n\n"
                                 "Voltage Sensor                    :1\n"
                                 "Voltage Sensor Status             :INVALID STATUS VALUE\n"
                                 "Voltage Value                     :-2000 milli volts\n\n"
                                 "Voltage Sensor                    :2\n"
                                 "Voltage Sensor Status             :INVALID STATUS VALUE\n"
                                 "Voltage Value                     :0 milli volts\n\n";

// Shared by the -EncInfo status display and -EncStatus. Supply 0 sets every condition flag, so
// each flag line shows; supply 1 is not installed, so it has no flag lines.
const std::string POWER_252 = "Number of Power Supplies     : 2 \n\n"
                              "Power Supply                 : 0 \n"
                              "Power Supply           : DC Failed \n"
                              "Power Supply           : AC Failed \n"
                              "Power Supply           : Device is Off \n"
                              "Power Supply           : Over Temperature Failed \n"
                              "Power Supply           : DC Over Current \n"
                              "Power Supply           : DC Under Voltage \n"
                              "Power Supply           : DC Over Voltage \n"
                              "Power Supply Status          : Unrecoverable\n\n"
                              "Power Supply                 : 1 \n"
                              "Power Supply Status          : Not Installed\n\n";

// Fan 3 has no speed line, while fans 0 to 2 show the low, medium and high speed codes. The status
// codes run through unknown, not available and two values outside the known set.
const std::string FANS_252 = "Number of Fans               : 4 \n\n"
                             "Fan                          : 0 \n"
                             "Fan Speed              :Low Speed\n"
                             "Fan Status                   : Unknown\n\n"
                             "Fan                          : 1 \n"
                             "Fan Speed              :Medium Speed\n"
                             "Fan Status                   : Not Available\n\n"
                             "Fan                          : 2 \n"
                             "Fan Speed              :High Speed\n"
                             "Fan Status                   : INVALID STATUS VALUE\n\n"
                             "Fan                          : 3 \n"
                             "Fan Status                   : INVALID STATUS VALUE\n\n";

// 45 shows 25; not installed (5) shows the raw 45; 10 - 20 stays in 8 bits: 246.
const std::string TEMPERATURES_252 = "Number of Temperature Sensors : 3 \n\n"
                                     "Temp Sensor                  : 0 \n"
                                     "Temperature                  : 25 \n"
                                     "Temperature Sensor Status    : OK\n\n"
                                     "Temp Sensor                  : 1 \n"
                                     "Temperature                  : 45 \n"
                                     "Temperature Sensor Status    : Not Installed\n\n"
                                     "Temp Sensor                  : 2 \n"
                                     "Temperature                  : 246 \n"
                                     "Temperature Sensor Status    : OK\n\n";

// The count line has no newline, so the chassis line runs on after it. The display ends on this
// open line, which the adapter test relies on.
const std::string CHASSIS_252 = "Number of Chassis             : 1 "
                                "Chassis                      : 0 \n"
                                "Chassis Status               : INVALID STATUS VALUE\n\n";

// The order of -EncInfo's status part: voltages, power supplies, fans, temperatures, chassis.
const std::string INFO_STATUS_252 = VOLTAGES_252 + POWER_252 + FANS_252 + TEMPERATURES_252 + CHASSIS_252;

// 253's element counts from its list entry: no voltage sensors, fans or chassis, and one power
// supply and one temperature sensor, both OK. It ends on the open chassis line, so exitLine's
// leading "\n" closes that line.
const std::string INFO_STATUS_253 = "Number of Voltage Sensors         :0\n\n"
                                    "Number of Power Supplies     : 1 \n\n"
                                    "Power Supply                 : 0 \n"
                                    "Power Supply Status          : OK\n\n"
                                    "Number of Fans               : 0 \n\n"
                                    "Number of Temperature Sensors : 1 \n\n"
                                    "Temp Sensor                  : 0 \n"
                                    "Temperature                  : 25 \n"
                                    "Temperature Sensor Status    : OK\n\n"
                                    "Number of Chassis             : 0 ";

// ---------------------------------------------------------------------------------------------
// -EncStatus texts.

std::string statusHead(const char* number)
{
    // -EncStatus names an enclosure by its place in the list, as in "Enclosure 0".
    return std::string("Enclosure ") + number + " \n\n";
}

// One slot for each of four status codes: unsupported, OK, critical and non-critical.
const std::string SLOTS_252 = "Number of Slots              : 4 \n\n"
                              "Slot                         : 0 \n"
                              "Slot Status                  : Unsupported\n\n"
                              "Slot                         : 1 \n"
                              "Slot Status                  : OK\n\n"
                              "Slot                         : 2 \n"
                              "Slot Status                  : Critical\n\n"
                              "Slot                         : 3 \n"
                              "Slot Status                  : Non Critical\n\n";

// The alarm sets its muted and both sound flags, but its status code is outside the known set. The
// SIM module sets its report flag.
const std::string ALARMS_AND_SIMS_252 = "Number of Alarms             : 1 \n\n"
                                        "Alarm                        : 0 \n"
                                        "Alarm Status             :Alarm Muted\n"
                                        "Alarm Status             :Critical Sound if Alarm Not Muted\n"
                                        "Alarm Status             :Non Critical Sound if Alarm Not Muted\n"
                                        "Alarm Status                 : INVALID STATUS VALUE\n\n"
                                        "Number of SIM Modules        : 1 \n\n"
                                        "SIM Module                   : 0 \n"
                                        "SIM                          :Report set\n"
                                        "SIM Module Status            :INVALID STATUS VALUE\n\n";

// -EncStatus shows slots, alarms and SIM modules where -EncInfo shows voltages and chassis. The
// power, fan and temperature parts are the same strings in both.
const std::string STATUS_252 = SLOTS_252 + POWER_252 + FANS_252 + TEMPERATURES_252 + ALARMS_AND_SIMS_252;

// 253's two slots with the status each one shows; the slot-type and hostile-page tests vary these
// statuses.
std::string slots253(const char* first, const char* second)
{
    return std::string("Number of Slots              : 2 \n\n"
                       "Slot                         : 0 \n"
                       "Slot Status                  : ") +
           first +
           "\n\n"
           "Slot                         : 1 \n"
           "Slot Status                  : " +
           second + "\n\n";
}

// Everything 253's -EncStatus shows after its slots, whatever the slots hold.
const std::string REST_253 = "Number of Power Supplies     : 1 \n\n"
                             "Power Supply                 : 0 \n"
                             "Power Supply Status          : OK\n\n"
                             "Number of Fans               : 0 \n\n"
                             "Number of Temperature Sensors : 1 \n\n"
                             "Temp Sensor                  : 0 \n"
                             "Temperature                  : 25 \n"
                             "Temperature Sensor Status    : OK\n\n"
                             "Number of Alarms             : 0 \n\n"
                             "Number of SIM Modules        : 0 \n\n";

// 253's -EncStatus with both slots OK, as the unedited description gives.
const std::string STATUS_253 = slots253("OK", "OK") + REST_253;

// ---------------------------------------------------------------------------------------------

struct Case {
    // Shown through SCOPED_TRACE, so a failing expectation names its case.
    const char* what;
    // May be null; expectRuns then uses the description as read.
    std::function<void(Json&)> edit;   // on the description's controller
    // Empty means no fault is added. The words go to addSimFault after the host folder, as in
    // {"status", "0x1c", "0x2d", "--once"}.
    Lines faults;                      // one "quillsim fault" line, split into words
    // The command line without -NoLog, which expectRuns appends.
    Lines args;
    int exitCode;
    // The whole console output, compared exactly, from BLANK_OUT to the exit line.
    std::string out;
    Lines reads;                       // the SES page reads, in order
};

// The list changes after dropEnclosure. Once entry 0 is dropped, enclosure(c, 0) is 253, which is
// how only253 and slotTypes reach it.
Json& enclosure(Json& c, size_t i)
{
    return c["enclosures"][i];
}

// Removes the enclosure at `i` from the list (its drives stay).
void dropEnclosure(Json& c, size_t i)
{
    // Removes the entry and moves the later entries down one place.
    c["enclosures"].erase(i);
}

// The fixture's cleanup and command runs are those of the drive views' tests.
class EnclosureE2e : public DrivesHostE2e {
protected:

    // The RECEIVE DIAGNOSTIC RESULTS commands of the command log.
    static Lines pageReads(const std::string& dir)
    {
        // One line per RECEIVE DIAGNOSTIC RESULTS send, in log order, in the same form that
        // pageRead and refusedRead build.
        Lines out;
        // The log lives in the host folder. Its other commands (inquiries, list reads) are skipped
        // by the opcode test below.
        std::istringstream log(readFile(dir + "/commands.log"));
        std::string line;
        while (std::getline(log, line)) {
            // Looks a key up in the current line only; the lambda captures `line` by reference, so
            // it follows each new line read.
            const auto field = [&](const std::string& key) { return commandLogField(line, key); };
            // 0x1c is the SCSI RECEIVE DIAGNOSTIC RESULTS opcode, written in the log as eight hex
            // digits.
            if (field("opcode") != "0x0000001c")
                continue;
            // A read that an injected fault answered never reached the firmware, which notes
            // neither target nor command block.
            const std::string cdb = field("cdb");
            // A logged block is six hex digits (three bytes), and the third byte is the page code.
            // For example, "1c0102" gives page 2. Any other length, such as the empty field of a
            // refused read, gives the refused form, which has no page or target.
            if (cdb.size() != 6)
                out.push_back("refused len=" + field("len") + " " + field("status"));
            else
                out.push_back("page " + std::to_string(std::stoul(cdb.substr(4), nullptr, 16)) + " of " +
                              field("target") + " len=" + field("len") + " " + field("status"));
        }
        // Empty when no page was read, which is what cases that never reach an enclosure's pages
        // expect.
        return out;
    }

    // The command run on the host folder `dir` (a preset's), both removed after the test.
    RunResult runOn(const std::string& dir, const Lines& args)
    {
        // The host folder sits inside its own temporary folder, so queuing the parent removes
        // both. For example, ".../tmpX/host" queues ".../tmpX".
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        return run(dir, args);
    }

    // Each case starts from a fresh copy of the description and a fresh host. An edit, fault or
    // log of one case therefore never reaches the next.
    void expectRuns(const std::vector<Case>& runs)
    {
        for (const Case& c : runs) {
            SCOPED_TRACE(c.what);
            // QUILL_SOURCE_DIR comes from the build. The description is read again for every case
            // because edits change the parsed copy in place.
            Json d = Json::parse(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/enclosure-status-host.json"));
            // Edits receive the first controller, which holds the enclosures, drives and info that
            // the lambdas change.
            if (c.edit)
                c.edit(d["controllers"][0]);
            // The edited description goes to "quillsim create --from" as text. The parent of the
            // returned folder is queued for removal, as in runOn.
            const std::string dir = makeSimHostFrom(d.dump(2));
            cleanup.push_back(dir.substr(0, dir.rfind('/')));
            // addSimFault gives "" only when the tool took the fault. Any complaint fails the case
            // here instead of letting the run go on without the fault.
            if (!c.faults.empty()) {
                EXPECT_EQ(addSimFault(dir, c.faults), "");
            }
            Lines args = c.args;
            // Every table case runs with -NoLog. The last test in this file runs without it and
            // reads VoDbg.log instead.
            args.push_back("-NoLog");
            const RunResult r = run(dir, args);
            EXPECT_EQ(r.exitCode, c.exitCode);
            EXPECT_EQ(r.out, c.out);
            // Checks which pages were read and in what order, not only what was printed. This
            // catches a read that a skipped enclosure should not have made.
            EXPECT_EQ(pageReads(dir), c.reads);
        }
    }
};

// -EncInfo for adapter 0 alone. ENC_STATUS names every adapter, and the test of status without
// connector information passes -a0 to show the output is the same.
const Lines ENC_INFO = {"-EncInfo", "-a0"};
const Lines ENC_STATUS = {"-EncStatus", "-aALL"};

// -EncInfo across enclosure lists: complete, without connector information, with one enclosure on
// connector 0xFF, with one or no enclosure, and with a failed list read.
TEST_F(EnclosureE2e, InformationOfEachEnclosure)
{
    // An enclosure on connector 0xFF still prints its block, but its status part and page reads
    // are gone. When the list read fails, nothing else is read. The firmware status becomes the
    // exit code (3), while a failed ioctl ends with 255, printed "ffff".
    expectRuns({
        {"two enclosures with connector names", nullptr, {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(2) + block252("0", "1", "Port 0 - 3") + INFO_STATUS_252 +
             block253("1", "2", "Port 4 - 7") + INFO_STATUS_253 + exitLine("00"),
         INFO_READS_252 + INFO_READS_253},
        {"no connector information: position and connector unavailable",
         [](Json& c) { c["info"]["reportingFeatures"] = 0; }, {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(2) + block252("0", "Unavailable", "Unavailable") + INFO_STATUS_252 +
             block253("1", "Unavailable", "Unavailable") + INFO_STATUS_253 + exitLine("00"),
         INFO_READS_252 + INFO_READS_253},
        {"an enclosure on connector 0xFF: its block, no status, no connector name",
         [](Json& c) { enclosure(c, 0)["connector"] = 255; }, {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(2) + block252("0", "1", "Unavailable") + block253("1", "2", "Port 4 - 7") +
             INFO_STATUS_253 + exitLine("00"),
         INFO_READS_253},
        {"one enclosure", [](Json& c) { dropEnclosure(c, 0); }, {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(1) + block253("0", "2", "Port 4 - 7") + INFO_STATUS_253 + exitLine("00"),
         INFO_READS_253},
        {"no enclosure", [](Json& c) { c["enclosures"] = Json::array(); }, {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(0) + exitLine("00"), {}},
        {"no enclosure list: its status", nullptr, {"status", "0x09010000", "0x03"}, ENC_INFO, 3,
         BLANK_OUT + "Failed to get Enclosure List...\n" + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the enclosure list's ioctl fails", nullptr, {"ioctl", "--opcode", "0x09010000"}, ENC_INFO, 255,
         BLANK_OUT + "Failed to get Enclosure List...\n" + exitLine("ffff"), {}},
    });
}

TEST_F(EnclosureE2e, IdentificationPartnerAndInquiry)
{
    // VPD page 0x01: bytes 5-7 not shown, the FRU part number at 8, the ESM serial at 26; page
    // 0xC3: the zoning mode at 8 (a byte that is not printable shows as a blank).
    const std::string vpd01 = "0001000000414243" "4652553030343258" "00000000000000000000" "45534d303031";
    // Page 0xC3's zoning byte at 8 is 'Z', followed by a byte that is not printable and then "N1".
    // The expected line therefore reads "Z N1", with the blank standing for that byte.
    const std::string vpdC3 = "00c3000000000000" "5a014e31";
    // The inquiry lines that the edited drive gives. The vendor and product are padded to their
    // fixed widths.
    const std::string inquiry = "    Inquiry data                  :\n"
                                "        Vendor Identification     : IBM     \n"
                                "        Product Identification    : EXP2512         \n"
                                "        Product Revision Level    : 0200\n"
                                "        Vendor Specific           :                     \n"
                                "\n\n";
    // The identification cases edit only 253, whose partner is still 252.
    const std::string partnerAndInquiry = "    Partner Device Id             : 252\n\n" + inquiry;
    // The partner id's status is the identification read's: any of its reads failing leaves the
    // id unavailable.
    const std::string unidentified =
        NA_IDENTIFICATION + "    Partner Device Id             : Unavailable\n\n" + inquiry + INFO_STATUS_253 + exitLine("00");
    // The identification lines that come from the inquiry, the enclosure serial and the two VPD
    // pages together.
    const std::string identified = "    FRU Part Number               : FRU0042X\n"
                                   "    Enclosure Serial Number       : SER4711A\n"
                                   "    ESM Serial Number             : ESM001\n"
                                   "    Enclosure Zoning Mode         : Z N1\n" +
                                   partnerAndInquiry;
    // Drops 252, so 253 is the only enclosure. It then edits drives entry 1, whose removal in the
    // last identification case leaves 253 without inquiry data, giving it an inquiry and both VPD
    // pages.
    const auto model = [&](Json& c) {
        dropEnclosure(c, 0);
        Json& d = c["drives"][1];
        d["vendor"] = "IBM";
        d["product"] = "EXP2512";
        d["enclosureSerial"] = "SER4711A";
        d["vpd01"] = vpd01;
        d["vpdC3"] = vpdC3;
    };
    // A model whose enclosure does not give one of those reads (a device error, 0x2d: it does not
    // have the page) gives no identification: its four lines show "N/A", the partner id
    // "Unavailable", and nothing failed.
    const auto without = [&](const char* key) {
        // Starts from the full model and then takes one source away. The "rejectsInquiry" key is a
        // flag that is set; the VPD keys are removed.
        return [&model, key](Json& c) {
            model(c);
            Json& d = c["drives"][1];
            if (std::string(key) == "rejectsInquiry")
                d[key] = true;
            else
                d.erase(key);
        };
    };
    // The inquiry (1st send), then the pages 0x01 (2nd) and 0xC3 (3rd) are display-only: a read
    // that fails, whatever its status (the firmware refusing the frame, a failed ioctl), leaves
    // the enclosure as one without identification, the block goes on whole and the command ends 0.
    const std::string head = BLANK_OUT + infoCount(1) + block253Head("0", "2", "Port 4 - 7");
    // "--from N" places the fault on the Nth and later sends of opcode 0x12, which all three
    // identification reads use. For example, "--from 3" reaches only the page 0xC3 read. Every
    // case still reads 253's two pages and ends 0.
    expectRuns({
        {"the identification's inquiry fails, status 0x03", model, {"status", "0x12", "0x03"}, ENC_INFO, 0,
         head + unidentified, INFO_READS_253},
        {"the identification's inquiry fails, status 0x2d", model, {"status", "0x12", "0x2d"}, ENC_INFO, 0,
         head + unidentified, INFO_READS_253},
        {"the identification's page 0x01 fails, status 0x0c", model, {"status", "0x12", "0x0c", "--from", "2"},
         ENC_INFO, 0, head + unidentified, INFO_READS_253},
        {"the identification's page 0xC3 fails, status 0x03", model, {"status", "0x12", "0x03", "--from", "3"},
         ENC_INFO, 0, head + unidentified, INFO_READS_253},
        {"the identification's inquiry ioctl fails", model, {"ioctl", "--opcode", "0x12"}, ENC_INFO, 0,
         head + unidentified, INFO_READS_253},
        {"the identification's page 0xC3 ioctl fails", model, {"ioctl", "--opcode", "0x12", "--from", "3"}, ENC_INFO,
         0, head + unidentified, INFO_READS_253},
        {"a model without page 0xC3: no identification, no failure", without("vpdC3"), {}, ENC_INFO, 0,
         head + unidentified, INFO_READS_253},
        {"a model without page 0x01", without("vpd01"), {}, ENC_INFO, 0, head + unidentified, INFO_READS_253},
        {"a model that refuses its inquiry", without("rejectsInquiry"), {}, ENC_INFO, 0, head + unidentified,
         INFO_READS_253},
        {"an enclosure model: its identification lines", model,
         {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(1) + block253Head("0", "2", "Port 4 - 7") + identified + INFO_STATUS_253 +
             exitLine("00"),
         INFO_READS_253},
        // The slot count is not read without the controller's capability; the identification
        // read still works, but no id is shown for a read that failed.
        {"no slot count: the partner id is unavailable",
         [](Json& c) {
             // With 252 dropped, only 253 remains.
             dropEnclosure(c, 0);
             // Without the storage capability, the slot count is not read. The identification
             // lines still show N/A, and the partner id shows "Unavailable".
             c["info"]["storageFeatures"] = 0;
         },
         {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(1) + block253Head("0", "2", "Port 4 - 7") + NA_IDENTIFICATION +
             "    Partner Device Id             : Unavailable\n\n" + INQUIRY_253 + INFO_STATUS_253 + exitLine("00"),
         INFO_READS_253},
        {"no inquiry data: the command ends after the enclosures before, its identification unshown",
         [](Json& c) {
             // Removes the drive that gives 253's inquiry data; the later drives move down one
             // place.
             c["drives"].erase(1);
             // Keeps 253's drive count in line with the list now one drive shorter. 252's block
             // and status print whole, 253 stops after its head with status 0x0c, and its pages
             // are never read.
             enclosure(c, 1)["driveCount"] = 2;
         },
         {}, ENC_INFO, 0x0c,
         BLANK_OUT + infoCount(2) + block252("0", "1", "Port 0 - 3") + INFO_STATUS_252 +
             block253Head("1", "2", "Port 4 - 7") +
             "Adapter 0: Failed to get Inquiry data of the Enclosure\n\n" +
             NO_DEVICE + exitLine("0c"),
         INFO_READS_252},
    });
}

// -EncStatus across the same lists. An enclosure on connector 0xFF is left out entirely, so 253
// becomes "Enclosure 0". Without connector information, the output is unchanged.
TEST_F(EnclosureE2e, StatusOfEachEnclosure)
{
    expectRuns({
        {"two enclosures, numbered", nullptr, {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + STATUS_252 + statusHead("1") + STATUS_253 + exitLine("00"),
         READS_252 + READS_253},
        {"without connector information the status is the same", [](Json& c) { c["info"]["reportingFeatures"] = 0; },
         {}, {"-EncStatus", "-a0"}, 0,
         BLANK_OUT + statusHead("0") + STATUS_252 + statusHead("1") + STATUS_253 + exitLine("00"),
         READS_252 + READS_253},
        {"an enclosure on connector 0xFF is not numbered", [](Json& c) { enclosure(c, 0)["connector"] = 255; }, {},
         ENC_STATUS, 0, BLANK_OUT + statusHead("0") + STATUS_253 + exitLine("00"), READS_253},
        {"one enclosure", [](Json& c) { dropEnclosure(c, 1); }, {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + STATUS_252 + exitLine("00"), READS_252},
        {"no enclosure", [](Json& c) { c["enclosures"] = Json::array(); }, {}, ENC_STATUS, 0,
         BLANK_OUT + exitLine("00"), {}},
    });
}

// Enclosure 253 with both slot types: the later header gives the count; the slots are filled
// from 17h, then from 01h as far as 01h has elements.
TEST_F(EnclosureE2e, DeviceSlotsAndArrayDeviceSlots)
{
    // 253's element list in order: the first slot type, one power supply (0x02), the second slot
    // type and one temperature sensor (0x04). Only the order of the two slot types changes between
    // cases.
    auto slotTypes = [](Json first, Json second) {
        return [first, second](Json& c) {
            dropEnclosure(c, 0);
            enclosure(c, 0)["sesElements"] = Json::array({first, {{"type", "0x02"}, {"count", 1}, {"status", "01000000"}},
                                                          second, {{"type", "0x04"}, {"count", 1}, {"status", "01002d00"}}});
        };
    };
    // Two device slots (01h) with status codes 01 (OK) and 02 (critical), one four-byte status per
    // element.
    const Json device2 = {{"type", "0x01"}, {"count", 2}, {"status", "0100000002000000"}};
    // Three array device slots (17h), each with status code 03 (non-critical).
    const Json array3 = {{"type", "0x17"}, {"count", 3}, {"status", "030000000300000003000000"}};
    // The same as array3 with two elements.
    const Json array2 = {{"type", "0x17"}, {"count", 2}, {"status", "0300000003000000"}};
    // The 17h-later case traced through: the count is 3, from 17h; 17h fills slots 0 to 2 with
    // non-critical, then 01h's two elements overwrite slots 0 and 1 with OK and critical.
    const std::string three = "Number of Slots              : 3 \n\n"
                              "Slot                         : 0 \n"
                              "Slot Status                  : OK\n\n"
                              "Slot                         : 1 \n"
                              "Slot Status                  : Critical\n\n"
                              "Slot                         : 2 \n"
                              "Slot Status                  : Non Critical\n\n";
    // In the second case, 01h comes later, so the count is 2. 17h's two non-critical statuses are
    // overwritten by 01h's OK and critical. The power supply's status "01002d00" shows 25, which
    // is 0x2d (45) less 20.
    expectRuns({
        {"17h later: three slots, two of them from 01h", slotTypes(device2, array3), {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + three + REST_253 + exitLine("00"), READS_253},
        {"01h later: two slots, both from 01h", slotTypes(array2, device2), {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + slots253("OK", "Critical") + REST_253 + exitLine("00"), READS_253},
    });
}

// Pages whose counts, lengths and offsets lie: nothing is read outside the page or the record.
TEST_F(EnclosureE2e, HostilePages)
{
    // Every count zero, for a configuration page whose element headers lie outside its length.
    const std::string noCounts = "Number of Slots              : 0 \n\n"
                                 "Number of Power Supplies     : 0 \n\n"
                                 "Number of Fans               : 0 \n\n"
                                 "Number of Temperature Sensors : 0 \n\n"
                                 "Number of Alarms             : 0 \n\n"
                                 "Number of SIM Modules        : 0 \n\n";
    // 253's power supply and temperature sensor when their elements are not in the page.
    const std::string unsupportedElements = "Number of Power Supplies     : 1 \n\n"
                                            "Power Supply                 : 0 \n"
                                            "Power Supply Status          : Unsupported\n\n"
                                            "Number of Fans               : 0 \n\n"
                                            "Number of Temperature Sensors : 1 \n\n"
                                            "Temp Sensor                  : 0 \n"
                                            "Temperature                  : 236 \n"
                                            "Temperature Sensor Status    : Unsupported\n\n";
    // With a status page holding no element, both slots, the supply and the sensor show
    // unsupported. The sensor's temperature byte of 0, less 20 in 8 bits, shows 236.
    const std::string unsupported253 = slots253("Unsupported", "Unsupported") + unsupportedElements +
                                       "Number of Alarms             : 0 \n\n"
                                       "Number of SIM Modules        : 0 \n\n";
    // -EncInfo prints these lines when it finds no offset for an element. -EncStatus prints none;
    // it shows only the unsupported statuses.
    const std::string missing = "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply 0!!!\n"
                                "FillEnclStatus: SESEnclGetElemOffset returned 0 for temp sensor 0!!!\n";
    // The same elements as part of -EncInfo's status display, again ending on the open chassis
    // line.
    const std::string unsupportedInfo253 =
        "Number of Voltage Sensors         :0\n\n" + unsupportedElements + "Number of Chassis             : 0 ";
    // Drops 252 and hands the edit the remaining enclosure, 253, rather than the controller.
    auto only253 = [](std::function<void(Json&)> more) {
        return [more](Json& c) {
            dropEnclosure(c, 0);
            more(enclosure(c, 0));
        };
    };
    // Each case sets a count, length or element list that reaches past the page or record. The
    // expected output then shows what is left after the bounds checks, not a failure.
    expectRuns({
        {"a type count of 255: only the headers inside the page count",
         only253([](Json& e) { e["sesTypeCount"] = 255; }), {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + STATUS_253 + exitLine("00"), READS_253},
        {"a type count of 255 and a page length past the buffer",
         only253([](Json& e) {
             // Claims 255 element type headers.
             e["sesTypeCount"] = 255;
             // Claims a configuration page far longer than the 1008 bytes read.
             e["sesConfigLength"] = "0xffff";
             // The descriptor length is raised to 255 as well; the output is still the unedited
             // 253's.
             e["sesDescriptorLength"] = 255;
         }),
         {}, ENC_STATUS, 0, BLANK_OUT + statusHead("0") + STATUS_253 + exitLine("00"), READS_253},
        {"a configuration page too short for its headers: no elements",
         only253([](Json& e) { e["sesConfigLength"] = 20; }), {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + noCounts + exitLine("00"), READS_253},
        {"a status page that holds no element: all unsupported",
         only253([](Json& e) { e["sesStatusLength"] = 4; }), {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + unsupported253 + exitLine("00"), READS_253},
        {"-EncInfo and a status page that holds no element: the fill diagnostics",
         only253([](Json& e) { e["sesStatusLength"] = 4; }), {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(1) + block253("0", "2", "Port 4 - 7") + missing + unsupportedInfo253 + exitLine("00"),
         INFO_READS_253},
        {"elements beyond the status page buffer: unsupported",
         only253([](Json& e) {
             // The two 255-element types (0x80 and 0x81) come before the power supply, which
             // pushes its status past the status page buffer. It is still counted, but shown as
             // unsupported.
             e["sesElements"] = Json::array({{{"type", "0x80"}, {"count", 255}}, {{"type", "0x81"}, {"count", 255}},
                                             {{"type", "0x02"}, {"count", 1}, {"status", "01000000"}}});
         }),
         {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + "Number of Slots              : 0 \n\n" +
             "Number of Power Supplies     : 1 \n\n"
             "Power Supply                 : 0 \n"
             "Power Supply Status          : Unsupported\n\n"
             "Number of Fans               : 0 \n\n"
             "Number of Temperature Sensors : 0 \n\n"
             "Number of Alarms             : 0 \n\n"
             "Number of SIM Modules        : 0 \n\n" +
             exitLine("00"),
         READS_253},
        {"more slots than the status record holds: the counts alone, no status page",
         only253([](Json& e) {
             // 200 slots exceed the status record. The counts print, but the status page is not
             // read, so only page 1 is in the log.
             e["sesElements"] = Json::array({{{"type", "0x17"}, {"count", 200}}, {{"type", "0x02"}, {"count", 1}}});
         }),
         {}, ENC_STATUS, 0,
         BLANK_OUT + statusHead("0") + "Number of Slots              : 200 \n\n" +
             "Number of Power Supplies     : 1 \n\n"
             "Number of Fans               : 0 \n\n"
             "Number of Temperature Sensors : 0 \n\n"
             "Number of Alarms             : 0 \n\n"
             "Number of SIM Modules        : 0 \n\n" +
             exitLine("00"),
         {pageRead(253, 1, 1008)}},
        {"more elements than the information record holds: the counts alone",
         only253([](Json& e) {
             // 200 slots, 40 voltage sensors (0x12) and one element of type 0x0e, counted as a
             // chassis. This exceeds the information record, so -EncInfo shows the counts alone
             // and again reads only page 1.
             e["sesElements"] = Json::array({{{"type", "0x17"}, {"count", 200}}, {{"type", "0x12"}, {"count", 40}},
                                             {{"type", "0x0e"}, {"count", 1}}});
         }),
         {}, ENC_INFO, 0,
         BLANK_OUT + infoCount(1) + block253("0", "2", "Port 4 - 7") + "Number of Voltage Sensors         :40\n\n" +
             "Number of Power Supplies     : 0 \n\n"
             "Number of Fans               : 0 \n\n"
             "Number of Temperature Sensors : 0 \n\n"
             "Number of Chassis             : 1 " +
             exitLine("00"),
         {pageRead(253, 1, 1008)}},
    });
}

// Each page read in turn is refused with 0x2d. The command stops at the first refusal and exits
// 0x2d. "--once" refuses only the first 0x1c send, and "--from N" refuses the Nth and later ones.
TEST_F(EnclosureE2e, PageReadFailures)
{
    // The line the page read itself prints. -EncStatus follows it with its own line naming
    // GetEnclStatusFunc, and -EncInfo prints it twice.
    const std::string configFailed = "Receive Diagnostic for page code 1 failed!!! Encl Dev Id 252, rval 0x2D\n";
    // The third 0x1c send is 253's configuration page, after both of 252's reads, so 252's full
    // status prints before the failure.
    expectRuns({
        {"-EncStatus: the configuration page", nullptr, {"status", "0x1c", "0x2d", "--once"}, ENC_STATUS, 0x2d,
         BLANK_OUT + configFailed +
             "GetEnclStatusFunc: Receive Diagnostic for page code 1 failed!!! Encl Dev Id 252, rval 0x2D\n" +
             DEVICE_ERROR + exitLine("2d"),
         {refusedRead(1008)}},
        {"-EncStatus: the status page", nullptr, {"status", "0x1c", "0x2d", "--from", "2"}, ENC_STATUS, 0x2d,
         BLANK_OUT + "GetEnclStatusFunc: Receive Diagnostic for page code 2 failed!!! Encl Dev Id 252, rval 0x2D\n" +
             DEVICE_ERROR + exitLine("2d"),
         {pageRead(252, 1, 1008), refusedRead(1024)}},
        {"-EncStatus: the second enclosure's page, after the first enclosure", nullptr,
         {"status", "0x1c", "0x2d", "--from", "3"}, ENC_STATUS, 0x2d,
         BLANK_OUT + statusHead("0") + STATUS_252 +
             "Receive Diagnostic for page code 1 failed!!! Encl Dev Id 253, rval 0x2D\n"
             "GetEnclStatusFunc: Receive Diagnostic for page code 1 failed!!! Encl Dev Id 253, rval 0x2D\n" +
             DEVICE_ERROR + exitLine("2d"),
         READS_252 + Lines{refusedRead(1008)}},
        {"-EncInfo: the configuration page, reported twice", nullptr, {"status", "0x1c", "0x2d", "--once"}, ENC_INFO,
         0x2d, BLANK_OUT + infoCount(2) + block252("0", "1", "Port 0 - 3") + configFailed + configFailed +
                   DEVICE_ERROR + exitLine("2d"),
         {refusedRead(1008)}},
        {"-EncInfo: the status page", nullptr, {"status", "0x1c", "0x2d", "--from", "2"}, ENC_INFO, 0x2d,
         BLANK_OUT + infoCount(2) + block252("0", "1", "Port 0 - 3") +
             "Receive Diagnostic for page code 2 failed!!! Encl Dev Id 252, rval 0x2D\n" + DEVICE_ERROR +
             exitLine("2d"),
         {pageRead(252, 1, 1008), refusedRead(2048)}},
    });
}

// Adapter 0's display ends on an open line ("Number of Chassis"): on a healthy host adapter 1's
// first line follows on it, as it always has; a failure of adapter 1's enclosure list is named on
// a line of its own and ends the command with its status.
TEST_F(EnclosureE2e, AnAdaptersFailedListStartsALineOfItsOwn)
{
    // Adapter 0's display ends on this open line. The healthy run shows adapter 1's count line
    // joined onto it.
    const std::string chassis = "Number of Chassis             : 0 ";
    // Preset "two" gives the host with adapters 0 and 1; -a0,1 names both.
    const RunResult healthy = runOn(makeSimHost("two"), {"-EncInfo", "-a0,1"});
    EXPECT_EQ(healthy.exitCode, 0);
    EXPECT_NE(healthy.out.find(chassis + "    Number of enclosures on adapter 1 -- 1\n"), std::string::npos)
        << healthy.out;
    // One adapter-1 list failure: the fault words, the command line, the exit code and the
    // expected end of the output.
    struct Row {
        const char* what;
        Lines fault;
        Lines args;
        int exitCode;
        std::string tail;
    };
    // The leading "\n" closes the open chassis line before the failure is named.
    const std::string failed = chassis + "\nFailed to get Enclosure List...\n";
    const std::string noDevice =
        "\nFW error description: \n The requested command cannot be completed, as the specified device does not "
        "exist.  \n";
    // "--host 3" limits the fault to the list read sent to SCSI host 3, which the rows expect to
    // be adapter 1's. Exit 12 is status 0x0c; the failed ioctl gives 255, printed "ffff".
    for (const Row& row : std::vector<Row>{
             {"every adapter, status 0x0c", {"status", "0x09010000", "0x0c", "--host", "3"}, {"-EncInfo", "-aALL"}, 12,
              failed + noDevice + exitLine("0c")},
             {"a list of adapters, a failed ioctl", {"ioctl", "--opcode", "0x09010000", "--host", "3"},
              {"-EncInfo", "-a0,1"}, 255, failed + exitLine("ffff")},
         }) {
        SCOPED_TRACE(row.what);
        const std::string dir = makeSimHost("two");
        EXPECT_EQ(addSimFault(dir, row.fault), "");
        const RunResult r = runOn(dir, row.args);
        EXPECT_EQ(r.exitCode, row.exitCode);
        // Stops the row before substr, which would throw if the output were shorter than the
        // expected tail.
        ASSERT_GE(r.out.size(), row.tail.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - row.tail.size()), row.tail);
        // A failed list prints no count line for adapter 1, so "adapter 1" must not appear
        // anywhere.
        EXPECT_EQ(r.out.find("adapter 1"), std::string::npos) << r.out;
    }
}

}  // namespace

// The enclosure model whose inquiry the firmware refuses (0x03) or whose inquiry's ioctl fails
// (which the reader gets as 0xFFFF): its identification lines show "N/A", its partner id
// "Unavailable", the rest of its block follows and the command ends 0. The status goes into the
// debug log with the enclosure's device id and the page, never on the console; the enclosure's
// own refusal (0x2d) is not logged.
TEST_F(EnclosureE2e, AFailedIdentificationReadIsLoggedNotShown)
{
    // This description holds the enclosure model with device id 252, whose inquiry the rows
    // refuse.
    const std::string description = readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/enclosure-model-host.json");
    struct Row {
        Lines fault;
        const char* logged;   // the debug log's line, "" none
    };
    // Statuses 0x03 and a failed ioctl (logged as 0xffff) each put a line in the debug log. The
    // enclosure's own 0x2d puts none.
    const Row rows[] = {
        {{"status", "0x12", "0x03"},
         "Device Id 252: standard inquiry data not read, status 0x00000003; shown as not given\n"},
        {{"status", "0x12", "0x2d"}, ""},
        {{"ioctl", "--opcode", "0x12"},
         "Device Id 252: standard inquiry data not read, status 0x0000ffff; shown as not given\n"},
    };
    for (const Row& row : rows) {
        // Labels the row by the fault's first and last words, for example "status 0x03" or "ioctl
        // 0x12".
        SCOPED_TRACE(row.fault.front() + " " + row.fault.back());
        const std::string dir = makeSimHostFrom(description);
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        EXPECT_EQ(addSimFault(dir, row.fault), "");
        // Runs without -NoLog, so the debug log can be written in the work folder and comes back
        // in r.files.
        const RunResult r = run(dir, ENC_INFO);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find(NA_IDENTIFICATION + "    Partner Device Id             : Unavailable\n\n"
                                                 "    Inquiry data                  :\n"
                                                 "        Vendor Identification     : IBM     \n"),
                  std::string::npos)
            << r.out;
        // The failed read must leave no failure message on the console.
        EXPECT_EQ(r.out.find("Failed"), std::string::npos) << r.out;
        // Nor the log line's own words, which go only to the debug log.
        EXPECT_EQ(r.out.find("not read"), std::string::npos) << r.out;
        // The log may be absent when nothing was written; it is then treated as empty.
        const std::string log = r.files.count("VoDbg.log") ? r.files.at("VoDbg.log") : "";
        // A row whose logged text is "" expects no line mentioning a device id at all, rather than
        // a particular line.
        if (*row.logged != '\0')
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Device Id"), std::string::npos) << log;
    }
}
