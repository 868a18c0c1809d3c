// The controller's drive-security key: creating, changing and verifying it ("-CreateSecurityKey",
// "-ChangeSecurityKey", "-VerifySecurityKey", also handed to an external key manager with
// "-UseEKMS"), and destroying it ("-DestroySecurityKey", or "-DeleteSecurityKey" on controllers
// of OEM 2, whose dialect enters the key as a pass phrase). Every refusal comes before the first
// firmware command that changes a key.
#ifndef LOCKKEYCP_H
#define LOCKKEYCP_H

#include <cstdint>

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"
#include "PavUtil/apstring.h"

class Adapter;
class LockKeyParsedObject;

// The OEM whose dialect enters the key as a pass phrase.
const int32_t OEM_PASSPHRASE_DIALECT = 2;

// Prints "Invalid input"; -1.
int invalidInput();
// The key dialect the controller's OEM picks: 0 with whether it is the pass-phrase dialect
// (OEM 2; a controller without OEM data takes the key dialect); else, after the line naming
// the OEM data read, its status (-1 when the read gave none). A dialect is never guessed from
// a failed read: a key entered in the wrong one would be refused or taken as another text.
[[nodiscard]] int passPhraseDialectOf(Adapter* adapter, uint8_t adapterNumber, bool* passPhraseDialect);
// Whether the controller encrypts: 0 when it does; -1 after the message that it does not; else,
// after the line naming the controller information, its status.
[[nodiscard]] int checkEncryptionEnabled(Adapter* adapter, uint8_t adapterNumber);
// Whether the controller holds a security key: 0 with `assigned`; else, after the line naming
// the controller information, its status.
[[nodiscard]] int securityKeyAssigned(Adapter* adapter, uint8_t adapterNumber, uint8_t* assigned);

// The key rules: 8 to 32 characters with at least one digit, one lower-case letter, one
// upper-case letter and one other printable character. Blanks, control characters and bytes
// from 0x7F up count in no class and are not refused. False after the rule message naming
// `label` ("Security Key" or "Passphrase").
bool validateSecurityKey(const string& text, const char* label);

class LockKeyCp : public CpFrame<LockKeyCp, TOKEN_CREATESECURITYKEY, TOKEN_CHANGESECURITYKEY, TOKEN_VERIFYSECURITYKEY> {
public:
    LockKeyCp() : adapter(nullptr) {}
    int process(CpController* cpController, ParsedObject* request) override;
    bool isDone() override { return true; }
    ~LockKeyCp() override {}

private:
    int readKeys(const LockKeyParsedObject& request, bool passPhraseDialect);
    int createKey();
    // A staged change completed by the key-management state read before it.
    int changeKey(const LockKeyParsedObject& request, uint8_t state);
    int verifyKey();
    int applyExternalKeyManagement(CpController* cpController, const LockKeyParsedObject& request);
    // The input checks of the dialects; false after "Invalid input".
    bool inputAccepted(const LockKeyParsedObject& request, bool passPhraseDialect);

    string key;
    Adapter* adapter;
    string passPhrase;
    string keyId;
    uint8_t adapterNumber = 0;
};

class DestroyLockKeyCp : public CpFrame<DestroyLockKeyCp, TOKEN_DESTROYSECURITYKEY> {
public:
    DestroyLockKeyCp() {}
    int process(CpController* cpController, ParsedObject* request) override;
    bool isDone() override { return true; }
    ~DestroyLockKeyCp() override {}
};

#endif
