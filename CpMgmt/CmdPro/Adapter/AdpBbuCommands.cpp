// The commands of AdpBbuCp that act on the battery: learn cycle, manufacturing sleep and seal,
// the mode list, the learn schedule and the properties file.
#include "CpMgmt/CmdPro/Adapter/AdpBbuCp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "PavUtil/FileIO.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuDesignInfo.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuModeList.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuProperties.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuStatus.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerSeconds.h"

namespace {

struct BatteryOperation {
    uint8_t action;
    uint32_t opcode;
    const char* name;
};

// Only actions 4, 7 and 8 have a row; any other action matches nothing and runBatteryOperation
// returns -1.
const BatteryOperation BATTERY_OPERATIONS[] = {
    {4, DCMD_BBU_START_LEARN, "BBU Learn"},
    {7, DCMD_BBU_MFG_DORMANT, "BBU MFG Sleep"},
    {8, DCMD_BBU_MFG_SEAL, "BBU MFG SEAL"},
};

// Indexed by tm_wday (0 is Sunday) and tm_mon (0 is January); printLearnSchedule checks both
// ranges before indexing.
const char* const LEARN_DAY_NAMES[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The schedule actions getScheduleAction can ask for; any other value makes scheduleLearn return
// -1 once the battery checks have passed.
const uint8_t SCHEDULE_DISABLE = 1;
const uint8_t SCHEDULE_INFO = 2;
const uint8_t SCHEDULE_START_TIME = 3;
// 7 × 24 × 3600 seconds; an autoLearnPeriod of 1209600 prints as 2 weeks.
const uint32_t SECONDS_PER_WEEK = 604800;
// A piece of a properties file: at most 254 characters and the NUL.
const int PIECE_SIZE = 255;

// atoi's reading of a decimal text, without its undefined overflow.
int decimalValue(const char* text)
{
    // strtol stops at the first non-digit and gives 0 when there are no digits; out-of-range text
    // saturates at LONG_MIN or LONG_MAX before the narrowing cast to int.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// The next field between '=' signs from *cursor (runs of '=' skipped), cut off in place; null
// when none is left.
char* nextField(char** cursor)
{
    // Example: for "key==5", the first call returns "key" and leaves the cursor on the second '=';
    // the next call skips it and returns "5", with the cursor left on the NUL.
    char* start = *cursor;
    while (*start == '=')
        ++start;
    if (*start == '\0')
        return nullptr;
    char* end = start;
    // The cursor is set from *end before the NUL overwrites it; if the NUL were written first, a
    // '=' would read as the end of the text and the next call would return null.
    while (*end != '\0' && *end != '=')
        ++end;
    *cursor = *end == '\0' ? end : end + 1;
    *end = '\0';
    return start;
}

void appendText(char* text, size_t size, const char* more)
{
    // Adds a space and the new text after what the buffer already holds; snprintf truncates to fit
    // and keeps the NUL. An empty buffer therefore gets a leading space.
    size_t used = std::strlen(text);
    if (used < size)
        std::snprintf(text + used, size - used, " %s", more);
}

} // namespace

int AdpBbuCp::runBatteryOperation(CpController* cpController, AdpBbuPo* request)
{
    // The first row whose action matches sends its command with no data buffer; the printed text
    // reports the result, and a non-zero status becomes -1.
    for (const BatteryOperation& operation : BATTERY_OPERATIONS) {
        if (operation.action != request->getAction())
            continue;
        char text[TEXT_SIZE];
        int status = sendDcmd(cpController, operation.opcode, nullptr);
        std::snprintf(text, sizeof text, status != 0 ? "%s Failed" : "%s Succeeded.", operation.name);
        printAdapterText(text);
        return status != 0 ? -1 : 0;
    }
    return -1;
}

int AdpBbuCp::showModes(CpController* cpController, AdpBbuPo*)
{
    uint8_t properties[ZprBbuProperties::SIZE];
    // A non-zero result from the properties read ends the command with that same result.
    if (const int read = readRecord(cpController, DCMD_BBU_GET_PROPERTIES, properties, sizeof properties,
                                    "Get BBU Properties Failed."))
        return read;
    // A mode of 0 is reported, but the mode list is still read and shown.
    if (ZprBbuProperties(properties, sizeof properties).bbuMode() == 0) {
        printMessage(MSG_TEXT, "Undefined BBU Modes.");
        printMessage(MSG_NEWLINE);
    }
    ModeList list;
    uint8_t result = getModeList(cpController, &list);
    // An absent mode-list record gets its own message rather than the failure text; in every case
    // the read's result is what the command returns.
    if (isRecordAbsent(OptionalRecord::BBU_MODES, result))
        printAdapterText("BBU Mode Information not available.");
    else if (result != 0)
        printAdapterText("Get BBU Modes Failed.");
    else
        printModeList(list);
    return result;
}

void AdpBbuCp::printModeList(const ModeList& list)
{
    ZprBbuModeList modes(list.bytes.get(), list.size);
    for (size_t i = 0; i < modes.count(); ++i)
        printMessage(MSG_BBU_MODE_LINE, retentionText(modes.retentionHours(i), "24+", "48+", "12+"),
                     modes.transparentLearn(i) ? "transparent" : "non-transparent",
                     serviceLifeText(modes.serviceLife(i)));
}

// The steps run in order: properties, the refreshed adapter, real-time support, design info,
// battery type, then the requested action. Each read that fails ends the command before anything
// is written.
int AdpBbuCp::scheduleLearn(CpController* cpController, AdpBbuPo* request)
{
    uint8_t properties[ZprBbuProperties::SIZE];
    if (const int read = readRecord(cpController, DCMD_BBU_GET_PROPERTIES, properties, sizeof properties,
                                    "Get BBU Properties Failed."))
        return read;
    Adapter* adapter = refreshedAdapter(cpController);
    if (adapter == nullptr)
        return -1;
    uint8_t realTime = 0;
    const int realTimeRead = adapter->isRealTimeSchedulingSupported(&realTime);
    if (realTimeRead != 0)
        return controllerInfoUnreadable(adapterNumber, realTimeRead);
    if (realTime == 0) {
        printMessage(MSG_BBU_NO_REAL_TIME_SCHEDULING, static_cast<int>(adapterNumber));
        // 1, not -1, tells the caller that the controller cannot schedule by real time.
        return 1;
    }
    uint8_t design[ZprBbuDesignInfo::SIZE];
    if (const int read =
            readRecord(cpController, DCMD_BBU_GET_DESIGN_INFO, design, sizeof design, "Get BBU Design Info Failed."))
        return read;
    ZprBbuDesignInfo designInfo(design, sizeof design);
    uint8_t type = 0;
    // Without the type the transparent-learn refusal cannot be told: nothing is written.
    if (const int typeRead = getBatteryType(cpController, &type)) {
        printAdapterText("Get BBU Status Info Failed.");
        return typeRead;
    }
    uint8_t action = request->getScheduleAction();
    // A capacitor module with transparent learn allows only the info action; disable and set are
    // refused before anything is sent.
    if (designInfo.transparentLearn() != 0 && type == ZprBbuStatus::TYPE_CAPACITOR_MODULE && action != SCHEDULE_INFO) {
        printAdapterText("Can not set bbu Schedule Learn for KPRB Battery with Transparent Learn.");
        return -1;
    }
    // settings views the properties buffer, and writeLearnSchedule sends that same buffer to the
    // controller.
    ZprBbuProperties settings(properties, sizeof properties);
    if (action == SCHEDULE_INFO) {
        printLearnSchedule(settings, designInfo);
        return 0;
    }
    if (action == SCHEDULE_DISABLE) {
        settings.setAutoLearnMode(ZprBbuProperties::AUTO_LEARN_DISABLED);
        return writeLearnSchedule(cpController, properties, action);
    }
    if (action != SCHEDULE_START_TIME)
        return -1;

    uint8_t clock[ZprControllerSeconds::SIZE];
    int status = readRecord(cpController, DCMD_ADP_GET_TIME_SECONDS, clock, sizeof clock, "Get FW Time Failed.");
    if (status != 0)
        return status;
    uint32_t next = 0;
    // The next learn time is derived from the controller's clock, the requested day and the
    // requested hour; if it cannot be derived, -1 is returned and nothing is written.
    if (!nextLearnTime(ZprControllerSeconds(clock, sizeof clock).seconds(), request->learnDay,
                       request->getLearnSchedule()[AdpBbuPo::LEARN_SCHEDULE_HOUR], &next))
        return -1;
    settings.setNextLearnTime(next);
    settings.setAutoLearnMode(ZprBbuProperties::AUTO_LEARN_ENABLED);
    status = writeLearnSchedule(cpController, properties, action);
    if (status != 0)
        return status;
    // Re-reads the properties into the same buffer, so the schedule printed through settings is
    // the one the controller now holds.
    if (const int read = readRecord(cpController, DCMD_BBU_GET_PROPERTIES, properties, sizeof properties,
                                    "Get BBU Properties Failed."))
        return read;
    printLearnSchedule(settings, designInfo);
    return 0;
}

int AdpBbuCp::writeLearnSchedule(CpController* cpController, uint8_t* properties, uint8_t scheduleAction)
{
    char text[TEXT_SIZE];
    // Only the disable action prefixes "Disable:"; the other actions start from an empty buffer.
    std::snprintf(text, sizeof text, "%s", scheduleAction == SCHEDULE_DISABLE ? "Disable:" : "");
    int status = sendDcmd(cpController, DCMD_BBU_SET_PROPERTIES, properties);
    appendText(text, sizeof text,
               status != 0 ? "Battery Learn Scheduling Operation Failed." : "Battery Learn Scheduling Operation Successful.");
    printAdapterText(text);
    return status;
}

void AdpBbuCp::printLearnSchedule(const ZprBbuProperties& properties, const ZprBbuDesignInfo& design)
{
    char text[TEXT_SIZE];
    size_t used = 0;
    used += std::snprintf(text + used, sizeof text - used, "%s\n\n", "Battery Learn Scheduling Information:");
    used += std::snprintf(text + used, sizeof text - used, "%s %s\n", "Auto Learn Mode: ",
                          learnModeText(properties.autoLearnMode(), design.transparentLearn()));

    struct tm local;
    bool converted = false;
    if (properties.autoLearnMode() == ZprBbuProperties::AUTO_LEARN_ENABLED) {
        struct tm start;
        std::memset(&start, 0, sizeof start);
        // tm_year 100 with tm_mday 1 and month 0 is midnight on 1 January 2000, local time;
        // nextLearnTime counts seconds from that moment.
        start.tm_year = 100;
        start.tm_mday = 1;
        time_t when = mktime(&start) + static_cast<time_t>(properties.nextLearnTime());
        // If the converted time falls in daylight saving time, getDstOffset is subtracted and the
        // time is converted again.
        if (localtime_r(&when, &local) != nullptr && local.tm_isdst > 0)
            when -= getDstOffset();
        // A time the library cannot convert is shown as none rather than read through a null.
        converted = localtime_r(&when, &local) != nullptr && local.tm_wday >= 0 && local.tm_wday < 7 &&
                    local.tm_mon >= 0 && local.tm_mon < 12;
    }
    if (converted)
        used += std::snprintf(text + used, sizeof text - used, "%s %s, %s %d, %d at %.2d:%.2d:%.2d \n",
                              "Schedule Time:", LEARN_DAY_NAMES[local.tm_wday], MONTH_NAMES[local.tm_mon],
                              local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    else
        used += std::snprintf(text + used, sizeof text - used, "%s %s\n", "Schedule Time:", "None");
    // The interval line is added only when the earlier lines left room in the buffer.
    if (used < sizeof text)
        std::snprintf(text + used, sizeof text - used, "%s %d Weeks\n", "Interval :",
                      static_cast<int>(static_cast<uint8_t>(properties.autoLearnPeriod() / SECONDS_PER_WEEK)));
    printMessage(MSG_TEXT, text);
}

int AdpBbuCp::setPropertiesFromFile(CpController* cpController, AdpBbuPo* request)
{
    uint8_t properties[ZprBbuProperties::SIZE];
    uint8_t status[ZprBbuStatus::SIZE];
    uint8_t design[ZprBbuDesignInfo::SIZE];
    // The properties, status and design records must all be read; a non-zero result ends the
    // command.
    if (const int read = readSettingsRecords(cpController, properties, status, design))
        return read;
    ZprBbuDesignInfo designInfo(design, sizeof design);
    uint8_t type = ZprBbuStatus(status, sizeof status).type();

    FileIO* io = FileIO::instance();
    FileHandle* file = io->open(request->getFileName().c_str(), "r");
    if (file == nullptr) {
        printAdapterText("Failed open file.");
        return -1;
    }
    // This refusal is checked after the file is opened, so the file is closed first.
    if (type == ZprBbuStatus::TYPE_CAPACITOR_MODULE && designInfo.transparentLearn() != 0) {
        io->close(file);
        printAdapterText("Can not set bbu properties for KPRB Battery with Transparent Learn.");
        return -1;
    }
    int accepted = 0;
    char piece[PIECE_SIZE];
    // Each gets call reads at most 254 characters, so a longer line arrives in pieces and each
    // piece is parsed on its own.
    while (io->gets(piece, sizeof piece, file) != nullptr) {
        int taken = applyPropertyLine(piece, properties, type, designInfo);
        if (taken < 0) {
            io->close(file);
            return -1;
        }
        // accepted counts recognised keys; a refused value stops the file, and then nothing is
        // sent.
        accepted += taken;
    }
    io->close(file);

    // A file with no recognised key sends nothing.
    if (accepted == 0) {
        printAdapterText("No Property match found in File. Set BBU Properties Failed.");
        return -1;
    }
    if (sendDcmd(cpController, DCMD_BBU_SET_PROPERTIES, properties) != 0) {
        printAdapterText("Set BBU Properties Failed.");
        return -1;
    }
    printAdapterText("Set BBU Properties Succeeded.");
    return 0;
}

int AdpBbuCp::applyPropertyLine(char* line, uint8_t* properties, uint8_t batteryType, const ZprBbuDesignInfo& design)
{
    // Example: the line " bbuMode = 2 " gives the key "bbuMode", the value "2" and the number 2.
    trim(line);
    char* cursor = line;
    char* key = nextField(&cursor);
    char* value = key != nullptr ? nextField(&cursor) : nullptr;
    // A line without both a key and a value is skipped and counts as 0.
    if (value == nullptr)
        return 0;
    trim(key);
    trim(value);
    ZprBbuProperties settings(properties, ZprBbuProperties::SIZE);
    int number = decimalValue(value);

    if (std::strcmp(key, "learnDelayInterval") == 0) {
        // The value is cut to a uint8_t, so 300 is stored as 44.
        settings.setLearnDelayInterval(static_cast<uint8_t>(number));
        return 1;
    }
    if (std::strcmp(key, "bbuMode") == 0) {
        // bbuMode needs a design that supports modes and a battery of type TYPE_WITH_MODES, and
        // its value must be between 1 and 255.
        if (!design.modesSupported() || batteryType != ZprBbuStatus::TYPE_WITH_MODES) {
            printAdapterText("Does not support BBU Mode.");
            return -1;
        }
        if (number < 1 || number > 255) {
            printMessage(MSG_TEXT, "\nInvalid bbuMode mode \n");
            return -1;
        }
        settings.setBbuMode(static_cast<uint8_t>(number));
        return 1;
    }
    if (std::strcmp(key, "autoLearnMode") == 0) {
        uint8_t mode = static_cast<uint8_t>(number);
        // The mode is stored before it is checked; a refused mode stops the whole file, so the
        // changed buffer is never sent. The uint8_t cast turns 258 into 2.
        settings.setAutoLearnMode(mode);
        if ((mode == ZprBbuProperties::AUTO_LEARN_WARN && design.transparentLearn() != 0) ||
            mode > ZprBbuProperties::AUTO_LEARN_WARN) {
            printAdapterText("Set BBU Properties Failed.");
            printMessage(MSG_TEXT, "\nInvalid AutoLearn mode \n");
            return -1;
        }
        return 1;
    }
    // An unknown key leaves the properties unchanged and counts as 0.
    return 0;
}
