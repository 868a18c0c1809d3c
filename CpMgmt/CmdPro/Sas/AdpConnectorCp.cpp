/*
 * Two adapter commands share this file. MuxModeCp shows or sets the mode of the adapter's
 * multiplexed connectors, and PdMappingCp shows or switches the direct drive-mapping byte in the
 * adapter's defaults block. Both begin with a CpStart, which supplies the adapter number, the
 * typed request and the adapter. When the start fails, its result is returned unchanged. Setting
 * connector modes loads the modes, sets one per named connector, then commits, stopping at the
 * first failure with its status. Changing the mapping reads the whole defaults block, changes one
 * byte and writes the block back.
 */
#include "CpMgmt/CmdPro/Sas/AdpConnectorCp.h"

#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcDefaults.h"

namespace {

// The connector number of the request that stands for every connector.
const unsigned char EVERY_CONNECTOR = 255;

// Mode codes and their texts, by the request's mode word.
struct ModeRow {
    unsigned short token;
    uint8_t code;
    const char* text;
};
const ModeRow MODES[] = {
    {TOKEN_MUXINTERNAL, 1, "Internal"},
    {TOKEN_MUXEXTERNAL, 2, "External"},
    {TOKEN_MUXAUTO, 3, "Auto"},
};

const char* modeText(uint8_t code)
{
    for (const ModeRow& row : MODES)
        if (row.code == code)
            return row.text;
    // A mode code not in the table prints as empty text.
    return "";
}

uint8_t modeCode(unsigned short token)
{
    for (const ModeRow& row : MODES)
        if (row.token == token)
            return row.code;
    // A mode token not in the table gives code 0, and that code is still sent to every named
    // connector.
    return 0;
}

// The connectors a request names: every one of `count`, or those listed.
template <typename Step>
int forEachConnector(MuxModeParsedObject* request, uint8_t count, Step step)
{
    // Only the first listed connector is compared with EVERY_CONNECTOR. When it matches,
    // connectors 0 to count-1 are visited and any other listed numbers are ignored.
    const bool every = request->getMux(0) == EVERY_CONNECTOR;
    const unsigned n = every ? count : request->getMuxCount();
    for (unsigned i = 0; i < n; ++i) {
        // Connectors are visited in order, and the first nonzero status ends the walk and is
        // returned. Connectors before it have already been shown or set.
        int status = step(every ? static_cast<uint8_t>(i) : request->getMux(static_cast<unsigned char>(i)));
        if (status != 0)
            return status;
    }
    return 0;
}

}  // namespace

int MuxModeCp::process(CpController* cpController, ParsedObject* request)
{
    CpQuietRefresh<CpStart<MuxModeParsedObject>> start(cpController, request, "MuxModeParsedObject");
    if (!start)
        return start.result();
    const int adapter = start.number();
    MuxModeParsedObject* own = start.request();
    Adapter* element = start.adapter();
    uint8_t count = 0;
    // A failed count read returns the firmware status, while a count of zero returns -1, each with
    // its own message.
    int status = element->getMuxConnectorCount(&count);
    if (status != 0) {
        printMessage(MSG_CONNECTOR_OPERATION_FAILED, adapter);
        return status;
    }
    if (count == 0) {
        printMessage(MSG_NO_CONNECTOR, adapter);
        return -1;
    }
    printMessage(MSG_CONNECTOR_COUNT, adapter, static_cast<int>(count));
    // Any command token other than the get-mode token is handled as a set.
    if (own->getCommandToken() == TOKEN_MUXGETMODE)
        return showModes(element, own, count, adapter);
    return setModes(element, own, count, adapter);
}

int MuxModeCp::showModes(Adapter* adapter, MuxModeParsedObject* request, uint8_t count, int adapterNumber)
{
    return forEachConnector(request, count, [&](uint8_t connector) {
        uint8_t mode = 0;
        int status = adapter->getConnectorMode(connector, &mode);
        if (status != 0) {
            printMessage(MSG_GET_CONNECTOR_MODE_FAILED, adapterNumber);
            return status;
        }
        printMessage(MSG_CONNECTOR_MODE, adapterNumber, static_cast<int>(connector), modeText(mode));
        return 0;
    });
}

int MuxModeCp::setModes(Adapter* adapter, MuxModeParsedObject* request, uint8_t count, int adapterNumber)
{
    // The modes are loaded before any set. A failed set returns before commitConnectorModes is
    // called, so the commit runs only after every named connector was set.
    int status = adapter->loadConnectorModes();
    if (status != 0) {
        printMessage(MSG_CONNECTOR_OPERATION_FAILED, adapterNumber);
        return status;
    }
    const uint8_t mode = modeCode(request->getMode());
    status = forEachConnector(request, count, [&](uint8_t connector) {
        int set = adapter->setConnectorMode(mode, connector);
        if (set != 0)
            printMessage(MSG_SET_CONNECTOR_MODE_FAILED, adapterNumber);
        return set;
    });
    if (status != 0)
        return status;
    status = adapter->commitConnectorModes();
    if (status != 0) {
        printMessage(MSG_CONNECTOR_OPERATION_FAILED, adapterNumber);
        return status;
    }
    printMessage(MSG_SET_CONNECTOR_MODE_DONE, adapterNumber);
    // The reboot message follows only a successful commit.
    printMessage(MSG_REBOOT_REQUIRED);
    return 0;
}

// ---------------------------------------------------------------------------------------------

int PdMappingCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<PdMappingParsedObject> start(cpController, request, "PdMappingParsedObject *");
    if (!start)
        return start.result();
    const int adapter = start.number();
    PdMappingParsedObject* own = start.request();
    uint8_t defaults[ZprMfcDefaults::SIZE];
    memset(defaults, 0, sizeof defaults);
    // The command's own line names the read; the run ends with its status, nothing is written.
    if (const int read = sendDcmd(cpController, DCMD_ADP_MFC_GET_DEFAULTS, defaults)) {
        printMessage(MSG_GET_DATA_FAILED, adapter);
        return read;
    }
    LeView record(defaults, sizeof defaults);
    // Any action other than display is a set: the enable token writes 1 and any other action
    // writes 0.
    if (own->getAction() == TOKEN_DISPLAY) {
        printMessage(MSG_DIRECT_PD_MAPPING, adapter,
                     record.u8(ZprMfcDefaults::DIRECT_PD_MAPPING) != 0 ? "Enabled" : "Disabled");
        return 0;
    }
    // The whole block is written back, also when the setting does not change.
    record.setU8(ZprMfcDefaults::DIRECT_PD_MAPPING, own->getAction() == TOKEN_ENABLE ? 1 : 0);
    if (sendDcmd(cpController, DCMD_ADP_MFC_SET_DEFAULTS, defaults) != 0) {
        printMessage(MSG_SET_DATA_FAILED, adapter);
        // A failed write returns -1 rather than the firmware status, unlike the failed read above.
        return -1;
    }
    printMessage(MSG_DIRECT_PD_MAPPING_SET, adapter);
    printMessage(MSG_CHANGE_NEEDS_REBOOT);
    return 0;
}

namespace {

const CpRegistration<MuxModeCp> muxMode;
const CpRegistration<PdMappingCp> pdMapping;

}  // namespace
