#include "CpMgmt/CmdPro/VirtualDrive/LdMirrorCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Config/CfgDsplyCp.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Config/ZprConfigBuffer.h"

namespace {

const uint8_t DATA_FROM_DRIVES = 1;

} // namespace

int LdMirrorCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdMirrorParsedObject> start(cpController, request, "LdMirrorParsedObject *...", CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    LdMirrorParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    Adapter* adapter = start.adapter();
    uint8_t supported = 0;
    ignoreStatus(adapter->isLdMirrorSupported(&supported), LOADED_BY_CONTROLLER_CHECK);
    if (supported != 1) {
        printMessage(MSG_NEWLINE);
        printMessage(MSG_TEXT, "This feature is not supported");
        printMessage(MSG_NEWLINE);
        return -1;
    }
    VdWalk walk(manager, adapterNumber, own);
    if (const int counted = walk.count())
        return counted;
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return 0;
    }
    if (const int listed = walk.list())
        return listed;
    int result = 0;
    const auto absent = [&result](uint8_t, unsigned) {
        result = -1;
        return VdWalk::Go::ON;
    };
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        // A drive the model makes for the lookup (one not in the configuration it holds, which
        // a view replaces) is deleted with the lookup.
        VdLookup lookup;
        if ((result = walk.lookUp(targetId, &lookup)) != 0)
            return VdWalk::Go::ON;
        bool ends = false;
        result = mirrorOneVd(own, manager, lookup.get(), adapterNumber, &walk, &ends);
        return ends ? VdWalk::Go::END : VdWalk::Go::ON;
    }, absent);
    return stop != 0 ? stop : walk.end(result);
}

int LdMirrorCp::mirrorOneVd(LdMirrorParsedObject* request, RaidManager* manager, VirtualDisk* vd,
                            uint8_t adapterNumber, VdWalk* walk, bool* ends)
{
    *ends = true;
    if (request->getCommandToken() == TOKEN_LDBREAKMIRROR) {
        printMessage(MSG_NEWLINE);
        printMessage(MSG_TEXT, "Invalid operation!! \nBreak mirror is an offline operation.");
        printMessage(MSG_NEWLINE);
        return -1;
    }
    uint8_t mirrored = 0;
    if (const int unread = vd->hasMirror(&mirrored)) {
        // Not "no mirror": the answer is unknown. The walk goes on to the next drive.
        *ends = false;
        return walk->failed(allowedOperationsUnreadable(adapterNumber, unread));
    }
    if (mirrored == 0) {
        printMessage(MSG_TEXT, "VD does not have mirror");
        return -1;
    }
    if (request->getCommandToken() == TOKEN_LDVIEWMIRROR) {
        // A view goes on to the next drive past a mirror it cannot read or list whole: the
        // failure is named (the listing names the read that stopped it) and the walk ends with
        // the first one's status.
        *ends = false;
        uint8_t* buffer = nullptr;
        int status = vd->getMirrorInfo(&buffer);
        if (status != 0 || buffer == nullptr)
            return walk->failed(mirrorInfoUnreadable(adapterNumber, status));
        status = showMirror(manager, buffer);
        delete[] buffer;
        return status != 0 ? walk->failed(status) : 0;
    }
    if (request->getDataSource() == DATA_FROM_DRIVES && request->force == 0) {
        printMessage(MSG_TEXT, "Performing this operation will change the Data on Source VD.\n");
        printMessage(MSG_TEXT, " use -force option if you are sure to perform this operation\n");
        return -1;
    }
    int status = vd->joinMirror(request->getDataSource());
    if (status != 0) {
        printMessage(MSG_TEXT, "Failed to Join the mirror\n");
        return status;
    }
    *ends = false;
    return 0;
}

int LdMirrorCp::showMirror(RaidManager* manager, const uint8_t* buffer)
{
    // The buffer was checked when it was read: its header's counts describe its whole size.
    const uint64_t size = ZprConfigBuffer(buffer, ZprConfigHeader::SIZE).requiredSize();
    ignoreStatus(manager->parseConfigBuffer(ZprConfigBuffer(buffer, static_cast<size_t>(size))),
                 "no read: getMirrorInfo checked the buffer's layout when it read it");
    return CfgDsplyCp::showConfiguration(manager, CfgWalkKind::Mirror);
}

namespace {

const CpRegistration<LdMirrorCp> registration;

} // namespace
