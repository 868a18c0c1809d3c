/*
 * Creates, changes, verifies and destroys the controller's security key. A processor first learns
 * the key dialect from the controller's OEM, then applies the input checks of that dialect. It
 * then confirms that encryption is on and that a key is, or is not, assigned, and only after that
 * sends key commands. LockKeyCp keeps the adapter, its number, and the key, pass-phrase and key-id
 * texts on the object for its helpers. process fills these before readKeys, createKey, changeKey,
 * verifyKey or applyExternalKeyManagement runs.
 */
#include "CpMgmt/CmdPro/Security/LockKeyCp.h"

#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/Security/ZprKeyIdBlock.h"
#include "RaidManager/Zpr/Records/Security/ZprKeyTextBlock.h"

namespace {

// Inclusive length bounds checked by validateSecurityKey.
const unsigned KEY_MIN_LENGTH = 8;
const unsigned KEY_MAX_LENGTH = 32;

// Mailbox flags of the key-create command.
const uint8_t KEY_CREATE = 0;
// Last createSecurityKey argument in changeKey, which stages the new key before the change is
// completed; KEY_CREATE is the plain create.
const uint8_t KEY_STAGE_CHANGE = 4;
// Arguments to setExternalKeyManagementKey for a create and for a change, respectively.
const uint8_t EXTERNAL_KEY_CREATE = 0x10;
const uint8_t EXTERNAL_KEY_CHANGE = 0x14;
// The key-management state in which a staged change is completed without the old text.
const uint8_t KEY_STATE_COMPLETE_WITHOUT_OLD = 4;
// Key-management mode bits: an external key management client, a boot agent.
const uint8_t MODE_CLIENT = 0x01;
// applyExternalKeyManagement needs at least one of these two mode bits.
const uint8_t MODE_BOOT_AGENT = 0x10;

const char* const INVALID_INPUT = "Invalid input\n";

// A controller-information answer: 0, or the read's status after the line naming it.
int infoRead(uint8_t adapterNumber, int status)
{
    // Lets a controller-information read be returned directly: 0 on success, else the status after
    // its line.
    return status != 0 ? controllerInfoUnreadable(adapterNumber, status) : 0;
}

} // namespace

int checkEncryptionEnabled(Adapter* adapter, uint8_t adapterNumber)
{
    uint8_t enabled = 0;
    const int status = adapter->isEncryptionEnabled(&enabled);
    if (status != 0)
        return controllerInfoUnreadable(adapterNumber, status);
    if (enabled == 0) {
        printMessage(MSG_ENCRYPTION_DISABLED, static_cast<int>(adapterNumber));
        return -1;
    }
    return 0;
}

int securityKeyAssigned(Adapter* adapter, uint8_t adapterNumber, uint8_t* assigned)
{
    return infoRead(adapterNumber, adapter->isSecurityKeyAssigned(assigned));
}

// Shared by both processors when the given options do not fit the dialect.
int invalidInput()
{
    printMessage(MSG_TEXT, INVALID_INPUT);
    return -1;
}

int passPhraseDialectOf(Adapter* adapter, uint8_t adapterNumber, bool* passPhraseDialect)
{
    // A controller without OEM data is not of the pass-phrase OEM: it takes the key dialect.
    return readIsOfOem(adapter, adapterNumber, OEM_PASSPHRASE_DIALECT, passPhraseDialect);
}

bool validateSecurityKey(const string& text, const char* label)
{
    const unsigned length = static_cast<unsigned>(text.length());
    unsigned digits = 0, lower = 0, upper = 0, others = 0;
    // Each byte counts in at most one class. Example: "Abcdefg1!" has 9 characters with 1 digit, 6
    // lower-case letters, 1 upper-case letter and 1 other, so it passes; "Abcdefgh1" has no other
    // character and is refused.
    for (unsigned i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[static_cast<int>(i)]);
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c >= 'a' && c <= 'z')
            ++lower;
        else if (c >= 'A' && c <= 'Z')
            ++upper;
        else if (c >= 0x21 && c <= 0x7E)
            ++others;
    }
    if (length < KEY_MIN_LENGTH || length > KEY_MAX_LENGTH || digits == 0 || lower == 0 || upper == 0 ||
        others == 0) {
        printMessage(MSG_KEY_RULES, label);
        return false;
    }
    return true;
}

bool LockKeyCp::inputAccepted(const LockKeyParsedObject& request, bool passPhraseDialect)
{
    const unsigned short command = request.getCommandToken();
    // The pass-phrase dialect takes no security-key text for any command.
    if (passPhraseDialect && request.getSecurityKey().length() > 0)
        return false;
    // In the key dialect, a create given a pass phrase but no key is refused.
    if (!passPhraseDialect && command == TOKEN_CREATESECURITYKEY && request.getPassphrase().length() > 0 &&
        request.getSecurityKey().length() == 0)
        return false;
    // The text that verify and change use: the pass phrase in its dialect, else the security key.
    const string verified = passPhraseDialect ? request.getPassphrase() : request.getSecurityKey();
    // A longer verified or old text would be cut by its key-text block, so it is refused before
    // the first command (a change would otherwise stage the new key and then fail on the old one).
    if (command == TOKEN_VERIFYSECURITYKEY && verified.length() > ZprKeyTextBlock::MAX_LENGTH)
        return false;
    if (command == TOKEN_CHANGESECURITYKEY) {
        if (request.getOldSecurityKey().length() > ZprKeyTextBlock::MAX_LENGTH)
            return false;
        // An old text marked as a pass phrase only fits the pass-phrase dialect.
        if (!passPhraseDialect && request.oldIsPassphrase == 1)
            return false;
        // A pass-phrase-dialect change needs an old pass phrase, a new pass phrase, or external
        // key management.
        if (passPhraseDialect && request.oldIsPassphrase != 1 && request.getPassphrase().length() == 0 &&
            request.useExternalKeyManagement != 1)
            return false;
    }
    return true;
}

int LockKeyCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpQuietRefresh<CpStart<LockKeyParsedObject>> start(cpController, parsed, "LockKeyParsedObject *");
    adapterNumber = start.number();
    if (!start)
        return start.result();
    LockKeyParsedObject* request = start.request();
    adapter = start.adapter();
    const unsigned short command = request->getCommandToken();
    bool passPhraseDialect = false;
    int status = passPhraseDialectOf(adapter, adapterNumber, &passPhraseDialect);
    if (status != 0)
        return status;
    if (!inputAccepted(*request, passPhraseDialect))
        return invalidInput();
    status = checkEncryptionEnabled(adapter, adapterNumber);
    if (status != 0)
        return status;
    uint8_t assigned = 0;
    status = securityKeyAssigned(adapter, adapterNumber, &assigned);
    if (status != 0)
        return status;
    // A create needs no key to be assigned, and every other command needs one; either mismatch
    // ends with -1 before any key command.
    if (command == TOKEN_CREATESECURITYKEY && assigned == 1) {
        printMessage(MSG_KEY_ALREADY_HELD);
        return -1;
    }
    if (command != TOKEN_CREATESECURITYKEY && assigned != 1) {
        printMessage(MSG_KEY_NOT_HELD);
        return -1;
    }
    // In the pass-phrase dialect, `key` holds the pass phrase; the member passPhrase is filled
    // only in the key dialect, by readKeys.
    key = passPhraseDialect ? request->getPassphrase() : request->getSecurityKey();
    // External key management takes over create and change before readKeys runs, so the key rules
    // are not applied on that path.
    if (command != TOKEN_VERIFYSECURITYKEY && request->useExternalKeyManagement == 1)
        return applyExternalKeyManagement(cpController, *request);
    // Verify also skips readKeys: only inputAccepted's length limit applies to its text.
    if (command == TOKEN_VERIFYSECURITYKEY) {
        status = verifyKey();
        printMessage(status != 0 ? MSG_KEY_VERIFY_FAILED : MSG_KEY_VERIFIED, static_cast<int>(adapterNumber));
        return status;
    }
    // Key-id length and key rules are checked before the first command that changes a key.
    if (readKeys(*request, passPhraseDialect) != 0)
        return -1;
    if (command == TOKEN_CREATESECURITYKEY) {
        status = createKey();
    } else {
        // The state picks how the change completes; unread, no part of the change is sent.
        uint8_t state = 0;
        status = adapter->getKeyManagementState(&state);
        if (status != 0)
            return controllerInfoUnreadable(adapterNumber, status);
        status = changeKey(*request, state);
    }
    printMessage(status != 0 ? MSG_KEY_OPERATION_FAILED : MSG_KEY_OPERATION_DONE, static_cast<int>(adapterNumber));
    return status;
}

int LockKeyCp::readKeys(const LockKeyParsedObject& request, bool passPhraseDialect)
{
    keyId = request.getKeyId();
    if (keyId.length() > ZprKeyIdBlock::MAX_LENGTH) {
        printMessage(MSG_KEY_ID_TOO_LONG);
        return -1;
    }
    if (!validateSecurityKey(key, "Security Key"))
        return -1;
    if (!passPhraseDialect) {
        passPhrase = request.getPassphrase();
        if (passPhrase.length() > 0 && !validateSecurityKey(passPhrase, "Passphrase"))
            return -1;
    }
    return 0;
}

int LockKeyCp::createKey() { return adapter->createSecurityKey(key, passPhrase, keyId, KEY_CREATE); }

int LockKeyCp::changeKey(const LockKeyParsedObject& request, uint8_t state)
{
    const string old = request.getOldSecurityKey();
    // The stage is sent first; when it fails, neither completion is tried.
    const int status = adapter->createSecurityKey(key, passPhrase, keyId, KEY_STAGE_CHANGE);
    if (status != 0)
        return status;
    // State 4 completes without the old text; any other state sends the old security key.
    return state == KEY_STATE_COMPLETE_WITHOUT_OLD ? adapter->completeSecurityKeyChange()
                                                   : adapter->changeSecurityKey(old);
}

int LockKeyCp::verifyKey() { return adapter->verifySecurityKey(key, 0); }

int LockKeyCp::applyExternalKeyManagement(CpController*, const LockKeyParsedObject& request)
{
    // Support, then the key-management mode, are both checked before any key command is sent.
    uint8_t supported = 0;
    int status = adapter->isExternalKeyManagementSupported(&supported);
    if (status != 0)
        return controllerInfoUnreadable(adapterNumber, status);
    if (supported == 0) {
        printMessage(MSG_EKMS_NOT_SUPPORTED);
        return -1;
    }
    uint8_t mode = 0;
    status = adapter->getKeyManagementMode(&mode);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get BIOS data");
        return status;
    }
    // Example: mode 0x10 or 0x01 passes; mode 0x02 has neither bit and is refused.
    if ((mode & (MODE_CLIENT | MODE_BOOT_AGENT)) == 0) {
        printMessage(MSG_EKMS_NO_AGENT);
        return -1;
    }
    // A create sends only the external create flag. A change reads the state first, then stages
    // the external key, then completes as changeKey does.
    if (request.getCommandToken() == TOKEN_CREATESECURITYKEY) {
        status = adapter->setExternalKeyManagementKey(EXTERNAL_KEY_CREATE);
    } else {
        uint8_t state = 0;
        status = adapter->getKeyManagementState(&state);
        if (status != 0)
            return controllerInfoUnreadable(adapterNumber, status);
        status = adapter->setExternalKeyManagementKey(EXTERNAL_KEY_CHANGE);
        if (status != 0) {
            printMessage(MSG_KEY_OPERATION_FAILED, static_cast<int>(adapterNumber));
            return status;
        }
        status = state == KEY_STATE_COMPLETE_WITHOUT_OLD ? adapter->completeSecurityKeyChange()
                                                         : adapter->changeSecurityKey(request.getOldSecurityKey());
    }
    if (status != 0) {
        printMessage(MSG_KEY_OPERATION_FAILED, static_cast<int>(adapterNumber));
        return status;
    }
    // The key is set; whether the controller asks for a reboot is told by its information read
    // anew, and neither answer is given when that read fails.
    uint8_t reboot = 0;
    status = adapter->refreshControllerInfo(&reboot);
    if (status != 0)
        return controllerInfoUnreadable(adapterNumber, status);
    if (reboot == 1)
        printMessage(MSG_REBOOT_REQUIRED);
    else
        printMessage(MSG_KEY_OPERATION_DONE, static_cast<int>(adapterNumber));
    return 0;
}

int DestroyLockKeyCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpQuietRefresh<CpStart<DestroyLockKeyParsedObject>> start(cpController, parsed, "DestroyLockKeyParsedObject *");
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    DestroyLockKeyParsedObject* request = start.request();
    Adapter* adapter = start.adapter();
    bool passPhraseDialect = false;
    int status = passPhraseDialectOf(adapter, adapterNumber, &passPhraseDialect);
    if (status != 0)
        return status;
    // The delete word must be used exactly when the controller has the pass-phrase dialect; either
    // mismatch is "Invalid input".
    if ((request->deleteWord == 1) != passPhraseDialect)
        return invalidInput();
    status = checkEncryptionEnabled(adapter, adapterNumber);
    if (status != 0)
        return status;
    uint8_t assigned = 0;
    status = securityKeyAssigned(adapter, adapterNumber, &assigned);
    if (status != 0)
        return status;
    // An unassigned key is reported before the force check, so without force it is the absent key
    // that is named.
    if (assigned == 0) {
        printMessage(MSG_KEY_NOT_ASSIGNED);
        return -1;
    }
    if (request->force != 1) {
        printMessage(MSG_FORCE_REQUIRED);
        return -1;
    }
    status = adapter->destroySecurityKey();
    // Secure drives still present get their own message; every status is returned as is.
    if (status == 0)
        printMessage(MSG_KEY_DESTROYED, static_cast<int>(adapterNumber));
    else if (status == STATUS_SECURE_VDS_PRESENT)
        printMessage(MSG_KEY_SECURE_VDS_PRESENT);
    else
        printMessage(MSG_KEY_DESTROY_FAILED, static_cast<int>(adapterNumber));
    return status;
}

namespace {

const CpRegistration<LockKeyCp> lockKeyRegistration;
const CpRegistration<DestroyLockKeyCp> destroyRegistration;

} // namespace
