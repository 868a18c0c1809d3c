// The battery information displays of AdpBbuCp.
#include "CpMgmt/CmdPro/Adapter/AdpBbuCp.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuCapacityInfo.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuDesignInfo.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuGasGaugeRead.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuModeList.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuProperties.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuStatus.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcFruData.h"

namespace {

// Battery kinds by type; rows 1 to 6 are this maker's battery packs.
const char* const BATTERY_TYPE_NAMES[] = {
    "No Battery", "QBU-Li100", "QBU-Li200", "QBU-NiMH300", "QBU-Li400", "QBU-Li500", "QBU-Cap600", "Unknown",
};
// The status display names types 0 to 5 from the table; others by the design record's name.
const uint8_t LAST_NAMED_TYPE = 5;

// Indexed by the record's charger status after it is clamped to LAST_CHARGER_STATUS, so any value
// above 3 reads "Unknown": a charger status of 9 becomes index 3.
const char* const CHARGER_STATUS_NAMES[] = {"Off", "Complete", "In Progress", "Unknown"};
// The last valid index of CHARGER_STATUS_NAMES; printStatusDetails clamps to it so the table is
// never read past its end.
const uint16_t LAST_CHARGER_STATUS = 3;

// The OEM id handed to readIsOfOem; for a controller of this OEM, a zero full-charge time or zero
// charge hours is shown as "N/A" rather than as a number.
const int OEM_ID_NO_FULL_CHARGE_TIME = 6;
// Charge hours up to and including 48 print as a number; 49 and above print as "48 hours +".
const uint8_t MAX_CHARGE_HOURS = 48;

// Firmware status bits.
enum StatusBit : unsigned {
    // Bit positions, 0 being the least significant, in the status record's firmware status word;
    // hasBit tests them.
    PACK_MISSING = 0,
    VOLTAGE_LOW = 1,
    TEMPERATURE_HIGH = 2,
    // Besides the charging line, a set CHARGING keeps a low voltage from counting as failed, and
    // with CAPACITY_LOW it gives DEGRADED_CHARGING.
    CHARGING = 3,
    DISCHARGING = 4,
    LEARN_REQUESTED = 5,
    LEARN_ACTIVE = 6,
    LEARN_FAILED = 7,
    LEARN_TIMED_OUT = 8,
    I2C_ERRORS = 9,
    REPLACE_PACK = 10,
    CAPACITY_LOW = 11,
    PERIODIC_LEARN = 12,
    // An active learn with this bit set counts as optimal rather than learning.
    TRANSPARENT_LEARN = 13,
    NO_OFFLOAD_SPACE = 14,
    ABOUT_TO_FAIL = 15,
    // Bit 16 has no name and is tested nowhere in this file.
    MICROCODE_UPDATE = 17,
};

// The status bits that move each battery type out of the optimal state. Types 3 and above 6
// are not settled by the firmware's documentation: type 3 is a smart-battery pack like types 1
// and 4 and takes their mask; a type this program does not know takes every bit that a later
// test of batteryState looks at, so that nothing worth attention is shown as optimal.
struct TypeMask {
    // Compared with the status record's type byte; mask is and-ed with the firmware status word.
    uint8_t type;
    uint32_t mask;
};
// batteryState scans every row; type 0 never reaches the scan, and types above 6 match no row and
// take UNKNOWN_TYPE_MASK.
const TypeMask STATE_MASKS[] = {
    {1, 0xc73}, {2, 0xc01}, {3, 0xc73}, {4, 0xc73}, {5, 0xc03}, {6, 0x24a43},
};
// The mask of any type that has no row in STATE_MASKS.
const uint32_t UNKNOWN_TYPE_MASK = 0x2ce63;

// Indexed by static_cast<int>(BatteryState), so the rows must stay in the enum's order: MISSING
// first, UNKNOWN tenth, and a new state needs a row at the same position.
const char* const STATE_TEXTS[] = {
    "Battery State: Missing\n",
    "Battery State: Optimal\n",
    "Battery State: Failed\n",
    "Battery State: Learning\n",
    "Battery State: Degraded(Need Attention) \n\t\tA manual learn is required.\n",
    "Battery State: Degraded(Need Attention) \n\t\tBattery FW is corrupted and needs to be updated.\n",
    "Battery State: Degraded(Need Attention) \n\t\tBattery is about to fail, replace the pack.\t\n",
    "Battery State: Degraded(Charging)\n",
    "Battery State: Degraded(Communication Failure)\n",
    "Battery State: Unknown\n",
};

// The gas gauge's flags shown for the smart-battery types, in display order.
const unsigned GAS_GAUGE_FLAG_BITS[] = {4, 5, 6, 7, 8, 9, 11, 12, 14, 15};

const char* yesNo(bool value)
{
    return value ? "Yes" : "No";
}

// For example, word 0x48 and bit 3: 0x48 >> 3 is 9, and 9 & 1 is 1, so the bit is set.
bool hasBit(uint32_t word, unsigned bit)
{
    return ((word >> bit) & 1u) != 0;
}

// Types 5 and 6, and type 2 in its second form, report a status word instead of the flags.
bool showsGasGaugeWord(const ZprBbuStatus& status)
{
    // Disjoint from showsGasGaugeFlags: type 0, types above 6, and type 2 go to exactly one side
    // or neither, so at most one gas gauge block is printed.
    uint8_t type = status.type();
    return type == 5 || type == 6 || (type == 2 && status.variant() != 0);
}

bool showsGasGaugeFlags(const ZprBbuStatus& status)
{
    uint8_t type = status.type();
    return type == 1 || type == 3 || type == 4 || (type == 2 && status.variant() == 0);
}

// The format must take a string and then an int, in that order; snprintf cuts the line at
// TEXT_SIZE - 1 characters.
void printFormatted(const char* format, const char* text, int value)
{
    char line[AdpBbuCp::TEXT_SIZE];
    std::snprintf(line, sizeof line, format, text, value);
    printMessage(MSG_TEXT, line);
}

} // namespace

// The tests run in order and the first match wins. For example, an active transparent learn with
// none of the failure bits reads OPTIMAL even though a masked bit is set.
AdpBbuCp::BatteryState AdpBbuCp::batteryState(const ZprBbuStatus& status) const
{
    uint32_t bits = status.firmwareStatus();
    // Decided before the mask lookup, so a type-0 record or a controller whose battery-backup flag
    // is 0 is missing whatever else is set.
    if (hasBit(bits, PACK_MISSING) || status.type() == 0 || batteryBackupPresent == 0)
        return BatteryState::MISSING;
    uint32_t mask = UNKNOWN_TYPE_MASK;
    // Type bytes are unique in the table, so at most one row matches.
    for (const TypeMask& row : STATE_MASKS) {
        if (row.type == status.type())
            mask = row.mask;
    }
    // Only the type's masked bits decide optimal. Once any masked bit is set, the tests below look
    // at the whole word, so an unmasked bit can then pick the state.
    if ((bits & mask) == 0)
        return BatteryState::OPTIMAL;
    // Failed when the pack needs replacing and no learn was asked for, when there is no offload
    // space, or when the voltage is low and neither a learn nor charging accounts for it.
    if ((hasBit(bits, REPLACE_PACK) && !hasBit(bits, LEARN_REQUESTED)) || hasBit(bits, NO_OFFLOAD_SPACE) ||
        (hasBit(bits, VOLTAGE_LOW) && !hasBit(bits, LEARN_ACTIVE) && !hasBit(bits, CHARGING)))
        return BatteryState::FAILED;
    // Checked after the failure tests, so a failing battery in a learn still reads FAILED.
    if (hasBit(bits, LEARN_ACTIVE))
        return hasBit(bits, TRANSPARENT_LEARN) ? BatteryState::OPTIMAL : BatteryState::LEARNING;
    if (hasBit(bits, LEARN_REQUESTED))
        return BatteryState::NEEDS_MANUAL_LEARN;
    if (hasBit(bits, MICROCODE_UPDATE))
        return BatteryState::FIRMWARE_CORRUPTED;
    if (hasBit(bits, ABOUT_TO_FAIL))
        return BatteryState::ABOUT_TO_FAIL;
    if (hasBit(bits, CHARGING) && hasBit(bits, CAPACITY_LOW))
        return BatteryState::DEGRADED_CHARGING;
    if (hasBit(bits, I2C_ERRORS))
        return BatteryState::COMMUNICATION_FAILURE;
    // Masked bits are set, but none of the tests above recognises them; printStatus then shows no
    // readings.
    return BatteryState::UNKNOWN;
}

// The request is unused; the shown flag matters only to showAll.
int AdpBbuCp::showStatus(CpController* cpController, AdpBbuPo*)
{
    bool shown = false;
    return showStatusBlock(cpController, &shown);
}

// *shown is cleared first, so every early return leaves it false. showAll stops the combined
// display only when it is false and the flag read succeeded.
int AdpBbuCp::showStatusBlock(CpController* cpController, bool* shown)
{
    *shown = false;
    // Without the battery-backup flag the state cannot be told: "Missing" would be a guess.
    if (batteryBackupRead.status() != 0) {
        controllerInfoUnreadable(adapterNumber, batteryBackupRead.status());
        // The flag read's failure is returned here. Because batteryBackupRead itself failed,
        // showAll does not stop and goes on to the other displays.
        return batteryBackupRead.end(0);
    }
    // No zeroing is needed here: readRecord clears the buffer before sending.
    uint8_t status[ZprBbuStatus::SIZE];
    int result = readRecord(cpController, DCMD_BBU_GET_STATUS, status, sizeof status, "Get BBU Status Failed.");
    if (result != 0)
        return result;
    // The design record is needed only for the battery's type name, but its failure still ends the
    // block before the title.
    uint8_t design[ZprBbuDesignInfo::SIZE];
    result = readRecord(cpController, DCMD_BBU_GET_DESIGN_INFO, design, sizeof design, "Get BBU Design Info Failed.");
    if (result != 0)
        return result;
    *shown = true;
    // A nonzero result here can come only from the design mode, after the block was printed, so
    // shown stays true.
    return printStatus(cpController, ZprBbuStatus(status, sizeof status), ZprBbuDesignInfo(design, sizeof design));
}

// The returned pointer is either a static table row or the caller's deviceName buffer, so it must
// not outlive that buffer.
const char* batteryTypeName(const ZprBbuStatus& status, const ZprBbuDesignInfo& design,
                            char (&deviceName)[BATTERY_DEVICE_NAME_SIZE])
{
    const uint8_t type = status.type();
    // Here type is at most 5, within the 8-row table. Type 5 with a nonzero variant, and every
    // type above 5, take the design record's name instead.
    if (type < LAST_NAMED_TYPE || (type == LAST_NAMED_TYPE && status.variant() == 0))
        return BATTERY_TYPE_NAMES[type];
    // This copies into the caller's buffer, and makePrintable's result is what is returned.
    design.deviceName(deviceName, sizeof deviceName);
    return makePrintable(deviceName);
}

// The title and type name are printed for every record that gets here; 0 unless the design mode
// read failed.
int AdpBbuCp::printStatus(CpController* cpController, const ZprBbuStatus& status, const ZprBbuDesignInfo& design)
{
    printMessage(MSG_BBU_STATUS_TITLE, static_cast<int>(adapterNumber));
    uint8_t type = status.type();
    char deviceName[BATTERY_DEVICE_NAME_SIZE];
    printMessage(MSG_BBU_TYPE, batteryTypeName(status, design, deviceName));

    // Checked before batteryState so that a missing pack prints no readings. A state of MISSING
    // that comes only from the pack-missing bit is caught just below.
    if (type == 0 || batteryBackupPresent == 0) {
        printMessage(MSG_TEXT, STATE_TEXTS[static_cast<int>(BatteryState::MISSING)]);
        return 0;
    }
    BatteryState state = batteryState(status);
    if (state == BatteryState::MISSING || state == BatteryState::UNKNOWN) {
        printMessage(MSG_TEXT, STATE_TEXTS[static_cast<int>(state)]);
        return 0;
    }
    // Voltage, current and temperature are printed before the state line.
    printMessage(MSG_BBU_READINGS, static_cast<int>(status.voltage()), static_cast<int>(status.current()),
                 static_cast<int>(status.temperature()));
    printMessage(MSG_TEXT, STATE_TEXTS[static_cast<int>(state)]);
    // The block goes on past a design mode that could not be read; the status names that read.
    FirstFailure designMode;
    // The design mode line comes before the details; its failure is noted and the details still
    // print.
    designMode.note(printDesignMode(cpController));
    printStatusDetails(status);
    return designMode.end(0);
}

// The charging line, the firmware's flags, the gas gauge and the readings of the type.
void AdpBbuCp::printStatusDetails(const ZprBbuStatus& status)
{
    uint32_t bits = status.firmwareStatus();
    // CHARGING wins when both charging bits are set.
    if (hasBit(bits, CHARGING))
        printMessage(MSG_TEXT, "BBU Firmware Status:\n\n  Charging Status              : Charging\n");
    else if (hasBit(bits, DISCHARGING))
        printMessage(MSG_TEXT, "BBU Firmware Status:\n\n  Charging Status              : Discharging\n");
    else
        printMessage(MSG_TEXT, "BBU Firmware Status:\n\n  Charging Status              : None\n");

    // Fifteen values, one per firmware bit; the argument order alone ties each value to its place
    // in the message.
    printMessage(MSG_BBU_FIRMWARE_FLAGS, hasBit(bits, VOLTAGE_LOW) ? "Low" : "OK",
                 hasBit(bits, TEMPERATURE_HIGH) ? "High" : "OK", yesNo(hasBit(bits, LEARN_REQUESTED)),
                 yesNo(hasBit(bits, LEARN_ACTIVE)), hasBit(bits, LEARN_FAILED) ? "Failed" : "OK",
                 yesNo(hasBit(bits, LEARN_TIMED_OUT)), yesNo(hasBit(bits, I2C_ERRORS)),
                 yesNo(hasBit(bits, PACK_MISSING)), yesNo(hasBit(bits, REPLACE_PACK)),
                 yesNo(hasBit(bits, CAPACITY_LOW)), yesNo(hasBit(bits, PERIODIC_LEARN)),
                 yesNo(hasBit(bits, TRANSPARENT_LEARN)), yesNo(hasBit(bits, NO_OFFLOAD_SPACE)),
                 yesNo(hasBit(bits, ABOUT_TO_FAIL)), yesNo(hasBit(bits, MICROCODE_UPDATE)));

    // Only the low 16 bits exist in the gauge word, and every bit in GAS_GAUGE_FLAG_BITS is below
    // 16.
    uint16_t gauge = status.gasGauge();
    if (showsGasGaugeWord(status)) {
        printMessage(MSG_TEXT, "\nBBU GasGauge Status: 0x");
        printMessage(MSG_HEX16, static_cast<unsigned>(gauge));
        printMessage(MSG_NEWLINE);
    } else if (showsGasGaugeFlags(status)) {
        // b[0] to b[9] read the ten entries of GAS_GAUGE_FLAG_BITS, so the table must keep exactly
        // ten.
        const unsigned* b = GAS_GAUGE_FLAG_BITS;
        printMessage(MSG_NEWLINE);
        printMessage(MSG_NEWLINE);
        printMessage(MSG_BBU_GAS_GAUGE_FLAGS, yesNo(hasBit(gauge, b[0])), yesNo(hasBit(gauge, b[1])),
                     yesNo(hasBit(gauge, b[2])), yesNo(hasBit(gauge, b[3])), yesNo(hasBit(gauge, b[4])),
                     yesNo(hasBit(gauge, b[5])), yesNo(hasBit(gauge, b[6])), yesNo(hasBit(gauge, b[7])),
                     yesNo(hasBit(gauge, b[8])), yesNo(hasBit(gauge, b[9])));
    }

    uint8_t type = status.type();
    // Type 5 gets these six readings as well as the gas gauge word. Types 0 and above 6 get no
    // readings line.
    if (type == 1 || type == 3 || type == 4 || type == 5) {
        printMessage(MSG_BBU_GAS_GAUGE_READINGS, static_cast<int>(status.reading(0)),
                     static_cast<int>(status.reading(1)), static_cast<int>(status.reading(2)),
                     static_cast<int>(status.reading(3)), static_cast<int>(status.reading(4)),
                     static_cast<int>(status.reading(5)));
    } else if (type == 2) {
        // For example, charger status 7 is shown as CHARGER_STATUS_NAMES[3].
        uint16_t charger = status.chargerStatus() > LAST_CHARGER_STATUS ? LAST_CHARGER_STATUS : status.chargerStatus();
        printMessage(MSG_BBU_TYPE2_READINGS, static_cast<int>(status.relativeCharge()), CHARGER_STATUS_NAMES[charger],
                     static_cast<int>(status.remainingCapacity()), static_cast<int>(status.fullChargeCapacity()),
                     yesNo(status.healthGood()));
    } else if (type == 6) {
        printMessage(MSG_BBU_TYPE6_READINGS, status.packEnergy(), static_cast<int>(status.capacitance()),
                     static_cast<int>(status.reserveSpace()));
    }
}

// The mode the battery runs in, when it has one and the list describes it: 0, or the status of
// the properties or mode-list read that failed after the line naming it. A battery without a
// mode (0) needs no list, and a controller that keeps none (invalid command) has no line.
int AdpBbuCp::printDesignMode(CpController* cpController)
{
    // A failed properties read returns before the mode list is fetched.
    uint8_t properties[ZprBbuProperties::SIZE];
    const int read = readRecord(cpController, DCMD_BBU_GET_PROPERTIES, properties, sizeof properties,
                                "Get BBU Properties Failed.");
    if (read != 0)
        return read;
    ModeList list;
    // The list is fetched even when the mode is 0, and then its result is ignored. The result is
    // the firmware status cut to 8 bits, or 255 when allocation fails.
    uint8_t result = getModeList(cpController, &list);
    uint8_t mode = ZprBbuProperties(properties, sizeof properties).bbuMode();
    // isRecordAbsent decides whether this status means the controller keeps no mode list; in that
    // case no line is printed and 0 is returned.
    if (mode == 0 || isRecordAbsent(OptionalRecord::BBU_MODES, result))
        return 0;
    if (result != 0) {
        printAdapterText("Get BBU Modes Failed.");
        return result;
    }
    // Only reached with result 0, so the list holds getModeList's bytes with the count already
    // clamped.
    ZprBbuModeList modes(list.bytes.get(), list.size);
    // The first record whose id matches is printed. With no match nothing is printed, and the
    // result is still 0.
    for (size_t i = 0; i < modes.count(); ++i) {
        if (modes.modeId(i) != mode)
            continue;
        char line[TEXT_SIZE];
        // Retention 24 gives "24+ Hrs", 48 gives "48+ Hrs", and any other value "12+ Hrs".
        std::snprintf(line, sizeof line, "Design Mode  : %s retention with a %s learn cycle and %s service life.\n\n",
                      retentionText(modes.retentionHours(i), "24+ Hrs", "48+ Hrs", "12+ Hrs"),
                      modes.transparentLearn(i) ? "transparent" : "non-transparent",
                      serviceLifeText(modes.serviceLife(i)));
        printMessage(MSG_TEXT, line);
        return 0;
    }
    return 0;
}

// Three reads in order (capacity, status, OEM); any failure ends the display before a line is
// printed. The status record is used only for its type.
int AdpBbuCp::showCapacityInfo(CpController* cpController, AdpBbuPo*)
{
    uint8_t capacity[ZprBbuCapacityInfo::SIZE];
    int result = readRecord(cpController, DCMD_BBU_GET_CAPACITY_INFO, capacity, sizeof capacity,
                            "Get BBU Capacity Info Failed.");
    if (result != 0)
        return result;
    uint8_t status[ZprBbuStatus::SIZE];
    result = readRecord(cpController, DCMD_BBU_GET_STATUS, status, sizeof status, "Get BBU Status Failed.");
    if (result != 0)
        return result;
    bool noFullChargeTime = false;
    result = readNoFullChargeTimeOem(cpController, &noFullChargeTime);
    if (result != 0)
        return result;
    ZprBbuCapacityInfo info(capacity, sizeof capacity);
    printCapacityInfo(info, noFullChargeTime);
    // A type-5 battery leaves out the three alarm lines.
    if (ZprBbuStatus(status, sizeof status).type() != 5) {
        printFormatted("%s = %d %%\n", "Max Error", info.maxError());
        printFormatted("%s = %d mAh\n", "Remaining Capacity Alarm", info.remainingCapacityAlarm());
        printFormatted("%s = %d Min\n", "Remining Time Alarm", info.remainingTimeAlarm());
    }
    return 0;
}

// A null adapter means the refresh already printed its failing step's message; -1 is returned.
int AdpBbuCp::readNoFullChargeTimeOem(CpController* cpController, bool* noFullChargeTime)
{
    Adapter* adapter = refreshedAdapter(cpController);
    if (adapter == nullptr)
        return -1;
    // A controller without OEM data is not of that OEM.
    return readIsOfOem(adapter, adapterNumber, OEM_ID_NO_FULL_CHARGE_TIME, noFullChargeTime);
}

// Each time starts as the not-charging text and is replaced unless the record says
// TIME_NOT_APPLICABLE. For example, 1500 minutes gives 1 day with 60 left over, so "1 Day, 1 Hour,
// ". Zero minutes gives an empty string.
void AdpBbuCp::printCapacityInfo(const ZprBbuCapacityInfo& capacity, bool noFullChargeTime)
{
    const char* const notCharged = "Battery is not being charged. ";
    char runTime[TEXT_SIZE];
    char averageEmpty[TEXT_SIZE];
    char averageFull[TEXT_SIZE];
    const uint16_t none = ZprBbuCapacityInfo::TIME_NOT_APPLICABLE;
    std::snprintf(runTime, sizeof runTime, "%s", notCharged);
    std::snprintf(averageEmpty, sizeof averageEmpty, "%s", notCharged);
    std::snprintf(averageFull, sizeof averageFull, "%s", notCharged);
    if (capacity.runTimeToEmpty() != none)
        formatMinutes(capacity.runTimeToEmpty(), runTime, sizeof runTime);
    if (capacity.averageTimeToEmpty() != none)
        formatMinutes(capacity.averageTimeToEmpty(), averageEmpty, sizeof averageEmpty);
    // A zero full-charge time on the OEM's controller reads "N/A "; elsewhere, zero formats to an
    // empty string.
    if (capacity.averageTimeToFull() == 0 && noFullChargeTime)
        std::snprintf(averageFull, sizeof averageFull, "%s", "N/A ");
    else if (capacity.averageTimeToFull() != none)
        formatMinutes(capacity.averageTimeToFull(), averageFull, sizeof averageFull);

    printMessage(MSG_BBU_CAPACITY_INFO, static_cast<int>(adapterNumber), static_cast<int>(capacity.relativeCharge()),
                 static_cast<int>(capacity.absoluteCharge()), static_cast<int>(capacity.remainingCapacity()),
                 static_cast<int>(capacity.fullChargeCapacity()), runTime, averageEmpty, averageFull,
                 static_cast<int>(capacity.cycleCount()));
}

// The block is made from the design and FRU records: a failed read replaces it by its line. A
// controller that does not know the FRU command (invalid command) has no FRU texts: "N/A".
int AdpBbuCp::showDesignInfo(CpController* cpController, AdpBbuPo*)
{
    uint8_t type = 0;
    // getBatteryType prints nothing, so its failure line is printed here.
    if (const int typeRead = getBatteryType(cpController, &type)) {
        printAdapterText("Get BBU Status Info Failed.");
        return typeRead;
    }
    // Zeroed here because sendDcmd, unlike readRecord, does not clear the buffer.
    uint8_t fru[ZprMfcFruData::SIZE] = {};
    bool fruPresent = false;
    // optionalReadOutcome turns a status meaning the controller lacks the FRU command into 0 with
    // fruPresent false; any other failure is passed through.
    const int fruRead =
        optionalReadOutcome(OptionalRecord::FRU_DATA, sendDcmd(cpController, DCMD_ADP_MFC_GET_FRU_DATA, fru), &fruPresent);
    if (fruRead != 0) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get FRU data");
        return fruRead;
    }
    uint8_t design[ZprBbuDesignInfo::SIZE];
    const int designRead =
        readRecord(cpController, DCMD_BBU_GET_DESIGN_INFO, design, sizeof design, "Get BBU Design Info Failed.");
    if (designRead != 0)
        return designRead;
    // The view is built even when the FRU data is absent, but it is passed only when present.
    ZprMfcFruData fruData(fru, sizeof fru);
    printDesignInfo(ZprBbuDesignInfo(design, sizeof design), fruPresent ? &fruData : nullptr, type);
    return 0;
}

void AdpBbuCp::printDesignInfo(const ZprBbuDesignInfo& design, const ZprMfcFruData* fru, uint8_t batteryType)
{
    // Each buffer is one byte wider than its field, to hold the terminator.
    char manufacturer[ZprBbuDesignInfo::MANUFACTURER_NAME_WIDTH + 1];
    char firmware[ZprBbuDesignInfo::MODULE_FW_VERSION_WIDTH + 1];
    char device[ZprBbuDesignInfo::DEVICE_NAME_WIDTH + 1];
    char chemistry[ZprBbuDesignInfo::DEVICE_CHEMISTRY_WIDTH + 1];
    char batteryFru[ZprMfcFruData::BATTERY_FRU_WIDTH + 1];
    char moduleFru[ZprMfcFruData::CACHE_MODULE_FRU_WIDTH + 1];
    design.manufacturerName(manufacturer, sizeof manufacturer);
    design.moduleFwVersion(firmware, sizeof firmware);
    design.deviceName(device, sizeof device);
    design.deviceChemistry(chemistry, sizeof chemistry);
    std::snprintf(batteryFru, sizeof batteryFru, "%s", "N/A");
    std::snprintf(moduleFru, sizeof moduleFru, "%s", "N/A");
    if (fru != nullptr && fru->hasBatteryFru())
        fru->batteryFru(batteryFru, sizeof batteryFru);
    if (fru != nullptr && fru->hasCacheModuleFru())
        fru->cacheModuleFru(moduleFru, sizeof moduleFru);
    // Cleaned in place after the FRU texts are filled in, so "N/A" and the read texts are treated
    // alike.
    for (char* shown : {manufacturer, firmware, device, chemistry, batteryFru, moduleFru})
        makePrintable(shown);

    int adapter = static_cast<int>(adapterNumber);
    // The type-6 message carries the module FRU but not the specification info or pack
    // configuration; the other message is the reverse.
    if (batteryType == 6)
        printMessage(MSG_BBU_TYPE6_DESIGN_INFO, adapter, design.manufactureMonth(), design.manufactureDay(),
                     design.manufactureYear(), static_cast<int>(design.designCapacity()),
                     static_cast<int>(design.designVoltage()), static_cast<int>(design.serialNumber()), manufacturer,
                     firmware, device, chemistry, batteryFru, moduleFru);
    else
        printMessage(MSG_BBU_DESIGN_INFO, adapter, design.manufactureMonth(), design.manufactureDay(),
                     design.manufactureYear(), static_cast<int>(design.designCapacity()),
                     static_cast<int>(design.designVoltage()), static_cast<int>(design.specificationInfo()),
                     static_cast<int>(design.serialNumber()), static_cast<unsigned>(design.packStatConfig()),
                     manufacturer, firmware, device, chemistry, batteryFru);
    // Tested after makePrintable, so only a non-empty printable version gets a line.
    if (firmware[0] != '\0') {
        char line[TEXT_SIZE];
        std::snprintf(line, sizeof line, "Module Version = %s\n", firmware);
        printMessage(MSG_TEXT, line);
    }
    printFormatted("%s = %d\n", "  Transparent Learn", design.transparentLearn());
    printFormatted("%s = %d\n", "  App Data", design.appData());
}

// Stops at the first failed read, whose line readRecord has already printed; later buffers are
// left unread.
int AdpBbuCp::readSettingsRecords(CpController* cpController, uint8_t* properties, uint8_t* status, uint8_t* design)
{
    int read = readRecord(cpController, DCMD_BBU_GET_PROPERTIES, properties, ZprBbuProperties::SIZE,
                          "Get BBU Properties Failed.");
    if (read == 0)
        read = readRecord(cpController, DCMD_BBU_GET_STATUS, status, ZprBbuStatus::SIZE, "Get BBU Status Failed.");
    if (read == 0)
        read = readRecord(cpController, DCMD_BBU_GET_DESIGN_INFO, design, ZprBbuDesignInfo::SIZE,
                          "Get BBU Design Info Failed.");
    return read;
}

int AdpBbuCp::showProperties(CpController* cpController, AdpBbuPo*)
{
    uint8_t properties[ZprBbuProperties::SIZE];
    uint8_t status[ZprBbuStatus::SIZE];
    uint8_t design[ZprBbuDesignInfo::SIZE];
    // The type comes from the status record; the transparent-learn and modes-supported values come
    // from the design record.
    if (const int read = readSettingsRecords(cpController, properties, status, design))
        return read;
    ZprBbuDesignInfo designInfo(design, sizeof design);
    printProperties(ZprBbuProperties(properties, sizeof properties), ZprBbuStatus(status, sizeof status).type(),
                    designInfo.transparentLearn(), designInfo.modesSupported());
    return 0;
}

void AdpBbuCp::printProperties(const ZprBbuProperties& properties, uint8_t batteryType, uint8_t transparentLearn,
                               bool modesSupported)
{
    char nextLearn[TEXT_SIZE];
    // The next learn time is shown only while auto-learn is enabled; in warn or disabled mode it
    // is "None".
    if (properties.autoLearnMode() == ZprBbuProperties::AUTO_LEARN_ENABLED)
        formatControllerTime(properties.nextLearnTime(), nextLearn, sizeof nextLearn);
    else
        std::snprintf(nextLearn, sizeof nextLearn, "%s", "None");
    // The period in seconds becomes whole days, truncated: 604800 gives 7, and 100000 gives 1.
    printMessage(MSG_BBU_PROPERTIES, static_cast<int>(adapterNumber),
                 static_cast<unsigned long>(properties.autoLearnPeriod() / 86400u), nextLearn,
                 static_cast<int>(properties.learnDelayInterval()),
                 learnModeText(properties.autoLearnMode(), transparentLearn));
    // The BBU mode line appears only for type 5 when the design record says modes are supported.
    if (batteryType == 5 && modesSupported)
        printFormatted("%s%d\n", "  BBU Mode = ", properties.bbuMode());
}

int AdpBbuCp::showChargeTime(CpController* cpController, AdpBbuPo*)
{
    bool noFullChargeTime = false;
    // The OEM read comes first; its failure ends the display before the status read.
    const int oemRead = readNoFullChargeTimeOem(cpController, &noFullChargeTime);
    if (oemRead != 0)
        return oemRead;
    uint8_t status[ZprBbuStatus::SIZE];
    if (const int read = readRecord(cpController, DCMD_BBU_GET_STATUS, status, sizeof status, "Get BBU ChargeTime Failed.")) {
        // A failed status read still ends the line after its message.
        printMessage(MSG_NEWLINE);
        return read;
    }
    // For example: 0 hours on the OEM's controller reads "N/A", 48 reads "48 hours", and 49 reads
    // "48 hours +".
    uint8_t hours = ZprBbuStatus(status, sizeof status).chargeTimeHours();
    if (noFullChargeTime && hours == 0)
        printMessage(MSG_TEXT, "  Battery backup charge time : N/A");
    else if (hours <= MAX_CHARGE_HOURS)
        printFormatted("%s%d hours", "  Battery backup charge time : ", hours);
    else
        printMessage(MSG_TEXT, "  Battery backup charge time : 48 hours +");
    printMessage(MSG_NEWLINE);
    return 0;
}

int AdpBbuCp::showGasGaugeData(CpController* cpController, AdpBbuPo* request)
{
    // The mailbox holds the read command, the requested offset masked to MAILBOX_OFFSET_MASK, and
    // the byte count as given.
    const uint32_t mailbox[3] = {ZprBbuGasGaugeRead::MAILBOX_READ,
                                 request->getOffset() & ZprBbuGasGaugeRead::MAILBOX_OFFSET_MASK,
                                 request->getByteCount()};
    uint8_t reply[ZprBbuGasGaugeRead::REPLY_SIZE] = {};
    int status = sendPrivateDcmdWithMailbox(cpController, DCMD_ADP_BBU_RAW_READ, mailbox, reply, sizeof reply);
    // A failed read has no value: the zeroed reply would pass for one.
    if (status != 0) {
        printAdapterText("Get BBU GasGauge Data Failed.");
        return status;
    }
    printMessage(MSG_ADAPTER_HEADER, static_cast<int>(adapterNumber));
    printMessage(MSG_TEXT, "Data Received (in decimal) = ");
    printMessage(MSG_DECIMAL, static_cast<int>(ZprBbuGasGaugeRead(reply, sizeof reply).value()));
    printMessage(MSG_NEWLINE);
    // The status is 0 here, because every failure returned above.
    return status;
}
