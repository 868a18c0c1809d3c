/*
 * Runs two adapter commands: the BIOS settings command and the auto-rebuild command. AdpBiosCp
 * first reads the controller information, to learn whether the ignore-error and safe modes are
 * allowed. It then reads the whole BIOS data block into its biosData member, and either prints it
 * or changes one byte chosen from the SETTINGS table and writes the whole block back.
 * AdpAutoRbldCp reads or sets the auto-rebuild flag through the Adapter, then reloads and commits
 * the adapter properties. Both command classes get a CpRegistration object at the end of the file.
 */
#include "CpMgmt/CmdPro/Adapter/AdpBiosCp.h"

#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"

namespace {

// The messages of one group of BIOS settings: already set, set, failed; each takes the name
// text and the adapter number.
struct SettingMessages {
    uint32_t already;
    uint32_t done;
    uint32_t failed;
};

// The BIOS switch and the error mode share one already-set message, so both print it with the
// setting's name text.
const SettingMessages BIOS_SWITCH = {MSG_BIOS_ALREADY, MSG_BIOS_SET, MSG_BIOS_SET_FAILED};
const SettingMessages BIOS_ERROR_MODE = {MSG_BIOS_ALREADY, MSG_BIOS_ERROR_MODE_SET, MSG_BIOS_ERROR_MODE_FAILED};
const SettingMessages AUTO_SELECT_BOOT = {MSG_AUTO_SELECT_BOOT_ALREADY, MSG_AUTO_SELECT_BOOT_SET,
                                          MSG_AUTO_SELECT_BOOT_FAILED};

// Each setting action word: the BIOS-data byte it sets and to what, whether it needs the
// controller's permission for the ignore-error and safe modes, its texts and messages.
struct BiosSetting {
    unsigned short action;
    size_t offset;
    uint8_t value;
    bool needsHeadlessModes;
    const char* name;
    const char* failureName;
    const SettingMessages* messages;
};

// The byte at BIOS_DISABLED holds a disabled flag, so TOKEN_ENABLE writes 0 and TOKEN_DISABLE
// writes 1. The error-handling values 0 to 3 follow the order of ERROR_MODE_TEXTS.
const BiosSetting SETTINGS[] = {
    {TOKEN_ENABLE, ZprBiosData::BIOS_DISABLED, 0, false, "Enabled", "Enable", &BIOS_SWITCH},
    {TOKEN_DISABLE, ZprBiosData::BIOS_DISABLED, 1, false, "Disabled", "Disable", &BIOS_SWITCH},
    {TOKEN_STOPONERROR, ZprBiosData::ERROR_HANDLING, 0, false, "Stop On Error", "Stop On Error", &BIOS_ERROR_MODE},
    {TOKEN_BYPASSERROR, ZprBiosData::ERROR_HANDLING, 1, false, "Bypass Error", "Bypass Error", &BIOS_ERROR_MODE},
    {TOKEN_HEADLESSCONTINUEONERROR, ZprBiosData::ERROR_HANDLING, 2, true, "Ignore Error", "Ignore Error",
     &BIOS_ERROR_MODE},
    {TOKEN_HEADLESSAFEMODE, ZprBiosData::ERROR_HANDLING, 3, true, "Safe Mode", "Safe Mode", &BIOS_ERROR_MODE},
    {TOKEN_ENBLAUTOSELECTBOOTLD, ZprBiosData::AUTO_SELECT_BOOT, 1, false, "Enabled", "Enable", &AUTO_SELECT_BOOT},
    {TOKEN_DSBLAUTOSELECTBOOTLD, ZprBiosData::AUTO_SELECT_BOOT, 0, false, "Disabled", "Disable", &AUTO_SELECT_BOOT},
};

// What the BIOS does on an error, by error-handling mode 0 to 3.
const char* const ERROR_MODE_TEXTS[] = {"Stop on", "Bypass", "Ignore", "Safe Mode"};

// Callers pass whether the feature is on, worked out from a disabled flag, as in disabled == 0.
const char* enabledText(bool enabled)
{
    return enabled ? "Enabled" : "Disabled";
}

}  // namespace

AdpBiosCp::AdpBiosCp()
{
    // Zeroed so the buffer holds defined bytes before process fills it from the controller.
    memset(biosData, 0, sizeof biosData);
}

int AdpBiosCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<AdpBiosParsedObject> start(cpController, request, "AdpBiosCp::process(): PoPtr...");
    if (!start)
        return start.result();
    AdpBiosParsedObject* own = start.request();
    const uint8_t adapterNumber = start.number();

    uint8_t info[ZprControllerInfo::SIZE] = {};
    int status = sendDcmd(cpController, DCMD_ADP_GET_INFO, info);
    if (status != 0)
        return start.failed(INFO_READ_NAME, status);
    // Worked out before the BIOS read; only change uses it, and only for entries marked as needing
    // headless modes.
    const bool headlessAllowed = ZprControllerInfo(info, sizeof info).biosHeadlessModesAllowed();

    // The command's own line names the read; the run ends with its status, nothing is written.
    status = sendBiosDcmd(cpController, DCMD_ADP_BIOS_GET_DATA, biosData);
    if (status != 0) {
        // A failed read prints the message with the adapter number and returns the read's own
        // status unchanged.
        printMessage(MSG_GET_DATA_FAILED, static_cast<int>(adapterNumber));
        return status;
    }
    if (own->getAction() == TOKEN_DISPLAY) {
        display(adapterNumber);
        return 0;
    }
    return change(cpController, own->getAction(), adapterNumber, headlessAllowed);
}

void AdpBiosCp::display(uint8_t adapterNumber)
{
    // The view covers the bytes loaded by process, so display must run only after a successful
    // read.
    const ZprBiosData bios(biosData, sizeof biosData);
    printMessage(MSG_BIOS_STATE, static_cast<int>(adapterNumber), enabledText(bios.biosDisabled() == 0));
    const uint8_t mode = bios.errorHandling();
    // A mode outside 0 to 3, such as 4, prints no error-mode line; the other two lines still
    // print.
    if (mode < sizeof ERROR_MODE_TEXTS / sizeof ERROR_MODE_TEXTS[0])
        printMessage(MSG_BIOS_ERROR_MODE, ERROR_MODE_TEXTS[mode]);
    // Any nonzero byte at the auto-select-boot offset counts as enabled.
    printMessage(MSG_AUTO_SELECT_BOOT_STATE, static_cast<int>(adapterNumber),
                 enabledText(bios.view().u8(ZprBiosData::AUTO_SELECT_BOOT) != 0));
}

int AdpBiosCp::change(CpController* cpController, unsigned short action, uint8_t adapterNumber, bool headlessAllowed)
{
    const BiosSetting* setting = nullptr;
    // The loop keeps the last matching entry; each action word appears once in SETTINGS.
    for (const BiosSetting& s : SETTINGS)
        if (s.action == action)
            setting = &s;
    // Another action word changes nothing.
    if (setting == nullptr)
        return 0;
    LeView bytes(biosData, sizeof biosData);
    // This check comes before the headless permission check. So asking for Ignore Error when the
    // byte is already 2 reports it as already set, even if the controller does not allow it.
    if (bytes.u8(setting->offset) == setting->value) {
        printMessage(setting->messages->already, setting->name, static_cast<int>(adapterNumber));
        return 0;
    }
    // Refused without a message, and before the buffer is touched.
    if (setting->needsHeadlessModes && !headlessAllowed)
        return -1;
    // The byte is set in biosData before the write, so after a failed write the member still holds
    // the new value.
    bytes.setU8(setting->offset, setting->value);
    if (sendBiosDcmd(cpController, DCMD_ADP_BIOS_SET_DATA, biosData) != 0) {
        printMessage(setting->messages->failed, setting->failureName, static_cast<int>(adapterNumber));
        return -1;
    }
    printMessage(setting->messages->done, setting->name, static_cast<int>(adapterNumber));
    return 0;
}

// ---------------------------------------------------------------------------------------------

int AdpAutoRbldCp::process(CpController* cpController, ParsedObject* request)
{
    // CP_NEEDS_MODEL_ADAPTER makes start supply the Adapter used below.
    CpStart<AdpAutoRbldParsedObject> start(cpController, request, "AdpAutoRbldCp::process(): PoPtr...",
                                           CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    Adapter* adapter = start.adapter();

    const unsigned short action = start.request()->getAction();
    if (action == TOKEN_DISPLAY) {
        uint8_t disabled = 0;
        if (const int read = adapter->getAutoRebuildDisabled(&disabled)) {
            printMessage(MSG_GET_DATA_FAILED, static_cast<int>(adapterNumber));
            return read;
        }
        printMessage(MSG_AUTO_REBUILD_STATE, static_cast<int>(adapterNumber), enabledText(disabled == 0));
        return 0;
    }
    // Only enable and disable change the flag; any other word prints the invalid-option message.
    if (action != TOKEN_ENABLE && action != TOKEN_DISABLE) {
        printMessage(MSG_INVALID_OPTION);
        return -1;
    }
    // Passed by pointer to the setter; the final message is built from this variable after the
    // setter has run.
    uint8_t disabled = action == TOKEN_DISABLE ? 1 : 0;
    // The setter reads the controller properties first; a failed read changes and sends nothing
    // and ends the command with its status.
    if (const int read = adapter->setAutoRebuildDisabled(&disabled)) {
        printMessage(MSG_SET_DATA_FAILED, static_cast<int>(adapterNumber));
        return read;
    }
    // The record was read by the setter; a failure here is reported and the commit still tried.
    if (adapter->loadProperties() != 0)
        printMessage(MSG_SET_DATA_FAILED, static_cast<int>(adapterNumber));
    // A failed commit returns -1, not the commit's own status.
    if (adapter->commitProperties() != 0) {
        printMessage(MSG_SET_DATA_FAILED, static_cast<int>(adapterNumber));
        return -1;
    }
    printMessage(MSG_AUTO_REBUILD_STATE, static_cast<int>(adapterNumber), enabledText(disabled == 0));
    return 0;
}

namespace {

// Namespace-scope objects, built during static initialisation, one for each command class in this
// file.
const CpRegistration<AdpBiosCp> biosRegistration;
const CpRegistration<AdpAutoRbldCp> autoRebuildRegistration;

}  // namespace
