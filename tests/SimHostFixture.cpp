/*
 * Builds a simulated host from a named preset and a chain of state edits, writes it to a temporary
 * folder, and installs it as the process's OS boundary so that controller detection and commands
 * reach the simulator. SimHostFixture owns that folder and the loaded SimHost. install() saves
 * SYSFS_PATH and any boundary already in place, and uninstall(), which the destructor also runs,
 * puts them back. Tests then read what the host recorded: command-log lines, opcodes and counts,
 * and transcript records filtered by kind. SimControllers detects controllers through whatever
 * boundary is installed, makes each Controller only when it is first asked for, and releases the
 * RAID managers before the controllers it made.
 */
#include "SimHostFixture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ControllerMgmt/Controller.h"
#include "ControllerMgmt/ControllerClasses.h"
#include "ControllerMgmt/ControllerMgmt.h"
#include "ControllerMgmt/LinuxControllerExplorer.h"
#include "ControllerMgmt/LinuxControllerMgmt.h"
#include "DataProvider/ControllerId.h"
#include "PavUtil/FileIO.h"
#include "RaidManager/RaidManager.h"
#include "Simulator/Description/SimDescription.h"
#include "Simulator/Description/SimPresets.h"
#include "Simulator/SimHost.h"
#include "Simulator/SimTranscript.h"
#include "System/OsBoundary.h"

namespace simhost {

namespace {

// Name of the command log inside the host folder. commands(), commandsWith(), opcodes() and
// count() read this file, and clearCommands() deletes it.
const char* const COMMAND_LOG = "commands.log";

// The boundary installed when no host is: the real system's.
OsBoundary& realBoundary()
{
    // Found once and cached, so only the first call briefly swaps the installed boundary.
    static OsBoundary* real = nullptr;
    if (real == nullptr) {
        // The boundary seen after clearing is taken as the real one, and whatever was installed
        // before is put back, so this lookup leaves the current boundary as it found it.
        OsBoundary* installed = &osBoundary();
        setOsBoundary(nullptr);
        real = &osBoundary();
        if (installed != real)
            setOsBoundary(installed);
    }
    return *real;
}

// The value of `name=` in a log line, or -1 when the line has none.
long long field(const std::string& line, const char* name)
{
    // The leading space keeps a name from matching the tail of a longer field, for example "host="
    // inside "xhost=". Base 0 in strtoll reads 0x-prefixed hex and decimal alike.
    std::string key = std::string(" ") + name + "=";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return -1;
    return std::strtoll(line.c_str() + at + key.size(), nullptr, 0);
}

} // namespace

bool createHost(const std::string& dir, const std::string& preset, const StateEdit& edit)
{
    sim::HostModel model;
    if (!sim::SimPresets::state(preset, model)) {
        ADD_FAILURE() << "no simulated-host preset " << preset;
        return false;
    }
    // The edit runs after the preset is loaded and before the host is written, so it overrides
    // preset values. An empty edit is skipped.
    if (edit)
        edit(model);
    if (sim::createHost(dir, model) != 0) {
        ADD_FAILURE() << "the simulated host of preset " << preset << " cannot be made in " << dir;
        return false;
    }
    return true;
}

StateEdit withControllers(unsigned count)
{
    return [count](sim::HostModel& model) {
        // Controller 0 is copied before the list is cleared and serves as the template for every
        // copy. With count 2, the copies get hosts 2 and 3, buses 3 and 4, and serials ending
        // 20001 and 20002. A count of 0 leaves no controllers.
        sim::Controller first = model.controllers.at(0);
        model.controllers.clear();
        for (unsigned i = 0; i < count; ++i) {
            sim::Controller c = first;
            c.host = static_cast<uint16_t>(2 + i);
            c.pci.bus = static_cast<uint8_t>(3 + i);
            c.info.serialNumber = "QR4080" + std::to_string(20001 + i);
            model.controllers.push_back(c);
        }
    };
}

StateEdit withCompatibility(unsigned index, uint16_t forward, uint16_t backward)
{
    return [index, forward, backward](sim::HostModel& model) {
        model.controllers.at(index).info.forwardCompatibility = forward;
        model.controllers.at(index).info.backwardCompatibility = backward;
    };
}

StateEdit withOemId(unsigned index, uint8_t oemId)
{
    return [index, oemId](sim::HostModel& model) { model.controllers.at(index).mfcOemData.oemId = oemId; };
}

StateEdit withEnclosures(unsigned index, const std::vector<unsigned>& deviceIds)
{
    return [index, deviceIds](sim::HostModel& model) {
        std::vector<sim::Enclosure>& list = model.controllers.at(index).enclosures;
        list.clear();
        for (unsigned id : deviceIds) {
            sim::Enclosure e;
            e.deviceId = static_cast<uint16_t>(id);
            e.slots = 8;
            list.push_back(e);
        }
    };
}

StateEdit withStatusFault(uint32_t opcode, uint8_t status, int scsiHost)
{
    return [opcode, status, scsiHost](sim::HostModel& model) {
        sim::Fault f;
        f.type = sim::FaultType::STATUS;
        f.opcode = opcode;
        f.status = status;
        // A negative host leaves the field as sim::Fault initialises it.
        if (scsiHost >= 0)
            f.host = static_cast<uint16_t>(scsiHost);
        model.faults.push_back(f);
    };
}

StateEdit withoutFaults()
{
    return [](sim::HostModel& model) { model.faults.clear(); };
}

StateEdit both(const StateEdit& first, const StateEdit& second)
{
    return [first, second](sim::HostModel& model) {
        // Either half may be empty. The second runs last, so its changes win wherever both set the
        // same field.
        if (first)
            first(model);
        if (second)
            second(model);
    };
}

StateEdit described(const std::string& description)
{
    return [description](sim::HostModel& model) {
        std::string error;
        sim::HostModel parsed;
        // A failed ASSERT returns from this lambda only and leaves the model untouched. On success
        // the parsed model replaces everything, including the preset and any earlier edits, so its
        // place inside both() matters.
        ASSERT_TRUE(sim::readDescription(description, parsed, error)) << error << "\n" << description;
        model = parsed;
    };
}

StateEdit withFault(const std::string& faultDescription)
{
    return [faultDescription](sim::HostModel& model) {
        std::string error;
        sim::Fault fault;
        ASSERT_TRUE(sim::readFault(faultDescription, fault, error)) << error << "\n" << faultDescription;
        std::vector<sim::Fault>& faults = model.faults;
        // Walking backwards keeps erase from skipping an element. The new fault replaces every
        // earlier fault with the same opcode.
        for (size_t i = faults.size(); i-- > 0;)
            if (faults[i].opcode == fault.opcode)
                faults.erase(faults.begin() + static_cast<long>(i));
        faults.push_back(fault);
    };
}

SimHostFixture::SimHostFixture(const std::string& preset, const StateEdit& edit, bool install)
    : tmp_("quill-simhost"), dir_(tmp_.path() + "/host")
{
    // Each test on a host is a run of its own: the first write to a file named for several
    // adapters starts it again, as it would in a new process.
    forgetRunOutputs();
    // With no folder or no host, host_ stays null. install() then does nothing and clock() returns
    // 0.
    if (tmp_.path().empty()) {
        ADD_FAILURE() << "no temporary folder for the simulated host";
        return;
    }
    if (!createHost(dir_, preset, edit))
        return;
    host_.reset(new sim::SimHost(dir_));
    if (host_->load() != 0) {
        ADD_FAILURE() << "the simulated host in " << dir_ << " cannot be read";
        // Dropping the host makes install() a no-op instead of installing an unread state.
        host_.reset();
        return;
    }
    if (install)
        this->install();
}

SimHostFixture::~SimHostFixture()
{
    uninstall();
}

void SimHostFixture::install()
{
    if (host_ == nullptr || installed_)
        return;
    // SYSFS_PATH is unset while the host is installed. uninstall() sets it again only if it
    // existed, with its saved value.
    const char* sysfs = getenv("SYSFS_PATH");
    hadSysfs_ = sysfs != nullptr;
    savedSysfs_ = hadSysfs_ ? sysfs : "";
    unsetenv("SYSFS_PATH");
    OsBoundary* current = &osBoundary();
    // A null previous_ means the real boundary was current, so uninstall() lets the host remove
    // itself. Otherwise the earlier boundary, such as another fixture's host, is reinstated.
    previous_ = current == &realBoundary() ? nullptr : current;
    host_->install();
    installed_ = true;
}

void SimHostFixture::uninstall()
{
    if (!installed_)
        return;
    if (previous_ == nullptr)
        host_->uninstall();
    else
        setOsBoundary(previous_);
    if (hadSysfs_)
        setenv("SYSFS_PATH", savedSysfs_.c_str(), 1);
    installed_ = false;
}

std::string SimHostFixture::file(const std::string& relative) const
{
    return testsupport::readText(dir_ + "/" + relative, "<missing>");
}

uint64_t SimHostFixture::clock() const
{
    return host_ != nullptr ? host_->state().clock() : 0;
}

void SimHostFixture::change(const StateEdit& edit)
{
    // Without a host, the ASSERT returns before any edit.
    ASSERT_NE(host_, nullptr);
    edit(host_->state().model());
    // The edit goes into the loaded state, which is marked changed and then saved to the folder. A
    // nonzero save status fails the test.
    host_->state().markChanged();
    ASSERT_EQ(host_->state().save(), 0) << "the changed state of " << dir_ << " is saved";
}

std::vector<std::string> SimHostFixture::commands() const
{
    std::vector<std::string> lines;
    std::string text = testsupport::readText(dir_ + "/" + COMMAND_LOG);
    size_t start = 0;
    // Only newline-terminated lines are returned, so a trailing partial line is dropped.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SimHostFixture::commandsWith(uint32_t opcode) const
{
    char key[32];
    // Formats the opcode as 0x plus eight lowercase hex digits. Each matching line is returned
    // from "opcode=" onward, cutting anything before it.
    snprintf(key, sizeof key, "opcode=0x%08x", opcode);
    std::vector<std::string> out;
    for (const std::string& line : commands())
        if (line.find(key) != std::string::npos)
            out.push_back(line.substr(line.find("opcode=")));
    return out;
}

std::vector<uint32_t> SimHostFixture::opcodes(int scsiHost) const
{
    std::vector<uint32_t> found;
    for (const std::string& line : commands()) {
        long long opcode = field(line, "opcode");
        // A line without an opcode is skipped. When a host is asked for, a line without a host
        // field gives -1 and is skipped too.
        if (opcode < 0 || (scsiHost >= 0 && field(line, "host") != scsiHost))
            continue;
        found.push_back(static_cast<uint32_t>(opcode));
    }
    return found;
}

size_t SimHostFixture::count(uint32_t opcode, int scsiHost) const
{
    size_t n = 0;
    for (uint32_t sent : opcodes(scsiHost))
        n += sent == opcode ? 1 : 0;
    return n;
}

void SimHostFixture::clearCommands()
{
    std::remove((dir_ + "/" + COMMAND_LOG).c_str());
}

std::vector<std::string> SimHostFixture::records(const std::string& kind) const
{
    return transcriptLines(dir_, kind);
}

void SimHostFixture::clearTranscript()
{
    std::remove((dir_ + "/" + sim::SimTranscript::FILE_NAME).c_str());
}

std::vector<std::string> transcriptLines(const std::string& hostDir, const std::string& kind)
{
    std::vector<std::string> lines;
    std::istringstream log(testsupport::readText(hostDir + "/" + sim::SimTranscript::FILE_NAME));
    std::string line;
    while (std::getline(log, line)) {
        const size_t blank = line.find(' ');
        // A record is the text after the first space of a line starting "t=". With kind "send", a
        // record "send x" is returned as "x". An empty kind returns every record whole.
        if (line.rfind("t=", 0) != 0 || blank == std::string::npos)
            continue;
        const std::string record = line.substr(blank + 1);
        if (kind.empty())
            lines.push_back(record);
        else if (record.rfind(kind + " ", 0) == 0)
            lines.push_back(record.substr(kind.size() + 1));
    }
    return lines;
}

SimControllers::SimControllers() : explorer_(new LinuxControllerExplorer())
{
    // Each detected id is numbered by its position. made_ holds one null slot per id until
    // controller() fills it.
    ids_ = detect();
    if (ids_ != nullptr) {
        made_.assign(ids_->count(), nullptr);
        for (unsigned char i = 0; i < ids_->count(); ++i)
            ids_->get(i)->setNumber(i);
    }
}

SimControllers::~SimControllers()
{
    // RAID managers go first, then every controller made here, then each id and finally their
    // list.
    releaseRaidManagers();
    for (Controller* c : made_)
        Controller::release(c);
    if (ids_ != nullptr) {
        for (unsigned char i = 0; i < ids_->count(); ++i)
            delete ids_->get(i);
        delete ids_;
    }
}

unsigned SimControllers::count() const
{
    return ids_ != nullptr ? ids_->count() : 0;
}

Controller* SimControllers::controller(unsigned adapter)
{
    if (adapter >= count())
        return nullptr;
    // Made on first request only. A failed create records a test failure and stores the returned
    // pointer; if that is null, the next call tries again.
    if (made_[adapter] == nullptr) {
        Controller* made = nullptr;
        const int status =
            LinuxControllerMgmt::instance()->createController(ids_->get(static_cast<unsigned char>(adapter)), &made);
        EXPECT_EQ(status, 0) << "controller " << adapter << " did not answer its detect read";
        made_[adapter] = made;
    }
    return made_[adapter];
}

ArrayList<ControllerId*>* SimControllers::detect()
{
    keepSupportedDevices();
    return explorer_->explore(ControllerMgmt::vendorDeviceIds());
}

void SimControllers::keepSupportedDevices()
{
    // Supported device ids are registered once per process, and every later SimControllers reuses
    // them.
    if (ControllerMgmt::vendorDeviceIds() != nullptr)
        return;
    ArrayList<VoVendorDeviceId*>* supported = OrvaneSasHwrController::supportedIds();
    ControllerMgmt::addVendorDeviceIds(supported);
    delete supported;
}

} // namespace simhost
