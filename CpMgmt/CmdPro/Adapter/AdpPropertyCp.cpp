/*
 * Shows one controller property and runs the common steps of changing one, by looking the property
 * code up in tables. process reads the controller information once and fills a PropertyRun. It
 * refuses codes whose capability bit is clear, then hands the run to show or change. show tries
 * the special rows first and then the single-value rows. change loads the properties, lets
 * changePropertyRow edit the loaded copy and commits it once. A row that has already printed its
 * own failure sets run.endNow, and that suppresses the generic failure line.
 */
#include "CpMgmt/CmdPro/Adapter/AdpPropertyCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/Adapter/AdpPropertyWords.h"
#include "CpMgmt/CmdPro/VirtualDrive/WriteBackCheck.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/Cmd/Adapter/AdpPropertyParser.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuStatus.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProgressBlock.h"

namespace {

typedef ZprControllerInfo Info;

// The codes that need a capability before anything else, with the line that refuses them.
struct CapabilityGate {
    unsigned short code;
    size_t offset;
    unsigned bit;
    const char* refusal;
};

// Every code here is checked in process before show or change. A code may also have a show row,
// which then runs only when the bit is set.
const CapabilityGate CAPABILITY_GATES[] = {
    {TOKEN_DEFAULTLDPSPOLICY, Info::LD_FEATURES, Info::LD_POWER_SAVING_BIT, "Adapter does not support Power savings on logical drives.\n"},
    {TOKEN_DISABLELDPS, Info::LD_FEATURES, Info::LD_POWER_SAVING_BIT, "Adapter does not support Power savings on logical drives.\n"},
    {TOKEN_SPINUPENCDRVCNT, Info::LD_FEATURES, Info::LD_POWER_SAVING_BIT, "Adapter does not support Power savings on logical drives.\n"},
    {TOKEN_SPINUPENCDELAY, Info::LD_FEATURES, Info::LD_POWER_SAVING_BIT, "Adapter does not support Power savings on logical drives.\n"},
    {TOKEN_DISABLELDPSINTERVAL, Info::LD_FEATURES, Info::LD_POWER_SAVING_BIT, "Adapter does not support Power savings on logical drives.\n"},
    {TOKEN_DISABLELDPSTIME, Info::LD_FEATURES, Info::LD_POWER_SAVING_BIT, "Adapter does not support Power savings on logical drives.\n"},
    {TOKEN_ENBL_E_GHSP, Info::SPARE_FEATURES, Info::EMERGENCY_SPARES_BIT, "Adapter does not support Emergency Spare.\n"},
    {TOKEN_ENBL_E_UG, Info::SPARE_FEATURES, Info::EMERGENCY_SPARES_BIT, "Adapter does not support Emergency Spare.\n"},
    {TOKEN_ENBL_E_SMARTER, Info::SPARE_FEATURES, Info::EMERGENCY_SPARES_BIT, "Adapter does not support Emergency Spare.\n"},
};

// Whether the row of the code reads the controller information that the processor reads first:
// a capability gate, the tuning mode rows, and the change of patrol read on SSDs.
bool readsControllerInfo(unsigned short code, bool show)
{
    // Every gate code reads the information. So do the two tuning codes, and the SSD patrol read
    // code, but only when it is changed, not shown.
    for (const CapabilityGate& gate : CAPABILITY_GATES)
        if (gate.code == code)
            return true;
    return code == TOKEN_PERFMODE || code == TOKEN_PERFMODEVALUES || (!show && code == TOKEN_SUPPORTSSDPATROLREAD);
}

// ---------------------------------------------------------------------------------------------
// The show rows that read one value and print it in one line.

// Reads one value of the adapter element into 32 bits.
typedef int (*ValueReader)(Adapter* adapter, uint32_t* value);

// Reads into the getter's own type, zero-initialized, and widens into *value only on success; a
// failed read leaves *value untouched.
template <class T, int (Adapter::*Get)(T*)>
int readValue(Adapter* adapter, uint32_t* value)
{
    T read = 0;
    const int status = (adapter->*Get)(&read);
    if (status == 0)
        *value = read;
    return status;
}

// Builds the ValueReader for a getter of the given native type.
#define READ(type, getter) &readValue<type, &Adapter::getter>

struct ShowRow {
    unsigned short code;
    ValueReader read;
    uint32_t message;              // "Adapter %d: ..." with the number or the word
    const PropertyWords* words;    // null: the number itself
    // Checked by propertyNeedMet before the value is read.
    PropertyNeed need;
};

// Searched only after SPECIAL_SHOW_ROWS, and the first matching code wins.
const ShowRow SHOW_ROWS[] = {
    {TOKEN_ENBL_JBOD, READ(uint32_t, getJbodEnabled), MSG_PROP_JBOD, &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_REBUILDRATE, READ(uint8_t, getRebuildRate), MSG_PROP_REBUILD_RATE, nullptr, PropertyNeed::NONE},
    {TOKEN_PATROLREADRATE, READ(uint8_t, getPatrolReadRate), MSG_PROP_PATROL_READ_RATE, nullptr, PropertyNeed::NONE},
    {TOKEN_BGIRATE, READ(uint8_t, getBgiRate), MSG_PROP_BGI_RATE, nullptr, PropertyNeed::NONE},
    {TOKEN_CCRATE, READ(uint8_t, getCheckConsistencyRate), MSG_PROP_CC_RATE, nullptr, PropertyNeed::NONE},
    {TOKEN_RECONRATE, READ(uint8_t, getReconstructionRate), MSG_PROP_RECON_RATE, nullptr, PropertyNeed::NONE},
    {TOKEN_SPINUPDRVCNT, READ(uint8_t, getSpinupDriveCount), MSG_PROP_SPINUP_COUNT, nullptr, PropertyNeed::NONE},
    {TOKEN_SPINUPDELAY, READ(uint8_t, getSpinupDelay), MSG_PROP_SPINUP_DELAY, nullptr, PropertyNeed::NONE},
    {TOKEN_COERCIONMODE, READ(uint8_t, getCoercionMode), MSG_PROP_COERCION, &COERCION_WORDS, PropertyNeed::NONE},
    {TOKEN_PREDFAILPOLLINT, READ(uint16_t, getPredictiveFailPollInterval), MSG_PROP_PRED_FAIL_POLL, nullptr,
     PropertyNeed::NONE},
    {TOKEN_CLUSTERENABLE, READ(uint8_t, getClusterEnable), MSG_PROP_CLUSTER, &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_CACHEFLUSH, READ(uint8_t, getCacheFlushInterval), MSG_PROP_CACHE_FLUSH, nullptr, PropertyNeed::NONE},
    {AdpPropertyParser::PROPERTY_ALARM, READ(uint8_t, getAlarmState), MSG_PROP_ALARM, &ALARM_SHOW_WORDS,
     PropertyNeed::NONE},
    {TOKEN_BATWARNDISABLE, READ(uint8_t, getBatteryWarningDisabled), MSG_PROP_BATTERY_WARNING, &DISABLED_WORDS,
     PropertyNeed::NONE},
    {TOKEN_ECCBUCKETSIZE, READ(uint8_t, getEccBucketSize), MSG_PROP_ECC_SIZE, nullptr, PropertyNeed::NONE},
    {TOKEN_ECCBUCKETLEAKRATE, READ(uint16_t, getEccBucketLeakRate), MSG_PROP_ECC_LEAK_RATE, nullptr, PropertyNeed::NONE},
    {TOKEN_ECCBUCKETCOUNT, READ(uint16_t, getEccBucketCount), MSG_PROP_ECC_COUNT, nullptr, PropertyNeed::NONE},
    {TOKEN_ABORTCCONERROR, READ(uint8_t, getAbortCcOnError), MSG_PROP_ABORT_CC, nullptr, PropertyNeed::NONE},
    {TOKEN_AUTODTBACKPLANEDISABLE, READ(uint8_t, getAutoDetectBackplaneDisabled), MSG_PROP_BACKPLANE,
     &BACKPLANE_WORDS, PropertyNeed::NONE},
    {TOKEN_DISABLEONLINECTRLRESET, READ(uint8_t, getOnlineControllerReset), MSG_PROP_ONLINE_RESET, &DISABLED_WORDS,
     PropertyNeed::NONE},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, READ(uint8_t, getBootWithPinnedCache), MSG_PROP_BOOT_PINNED_CACHE,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_RSTRHOTSPAREONINSERT, READ(uint8_t, getRestoreHotSpareOnInsertion), MSG_PROP_RESTORE_HOT_SPARE,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_SSD_SMART_CPYBKENABLE, READ(uint32_t, getSsdSmartCopybackEnabled), MSG_PROP_SSD_SMART_COPYBACK,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_ENBLSPINDNUNCFGDRV, READ(uint32_t, getSpinDownUnconfiguredDrives), MSG_PROP_SPIN_DOWN_UNCONFIGURED,
     &ENABLED_WORDS, PropertyNeed::SPIN_DOWN},
    {TOKEN_MAINT_PD_FAIL_HIST_ENBL, READ(uint8_t, getMaintainPdFailHistory), MSG_PROP_PD_FAIL_HISTORY,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_PRCORRECTUNCFGDAREAS, READ(uint32_t, getPatrolReadCorrectsUnconfigured), MSG_PROP_PR_CORRECT_UNCONFIGURED,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_DSBLSPINDNHOTSPARE, READ(uint32_t, getSpinDownHotSpares), MSG_PROP_SPIN_DOWN_HOT_SPARES, &DISABLED_WORDS,
     PropertyNeed::SPIN_DOWN},
    {TOKEN_SPINDOWNTIME, READ(uint16_t, getSpinDownTime), MSG_PROP_SPIN_DOWN_TIME, nullptr, PropertyNeed::SPIN_DOWN},
    {TOKEN_EXPOSE_ENCL_DEV_ENBL, READ(uint8_t, getExposeEnclosureDevices), MSG_PROP_EXPOSE_ENCLOSURES,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_DEFAULT_VIEW_SPACE, READ(uint8_t, getDefaultViewSpace), MSG_PROP_VIEW_SPACE, nullptr, PropertyNeed::NONE},
    {TOKEN_AUTO_SNAPSHOT_SPACE, READ(uint8_t, getAutoSnapshotSpace), MSG_PROP_AUTO_SNAPSHOT_SPACE, nullptr,
     PropertyNeed::NONE},
    {TOKEN_DEFAULT_SNAPSHOT_SPACE, READ(uint8_t, getDefaultSnapshotSpace), MSG_PROP_SNAPSHOT_SPACE, nullptr,
     PropertyNeed::NONE},
    {TOKEN_USE_DISK_ACTIVITY_FOR_LOCATE, READ(uint8_t, getUseDiskActivityForLocate), MSG_PROP_LOCATE_ACTIVITY,
     &ENABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_CPYBKENABLE, READ(uint32_t, getCopybackDisabled), MSG_PROP_COPYBACK, &DISABLED_WORDS, PropertyNeed::NONE},
    {TOKEN_SMART_CPYBKENABLE, READ(uint32_t, getSmartCopybackEnabled), MSG_PROP_SMART_COPYBACK, &ENABLED_WORDS,
     PropertyNeed::NONE},
    {TOKEN_LOADBALANCE, READ(uint32_t, getLoadBalanceMode), MSG_PROP_LOAD_BALANCE, &LOAD_BALANCE_SHOW_WORDS,
     PropertyNeed::NONE},
    {TOKEN_USEFDEONLYENCRYPT, READ(uint32_t, getUseFdeOnlyEncryption), MSG_PROP_FDE_ONLY, &ENABLED_WORDS,
     PropertyNeed::NONE},
    {TOKEN_SPINUPENCDRVCNT, READ(uint8_t, getSpinupEnclosureDriveCount), MSG_PROP_ENCLOSURE_SPINUP_COUNT, nullptr,
     PropertyNeed::NONE},
    {TOKEN_SPINUPENCDELAY, READ(uint8_t, getSpinupEnclosureDelay), MSG_PROP_ENCLOSURE_SPINUP_DELAY, nullptr,
     PropertyNeed::NONE},
    {TOKEN_DISABLELDPSINTERVAL, READ(uint8_t, getLdPowerSavingDisabledInterval), MSG_PROP_PS_DISABLED_INTERVAL,
     nullptr, PropertyNeed::NONE},
    {TOKEN_PREVENTPIIMPORT, READ(uint8_t, getPreventPiImport), MSG_PROP_PREVENT_PI_IMPORT, &ENABLED_WORDS,
     PropertyNeed::NONE},
    {TOKEN_ENBLPI, READ(uint8_t, getPiEnabled), MSG_PROP_PI, &ENABLED_WORDS, PropertyNeed::PI},
    {TOKEN_SUPPORTSSDPATROLREAD, READ(uint8_t, getPatrolReadOnSsd), MSG_PROP_SSD_PATROL_READ, &ENABLED_WORDS,
     PropertyNeed::NONE},
    {TOKEN_FORCESGPIO, READ(uint8_t, getForceSgpio), MSG_PROP_FORCE_SGPIO, &ENABLED_WORDS, PropertyNeed::NONE},
    {AdpPropertyParser::PROPERTY_NCQ, READ(uint32_t, getNcqDisabled), MSG_PROP_NCQ, &DISABLED_WORDS,
     PropertyNeed::NONE},
    {AdpPropertyParser::PROPERTY_AUTO_ENHANCED_IMPORT, READ(uint32_t, getAutoEnhancedImport),
     MSG_PROP_AUTO_ENHANCED_IMPORT, &ENABLED_WORDS, PropertyNeed::NONE},
};

#undef READ

int showValue(PropertyRun& run, const ShowRow& row)
{
    int status = 0;
    // When the need is not met, the status propertyNeedMet stored is returned and nothing is read
    // or printed.
    if (!propertyNeedMet(run, row.need, &status))
        return status;
    uint32_t value = 0;
    status = row.read(run.adapter, &value);
    if (status != 0)
        return status;
    const int adapter = static_cast<int>(run.adapterNumber);
    // A row with words prints the word chosen for the value; otherwise it prints the value as an
    // int.
    if (row.words != nullptr)
        printMessage(row.message, adapter, propertyWord(*row.words, value));
    else
        printMessage(row.message, adapter, static_cast<int>(value));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The show rows of their own.

int showCacheBypass(PropertyRun&, int provisional)
{
    // Nothing is read here, so the provisional status, the information read's status, becomes the
    // row's result.
    printMessage(MSG_TEXT, "Not Supported\n");
    return provisional;
}

int showWriteBack(PropertyRun& run, int)
{
    bool possible = false;
    // A nonzero status here ends the command with the read's own line; the possible flag is then
    // not used.
    if (const int status = readWriteBackPossible(run.cpController, &possible)) {
        // The line naming the read is said; neither answer is.
        run.endNow = true;
        return status;
    }
    printMessage(possible ? MSG_PROP_WRITE_BACK_POSSIBLE : MSG_PROP_WRITE_BACK_NOT_POSSIBLE,
                 static_cast<int>(run.adapterNumber));
    return 0;
}

int showPowerSavingPolicy(PropertyRun& run, int)
{
    uint8_t policy = 0;
    const int status = run.adapter->getDefaultLdPowerSavingPolicy(&policy);
    if (status != 0)
        return status;
    uint8_t withoutCache = 0;
    // The without-cache support is asked only for that one policy, and a failed query counts as
    // not supported.
    if (policy == POWER_SAVE_MAXIMUM_WITHOUT_CACHING && run.adapter->isMaxPowerSavingWithoutCacheSupported(&withoutCache) != 0)
        withoutCache = 0;
    printMessage(MSG_PROP_PS_POLICY, static_cast<int>(run.adapterNumber), powerSavingPolicyText(policy, withoutCache != 0));
    return 0;
}

int showPowerSavingTime(PropertyRun& run, int)
{
    uint16_t minutes = 0;
    const int status = run.adapter->getLdPowerSavingDisabledTime(&minutes);
    if (status == 0)
        printMessage(MSG_PROP_PS_DISABLED_TIME, static_cast<int>(run.adapterNumber), minutes / 60, minutes % 60);
    return status;
}

int showDpm(PropertyRun& run, int)
{
    uint8_t enabled = 0;
    // Only the enabled flag is asked for; the second output is passed as null.
    const int status = run.adapter->getDpmConfiguration(&enabled, nullptr);
    if (status == 0)
        printMessage(MSG_PROP_DPM, propertyWord(ENABLED_WORDS, enabled), static_cast<int>(run.adapterNumber));
    return status;
}

// Global hot spare and unconfigured good drive as emergency spares, in one text.
int showEmergencySpares(PropertyRun& run, int provisional)
{
    uint8_t supported = 0;
    // An unsupported or unreadable capability prints nothing and passes the provisional status
    // through.
    if (run.adapter->isEmergencySpareSupported(&supported) != 0 || supported == 0)
        return provisional;
    uint8_t global = 0;
    uint8_t unconfigured = 0;
    const int status = run.adapter->getEmergencyGlobalHotSpare(&global);
    const int otherStatus = run.adapter->getEmergencyUnconfiguredGoodSpare(&unconfigured);
    // The line prints when either read succeeds, and a failed read counts as not set. The result
    // is the global read's status alone: a failed global read with a good unconfigured read prints
    // a line and still returns the failure.
    if (status == 0 || otherStatus == 0) {
        const bool g = status == 0 && global != 0;
        const bool u = otherStatus == 0 && unconfigured != 0;
        const char* text = g && u ? "Emergency Spare : Unconfigured Good & Global HotSpare"
                           : g    ? "Emergency Spare : Global HotSpare"
                           : u    ? "Emergency Spare : Unconfigured Good"
                                  : "Emergency Spare : None";
        printMessage(MSG_TEXT, text);
    }
    return status;
}

int showEmergencySpareForSmarter(PropertyRun& run, int provisional)
{
    uint8_t supported = 0;
    if (run.adapter->isEmergencySpareSupported(&supported) != 0 || supported == 0)
        return provisional;
    uint8_t enabled = 0;
    const int status = run.adapter->getEmergencySpareForSmarter(&enabled);
    if (status == 0) {
        // snprintf truncates to the 64 bytes and always terminates the line.
        char line[64];
        snprintf(line, sizeof line, "%s %s", "Emergency Spare For SMARTer:", propertyWord(ENABLED_WORDS, enabled));
        printMessage(MSG_TEXT, line);
        printMessage(MSG_NEWLINE);
    }
    return status;
}

bool perfTuningSupported(PropertyRun& run)
{
    // A missing tuning bit prints its own line and sets endNow, so show adds no generic failure
    // line; callers then return -1.
    if (propertyCapability(run, Info::SPARE_FEATURES, Info::PERF_TUNING_BIT))
        return true;
    printMessage(MSG_TEXT, "Fw Not Support Perf Tuning\n");
    run.endNow = true;
    return false;
}

int showPerfMode(PropertyRun& run, int provisional)
{
    if (!perfTuningSupported(run))
        return -1;
    // Only the low two bits count. Values 2 and 3 print nothing, and the provisional status is
    // returned.
    const uint8_t mode = static_cast<uint8_t>(run.info[Info::PERF_TUNED_MODE] & 0x03);
    if (mode == 0)
        printMessage(MSG_TEXT, "Perf Tuned Mode : Best IOPS\n");
    else if (mode == 1)
        printMessage(MSG_TEXT, "Perf Tuned Mode : Least Latency\n");
    return provisional;
}

int showPerfModeValues(PropertyRun& run, int provisional)
{
    if (!perfTuningSupported(run))
        return -1;
    // OEM 2 labels the second value as a latency.
    const bool latency = run.oemId == PROPERTY_OEM_LATENCY;
    int status = provisional;
    for (uint8_t mode = 0; mode < 2; ++mode) {
        // 255 is what prints if the getter succeeds without writing an output.
        uint8_t flushLines = 255;
        uint8_t second = 255;
        status = run.adapter->getPerfModeValues(mode, &flushLines, &second);
        if (status != 0) {
            // A mode whose values cannot be read is named, never left out in silence.
            run.endNow = true;
            // A failed mode read stops the loop. Earlier mode lines stay printed, and the
            // unreadable-information line gives the result.
            return controllerInfoUnreadable(run.adapterNumber, status);
        }
        char line[96];
        // The second value is scaled by the OEM wording: a raw 4 prints as 100 ms of latency, or
        // as 40 I/Os otherwise.
        snprintf(line, sizeof line, "Perf Tuned Mode : %d, %s = %d, %s = %d\n", static_cast<int>(mode),
                 " Max Flush lines", static_cast<int>(flushLines), latency ? " Max PD I/O Latency(ms)" : " Number Order IOs ",
                 second * (latency ? 25 : 10));
        printMessage(MSG_TEXT, line);
    }
    return status;
}

// A row with its own show function, which gets the provisional status and may return it unchanged.
struct SpecialShowRow {
    unsigned short code;
    int (*show)(PropertyRun& run, int provisional);
};

const SpecialShowRow SPECIAL_SHOW_ROWS[] = {
    {TOKEN_DSBL_CACHEBYPASS, showCacheBypass},
    {TOKEN_WBSUPPORT, showWriteBack},
    {TOKEN_DEFAULTLDPSPOLICY, showPowerSavingPolicy},
    {TOKEN_DISABLELDPSTIME, showPowerSavingTime},
    {TOKEN_DPMENABLE, showDpm},
    {TOKEN_ENBL_E_GHSP, showEmergencySpares},
    {TOKEN_ENBL_E_UG, showEmergencySpares},
    {TOKEN_ENBL_E_SMARTER, showEmergencySpareForSmarter},
    {TOKEN_PERFMODE, showPerfMode},
    {TOKEN_PERFMODEVALUES, showPerfModeValues},
};

}  // namespace

// Any null info, an offset past the record or a bit of 8 or more counts as absent. For a byte of
// 0x05, bit 2 is set and bit 1 is not.
bool propertyCapability(const PropertyRun& run, size_t offset, unsigned bit)
{
    return run.info != nullptr && offset < run.infoSize && bit < 8 && ((run.info[offset] >> bit) & 1u) != 0;
}

bool showPropertyRow(PropertyRun& run, unsigned short code, int* status)
{
    // Only special rows see the provisional status; showValue starts from its own status.
    const int provisional = *status;
    for (const SpecialShowRow& row : SPECIAL_SHOW_ROWS)
        if (row.code == code) {
            *status = row.show(run, provisional);
            return true;
        }
    for (const ShowRow& row : SHOW_ROWS)
        if (row.code == code) {
            *status = showValue(run, row);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------

int AdpPropertyCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<AdpPropertyPo> start(cpController, request, "AdpPropertyPo *", CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    AdpPropertyPo* own = start.request();
    // The code picks the table row, and the command token later picks show or change.
    const unsigned short code = own->getProperty();
    const uint8_t adapterNumber = start.number();
    Adapter* adapter = start.adapter();

    // Zero-initialized, so a short or failed read leaves clear bits rather than garbage.
    uint8_t info[Info::SIZE] = {};
    int status = sendDcmd(cpController, DCMD_ADP_GET_INFO, info);
    // A failed read leaves every capability bit clear. A property whose row reads the record
    // cannot be judged then: the read is named, never taken for "not supported" (before any
    // other read, so that its status stays the command's).
    if (status != 0) {
        memset(info, 0, sizeof info);
        // The flag tells readsControllerInfo whether this is a show, which decides the SSD patrol
        // read case.
        if (readsControllerInfo(code, own->getCommandToken() == TOKEN_GET_ADPPROPERTY))
            return controllerInfoUnreadable(adapterNumber, status);
    }
    // Follows PropertyRun's field order: oemId starts at 0, endNow false and setText empty.
    PropertyRun run = {cpController, adapter, own, adapterNumber, 0, info, sizeof info, false, {0}};
    bool oemPresent = false;
    // A failed OEM read, or no OEM data, leaves oemId at 0, which counts as not the latency OEM.
    if (adapter->getOemId(&run.oemId, &oemPresent) != 0 || !oemPresent)
        run.oemId = 0;

    // A failed information read has already returned for every gate code, so these checks only see
    // a real record.
    for (const CapabilityGate& gate : CAPABILITY_GATES)
        if (gate.code == code && !propertyCapability(run, gate.offset, gate.bit)) {
            printMessage(MSG_TEXT, gate.refusal);
            return -1;
        }
    if (own->getCommandToken() == TOKEN_GET_ADPPROPERTY)
        return show(run, code, status);
    return change(run, code);
}

int AdpPropertyCp::show(PropertyRun& run, unsigned short code, int provisional)
{
    int status = provisional;
    // An unknown code prints the invalid-option line, and then also the generic failure line,
    // since -1 is nonzero and endNow stays false.
    if (!showPropertyRow(run, code, &status)) {
        printMessage(MSG_INVALID_OPTION);
        status = -1;
    }
    if (run.endNow)
        return status;
    if (status != 0)
        printMessage(MSG_PROP_GET_FAILED, static_cast<int>(run.adapterNumber));
    return status;
}

int AdpPropertyCp::change(PropertyRun& run, unsigned short code)
{
    int status = run.adapter->loadProperties();
    if (status != 0) {
        // Nothing is changed without the properties the change is written into.
        printMessage(MSG_PROP_GET_FAILED, static_cast<int>(run.adapterNumber));
        return status;
    }
    // The row edits only the copy just loaded; nothing reaches the controller before
    // commitProperties.
    if (!changePropertyRow(run, code, &status)) {
        printMessage(MSG_INVALID_OPTION);
        status = -1;
    }
    if (run.endNow)
        return status;
    const int adapter = static_cast<int>(run.adapterNumber);
    if (status != 0) {
        // The change stays in the kept copy only: the controller keeps its old value.
        printMessage(MSG_PROP_SET_FAILED, adapter);
        return status;
    }
    // A failed commit returns -1, not the commit's own status.
    if (run.adapter->commitProperties() != 0) {
        printMessage(MSG_PROP_SET_FAILED, adapter);
        return -1;
    }
    // The cache bypass change prints no done line.
    if (code != TOKEN_DSBL_CACHEBYPASS)
        printMessage(MSG_PROP_SET_DONE, adapter, run.setText);
    return 0;
}

namespace {

// Its construction registers the processor for both the set and the get token.
const CpRegistration<AdpPropertyCp> registration;

}  // namespace
