/*
 * Two security command processors. The first makes the selected virtual drives secure, one at a
 * time through a VdWalk; the walk must count and list the drives before any drive is touched. The
 * second sets or shows key identifiers once the controller is found to encrypt: the adapter's key
 * id is set or read, or, given a drive list, each named drive's id is shown. Per-drive refusals
 * are reported but let the walk go on, while a failed command stops it.
 */
#include "CpMgmt/CmdPro/Security/LdMakeSecureCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/Security/LockKeyCp.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Security/ZprKeyIdBlock.h"

namespace {

// Makes one drive secure when it may be: 0 made secure, 1 not allowed (reported), else the
// failed command's status (reported). An allowed-operations word that cannot be read is not a
// refusal: its line, and the walk goes on to end with that read's status.
int makeSecure(VirtualDisk* vd, uint8_t adapterNumber, VdWalk* walk)
{
    uint8_t allowed = 0;
    if (const int unread = vd->isMakeSecureAllowed(&allowed)) {
        walk->failed(allowedOperationsUnreadable(adapterNumber, unread));
        return 1;
    }
    // Only the answer 1 allows the operation; any other value is a reported refusal.
    if (allowed != 1) {
        printMessage(MSG_LD_SECURE_NOT_ALLOWED);
        return 1;
    }
    // One message reports either outcome, and the command's status is returned unchanged.
    const int status = vd->makeSecure();
    printMessage(status != 0 ? MSG_LD_SECURE_FAILED : MSG_LD_SECURE_DONE);
    return status;
}

// The key identifiers of the named drives, in the order given; the first failure ends the list
// (a drive list or drive information that cannot be read with its status, message 0x33006).
int showDriveKeyIds(CpController* cpController, RaidManager* manager, ArrayList<EnclSlotId*>* drives,
                    uint8_t adapterNumber)
{
    // Entries are shown in list order; a null entry is skipped silently, while any failure returns
    // at once and leaves the ids already printed on screen.
    for (unsigned char i = 0; i < drives->count(); ++i) {
        EnclSlotId* address = drives->get(i);
        if (address == nullptr)
            continue;
        unsigned short enclosure = address->getEnclosureId();
        // The enclosure id may be rewritten in place; the resolved id is the one used for the
        // lookup and in the messages.
        const int resolved = CommandProcessor::resolveEnclosureId(cpController, &enclosure);
        if (resolved != 0)
            return resolved;
        const int slot = address->getSlotNumber();
        PhysicalDevice* pd = nullptr;
        const int checked = lookUpDrive(manager, adapterNumber, enclosure, address->getSlotNumber(), &pd);
        if (checked != 0)
            return checked;
        // A lookup that succeeds but finds no drive gives -1 after the not-found line.
        if (pd == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, static_cast<int>(adapterNumber), formatEnclosureId(enclosure), slot);
            return -1;
        }
        string keyId;
        if (const int read = pd->getSecurityKeyId(keyId)) {
            printMessage(MSG_KEY_ID_OF_DRIVE_FAILED, formatEnclosureId(enclosure), slot);
            return read;
        }
        printMessage(MSG_KEY_ID_OF_DRIVE, formatEnclosureId(enclosure), slot, printableText(keyId.c_str()).c_str());
    }
    return 0;
}

} // namespace

int LdMakeSecureCp::process(CpController* cpController, ParsedObject* request)
{
    CpStartOnController<LdMakeSecureParsedObject> start(cpController, request, "LdMakeSecureParsedObject *...",
                                                        CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    LdMakeSecureParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    VdWalk walk(manager, adapterNumber, own);
    // Counting, then listing, must each succeed before any drive is changed; zero configured
    // drives is reported and ends with 0.
    if (const int counted = walk.count())
        return counted;
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return 0;
    }
    if (const int listed = walk.list())
        return listed;
    // Stays -1 unless some drive is made secure or fails; refusals (1) and missing drives leave it
    // as it is. Example: drive 0 refused and drive 1 made secure gives 0; a later failure ends the
    // walk with its status in place.
    int result = -1;
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        VirtualDisk* vd = findVdByTargetId(walk.vds(), targetId);
        if (vd == nullptr) {
            printMessage(MSG_VD_NOT_FOUND, static_cast<int>(adapterNumber), static_cast<int>(targetId));
            return VdWalk::Go::ON;
        }
        printMessage(MSG_VD_TITLE, "", static_cast<int>(targetId), static_cast<int>(targetId));
        const int status = makeSecure(vd, adapterNumber, &walk);
        if (status == 1)
            return VdWalk::Go::ON;
        result = status;
        return status != 0 ? VdWalk::Go::END : VdWalk::Go::ON;
    });
    // A non-zero value from forEach wins over the walk's own end result.
    return stop != 0 ? stop : walk.end(result);
}

int AdpPdKeyIDSetGetCp::process(CpController* cpController, ParsedObject* request)
{
    CpQuietRefresh<CpStart<AdPdKeyIDGetSetParsedObject>> start(cpController, request, "AdPdKeyIDGetSetParsedObject *");
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    AdPdKeyIDGetSetParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    Adapter* adapter = start.adapter();
    // Encryption must be on before a set, a drive read or an adapter read.
    const int encryption = checkEncryptionEnabled(adapter, adapterNumber);
    if (encryption != 0)
        return encryption;
    if (own->getCommandToken() == TOKEN_SET_KEYID) {
        const string keyId = own->getKeyId();
        // An id longer than the key-id block holds is refused before the set command.
        if (keyId.length() > ZprKeyIdBlock::MAX_LENGTH) {
            printMessage(MSG_KEY_ID_TOO_LONG);
            return -1;
        }
        const bool set = adapter->setSecurityKeyId(keyId) == 0;
        printMessage(set ? MSG_KEY_ID_SET : MSG_KEY_ID_SET_FAILED, static_cast<int>(adapterNumber));
        // A failed set gives -1, not the command's status.
        return set ? 0 : -1;
    }
    // With a drive list, only the drives' ids are shown, never the adapter's.
    if (own->getDriveList() != nullptr)
        return showDriveKeyIds(cpController, manager, own->getDriveList(), adapterNumber);
    string keyId;
    if (const int read = adapter->getSecurityKeyId(&keyId)) {
        printMessage(MSG_KEY_ID_GET_FAILED, static_cast<int>(adapterNumber));
        return read;
    }
    printMessage(MSG_KEY_ID_OF_ADAPTER, static_cast<int>(adapterNumber), printableText(keyId.c_str()).c_str());
    return 0;
}

namespace {

const CpRegistration<LdMakeSecureCp> makeSecureRegistration;
const CpRegistration<AdpPdKeyIDSetGetCp> keyIdRegistration;

} // namespace
