/*
 * Shows or changes one property of the selected virtual drives for the get and set LD-property
 * commands. process checks a requested name before taking the model and checks adapter support for
 * disk-cache changes. It then walks the drives and calls showProperty or changeProperty on each;
 * the walk stops after any drive whose helper sets *ends. A change runs beginUpdate, applyChange
 * and endUpdate. applyChange looks the property up first in CACHE_CHANGES, which rewrite bits of
 * the loaded default cache-policy byte, then in VALUE_CHANGES, which call one setter with a fixed
 * value, and otherwise falls back to write-back, name or PI handling. Every member receives the
 * Step built in process, which carries the controller, request, model, adapter, walk and
 * last-drive flag.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdPropertyCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CmdPro/VirtualDrive/WriteBackCheck.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/CfgParsedObjects.h"
#include "Output/PavaneLog.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuStatus.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProgressBlock.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"

namespace {

// Capacity of the member list that checkDiskCacheChange fills with getVdPds.
const unsigned char DRIVE_LIST_ROOM = 32;

// One row of a value-to-text table; textOf returns the text of the first row whose value matches.
struct ValueText {
    uint8_t value;
    const char* text;
};

const ValueText DEFAULT_ACCESS_TEXTS[] = {
    {ACCESS_READ_WRITE, "Read/Write\n"}, {ACCESS_READ_ONLY, "ReadOnly\n"}, {ACCESS_BLOCKED, "Blocked\n"}};
const ValueText CURRENT_ACCESS_TEXTS[] = {{ACCESS_READ_WRITE, "Current Access Policy: Read/Write\n"},
                                          {ACCESS_READ_ONLY, "Current Access Policy: ReadOnly\n"},
                                          {ACCESS_BLOCKED, "Current Access Policy: Blocked\n"}};
// Values 0, 1 and 2 map to default, enabled and disabled; any other value prints nothing.
const ValueText DISK_CACHE_TEXTS[] = {{0, "Disk's Default\n"}, {1, "Enabled\n"}, {2, "Disabled\n"}};
// Both 1 and 5 print Automatic and 0 prints Controller Defined; a value not listed prints nothing.
const ValueText POWER_SAVING_TEXTS[] = {{1, "Automatic"}, {5, "Automatic"}, {2, "Maximum"},
                                        {POWER_SAVE_MAXIMUM_WITHOUT_CACHING, "Maximum without caching"},
                                        {254, "None"}, {0, "Controller Defined"}};
// Indexed by PI type minus 1, so type 3 prints the third entry; printPiType checks the type
// against the count of 7 first.
const char* const PI_TYPE_TEXTS[] = {" Yes,PI with type 1\n", " Yes,PI with type 2\n", " Yes,PI with type 3\n",
                                     " Yes,PI with type 4\n", " Yes,PI with type 5\n", " Yes,PI with type 6\n",
                                     " Yes,PI with type 7\n"};

// Linear search by value; nullptr when no row matches, which printIfAny turns into no output.
template <size_t N>
const char* textOf(const ValueText (&table)[N], uint8_t value)
{
    for (const ValueText& row : table)
        if (row.value == value)
            return row.text;
    return nullptr;
}

void printIfAny(const char* text)
{
    if (text != nullptr)
        printMessage(MSG_TEXT, text);
}

// The changes of the default cache-policy byte: bits cleared, then bits set.
struct CacheChange {
    unsigned short property;
    uint8_t clear;
    uint8_t set;
    const char* text;
};

// Each row gives (policy & ~clear) | set: TOKEN_RA clears the whole read field and sets only the
// read-ahead bit, while TOKEN_RAA sets the whole field, which printCachePolicy shows as
// ReadAdaptive. TOKEN_FORCED_WB sets both the write-back and bad-BBU bits.
const CacheChange CACHE_CHANGES[] = {
    {TOKEN_FORCED_WB, 0, CACHE_POLICY_WRITE_BACK | CACHE_POLICY_BAD_BBU, "Write Policy to Forced WriteBack"},
    {TOKEN_WT, CACHE_POLICY_WRITE_BACK, 0, "Write Policy to WriteThrough"},
    {TOKEN_RA, CACHE_POLICY_READ_MASK, CACHE_POLICY_READ_AHEAD, "Read Policy to ReadAhead"},
    {TOKEN_RAN, CACHE_POLICY_READ_MASK, 0, "Read Policy to NoReadAhead"},
    {TOKEN_RAA, 0, CACHE_POLICY_READ_MASK, "Read Policy to Adaptive ReadAhead"},
    {TOKEN_CIO, 0, CACHE_POLICY_CACHED_IO, "Cache Policy to Cached"},
    {TOKEN_DIO, CACHE_POLICY_CACHED_IO, 0, "Cache Policy to Direct"},
    {TOKEN_CACHE_BADBBU, 0, CACHE_POLICY_BAD_BBU, "Write Cache OK if bad BBU"},
    {TOKEN_CACHE_BADBBU_NO, CACHE_POLICY_BAD_BBU, 0, "No Write Cache if bad BBU"},
};

// The changes made through one setter with a fixed value.
enum class Setter { Access, DiskCache, Consistency };
struct ValueChange {
    unsigned short property;
    Setter setter;
    uint8_t value;
    const char* text;
};

// Searched after CACHE_CHANGES; a property in neither table falls through to the write-back, name
// or PI branches of applyChange.
const ValueChange VALUE_CHANGES[] = {
    {TOKEN_ACCESS_RW, Setter::Access, ACCESS_READ_WRITE, "Access Policy to Read/Write"},
    {TOKEN_ACCESS_RO, Setter::Access, ACCESS_READ_ONLY, "Access Policy to Read Only"},
    {TOKEN_ACCESS_BLK, Setter::Access, ACCESS_BLOCKED, "Access Policy to Blocked"},
    {TOKEN_DSKCACHE_EN, Setter::DiskCache, DISK_CACHE_ENABLED, "Disk Cache Policy to Enabled"},
    {TOKEN_DSKCACHE_DIS, Setter::DiskCache, DISK_CACHE_DISABLED, "Disk Cache Policy to Disabled"},
    {TOKEN_CONSISTENT, Setter::Consistency, 1, "target Consistent"},
    {TOKEN_INCONSISTENT, Setter::Consistency, 0, "target Inconsistent"},
};

// Sends the row's value to its setter; the final -1 is reached only for a Setter value outside the
// three enumerators.
int applyValue(VirtualDisk* vd, const ValueChange& change)
{
    switch (change.setter) {
    case Setter::Access:
        return vd->setAccessPolicy(change.value);
    case Setter::DiskCache:
        return vd->setDiskCachePolicy(change.value);
    case Setter::Consistency:
        return vd->setConsistent(change.value);
    }
    return -1;
}

// snprintf always NUL-terminates and cuts to size; the 64-byte buffer in changeProperty holds
// every table text in full.
void copyText(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text);
}

// Four parts come from one byte: the write-back bit; the read field, which is adaptive when it
// equals the whole mask, read-ahead when it equals the read-ahead bit, and none otherwise; the
// cached-I/O bits; and the bad-BBU bit.
void printCachePolicy(uint8_t policy)
{
    printMessage(MSG_TEXT, (policy & CACHE_POLICY_WRITE_BACK) != 0 ? "WriteBack, " : "WriteThrough, ");
    uint8_t read = policy & CACHE_POLICY_READ_MASK;
    printMessage(MSG_TEXT, read == CACHE_POLICY_READ_MASK    ? "ReadAdaptive, "
                           : read == CACHE_POLICY_READ_AHEAD ? "ReadAhead, "
                                                      : "ReadAheadNone, ");
    printMessage(MSG_TEXT, (policy & CACHE_POLICY_CACHED_IO) == CACHE_POLICY_CACHED_IO ? "Cached, " : "Direct, ");
    printMessage(MSG_TEXT, (policy & CACHE_POLICY_BAD_BBU) != 0 ? "Write Cache OK if bad BBU" : "No Write Cache if bad BBU");
    printMessage(MSG_NEWLINE);
}

void printNotSupportedOnAdapter()
{
    printMessage(MSG_NEWLINE);
    printMessage(MSG_TEXT, "This feature is not supported on Adapter");
    printMessage(MSG_NEWLINE);
}

void printAccessPolicy(VirtualDisk* vd)
{
    // 0xFF starts both policies outside every table, so a value the getter does not set prints
    // nothing.
    uint8_t defaultPolicy = 0xFF;
    uint8_t currentPolicy = 0xFF;
    uint8_t association = 0;
    ignoreStatus(vd->getAccessPolicy(&defaultPolicy), LOADED_WITH_CONFIGURATION);
    ignoreStatus(vd->getCurrentAccessPolicy(&currentPolicy), LOADED_WITH_CONFIGURATION);
    ignoreStatus(vd->getCacheAssociation(&association), LOADED_WITH_CONFIGURATION);
    printIfAny(textOf(DEFAULT_ACCESS_TEXTS, defaultPolicy));
    printIfAny(textOf(CURRENT_ACCESS_TEXTS, currentPolicy));
    // cache starts at 1, so the reason is printed only when the getter reports 0.
    uint8_t cache = 1;
    ignoreStatus(vd->isTidewellCache(&cache), LOADED_WITH_CONFIGURATION);
    // The reason needs all four: no Tidewell cache, currently blocked, not blocked by default, and
    // an association of exactly 1.
    if (cache == 0 && currentPolicy == ACCESS_BLOCKED && defaultPolicy != ACCESS_BLOCKED &&
        association == 1)
        printMessage(MSG_TEXT, "Reason for difference in Access Policy: Associated Tidewell - SSD Caching virtual "
                               "drive is offline\n");
    printMessage(MSG_NEWLINE);
}

// The power-saving policies of the drive; -1 when the adapter does not support them.
int printPowerSavingPolicy(Adapter* adapter, VirtualDisk* vd, uint8_t targetId)
{
    uint8_t supported = 0;
    uint8_t withoutCache = 0;
    ignoreStatus(adapter->isLdPowerSavingSupported(&supported), LOADED_BY_CONTROLLER_CHECK);
    // Only a value of exactly 1 counts as supported; the -1 makes showProperty end the walk, so
    // this message is printed once.
    if (supported != 1) {
        printMessage(MSG_TEXT, "Adapter does not support Power savings on logical drives.\n");
        return -1;
    }
    ignoreStatus(adapter->isMaxPowerSavingWithoutCacheSupported(&withoutCache), LOADED_BY_CONTROLLER_CHECK);
    // Index 0 is the default policy and 1 the current one; 0xFF matches no row, so only the label
    // is printed.
    uint8_t policies[2] = {0xFF, 0xFF};
    ignoreStatus(vd->getPowerSavingsPolicy(&policies[0]), LOADED_WITH_CONFIGURATION);
    ignoreStatus(vd->getCurrentPowerSavingsPolicy(&policies[1]), LOADED_WITH_CONFIGURATION);
    printMessage(MSG_NEWLINE);
    printMessage(MSG_VD_CONSISTENCY, static_cast<int>(targetId), static_cast<int>(targetId), " ");
    printMessage(MSG_TEXT, "\n\n");
    const char* const labels[2] = {"Default power saving policy : ", "Current power saving policy : "};
    for (int i = 0; i < 2; ++i) {
        printMessage(MSG_TEXT, labels[i]);
        // Maximum without caching is shown as plain Maximum when the adapter does not report that
        // level as supported.
        if (policies[i] == POWER_SAVE_MAXIMUM_WITHOUT_CACHING && withoutCache != 1)
            printMessage(MSG_TEXT, "Maximum");
        else
            printIfAny(textOf(POWER_SAVING_TEXTS, policies[i]));
        // The default policy ends with one newline, the current one with two.
        printMessage(MSG_TEXT, i == 0 ? "\n" : "\n\n");
    }
    return 0;
}

int printPiType(RaidManager* manager, uint8_t adapterNumber, VirtualDisk* vd, uint8_t targetId)
{
    // A null adapter returns -1, and showProperty then ends the walk.
    Adapter* adapter = takeAdapter(manager, adapterNumber);
    if (adapter == nullptr)
        return -1;
    uint8_t supported = 0;
    ignoreStatus(adapter->isPiSupported(&supported), LOADED_BY_CONTROLLER_CHECK);
    if (supported != 1) {
        printNotSupportedOnAdapter();
        return -1;
    }
    uint8_t type = 0xFF;
    ignoreStatus(vd->getPiType(&type), LOADED_WITH_CONFIGURATION);
    printMessage(MSG_VD_CONSISTENCY, static_cast<int>(targetId), static_cast<int>(targetId), "");
    printMessage(MSG_TEXT, "PI Enabled : ");
    // Type 0 means no PI and types 1 to 7 index PI_TYPE_TEXTS; above 7 only PI_TYPE_PROPRIETARY is
    // named, and every other value prints Unknown.
    if (type == 0)
        printMessage(MSG_TEXT, " No \n ");
    else if (type <= sizeof PI_TYPE_TEXTS / sizeof PI_TYPE_TEXTS[0])
        printMessage(MSG_TEXT, PI_TYPE_TEXTS[type - 1]);
    else
        printMessage(MSG_TEXT, type == PI_TYPE_PROPRIETARY ? " Yes,Proprietary type\n" : " Unknown \n");
    return 0;
}

} // namespace

int LdPropertyCp::process(CpController* cpController, ParsedObject* request)
{
    // Opening without the model lets a name that refusesName rejects end with -1 before any model
    // is taken.
    CpDeferredStart<LdPropParsedObject> start(cpController, request, "ldPropPoPtr");
    if (!start)
        return start.result();
    // The model, adapter and walk start null and are set once they are available; all and
    // lastDrive start false.
    Step step = {cpController, start.request(), nullptr, nullptr, start.number(), false, false, nullptr};
    const int a = static_cast<int>(step.adapterNumber);
    const unsigned short property = step.request->getProperty();
    unsigned n = step.request->getLdCount();
    if (step.request->getCommandToken() == TOKEN_SET_LDPROPERTY && property == TOKEN_NAME &&
        refusesName(step.request->getName(), step.adapterNumber))
        return -1;
    // The model is taken after the name is checked.
    if (!start.take(CP_NEEDS_MODEL_ADAPTER))
        return -1;
    step.manager = start.manager();
    step.adapter = start.adapter();
    // Disk-cache support is checked once, before any drive: a failed read or a byte other than 1
    // ends the command with -1.
    if (property == TOKEN_DSKCACHE_EN || property == TOKEN_DSKCACHE_DIS) {
        uint8_t supported = 0;
        if (step.adapter->isDiskCachePolicyChangeSupported(&supported) != 0) {
            printMessage(MSG_OPERATION_FAILED, a, "LD properties");
            return -1;
        }
        if (supported != 1) {
            printMessage(MSG_LDPROP_NOT_SUPPORTED, "DiskCache Policy", a);
            return -1;
        }
    }
    VdWalk walk(step.manager, step.adapterNumber, step.request);
    // A nonzero count is a read failure and is returned at once.
    if (const int counted = walk.count())
        return counted;
    // all becomes removeBlockedAccess's argument and selects its adapter-wide success message.
    step.all = walk.all();
    step.walk = &walk;
    if (walk.vdCount() == 0) {
        printMessage(MSG_TEXT, "No Logical drive configured.\n");
        return -1;
    }
    if (const int listed = walk.list())
        return listed;
    // n becomes the number of drives the walk visits, so lastDrive is true only for the final
    // index: with 3 steps, i == 2.
    n = walk.steps();
    int result = 0;
    const int stop = walk.forEach([&](uint8_t targetId, unsigned i) {
        // A drive the configuration holds whose lookup fails is unknown, not absent: it is
        // passed over, and the walk ends with the lookup's status.
        VdLookup lookup;
        if (walk.lookUp(targetId, &lookup) != 0)
            return VdWalk::Go::ON;
        VirtualDisk* vd = lookup.get();
        step.lastDrive = i + 1 == n;
        bool ends = false;
        // Get commands show the property; any other command token changes it.
        int status = step.request->getCommandToken() == TOKEN_GET_LDPROPERTY ? showProperty(step, vd, targetId, &ends)
                                                                            : changeProperty(step, vd, targetId, &ends);
        // A drive that failed stays failed: the walk ends with the first such status.
        result = walk.failed(status);
        // ends from a helper stops the walk after this drive, whose status is already recorded.
        return ends ? VdWalk::Go::END : VdWalk::Go::ON;
    });
    return stop != 0 ? stop : walk.end(result);
}

int LdPropertyCp::showProperty(const Step& step, VirtualDisk* vd, uint8_t targetId, bool* ends)
{
    const int a = static_cast<int>(step.adapterNumber);
    const int t = static_cast<int>(targetId);
    uint8_t value = 0;
    char name[16] = {};
    switch (step.request->getProperty()) {
    case TOKEN_CACHE:
        // Cache, disk cache, name and consistency print nothing when their read fails and still
        // return 0, so such a drive does not fail the walk.
        if (vd->getCurrentCachePolicy(&value) == 0) {
            printMessage(MSG_LDPROP_CACHE, a, t, t);
            printCachePolicy(value);
        }
        return 0;
    case TOKEN_ACCESS:
        printMessage(MSG_LDPROP_ACCESS, a, t, t);
        printAccessPolicy(vd);
        return 0;
    case TOKEN_DSKCACHE:
        if (vd->getDiskCachePolicy(&value) == 0) {
            printMessage(MSG_LDPROP_DISK_CACHE, a, t, t);
            printIfAny(textOf(DISK_CACHE_TEXTS, value));
        }
        return 0;
    case TOKEN_NAME:
        if (vd->getName(name, sizeof name) == 0)
            printMessage(MSG_LDPROP_NAME, a, t, t, makePrintable(name));
        return 0;
    case TOKEN_CONSISTENCY:
        // Consistency is shown from isInitialized: nonzero is Consistent.
        if (vd->isInitialized(&value) == 0)
            printMessage(MSG_VD_CONSISTENCY, t, t, value != 0 ? "Consistent" : "Inconsistent");
        return 0;
    case TOKEN_PSPOLICY:
        *ends = printPowerSavingPolicy(step.adapter, vd, targetId) != 0;
        return *ends ? -1 : 0;
    case TOKEN_DSBLPI:
        *ends = printPiType(step.manager, step.adapterNumber, vd, targetId) != 0;
        return *ends ? -1 : 0;
    // An unknown property prints the invalid-option message and ends the walk with -1 at the first
    // drive.
    default:
        printMessage(MSG_INVALID_OPTION);
        *ends = true;
        return -1;
    }
}

int LdPropertyCp::checkDiskCacheChange(const Step& step, uint8_t targetId, bool* ends)
{
    const int a = static_cast<int>(step.adapterNumber);
    uint8_t blocked = 0;
    // Members are checked only when the adapter blocks SSD write-cache changes; a failed read of
    // that bit ends the walk with its status.
    int status = step.adapter->getBlockSsdWriteCacheChange(&blocked);
    if (status != 0) {
        printMessage(MSG_TEXT, "Fail To Get Adapter blockSSDWriteCacheChange bit. AdpID = ");
        printMessage(MSG_DECIMAL, a);
        printMessage(MSG_NEWLINE);
        *ends = true;
        return status;
    }
    if (blocked == 0)
        return 0;
    // getVdPds fills the list for this target id; if it fails, the loop is skipped and the PD-list
    // failure message follows.
    ArrayList<PhysicalDevice*> drives(DRIVE_LIST_ROOM);
    status = step.manager->getVdPds(&drives, targetId);
    for (unsigned char k = 0; status == 0 && k < drives.count(); ++k) {
        uint8_t media = 0;
        // A null member is skipped rather than treated as unreadable.
        if (drives.get(k) == nullptr)
            continue;
        // A member whose information cannot be read may be a solid-state drive: its media is
        // unknown, which refuses the change as a list that cannot be read does.
        if ((status = drives.get(k)->getMediaType(&media)) != 0)
            break;
        // A single solid-state member refuses the change for the whole drive and ends the walk
        // with -1.
        if (media == MEDIA_SOLID_STATE) {
            printMessage(MSG_TEXT, "Not Allowed To Change Disk Cache Policy. AdpID =");
            printMessage(MSG_DECIMAL, a);
            printMessage(MSG_TEXT, "\n");
            *ends = true;
            return -1;
        }
    }
    // Reached with a nonzero status from either the list or a media read; both print the PD-list
    // message and end the walk.
    if (status != 0) {
        printMessage(MSG_TEXT, "Fail To Get Pd List in LD. AdpID =");
        printMessage(MSG_DECIMAL, a);
        printMessage(MSG_TEXT, "\n");
        *ends = true;
    }
    // 0 with ends unset lets changeProperty go on to the update.
    return status;
}

int LdPropertyCp::removeBlockedAccess(const Step& step, VirtualDisk* vd, uint8_t targetId, bool* ends)
{
    const int a = static_cast<int>(step.adapterNumber);
    const int t = static_cast<int>(targetId);
    uint8_t defaultPolicy = 0;
    uint8_t currentPolicy = 0;
    uint8_t association = 0;
    ignoreStatus(vd->getAccessPolicy(&defaultPolicy), LOADED_WITH_CONFIGURATION);
    ignoreStatus(vd->getCurrentAccessPolicy(&currentPolicy), LOADED_WITH_CONFIGURATION);
    ignoreStatus(vd->getCacheAssociation(&association), LOADED_WITH_CONFIGURATION);
    // Acts only when the default policy is not blocked, the current one is blocked and the
    // association is 1. The walk then ends after this first matching drive, whatever the status.
    if (defaultPolicy != ACCESS_BLOCKED && currentPolicy == ACCESS_BLOCKED && association == 1) {
        int status = vd->removeBlockedAccess(step.all ? 1 : 0);
        if (status != 0)
            printMessage(MSG_LDPROP_SET_ERROR, "Remove Blocked access ", a, t);
        else if (step.all)
            printMessage(MSG_ADAPTER_TEXT, a, "Remove Blocked access is Success");
        else
            printMessage(MSG_LDPROP_SET_SUCCESS, "Remove Blocked access ", a, t, t);
        *ends = true;
        return status;
    }
    // A drive that does not match is passed over with 0; only when the last drive does not match
    // either is the message printed and the walk ended.
    if (step.lastDrive) {
        printMessage(MSG_TEXT, "Access Policy is not Blocked on Vd object or SSCD is not Offline \n");
        *ends = true;
    }
    return 0;
}

int LdPropertyCp::changeProperty(const Step& step, VirtualDisk* vd, uint8_t targetId, bool* ends)
{
    const int a = static_cast<int>(step.adapterNumber);
    const int t = static_cast<int>(targetId);
    const unsigned short property = step.request->getProperty();
    if (property == TOKEN_DSKCACHE_EN || property == TOKEN_DSKCACHE_DIS) {
        // checkDiskCacheChange signals a refusal through ends; a 0 status without ends goes on to
        // the change.
        int status = checkDiskCacheChange(step, targetId, ends);
        if (*ends)
            return status;
    }
    // Removing blocked access does not go through beginUpdate and endUpdate.
    if (property == TOKEN_REMOVE_BLKACCESS)
        return removeBlockedAccess(step, vd, targetId, ends);
    // beginUpdate loads the properties that applyChange reads and writes; a failed load ends the
    // walk with -1.
    if (vd->beginUpdate() != 0) {
        printMessage(MSG_TEXT, "\nbeginUpdate() failed on Vd object\n");
        *ends = true;
        return -1;
    }
    // applyChange fills this with the outcome text used in the success or error message.
    char text[64] = {};
    int status = applyChange(step, vd, text, sizeof text, ends);
    // A branch that set ends has printed its own message; its status is returned without
    // endUpdate.
    if (*ends)
        return status;
    // Any other failed setter ends the walk with -1 after the generic failure message; the
    // setter's own status is not kept.
    if (status != 0) {
        printMessage(MSG_LDPROP_SET_FAILED, a);
        *ends = true;
        return -1;
    }
    // endUpdate's status is the drive's result; a nonzero status prints the error message but does
    // not end the walk.
    int written = vd->endUpdate();
    if (written == 0)
        printMessage(MSG_LDPROP_SET_SUCCESS, text, a, t, t);
    else
        printMessage(MSG_LDPROP_SET_ERROR, text, a, t);
    return written;
}

int LdPropertyCp::applyChange(const Step& step, VirtualDisk* vd, char* text, size_t textSize, bool* ends)
{
    const unsigned short property = step.request->getProperty();
    // The loaded default byte is read first because the cache rows and write-back change only some
    // of its bits.
    uint8_t policy = 0;
    ignoreStatus(vd->getDefaultCachePolicy(&policy),
                 "the drive's properties, loaded by beginUpdate in changeProperty before this step");
    for (const CacheChange& change : CACHE_CHANGES) {
        if (change.property == property) {
            copyText(text, textSize, change.text);
            // Bits a row does not name are kept: TOKEN_WT clears only the write-back bit and
            // leaves the read and I/O bits as loaded.
            return vd->setDefaultCachePolicy(static_cast<uint8_t>((policy & ~change.clear) | change.set));
        }
    }
    for (const ValueChange& change : VALUE_CHANGES) {
        if (change.property == property) {
            copyText(text, textSize, change.text);
            return applyValue(vd, change);
        }
    }
    if (property == TOKEN_WB)
        return applyWriteBack(step, vd, policy, text, textSize, ends);
    if (property == TOKEN_NAME) {
        // The name field holds 15 characters and the NUL: a longer name is refused by the
        // setter (nothing is copied), and the outcome text is cut to its buffer.
        const char* name = step.request->getName() != nullptr ? step.request->getName() : "";
        std::snprintf(text, textSize, "name to %s", name);
        return vd->setName(name);
    }
    if (property == TOKEN_DSBLPI) {
        copyText(text, textSize, "PI Disabled");
        return disablePi(step, vd, ends);
    }
    // A property matched by no table and no branch ends the walk with -1.
    printMessage(MSG_INVALID_OPTION);
    *ends = true;
    return -1;
}

int LdPropertyCp::disablePi(const Step& step, VirtualDisk* vd, bool* ends)
{
    const int a = static_cast<int>(step.adapterNumber);
    Adapter* adapter = takeAdapter(step.manager, step.adapterNumber);
    uint8_t supported = 0;
    // The comma expression discards the getter's status and then tests supported, so the read runs
    // only for a non-null adapter. A null adapter and an unsupported one both end the walk with
    // -1, but only the unsupported one prints the message here.
    if (adapter == nullptr || (ignoreStatus(adapter->isPiSupported(&supported), LOADED_BY_CONTROLLER_CHECK),
                                 supported != 1)) {
        if (adapter != nullptr)
            printNotSupportedOnAdapter();
        *ends = true;
        return -1;
    }
    int status = vd->disablePi();
    // Success returns 0 without ending, so changeProperty goes on to endUpdate.
    if (status == 0)
        return 0;
    // Two statuses get their own messages and any other is logged before the general failure
    // message; every failure ends the walk with its status.
    if (status == STATUS_NOT_SUPPORTED) {
        printMessage(MSG_ADAPTER_TEXT, a, "PI is not enabled on LD.");
    } else if (status == STATUS_NO_DEVICE) {
        printMessage(MSG_ADAPTER_TEXT, a, "TargetId is invalid.");
    } else {
        appLog(__FILE__, __LINE__, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, LOG_ID_FIRMWARE_FAILED, DCMD_BBU_GET_STATUS,
               static_cast<uint32_t>(status));
        printMessage(MSG_ADAPTER_TEXT, a, "Set PI Disable Failed.");
    }
    *ends = true;
    return status;
}

int LdPropertyCp::applyWriteBack(const Step& step, VirtualDisk* vd, uint8_t policy, char* text, size_t textSize,
                                 bool* ends)
{
    // The text is set first so the outcome messages name write-back on every path.
    copyText(text, textSize, "Write Policy to WriteBack");
    bool possible = false;
    // With immediate set, the check runs before the write. A readable answer that write-back is
    // not possible returns -1, which changeProperty turns into the failure message, ending the
    // walk.
    if (step.request->immediate != 0) {
        // At once only where write-back can take effect: a check that could not be read ends
        // the command with its read's status, the policy unchanged.
        if (const int unread = readWriteBackPossible(step.cpController, &possible)) {
            *ends = true;
            return unread;
        }
        if (!possible)
            return -1;
    }
    // Sets the write-back bit on the loaded byte and leaves its other bits.
    const int status = vd->setDefaultCachePolicy(static_cast<uint8_t>(policy | CACHE_POLICY_WRITE_BACK));
    // With immediate set the check has already passed, so the setter's status is returned at once.
    if (status != 0 || step.request->immediate != 0)
        return status;
    // Without -Immediate the change stands whatever the check answers: the check only tells
    // whether it takes effect now. A check that could not be read says nothing of that; its
    // line is printed and its status becomes the walk's.
    if (const int unread = readWriteBackPossible(step.cpController, &possible))
        step.walk->failed(unread);
    else if (!possible)
        printMessage(MSG_WB_NOT_IMMEDIATE);
    // The drive itself returns the setter's status; a check that could not be read reaches the
    // result only through failed above.
    return status;
}

namespace {

const CpRegistration<LdPropertyCp> registration;

} // namespace
