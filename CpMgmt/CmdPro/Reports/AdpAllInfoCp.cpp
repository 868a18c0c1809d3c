/*
 * Collects the records behind the adapter information display and reads the POST delay out of the
 * controller's key=value texts. process opens the request on its controller and calls readRecords.
 * readRecords sends the controller reads in a fixed order into the object's buffers. An optional
 * read that fails is named, noted in a FirstFailure, and has its status kept in a member the
 * printers check. Only a failed defaults or information read stops the command before anything
 * prints. After that, printAdapterInfo works from the buffers and statuses alone, and the command
 * returns 0 or the first noted failure.
 */
#include "CpMgmt/CmdPro/Reports/AdpAllInfoCp.h"

#include <climits>
#include <cstring>

#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Output/PavaneLog.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcOemData.h"

namespace {

// postDelayFrom looks for this anywhere inside each key=value text, so a text that merely contains
// it also matches.
const char* const POST_DELAY_KEY = "delaySOD";
// The reads named when they fail (message 0x36017).
const char* const MFG_READ_NAME = "get manufacturing data";
const char* const TIME_READ_NAME = "get adapter time";
const char* const KEY_VALUES_READ_NAME = "get key values";
const char* const FRU_READ_NAME = "get FRU data";

// Used when the defaults' feature-level byte is 0. printDefaults shows the feature lines only
// above 64, so this level keeps them hidden.
const int FEATURE_LEVEL_BASE = 64;

// The decimal number at the start of a text: leading blanks, an optional sign, digits up to
// the first other character; no digits give 0; kept within int.
int decimalValue(const char* text, size_t length)
{
    size_t i = 0;
    while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX+1 keeps long digit runs from overflowing and still lets "-2147483648"
        // come out as INT_MIN. A positive value at the cap is cut back to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace

AdpAllInfoCp::AdpAllInfoCp()
    : clusterDisable(1), sasDisable(0), mfgStatus(0), oemStatus(0), biosStatus(0), timeStatus(0), fruStatus(0),
      keyValuesStatus(0), postDelaySeconds(DEFAULT_POST_DELAY)
{
    // Every buffer starts zeroed, so any record that is never filled is read as zeros by the
    // printers.
    std::memset(info, 0, sizeof info);
    std::memset(defaults, 0, sizeof defaults);
    std::memset(time, 0, sizeof time);
    std::memset(mfg, 0, sizeof mfg);
    std::memset(fru, 0, sizeof fru);
    std::memset(keyValues, 0, sizeof keyValues);
    std::memset(bios, 0, sizeof bios);
}

int AdpAllInfoCp::postDelayFrom(const ZprKeyValueBlock& block, int fallback)
{
    char text[ZprKeyValueBlock::SIZE + 1];
    // Walks the texts with firstText and nextText. A text of length 0 ends the walk, as does
    // reaching the end of the block.
    for (size_t at = block.firstText(); at < block.view().size();) {
        size_t length = block.textLength(at);
        if (length == 0)
            break;
        for (size_t i = 0; i < length; ++i)
            text[i] = block.charAt(at + i);
        text[length] = '\0';
        // Copies the text and NUL-terminates it so strstr and the scans below work on a C string.
        if (std::strstr(text, POST_DELAY_KEY) != nullptr) {
            // The pieces between runs of '=': the value is the second one.
            size_t i = 0;
            while (i < length && text[i] == '=')
                ++i;
            while (i < length && text[i] != '=')
                ++i;
            while (i < length && text[i] == '=')
                ++i;
            // A text that ends right after its '=' run, such as "delaySOD=", gives the fallback.
            if (i == length)
                return fallback;
            size_t end = i;
            while (end < length && text[end] != '=')
                ++end;
            return decimalValue(text + i, end - i);
        }
        at = block.nextText(at, length);
    }
    return fallback;
}

int AdpAllInfoCp::readRecords(const CpOpening& start, int& featureLevel, FirstFailure& result)
{
    CpController* cpController = start.executor();
    const uint8_t adapterNumber = start.number();
    // A record the display goes on without is named when its read fails; its lines are left
    // out, and the command ends with the first such read's status and its last-error word.
    const auto unread = [&result](int status) { result.note(status != 0 ? status : -1); };
    mfgStatus = sendDcmd(cpController, DCMD_ADP_MFC_GET_MFG_DATA, mfg);
    if (mfgStatus != 0) {
        unread(start.failed(MFG_READ_NAME, mfgStatus));
        std::memset(mfg, 0, sizeof mfg);
    }

    // Reset before the read so no key values or delay from an earlier call on this object carry
    // over.
    std::memset(keyValues, 0, sizeof keyValues);
    postDelaySeconds = DEFAULT_POST_DELAY;
    bool keysPresent = false;
    keyValuesStatus = optionalReadOutcome(OptionalRecord::KEY_VALUES,
                                          sendDcmd(cpController, DCMD_ADP_GET_KEY_VALUES, keyValues), &keysPresent);
    if (keyValuesStatus != 0)
        unread(start.failed(KEY_VALUES_READ_NAME, keyValuesStatus));
    else if (keysPresent)
        postDelaySeconds = postDelayFrom(ZprKeyValueBlock(keyValues, sizeof keyValues), DEFAULT_POST_DELAY);

    // A local, zeroed record. When the OEM read gives nothing, only the two members below keep
    // anything from it.
    uint8_t oemRecord[ZprMfcOemData::SIZE] = {};
    ZprMfcOemData oem(oemRecord, sizeof oemRecord);
    bool oemPresent = false;
    oemStatus = optionalReadOutcome(OptionalRecord::OEM_DATA,
                                    sendPrivateDcmd(cpController, DCMD_ADP_MFC_GET_OEM_DATA, oemRecord), &oemPresent);
    if (oemStatus != 0)
        unread(oemDataUnreadable(adapterNumber, oemStatus));
    // A controller without OEM data shows "Cluster Disable" Yes and "SAS Disable" No.
    clusterDisable = oemStatus == 0 && oemPresent ? oem.clusterDisable() : 1;
    sasDisable = oemStatus == 0 && oemPresent ? oem.sasDisable() : 0;

    std::memset(defaults, 0, sizeof defaults);
    // The defaults and information reads have no fallback. Either failure zeroes its buffer and
    // returns, so nothing is printed and result is never ended.
    int status = sendDcmd(cpController, DCMD_ADP_MFC_GET_DEFAULTS, defaults);
    if (status != 0) {
        std::memset(defaults, 0, sizeof defaults);
        return start.failed(INFO_READ_NAME, status);
    }
    // A zero byte counts as FEATURE_LEVEL_BASE. For example, 0 gives 64 and 80 gives 80.
    featureLevel = defaults[ZprMfcDefaults::FEATURE_LEVEL] != 0 ? defaults[ZprMfcDefaults::FEATURE_LEVEL]
                                                                  : FEATURE_LEVEL_BASE;

    std::memset(bios, 0, sizeof bios);
    biosStatus = sendDcmd(cpController, DCMD_ADP_BIOS_GET_DATA, bios);
    if (biosStatus != 0) {
        unread(biosDataUnreadable(adapterNumber, biosStatus));
        std::memset(bios, 0, sizeof bios);
    }

    // Read after the BIOS data. A failure here still returns before the time and FRU reads are
    // sent.
    status = sendDcmd(cpController, DCMD_ADP_GET_INFO, info);
    if (status != 0) {
        std::memset(info, 0, sizeof info);
        return start.failed(INFO_READ_NAME, status);
    }

    std::memset(time, 0, sizeof time);
    timeStatus = sendDcmd(cpController, DCMD_ADP_GET_TIME, time);
    if (timeStatus != 0)
        unread(start.failed(TIME_READ_NAME, timeStatus));
    bool fruPresent = false;
    fruStatus = optionalReadOutcome(OptionalRecord::FRU_DATA, sendDcmd(cpController, DCMD_ADP_MFC_GET_FRU_DATA, fru),
                                    &fruPresent);
    if (fruStatus != 0)
        unread(start.failed(FRU_READ_NAME, fruStatus));
    else if (!fruPresent)
        std::memset(fru, 0, sizeof fru);
    return 0;
}

int AdpAllInfoCp::process(CpController* cpController, ParsedObject* request)
{
    appLog(__FILE__, __LINE__, LOG_MODULE_VOLANT, LOGLEVEL_DEBUG, LOG_ID_ALL_INFO_STARTED);
    CpStartOnController<AdpAllInfoParsedObject> start(cpController, request, "AdpAllInfoParsedObject *");
    if (!start)
        return start.result();

    // Replaced by readRecords only once the defaults read succeeds. On an early return it is never
    // used.
    int featureLevel = FEATURE_LEVEL_BASE;
    FirstFailure result;
    int status = readRecords(start, featureLevel, result);
    if (status != 0)
        return status;
    printAdapterInfo(start.request()->getAdapterNumber(), featureLevel);
    // Returns 0 when no optional read failed; otherwise it returns the first noted status.
    return result.end(0);
}

namespace {

// Built during static initialization; nothing else in this file refers to it by name.
const CpRegistration<AdpAllInfoCp> registration;

} // namespace
