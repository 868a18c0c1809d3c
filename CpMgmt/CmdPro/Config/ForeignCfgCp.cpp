/*
 * Runs the foreign-configuration command against one controller: prepare checks the typed key
 * against the controller's OEM, takes the model and adapter, and reads the security state. process
 * then sets any escrow key, scans, and walks the configurations with one helper per action. The
 * helpers share the model, the adapter, the security bytes, the `cleared` count and the `stop`
 * flag. `stop` ends the walk early after a single all-at-once step or a failure that must not go
 * on. The adapter number must be set before prepare, since its messages name it.
 */
#include "CpMgmt/CmdPro/Config/ForeignCfgCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/Security/LockKeyCp.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmCfg.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/Zpr/Records/Config/ZprForeignScan.h"
#include "RaidManager/Zpr/Records/Security/ZprKeyTextBlock.h"
#include "System/PavError.h"

namespace {

const char* const OPERATION = "Foreign Config";
const char* const NO_RM_INSTANCE = "\nFailed to get RM instance\n";

// Prints the operation failure for "Foreign Config" on this adapter and passes `status` back
// unchanged, so callers can fail in one statement.
int operationFailed(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), OPERATION);
    return status;
}

} // namespace

// `cleared` must start at 0 for clearOne's index shift, and `stop` must start false, or the walk
// would not run at all.
ForeignCfgCp::ForeignCfgCp()
    : manager(nullptr), adapter(nullptr), adapterNumber(0), encryptionEnabled(0), keyAssigned(0), bootKeyFailed(0),
      importAll(0), cleared(0), stop(false)
{
}

bool ForeignCfgCp::prepare(CpController* cpController, ForeignCfgParsedObject* request, int* result)
{
    *result = -1;
    // A longer escrow key would be cut, and a cut key unlocks nothing: refused before any command.
    if (request->getKeyText().length() > ZprKeyTextBlock::MAX_LENGTH) {
        invalidInput();
        return false;
    }
    // The model is taken only after the key is checked, with a message of its own that names
    // no adapter; a failed read is left to the adapter lookup, whose failure gives its status.
    manager = getRaidManager(controllerOf(cpController));
    if (manager == nullptr) {
        printMessage(MSG_TEXT, NO_RM_INSTANCE);
        return false;
    }
    // The refresh's status is dropped: a failed refresh surfaces as a getAdapter failure or a null
    // adapter just below.
    ignoreStatus(manager->refresh(), "a failed read leaves the adapter absent, which the next step reports");
    const int status = manager->getAdapter(&adapter);
    if (status != 0) {
        printMessage(MSG_ADAPTER_COMM_FAILED, static_cast<int>(adapterNumber));
        *result = status;
        return false;
    }
    // The return of operationFailed is dropped; `*result` still holds the -1 set on entry.
    if (adapter == nullptr) {
        operationFailed(adapterNumber, -1);
        return false;
    }
    int32_t oemId = 0;
    *result = oemIdOf(adapter, adapterNumber, &oemId);
    if (*result != 0)
        return false;
    // A passphrase is taken only on the passphrase OEM and a security key only on every other OEM.
    // A key kind that does not match gets the invalid-input status.
    const bool passPhraseDialect = oemId == OEM_PASSPHRASE_DIALECT;
    if ((request->keyKind == ForeignCfgParsedObject::KEY_PASSPHRASE && !passPhraseDialect) ||
        (request->keyKind == ForeignCfgParsedObject::KEY_SECURITY_KEY && passPhraseDialect)) {
        *result = invalidInput();
        return false;
    }
    // What the controller's security holds decides what the display says of locked drives and
    // whether a key can be given: unread, the command says which read failed instead.
    *result = adapter->isEncryptionEnabled(&encryptionEnabled);
    // The key-assigned and boot-key reads run only with encryption on. Otherwise both bytes stay
    // 0, and reportImport reads them only when encryption is 1.
    if (*result == 0 && encryptionEnabled == 1)
        *result = adapter->isSecurityKeyAssigned(&keyAssigned);
    if (*result == 0 && encryptionEnabled == 1)
        *result = adapter->getSecurityKeyBit2(&bootKeyFailed);
    if (*result != 0) {
        *result = controllerInfoUnreadable(adapterNumber, *result);
        return false;
    }
    return true;
}

int ForeignCfgCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<ForeignCfgParsedObject> start(cpController, request, "ForeignCfgParsedObject *");
    if (!start)
        return start.result();
    adapterNumber = start.number();
    ForeignCfgParsedObject* own = start.request();
    int result = -1;
    if (!prepare(cpController, own, &result))
        return result;
    // Whether the controller can preview and import every configuration in one command decides, in
    // the loop, between one all-at-once step and per-index steps.
    int status = adapter->isForeignImportAllSupported(&importAll);
    if (status != 0)
        return operationFailed(adapterNumber, status);
    if (own->getKeyText().length() > 0) {
        // A key is refused, before any write, on a controller without encryption.
        if (encryptionEnabled != 1) {
            printMessage(MSG_ENCRYPTION_DISABLED, static_cast<int>(adapterNumber));
            return -1;
        }
        status = adapter->setEscrowKey(own->getKeyText());
        if (status != 0) {
            printMessage(MSG_ESCROW_KEY_FAILED, static_cast<int>(adapterNumber));
            return status;
        }
        ignoreStatus(manager->refresh(),
                     "a failed read leaves the adapter absent, which the next step reports");
        // The refresh made a new adapter element.
        if (manager->getAdapter(&adapter) != 0 || adapter == nullptr)
            return operationFailed(adapterNumber, -1);
    }
    // A failed scan is a failure, not a count of 255 configurations: it ends with its status.
    uint32_t scanned = 0;
    status = manager->scanForeignConfigs(&scanned);
    if (status != 0)
        return operationFailed(adapterNumber, status);
    // The count is cut to a byte, and indexes and the loop counter are compared against it.
    const uint8_t count = static_cast<uint8_t>(scanned);
    if (count == 0) {
        printMessage(MSG_FOREIGN_NONE, static_cast<int>(adapterNumber));
        return 0;
    }
    const unsigned short action = own->getAction();
    if (action == TOKEN_SCAN) {
        printMessage(MSG_FOREIGN_COUNT, static_cast<int>(count), static_cast<int>(adapterNumber));
        return 0;
    }
    const uint8_t index = own->getForeignConfigNumber();
    // An index past the end is reported and ends with 0, not a failure. For example, with 2
    // configurations, index 2 prints not-found and returns 0.
    if (index != ALL_FOREIGN_CONFIGS && index >= count) {
        printMessage(MSG_FOREIGN_NOT_FOUND, static_cast<int>(index), static_cast<int>(adapterNumber));
        return 0;
    }
    // The walk goes on past a configuration that failed and ends with the first failure: a
    // later one that succeeds does not make the command a success.
    FirstFailure failures;
    // Skips every configuration but the chosen one when an index was given. `stop` ends the walk
    // early after an all-at-once step or a failure that must end it.
    for (unsigned i = 0; i < count && !stop; ++i) {
        if (index != ALL_FOREIGN_CONFIGS && i != index)
            continue;
        const uint8_t at = static_cast<uint8_t>(i);
        if (action == TOKEN_DISPLAY) {
            // A display failure returns at once, unlike preview, import and clear, whose failures
            // are only noted.
            if (const int shown = displayOne(at, cpController))
                return shown;
        } else if (action == TOKEN_PREVIEW) {
            // With all-at-once support and no index, previewAll runs on the first pass and sets
            // `stop`, so the loop makes only that pass.
            failures.note(importAll == 1 && index == ALL_FOREIGN_CONFIGS ? previewAll(cpController)
                                                                         : previewOne(at, cpController));
        } else if (action == TOKEN_IMPORT) {
            failures.note(importOne(at, index, cpController));
        } else if (action == TOKEN_CLEAR) {
            failures.note(clearOne(at));
        } else {
            // An action other than the four above ends the command with -1.
            return -1;
        }
    }
    return failures.end(0);
}

int ForeignCfgCp::displayOne(uint8_t i, CpController* cpController)
{
    RmCfg* config = nullptr;
    // The display asks with 0 as the last argument; the previews and the import ask with 1.
    const int status = manager->previewForeignConfig(&config, i, 0);
    if (status != 0) {
        printMessage(MSG_FOREIGN_GET_FAILED, static_cast<int>(i), static_cast<int>(adapterNumber));
        return status;
    }
    printMessage(MSG_FOREIGN_TITLE, static_cast<int>(i), static_cast<int>(adapterNumber));
    // Mode 0 prints the configuration without the import warnings.
    const int printed = printForeignConfig(config, cpController, 0);
    delete config;
    // What was printed stays; a failed read ends the command with its status.
    stop = stop || printed != 0;
    return printed;
}

int ForeignCfgCp::previewOne(uint8_t i, CpController* cpController)
{
    RmCfg* config = nullptr;
    const int status = manager->previewForeignConfig(&config, i, 1);
    if (status != 0) {
        printMessage(MSG_FOREIGN_GET_FAILED, static_cast<int>(i), static_cast<int>(adapterNumber));
        return status;
    }
    printMessage(MSG_FOREIGN_PREVIEW_TITLE, static_cast<int>(i), static_cast<int>(adapterNumber));
    const int printed = printForeignConfig(config, cpController, 0);
    delete config;
    // What was printed stays; a failed read ends the command with its status.
    stop = stop || printed != 0;
    return printed;
}

int ForeignCfgCp::previewAll(CpController* cpController)
{
    RmCfg* config = nullptr;
    const int status = manager->previewForeignConfig(&config, ALL_FOREIGN_CONFIGS, 1);
    if (status != 0) {
        // The loop goes on and asks again for the next configuration.
        printMessage(MSG_FOREIGN_GET_ALL_FAILED, static_cast<int>(adapterNumber));
        return status;
    }
    printMessage(MSG_FOREIGN_PREVIEW_ALL_TITLE, static_cast<int>(adapterNumber));
    const int printed = printForeignConfig(config, cpController, 1);
    delete config;
    // One all-at-once preview covers every configuration, so the walk ends here whether or not the
    // print succeeded.
    stop = true;
    if (printed != 0)
        return printed;
    stop = true;
    return reportConflictingDrives();
}

int ForeignCfgCp::reportConflictingDrives()
{
    ArrayList<PhysicalDevice*> drives(4);
    // A drive whose foreign state cannot be read is no drive without conflict.
    const int status = manager->getForeignPdsOutsidePreview(&drives);
    if (status != 0)
        return driveUnreadable(adapterNumber, nullptr, status);
    // Drives whose enclosure or slot cannot be read are skipped, not reported.
    for (unsigned char k = 0; k < drives.count(); ++k) {
        uint16_t enclosureId = 0;
        uint8_t slot = 0;
        PhysicalDevice* pd = drives.get(k);
        if (pd == nullptr || pd->getEnclosureDeviceId(&enclosureId) != 0 || pd->getSlotNumber(&slot) != 0)
            continue;
        printMessage(MSG_SPARE_ADDRESS, formatEnclosureId(enclosureId), static_cast<int>(slot));
        printMessage(MSG_FOREIGN_CONFLICT);
    }
    return 0;
}

int ForeignCfgCp::importOne(uint8_t i, uint8_t index, CpController* cpController)
{
    RmCfg* config = nullptr;
    // Asks for `index`, not `i`: with no index given this is the all-configurations preview,
    // checked on every pass.
    int status = manager->previewForeignConfig(&config, index, 1);
    if (status != 0) {
        printMessage(MSG_FOREIGN_GET_ALL_FAILED, static_cast<int>(adapterNumber));
        return status;
    }
    // Flag 1 makes the check test the virtual-drive limit. The flag that comes back (protection
    // information met) is not read here.
    uint8_t flag = 1;
    status = checkForeignConfigForImport(config, cpController, &flag);
    delete config;
    // A failed check ends the walk, and its status becomes the command's result through
    // FirstFailure.
    if (status != 0) {
        stop = true;
        return status;
    }
    const bool all = importAll == 1 && index == ALL_FOREIGN_CONFIGS;
    // An all-at-once import covers every configuration, so `stop` ends the walk after it.
    status = manager->importForeignConfig(all ? ALL_FOREIGN_CONFIGS : i);
    reportImport(i, all, status);
    stop = stop || all;
    return status;
}

void ForeignCfgCp::reportImport(uint8_t i, bool all, int status)
{
    // A status of OS_STEP_FAILED still reports the import as done, with an extra warning. The
    // status itself goes back to process, which notes it as a failure.
    if (status == 0 || status == OS_STEP_FAILED) {
        if (all)
            printMessage(MSG_FOREIGN_ALL_IMPORTED, static_cast<int>(adapterNumber));
        else
            printMessage(MSG_FOREIGN_IMPORTED, static_cast<int>(i), static_cast<int>(adapterNumber));
        if (status == OS_STEP_FAILED)
            printMessage(MSG_OS_UPDATE_FAILED);
        return;
    }
    // The encryption hints come before the failure line: a failed boot key wins over a missing
    // key.
    if (encryptionEnabled == 1) {
        if (bootKeyFailed == 1)
            printMessage(MSG_BOOT_LOCK_KEY_FAILED, static_cast<int>(adapterNumber));
        else if (keyAssigned == 0)
            printMessage(MSG_KEY_NOT_HELD);
    }
    if (all)
        printMessage(MSG_FOREIGN_IMPORT_ALL_FAILED, static_cast<int>(adapterNumber));
    else
        printMessage(MSG_FOREIGN_IMPORT_FAILED, static_cast<int>(i), static_cast<int>(adapterNumber));
}

int ForeignCfgCp::clearOne(uint8_t i)
{
    // The controller renumbers the configurations after each clear.
    const int status = manager->clearForeignConfigs(static_cast<uint8_t>(i - cleared));
    if (status != 0) {
        printMessage(MSG_FOREIGN_CLEAR_FAILED, static_cast<int>(i), static_cast<int>(adapterNumber));
        return status;
    }
    printMessage(MSG_FOREIGN_CLEARED, static_cast<int>(i), static_cast<int>(adapterNumber));
    ++cleared;
    return 0;
}

namespace {

// A namespace-scope object, built during static initialization. The unnamed namespace keeps it
// local to this file.
const CpRegistration<ForeignCfgCp> registration;

} // namespace
