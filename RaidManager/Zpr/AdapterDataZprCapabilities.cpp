// The adapter data's capability, limit, image-version, compatibility, OEM-id and runtime-status
// queries, answered from the controller-information and manufacturing-defaults records.
#include <cstring>
#include <initializer_list>

#include "ControllerMgmt/Controller.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "DataProvider/LinuxZprDataProvider.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/Zpr/AdapterDataZpr.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcDefaults.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcOemData.h"
#include "RaidManager/Zpr/Records/Controller/ZprRuntimeStatus.h"

namespace {

// Short names for the two record views that every query below reads through: the controller
// information and the manufacturing defaults.
typedef ZprControllerInfo Info;
typedef ZprMfcDefaults Defaults;

// The OEM whose controllers take at least four drives per RAID 6 span.
const int32_t OEM_ID_RAID6_FOUR_DRIVES = 2;
// The OEMs whose new virtual drives take planning choice 2.
const int32_t OEM_ID_CHOICE2_A = 7;
const int32_t OEM_ID_CHOICE2_B = 9;

// A new list of the given values (owned by the caller); null when memory runs out.
ArrayList<unsigned char>* newList(std::initializer_list<unsigned char> values)
{
    // Allocation goes through noThrowNew, so running out of memory yields null here instead of
    // throwing. Callers turn that null into -1.
    ArrayList<unsigned char>* list = new (noThrowNew) ArrayList<unsigned char>(4);
    if (list == nullptr)
        return nullptr;
    // If any add fails, the list built so far is deleted. The caller therefore gets either a list
    // holding every value or null, never a short list.
    for (unsigned char v : values) {
        if (list->add(v) != 0) {
            delete list;
            return nullptr;
        }
    }
    return list;
}

// The drive-limit word of a level code; false for a code without one.
bool limitWordOf(uint8_t level, size_t& word)
{
    // Linear lookup from a level code to the offset of its drive-limit word in the controller
    // information. A code missing from the table returns false and leaves `word` untouched.
    // Callers then refuse with -1. For example, LEVEL_SPANNED_RAID5 finds LIMITS_SPANNED_RAID5.
    static const struct { uint8_t level; size_t word; } WORDS[] = {
        {LEVEL_RAID0, Info::LIMITS_RAID0}, {LEVEL_RAID1, Info::LIMITS_RAID1},
        {LEVEL_RAID5, Info::LIMITS_RAID5}, {LEVEL_RAID6, Info::LIMITS_RAID6},
        {LEVEL_SPANNED_RAID1, Info::LIMITS_SPANNED_RAID1}, {LEVEL_SPANNED_RAID5, Info::LIMITS_SPANNED_RAID5},
        {LEVEL_SPANNED_RAID6, Info::LIMITS_SPANNED_RAID6}, {LEVEL_35, Info::LIMITS_LEVEL35},
    };
    for (const auto& w : WORDS)
        if (w.level == level) {
            word = w.word;
            return true;
        }
    return false;
}

// Only the three spanned codes count. RAID 0, the single-span levels and LEVEL_35 all answer
// false, so they get one span and undivided drive limits below.
bool isSpanned(uint8_t level)
{
    return level == LEVEL_SPANNED_RAID1 || level == LEVEL_SPANNED_RAID5 || level == LEVEL_SPANNED_RAID6;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers over the cached records.

template <typename View, typename T, typename F>
int AdapterDataZpr::answerFrom(Record record, T* out, F value)
{
    // The record is loaded, from cache or by one read, before `value` is called. `value` runs only
    // after a successful load, and only when `out` is not null. A null `out` still loads the
    // record and returns the load's status. The lambda's result is narrowed to T by the cast, so a
    // flag of 0 or 1 fits any out type.
    int status = loadRecord(record);
    if (status == 0 && out != nullptr)
        *out = static_cast<T>(value(View(records[record], View::SIZE)));
    return status;
}

int AdapterDataZpr::infoFlag(size_t offset, unsigned bit, uint8_t* out)
{
    // Captures `offset` and `bit` by value, so the lambda runs against the freshly built view. It
    // needs nothing outside it.
    return answerFrom<Info>(CONTROLLER_INFO, out, [=](const Info& i) { return i.flag(offset, bit); });
}

int AdapterDataZpr::infoByte(size_t offset, uint8_t* out)
{
    return answerFrom<Info>(CONTROLLER_INFO, out, [=](const Info& i) { return i.byteAt(offset); });
}

int AdapterDataZpr::infoWord(size_t offset, uint16_t* out)
{
    return answerFrom<Info>(CONTROLLER_INFO, out, [=](const Info& i) { return i.wordAt(offset); });
}

int AdapterDataZpr::defaultsByte(size_t offset, uint8_t* out)
{
    return answerFrom<Defaults>(MFC_DEFAULTS, out, [=](const Defaults& d) { return d.byteAt(offset); });
}

int AdapterDataZpr::infoText(size_t offset, size_t width, string* text)
{
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    // The text ends at its NUL or at the end of its field, whichever comes first.
    char buffer[Info::PACKAGE_BUILD_WIDTH + 1];
    // The same buffer serves every text field read here. readText is handed the buffer's size, so
    // each read is bounded by PACKAGE_BUILD_WIDTH + 1 bytes whatever `width` is.
    Info(records[CONTROLLER_INFO], Info::SIZE).view().readText(offset, width, buffer, sizeof buffer);
    if (text != nullptr)
        *text = string(buffer);
    return 0;
}

// Returns the first image whose name starts with `prefix`. The comparison covers only the prefix's
// length, so "APP" also matches a longer name that begins with it. When no image matches, the
// answer is -1 even though the record was read, and `version` is untouched.
int AdapterDataZpr::imageVersion(const char* prefix, string* version)
{
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    Info info(records[CONTROLLER_INFO], Info::SIZE);
    const size_t prefixLength = strlen(prefix);
    const uint32_t count = info.imageCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Both buffers have room for their field plus a NUL. The view's copy functions receive
        // these sizes.
        char name[Info::IMAGE_NAME_WIDTH + 1];
        info.imageName(i, name, sizeof name);
        if (strncmp(name, prefix, prefixLength) != 0)
            continue;
        char text[Info::IMAGE_VERSION_WIDTH + 1];
        info.imageVersion(i, text, sizeof text);
        if (version != nullptr)
            *version = string(text);
        return 0;
    }
    return -1;
}

int AdapterDataZpr::readRuntimeStatus()
{
    // The buffer is zero-filled before the send. runtimeStatus is overwritten only on success, so
    // a failed read leaves the previous word in place.
    uint8_t word[ZprRuntimeStatus::SIZE] = {0, 0, 0, 0};
    int status = send(DCMD_CFG_GET_RUNTIME_STATUS, word, sizeof word);
    if (status == 0)
        runtimeStatus = ZprRuntimeStatus(word, sizeof word).word();
    return status;
}

// Each call first checks REPORTING_FEATURES bit 6 through isAllowedOperationsSupported, then
// re-reads the runtime-status word, since that word is never cached. Example: a word of 0x2
// answers 1 for bit 1 and 0 for bit 0.
int AdapterDataZpr::runtimeStatusBit(unsigned bit, uint8_t* out)
{
    uint8_t reported = 0;
    int status = isAllowedOperationsSupported(&reported);
    if (status != 0)
        return status;
    // A controller that does not report allowed operations lets them all run.
    if (reported == 0) {
        if (out != nullptr)
            *out = 1;
        return 0;
    }
    status = readRuntimeStatus();
    if (status == 0 && out != nullptr)
        *out = static_cast<uint8_t>((runtimeStatus >> bit) & 1u);
    return status;
}

// ---------------------------------------------------------------------------------------------
// Answers that are one field of a record, as a table: the operation, the field (and its bit).

#define INFO_FLAG(operation, field, bit) \
    int AdapterDataZpr::operation(uint8_t* out) { return infoFlag(Info::field, bit, out); }
// Each macro expands to a complete member definition. The operation name must match a declaration
// made from AdapterOperations.def, with the out type the macro fixes: uint8_t for flags and bytes,
// uint16_t for words.
#define INFO_BYTE(operation, field) \
    int AdapterDataZpr::operation(uint8_t* out) { return infoByte(Info::field, out); }
#define INFO_WORD(operation, field) \
    int AdapterDataZpr::operation(uint16_t* out) { return infoWord(Info::field, out); }
#define DEFAULTS_BYTE(operation, field) \
    int AdapterDataZpr::operation(uint8_t* out) { return defaultsByte(Defaults::field, out); }

// Each line below defines one query. A flag answers bit `bit` (0–7) of the named byte as 0 or 1. A
// byte or word answers the field as stored. The DEFAULTS lines read the manufacturing defaults
// instead of the controller information.
INFO_WORD(getEccBucketCount, ECC_BUCKET_COUNT)
INFO_WORD(getInfoWord786, INFO_WORD_786)
INFO_FLAG(getDriveMixFlag5f0Bit6, DRIVE_MIXING, 6)
INFO_FLAG(getDriveMixFlag5f0Bit5, DRIVE_MIXING, 5)
INFO_FLAG(getDriveMixFlag5f0Bit3, DRIVE_MIXING, 3)
INFO_FLAG(isFlatPhyIndexingSupported, STORAGE_FEATURES, 3)
INFO_FLAG(isDiskCachePolicyChangeSupported, LD_OPERATIONS, 4)
INFO_BYTE(getMinStripSize, MIN_STRIP_EXPONENT)
INFO_BYTE(getMaxStripSize, MAX_STRIP_EXPONENT)
INFO_BYTE(getMaxVirtualDrives, MAX_VIRTUAL_DRIVES)
INFO_FLAG(getInfoFlag5e2Bit2, REPORTING_FEATURES, 2)
INFO_FLAG(isForeignImportAllSupported, REPORTING_FEATURES, 4)
INFO_FLAG(isConnectorInfoSupported, REPORTING_FEATURES, 5)
INFO_FLAG(isAllowedOperationsSupported, REPORTING_FEATURES, 6)
INFO_FLAG(isAlarmPresent, DEVICES_PRESENT, 1)
INFO_FLAG(isMemoryPresent, DEVICES_PRESENT, 4)
INFO_FLAG(getInfoFlag5e3Bit0, STORAGE_FEATURES, 0)
INFO_FLAG(isEncryptionEnabled, STORAGE_FEATURES, 2)
INFO_FLAG(isOnlineCapacityExpansionSupported, STORAGE_FEATURES, 4)
INFO_FLAG(isExternalKeyManagementSupported, STORAGE_FEATURES, 5)
INFO_FLAG(isSnapshotSupported, STORAGE_FEATURES, 6)
INFO_FLAG(isSecurityKeyAssigned, SECURITY_STATE, 1)
INFO_FLAG(getSecurityKeyBit2, SECURITY_STATE, 2)
INFO_BYTE(getKeyManagementState, KEY_MANAGEMENT_STATE)
INFO_FLAG(isSpinDownSupported, POWER_FEATURES, 0)
INFO_FLAG(getCapabilityFlag5edBit1, POWER_FEATURES, 1)
INFO_FLAG(getInfoFlag5edBit3, POWER_FEATURES, 3)
INFO_FLAG(isBadBlockManagementSupported, LD_FEATURES, 1)
INFO_FLAG(isLdPowerSavingSupported, LD_FEATURES, 4)
INFO_FLAG(isMaxPowerSavingWithoutCacheSupported, LD_FEATURES, 5)
INFO_FLAG(isLdMirrorSupported, LD_FEATURES, 6)
INFO_FLAG(isSscWriteBackSupported, LD_FEATURES, 7)
INFO_FLAG(isManualSscAssociationAllowed, SSC_FEATURES, 0)
INFO_FLAG(isSscRaid5Supported, RAID_LEVEL_OPTIONS, 6)
INFO_FLAG(getInfoFlag5ddBit7, RAID_LEVEL_OPTIONS, 7)
INFO_FLAG(isPiSupported, PI_FEATURES, 0)
INFO_FLAG(getBlockSsdWriteCacheChange, PI_FEATURES, 6)
INFO_FLAG(getAllowedOperations, PI_FEATURES, 7)
INFO_FLAG(isEmergencySpareSupported, SPARE_FEATURES, 0)
INFO_FLAG(getInfoFlag7a6Bit1, FIRMWARE_FEATURES, 1)
INFO_FLAG(isSscReadWriteType, SSC_AND_BOOT_STATE, 1)
INFO_WORD(getMaxSscCount, MAX_SSC_SIZE)
INFO_WORD(getSscCount, SSC_SIZE)
DEFAULTS_BYTE(getDefaultStripSize, STRIP_EXPONENT)
DEFAULTS_BYTE(getUncertifiedDriveMode, UNCERTIFIED_DRIVES)
DEFAULTS_BYTE(getPowerSavingOptions, POWER_SAVING_OPTIONS)

#undef INFO_FLAG
#undef INFO_BYTE
#undef INFO_WORD
#undef DEFAULTS_BYTE

// ---------------------------------------------------------------------------------------------
// Controller-information answers that take more than one field as it is.

int AdapterDataZpr::isRevertibleHotSpareSupported(uint16_t* supported)
{
    // Same bit-reading path as the flag table, but the answer of 0 or 1 is widened to the uint16_t
    // out type this operation declares.
    return answerFrom<Info>(CONTROLLER_INFO, supported, [](const Info& i) { return i.flag(Info::RAID_FEATURES, 2); });
}

int AdapterDataZpr::getInfoFlag5ddBit0(uint8_t* flag)
{
    // Answers 0 whatever the controller reports in the bit.
    return answerFrom<Info>(CONTROLLER_INFO, flag, [](const Info&) { return 0; });
}

int AdapterDataZpr::isPrl11Supported(uint8_t* supported)
{
    // Answers 1 when either bit 2 or bit 3 of RAID_LEVEL_OPTIONS is set. getLevelMaxDrivesPerSpan
    // uses this answer to swap its RAID 1 limit words.
    return answerFrom<Info>(CONTROLLER_INFO, supported, [](const Info& i) {
        return (i.flag(Info::RAID_LEVEL_OPTIONS, 2) || i.flag(Info::RAID_LEVEL_OPTIONS, 3)) ? 1 : 0;
    });
}

int AdapterDataZpr::isSpanSlicingSupported(uint8_t* supported)
{
    // Every controller of the family slices spans; nothing is read.
    if (supported != nullptr)
        *supported = 1;
    return 0;
}

int AdapterDataZpr::getSnapshotSupport(uint32_t* supported)
{
    // Reads the same bit as isSnapshotSupported, but returns it in a uint32_t.
    return answerFrom<Info>(CONTROLLER_INFO, supported, [](const Info& i) {
        return i.flag(Info::STORAGE_FEATURES, 6);
    });
}

int AdapterDataZpr::getInfoByte788Or16(uint8_t* value)
{
    // A zero byte counts as unreported and answers 16. For example, a byte of 8 answers 8 and a
    // byte of 0 answers 16.
    return answerFrom<Info>(CONTROLLER_INFO, value, [](const Info& i) {
        const uint8_t byte = i.byteAt(Info::MAX_VDS_PER_ARRAY);
        return byte != 0 ? byte : 16;
    });
}

int AdapterDataZpr::getInfoByte789Or788(uint8_t* value)
{
    // When this byte is 0, the fallback is the raw MAX_VDS_PER_ARRAY byte, not the 16 default of
    // getInfoByte788Or16. Both bytes being 0 therefore answers 0.
    return answerFrom<Info>(CONTROLLER_INFO, value, [](const Info& i) {
        const uint8_t byte = i.byteAt(Info::INFO_BYTE_789);
        return byte != 0 ? byte : i.byteAt(Info::MAX_VDS_PER_ARRAY);
    });
}

int AdapterDataZpr::getSecurityKeyBit2OrDefault(uint8_t* bit)
{
    return answerFrom<Info>(CONTROLLER_INFO, bit, [](const Info& i) {
        // Bit 1 clear (no key assigned) answers 1. Otherwise the answer is bit 2. Example: bits 1
        // and 2 both set answer 1; bit 1 set and bit 2 clear answer 0.
        return i.flag(Info::SECURITY_STATE, 1) == 0 ? 1 : i.flag(Info::SECURITY_STATE, 2);
    });
}

int AdapterDataZpr::getPerfTunedMode(uint8_t* mode)
{
    return answerFrom<Info>(CONTROLLER_INFO, mode, [](const Info& i) {
        // Only the low two bits are kept, giving 0–3. These are exactly the modes
        // getPerfModeValues accepts.
        return i.byteAt(Info::PERF_TUNED_MODE) & 0x03;
    });
}

int AdapterDataZpr::getPerfModeValues(uint8_t mode, uint8_t* flushLines, uint8_t* latency)
{
    // Four tuning modes have room in the record.
    if (mode > 3)
        return -1;
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    Info info(records[CONTROLLER_INFO], Info::SIZE);
    // Each mode owns two consecutive bytes: flush lines, then latency. Mode 2, for example, reads
    // PERF_MODE_VALUES + 4 and + 5.
    if (flushLines != nullptr)
        *flushLines = info.byteAt(Info::PERF_MODE_VALUES + 2u * mode);
    if (latency != nullptr)
        *latency = info.byteAt(Info::PERF_MODE_VALUES + 2u * mode + 1u);
    return 0;
}

int AdapterDataZpr::getInfoWord7ccOr16(uint16_t* value)
{
    return answerFrom<Info>(CONTROLLER_INFO, value, [](const Info& i) {
        const uint16_t word = i.wordAt(Info::INFO_WORD_7CC);
        return word != 0 ? word : 16;
    });
}

int AdapterDataZpr::getControllerTemperature(uint8_t* sensorPresent, uint8_t* degrees)
{
    int status = loadRecord(CONTROLLER_INFO);
    // Both outputs are written only after a successful load. `degrees` is copied whatever the
    // sensor-present bit (bit 3 here) says, so a caller should check that bit first.
    if (status == 0) {
        Info info(records[CONTROLLER_INFO], Info::SIZE);
        if (sensorPresent != nullptr)
            *sensorPresent = info.flag(Info::SENSORS_PRESENT, 3);
        if (degrees != nullptr)
            *degrees = info.byteAt(Info::CONTROLLER_TEMPERATURE);
    }
    return status;
}

int AdapterDataZpr::getRocTemperature(uint8_t* sensorPresent, uint8_t* degrees)
{
    int status = loadRecord(CONTROLLER_INFO);
    // Same as the controller temperature, but with sensor-present bit 2 and the ROC temperature
    // byte.
    if (status == 0) {
        Info info(records[CONTROLLER_INFO], Info::SIZE);
        if (sensorPresent != nullptr)
            *sensorPresent = info.flag(Info::SENSORS_PRESENT, 2);
        if (degrees != nullptr)
            *degrees = info.byteAt(Info::ROC_TEMPERATURE);
    }
    return status;
}

int AdapterDataZpr::isSsdCachingSupported(uint8_t* supported)
{
    // Any nonzero maximum SSD-cache size counts as support. No feature bit is consulted.
    return answerFrom<Info>(CONTROLLER_INFO, supported, [](const Info& i) {
        return i.wordAt(Info::MAX_SSC_SIZE) != 0 ? 1 : 0;
    });
}

// Single flags written out directly. They take the same infoFlag path as the table above.
int AdapterDataZpr::isRealTimeSchedulingSupported(uint8_t* supported) { return infoFlag(Info::SPARE_FEATURES, 7, supported); }
int AdapterDataZpr::getBatteryBackupFlag(uint8_t* present) { return infoFlag(Info::DEVICES_PRESENT, 0, present); }
int AdapterDataZpr::getInfoFlag7a6Bit2(uint8_t* flag) { return infoFlag(Info::FIRMWARE_FEATURES, 2, flag); }
int AdapterDataZpr::isSafeBootMode(uint8_t* safeBoot) { return infoFlag(Info::SSC_AND_BOOT_STATE, 2, safeBoot); }

// ---------------------------------------------------------------------------------------------
// Manufacturing defaults that map their codes.

int AdapterDataZpr::getDefaultVdParameter29(uint8_t* value)
{
    uint8_t policy = 0;
    // Maps the write-policy code through CHOICES: 0→1, 1→0, 2→2. A code of 3 or more returns -1
    // and leaves `value` untouched.
    int status = defaultsByte(Defaults::WRITE_POLICY, &policy);
    if (status != 0)
        return status;
    static const uint8_t CHOICES[] = {1, 0, 2};
    if (policy >= sizeof CHOICES)
        return -1;
    if (value != nullptr)
        *value = CHOICES[policy];
    return 0;
}

int AdapterDataZpr::getDefaultVdParameter28(uint8_t* value)
{
    uint8_t policy = 0;
    int status = defaultsByte(Defaults::READ_POLICY, &policy);
    if (status != 0)
        return status;
    static const uint8_t CHOICES[] = {2, 0, 1};
    // Read-policy codes map 0→2, 1→0, 2→1. Unlike the write policy, `value` is written even for an
    // unknown code. Example: code 5 gives value 5 and status -1.
    if (value != nullptr)
        *value = policy < sizeof CHOICES ? CHOICES[policy] : policy;
    // A code outside the table is handed on raw, with the refusal.
    return policy < sizeof CHOICES ? 0 : -1;
}

int AdapterDataZpr::getDefaultVdParameter30(uint8_t* value)
{
    uint8_t cache = 0;
    int status = defaultsByte(Defaults::CACHE_WHEN_BBU_BAD, &cache);
    if (status != 0)
        return status;
    // Only 0 and 1 are accepted. Anything larger returns -1 with `value` untouched.
    if (cache > 1)
        return -1;
    if (value != nullptr)
        *value = cache;
    return 0;
}

int AdapterDataZpr::getDefaultVdParameter27(uint8_t* value)
{
    return answerFrom<Defaults>(MFC_DEFAULTS, value, [](const Defaults& d) {
        // A CACHED_IO byte of exactly 1 answers 0. Every other byte, 0 included, answers 1.
        return d.byteAt(Defaults::CACHED_IO) == 1 ? 0 : 1;
    });
}

int AdapterDataZpr::getTreatSingleSpanR1eAsR10(uint8_t* treat)
{
    return answerFrom<Defaults>(MFC_DEFAULTS, treat, [](const Defaults& d) {
        return d.byteAt(Defaults::TREAT_R1E_AS_R10) != 0 ? 1 : 0;
    });
}

int AdapterDataZpr::isJoinMirrorAllowed(uint8_t* allowed)
{
    return answerFrom<Defaults>(MFC_DEFAULTS, allowed, [](const Defaults& d) {
        // The bit records a prohibition, so the answer is inverted: bit set gives 0, bit clear
        // gives 1.
        return d.flag(Defaults::FEATURES, Defaults::JOIN_MIRROR_DISABLED_BIT) ? 0 : 1;
    });
}

// ---------------------------------------------------------------------------------------------
// RAID levels, spans and strips.

int AdapterDataZpr::getSupportedRaidLevels(ArrayList<unsigned char>** levels)
{
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    Info info(records[CONTROLLER_INFO], Info::SIZE);
    // RAID_FEATURES bit 0 controls whether any spanned form is offered at all.
    const bool spanning = info.flag(Info::RAID_FEATURES, 0) != 0;
    // Maps each RAID_LEVELS bit to its level and spanned form. RAID 0 has no spanned form, marked
    // by 0. Bit 3 is not consulted.
    static const struct { unsigned bit; uint8_t level; uint8_t spanned; } LEVELS[] = {
        {0, LEVEL_RAID0, 0}, {1, LEVEL_RAID1, LEVEL_SPANNED_RAID1}, {2, LEVEL_RAID5, LEVEL_SPANNED_RAID5},
        {4, LEVEL_RAID6, LEVEL_SPANNED_RAID6},
    };
    ArrayList<unsigned char>* list = newList({});
    if (list == nullptr)
        return -1;
    // The single-span levels first, then their spanned forms, each in rising order.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& l : LEVELS) {
            // In pass 0, every level whose bit is set is added. In pass 1, a level is added only
            // if its bit is set, spanning is allowed, and it has a spanned form. Example: bits 0,
            // 1 and 4 with spanning give RAID0, RAID1, RAID6, SPANNED_RAID1, SPANNED_RAID6.
            if (!info.flag(Info::RAID_LEVELS, l.bit) || (pass == 1 && (!spanning || l.spanned == 0)))
                continue;
            if (list->add(pass == 0 ? l.level : l.spanned) != 0) {
                delete list;
                return -1;
            }
        }
    // On success the caller owns the list. A null `levels` still builds the list and then deletes
    // it, so the call only reports whether the record could be read.
    if (levels != nullptr)
        *levels = list;
    else
        delete list;
    return 0;
}

// Returns a 0/1 answer directly, not a status with an out-parameter.
uint8_t AdapterDataZpr::isSpannedRaidLevel(uint8_t level)
{
    return isSpanned(level) ? 1 : 0;
}

int AdapterDataZpr::getLevelMinSpans(uint8_t* spans, uint8_t level)
{
    // Reads nothing and always returns 0: two spans for a spanned level, one otherwise.
    if (spans != nullptr)
        *spans = isSpanned(level) ? 2 : 1;
    return 0;
}

int AdapterDataZpr::getLevelMaxSpans(uint8_t* spans, uint8_t level)
{
    uint8_t maxSpans = 0;
    // The record is read for every level, so a non-spanned level also returns a failed read's
    // status even though its answer would be 1.
    int status = infoByte(Info::MAX_SPANS, &maxSpans);
    if (status == 0 && spans != nullptr)
        *spans = isSpanned(level) ? maxSpans : 1;
    return status;
}

int AdapterDataZpr::getLevelMinDrivesPerSpan(uint8_t* drives, uint8_t level)
{
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    size_t word = 0;
    // Order matters here: a failed load returns its status before an unknown level gets -1.
    if (!limitWordOf(level, word))
        return -1;
    uint8_t minimum = Info(records[CONTROLLER_INFO], Info::SIZE).minDrives(word);
    // A spanned word counts the drives of two spans.
    if (isSpanned(level))
        minimum = static_cast<uint8_t>(minimum >> 1);
    // The OEM whose RAID 6 needs four drives is read each time: an unread one leaves the
    // minimum unknown, and its read's status is the answer. A controller without OEM data is
    // not of that OEM.
    if (level == LEVEL_RAID6 || level == LEVEL_SPANNED_RAID6) {
        int32_t oemId = 0;
        bool present = false;
        if (const int unread = getOemId(&oemId, &present))
            return unread;
        // This sets exactly 4, replacing whatever minimum the record gave, larger or smaller.
        if (present && oemId == OEM_ID_RAID6_FOUR_DRIVES)
            minimum = 4;
    }
    if (drives != nullptr)
        *drives = minimum;
    return 0;
}

int AdapterDataZpr::getLevelMaxDrivesPerSpan(uint8_t* drives, uint8_t level)
{
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    Info info(records[CONTROLLER_INFO], Info::SIZE);
    uint8_t prl11 = 0;
    // isPrl11Supported reads the record that was just loaded, so its status can be set aside.
    ignoreStatus(isPrl11Supported(&prl11), "the controller information loadRecord read just above holds it: always 0");
    size_t word = 0;
    if (!limitWordOf(level, word))
        return -1;
    // With PRL11 support, RAID 1 takes the LEVEL_35 limits and spanned RAID 1 takes its own PRL11
    // word. A level without a limit word has already been refused by this point.
    if (level == LEVEL_RAID1 && prl11)
        word = Info::LIMITS_LEVEL35;
    if (level == LEVEL_SPANNED_RAID1 && prl11)
        word = Info::LIMITS_SPANNED_PRL11;
    uint32_t maximum = info.maxDrives(word);
    if (isSpanned(level)) {
        // A controller that reports no spans gives no per-span limit instead of a division
        // by zero.
        const uint8_t spans = info.maxSpans();
        if (spans == 0)
            return -1;
        // The spanned word is divided by info.maxSpans(). Example: 240 drives over 8 spans gives
        // 30 per span.
        maximum /= spans;
    }
    if (drives != nullptr)
        *drives = static_cast<uint8_t>(maximum);
    return 0;
}

int AdapterDataZpr::getSupportedStripSizes(ArrayList<unsigned char>** exponents)
{
    int status = loadRecord(CONTROLLER_INFO);
    if (status != 0)
        return status;
    Info info(records[CONTROLLER_INFO], Info::SIZE);
    ArrayList<unsigned char>* list = newList({});
    if (list == nullptr)
        return -1;
    // The loop variable is unsigned, not uint8_t, so a maximum exponent of 255 ends the loop at
    // 256 instead of wrapping. A minimum above the maximum gives an empty list and status 0.
    const unsigned last = info.byteAt(Info::MAX_STRIP_EXPONENT);
    // Every exponent from the minimum to the maximum, inclusive, is listed. For example, 3 to 7
    // gives 3, 4, 5, 6, 7.
    for (unsigned e = info.byteAt(Info::MIN_STRIP_EXPONENT); e <= last; ++e)
        if (list->add(static_cast<unsigned char>(e)) != 0) {
            delete list;
            return -1;
        }
    if (exponents != nullptr)
        *exponents = list;
    else
        delete list;
    return 0;
}

int AdapterDataZpr::getVdChoiceList1(ArrayList<unsigned char>** choices)
{
    // A fixed list: nothing is read, and a new list is made on each call. Its only failure is
    // running out of memory.
    ArrayList<unsigned char>* list = newList({1, 0});
    if (list == nullptr)
        return -1;
    if (choices != nullptr)
        *choices = list;
    else
        delete list;
    return 0;
}

int AdapterDataZpr::getVdChoiceList2(ArrayList<unsigned char>** choices)
{
    // Same order as the read-policy CHOICES table in getDefaultVdParameter28.
    ArrayList<unsigned char>* list = newList({2, 0, 1});
    if (list == nullptr)
        return -1;
    if (choices != nullptr)
        *choices = list;
    else
        delete list;
    return 0;
}

int AdapterDataZpr::getVdChoiceList3(ArrayList<unsigned char>** choices)
{
    // Returns a separate list of its own with the same values as getVdChoiceList1.
    return getVdChoiceList1(choices);
}

// ---------------------------------------------------------------------------------------------
// Images, texts, compatibility, OEM id, runtime status.

int AdapterDataZpr::getAppImageVersion(string* version) { return imageVersion("APP", version); }
// Matches the first image whose name begins with "BIOS". The boot-block query below works the same
// way with its own prefix.
int AdapterDataZpr::getBiosImageVersion(string* version) { return imageVersion("BIOS", version); }
int AdapterDataZpr::getBootBlockImageVersion(string* version) { return imageVersion("BTBL", version); }
int AdapterDataZpr::getProductName(string* name)
{
    // Both texts are cut at their NUL or field end, within infoText's buffer.
    return infoText(Info::PRODUCT_NAME, Info::PRODUCT_NAME_WIDTH, name);
}

int AdapterDataZpr::getFirmwarePackageBuild(string* build)
{
    return infoText(Info::PACKAGE_BUILD, Info::PACKAGE_BUILD_WIDTH, build);
}

namespace {

// The firmware's compatibility level beside the program's own; `needsUpdate` tells from the two
// whether one side needs an update.
template <typename NeedsUpdate>
void answerCompatibility(uint16_t level, uint16_t ownLevel, NeedsUpdate needsUpdate, uint8_t* updateNeeded,
                         uint16_t* firmwareLevel, uint16_t* applicationLevel)
{
    // Each output is optional. A caller can ask for only the verdict or only the levels.
    if (firmwareLevel != nullptr)
        *firmwareLevel = level;
    if (applicationLevel != nullptr)
        *applicationLevel = ownLevel;
    if (updateNeeded != nullptr)
        *updateNeeded = needsUpdate(level, ownLevel) ? 1 : 0;
}

}  // namespace

int AdapterDataZpr::checkApplicationCompatibility(uint8_t* updateNeeded, uint16_t* firmwareLevel,
                                                  uint16_t* applicationLevel)
{
    uint16_t level = 0;
    int status = infoWord(Info::FW_FORWARD_COMPAT, &level);
    if (status != 0)
        return status;
    // Forward check: an update is needed when the firmware's level is above the program's own.
    // With the program's level at 0, a firmware level of 2 answers 1.
    answerCompatibility(level, APPLICATION_FORWARD_COMPAT_LEVEL, [](uint16_t fw, uint16_t own) { return fw > own; },
                        updateNeeded, firmwareLevel, applicationLevel);
    return 0;
}

int AdapterDataZpr::checkFirmwareCompatibility(uint8_t* updateNeeded, uint16_t* firmwareLevel,
                                               uint16_t* applicationLevel)
{
    uint16_t level = 0;
    int status = infoWord(Info::FW_BACKWARD_COMPAT, &level);
    if (status != 0)
        return status;
    // Backward check: an update is needed when the firmware's level is below the program's own.
    // With that level at 0, no uint16_t level is below it, so the verdict comes out 0.
    answerCompatibility(level, APPLICATION_BACKWARD_COMPAT_LEVEL, [](uint16_t fw, uint16_t own) { return fw < own; },
                        updateNeeded, firmwareLevel, applicationLevel);
    return 0;
}

int AdapterDataZpr::getOemId(int32_t* oemId, bool* present)
{
    // The answer is never cached. Every call sends the OEM-data command again, and the program
    // refuses with -1 without the Linux data provider or a controller.
    if (LinuxZprDataProvider::instance(0) == nullptr || controller == nullptr)
        return -1;
    uint8_t answer[ZprMfcOemData::SIZE];
    memset(answer, 0, sizeof answer);
    // The answer buffer is zeroed before the send. The request carries no mailbox values, only
    // that buffer and its size.
    DcmdZprDpPrvParams* request =
        new (noThrowNew) DcmdZprDpPrvParams(DCMD_ADP_MFC_GET_OEM_DATA, 0u, 0u, 0u, answer, sizeof answer, 0, 0);
    if (request == nullptr)
        return -1;
    bool found = false;
    // optionalReadOutcome, given the OEM_DATA kind, turns the execute result into a status and
    // `found`. The request is deleted before the status is checked, so the failure path frees it
    // too.
    const int status = optionalReadOutcome(OptionalRecord::OEM_DATA, controller->execute(request), &found);
    delete request;
    if (status != 0)
        return status;
    // `oemId` is written only when the record was found. `present` is written on every success, so
    // callers test it before trusting the id.
    if (found && oemId != nullptr)
        *oemId = static_cast<int32_t>(ZprMfcOemData(answer, sizeof answer).oemId());
    if (present != nullptr)
        *present = found;
    return 0;
}

int AdapterDataZpr::getDefaultVdParameter31(uint8_t* value)
{
    // A controller without OEM data is of neither OEM whose drives' cache defaults to 2.
    int32_t oemId = 0;
    bool present = false;
    // Sends the OEM-data command on each call. A failed read returns its status with `value`
    // untouched.
    int status = getOemId(&oemId, &present);
    if (status == 0 && value != nullptr)
        *value = present && (oemId == OEM_ID_CHOICE2_A || oemId == OEM_ID_CHOICE2_B) ? 2 : 0;
    return status;
}

// Both bits go through runtimeStatusBit, so each call reads the runtime-status word again.
int AdapterDataZpr::getRuntimeStatusBit1(uint8_t* bit) { return runtimeStatusBit(1, bit); }
int AdapterDataZpr::getRuntimeStatusBit0(uint8_t* bit) { return runtimeStatusBit(0, bit); }
