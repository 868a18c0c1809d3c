/*
 * Tests the controller class tree. A type list is the chain of type codes a class pushes, most
 * derived last. matchType compares such lists. execute sends a request to the first data provider
 * of the request's kind. A detect-method list answers the first claim. The management singletons
 * register creators with the factory, and createControllers builds controllers from a list of ids.
 * RecordingProvider is a fake DataProvider that counts its runs and records the id each request
 * carries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControllerMgmt/AkIr2ControllerMgmt.h"
#include "ControllerMgmt/ControllerClasses.h"
#include "ControllerMgmt/ControllerMgmt.h"
#include "ControllerMgmt/LinuxControllerMgmt.h"
#include "ControllersTestSupport.h"
#include "DataProvider/AkLibCommand.h"
#include "DataProvider/ControllerId.h"
#include "DataProvider/DataProvider.h"
#include "DataProvider/DpParams.h"

namespace {

// Copies the codes in index order up to the list's count, so that a whole chain can be compared
// with one expectation.
std::vector<uint16_t> codesOf(Controller& controller)
{
    std::vector<uint16_t> codes;
    ControllerTypeList* list = controller.typeList();
    for (uint16_t i = 0; i < list->count(); ++i)
        codes.push_back(list->get(i));
    return codes;
}

// A provider that accepts one kind and answers a fixed result, recording what it ran.
class RecordingProvider : public DataProvider {
public:
    RecordingProvider(uint8_t kind, int result) : kind(kind), result(result) {}
    // Counts each run and keeps the id the request carries at that point, which shows whether the
    // controller filled in its id before handing the request on.
    int execute(DpParams* request) override
    {
        ++runs;
        lastId = request->controllerId();
        return result;
    }
    // Claims only the single kind given to the constructor.
    bool supports(uint8_t k) override { return k == kind; }

    uint8_t kind;
    int result;
    int runs = 0;
    // Null until the first run.
    ControllerId* lastId = nullptr;
};

} // namespace

TEST(ControllerClasses, TypeListsFollowTheClassTree)
{
    LinuxCtrlId linuxId(0, 5, 2);
    OrvaneSasHwrController sas(&linuxId);
    // The chain runs from the root code 0 to the most derived code 7, and type() gives that last
    // code.
    EXPECT_EQ(codesOf(sas), (std::vector<uint16_t>{0, 1, 4, 2, 5, 10, 11, 7}));
    EXPECT_EQ(sas.type(), 7);
    EXPECT_EQ(sas.name().c_str(), std::string("Orvane Sas Controller"));
    EXPECT_EQ(sas.vendorName().c_str(), std::string("Orvane"));
    EXPECT_EQ(sas.adapterNumberBase(), 0);
    EXPECT_EQ(sas.controllerId(), &linuxId);

    AkIr2CtrlId libraryId(5, 255);
    AkIr2Controller library(&libraryId);
    EXPECT_EQ(codesOf(library), (std::vector<uint16_t>{0, 1, 14}));
    EXPECT_EQ(library.type(), 14);
    EXPECT_EQ(library.name().c_str(), std::string("Arraykit Ir2 Controller"));
    EXPECT_EQ(library.vendorName().c_str(), std::string("Orvane"));
    EXPECT_EQ(library.adapterNumberBase(), 0);
    EXPECT_EQ(library.matchType(sas.typeList()), 0);

    // Past the count a type list answers 255.
    EXPECT_EQ(library.typeList()->get(3), 255);
    // Index 2 is the last valid position of this three-code chain.
    EXPECT_EQ(library.typeList()->get(2), 14);
}

TEST(ControllerClasses, MatchTypeWalksFromTheMostDerivedCode)
{
    struct Case {
        std::vector<uint16_t> wanted;
        uint16_t expected;
    };
    // Each case pairs a wanted list with the answer from sas's chain. A list with no code in that
    // chain, such as {3} or an empty list, answers 255.
    const Case cases[] = {
        {{0, 5}, 5},
        {{3}, 255},
        {{1, 10}, 10},
        {{0, 7}, 7},
        {{}, 255},
        {{4, 2}, 2},   // 2 was pushed after 4
    };
    OrvaneSasHwrController sas(nullptr);
    for (const Case& c : cases) {
        ControllerTypeList wanted(32);
        for (uint16_t code : c.wanted)
            wanted.push(code);
        EXPECT_EQ(sas.matchType(&wanted), c.expected) << "first wanted " << (c.wanted.empty() ? -1 : c.wanted[0]);
    }
    // A null wanted list answers 255 as well.
    EXPECT_EQ(sas.matchType(nullptr), 255);
}

TEST(ControllerClasses, TypeListIgnoresPushesBeyondCapacity)
{
    // With capacity 2, the third push is dropped silently: the count stays at 2, and reading past
    // it gives 255.
    ControllerTypeList list(2);
    list.push(1);
    list.push(2);
    list.push(3);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.get(1), 2);
    EXPECT_EQ(list.get(2), 255);
}

TEST(ControllerClasses, ExecuteUsesTheFirstProviderOfTheKind)
{
    LinuxCtrlId id(0, 5, 2);
    OrvaneSasHwrController controller(&id);
    DcmdZprDpParams request(0x01010000, 0u, 0u, 0u, nullptr, 0, 0, 0);

    // No provider at all: nothing is sent.
    EXPECT_EQ(controller.execute(&request), -1);
    // A null request fails the same way.
    EXPECT_EQ(controller.execute(nullptr), -1);

    RecordingProvider library(DP_KIND_AK_IR2, 7);
    RecordingProvider first(DP_KIND_DCMD, 0x6001);
    RecordingProvider second(DP_KIND_DCMD, 3);
    // The providers are added in the order library, null, first, second. The null entry in the
    // chain does not stop the search.
    controller.addDataProvider(&library);
    controller.addDataProvider(nullptr);
    controller.addDataProvider(&first);
    controller.addDataProvider(&second);

    // The first DCMD provider's result is returned unchanged, even though it is non-zero. The
    // second DCMD provider never runs, and the library's kind never matches.
    EXPECT_EQ(controller.execute(&request), 0x6001);
    EXPECT_EQ(library.runs, 0);
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 0);
    EXPECT_EQ(first.lastId, &id);
    // execute writes the controller's id into the request before the provider sees it.
    EXPECT_EQ(request.controllerId(), &id);

    // A kind no provider carries.
    DriverZprDPParams driver(0xF0010000, 0u, 0u, 0u, nullptr, 0, 0, 0);
    // With providers present but none of the driver kind, the result is still -1.
    EXPECT_EQ(controller.execute(&driver), -1);
}

TEST(ControllerClasses, DetectListAnswersTheFirstClaim)
{
    // Static functions stand in for detect methods; 255 means that nothing is claimed.
    struct Answers {
        static uint16_t none(CddpData*) { return 255; }
        static uint16_t nine(CddpData*) { return 9; }
        static uint16_t three(CddpData*) { return 3; }
    };
    ControllerDetectMethodList list;
    CddpData data(0, 0, 0, 0);
    // An empty list answers 255.
    EXPECT_EQ(list.detect(&data), 255);
    list.add(makeFunctor(&Answers::none));
    EXPECT_EQ(list.detect(&data), 255);
    list.add(makeFunctor(&Answers::nine));
    list.add(makeFunctor(&Answers::three));
    // Methods are asked in the order they were added, and the first answer other than 255 wins: 9
    // beats the 3 added after it.
    EXPECT_EQ(list.detect(&data), 9);

    // The list holds at most 32 methods: of the 3 added earlier plus these 40, the surplus is
    // dropped.
    for (int i = 0; i < 40; ++i)
        list.add(makeFunctor(&Answers::three));
    EXPECT_EQ(list.count(), 32);
}

TEST(ControllerClasses, RegistrationRunsOnceAndFillsTheChain)
{
    ctltest::KeepSupportedDevices keep;
    LinuxControllerMgmt::instance();
    AkIr2ControllerMgmt::instance(0);
    // The count checked below does not change for this extra object, which shows that registration
    // happens once.
    LinuxControllerMgmt second;   // a further management object registers nothing again

    ASSERT_NE(ControllerMgmt::vendorDeviceIds(), nullptr);
    EXPECT_EQ(ControllerMgmt::vendorDeviceIds()->count(), 14);

    // Every controller of the Linux driver is an OrvaneSasHwrController, whatever its ids.
    CddpData any(0x1234, 0x5678, 0x9abc, 0xdef0);
    // Detection ignores the ids it is given.
    EXPECT_EQ(Controller::detectType(&any), 7);
    EXPECT_EQ(OrvaneController::detect(&any), 7);
    EXPECT_EQ(AkIr2Controller::detect(&any), 14);

    ControllerFactory* factory = ControllerFactory::instance();
    EXPECT_EQ(factory->create(14, nullptr), nullptr);   // the library's controllers have no creator
    // Codes 32 and 0 have no creator either.
    EXPECT_EQ(factory->create(32, nullptr), nullptr);
    EXPECT_EQ(factory->create(0, nullptr), nullptr);
    LinuxCtrlId id(0, 3, 1);
    // The made controller keeps the given id. Controller::release frees it, and release(nullptr)
    // is also accepted.
    Controller* made = factory->create(7, &id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), 7);
    EXPECT_EQ(made->controllerId(), &id);
    Controller::release(made);
    Controller::release(nullptr);
}

TEST(ControllerClasses, CreateControllersSkipsIdsWithoutController)
{
    class HalfMgmt : public ControllerMgmt {
    public:
        // createController makes a controller only for even library ids; odd ids give null and
        // status 3.
        ArrayList<ControllerId*>* detect() override { return nullptr; }
        // Odd ids do not answer (status 3): they are left out of the list as well.
        int createController(ControllerId* id, Controller** out) override
        {
            AkIr2CtrlId* libraryId = static_cast<AkIr2CtrlId*>(id);
            *out = libraryId->getLibraryId() % 2 == 0 ? AkIr2Controller::create(id) : nullptr;
            return *out != nullptr ? 0 : 3;
        }
    };
    ctltest::KeepSupportedDevices keep;
    HalfMgmt mgmt;

    // A null or empty id list gives no list at all, whereas a non-empty list that yields no
    // controller gives an empty list.
    EXPECT_EQ(mgmt.createControllers(nullptr), nullptr);
    ArrayList<ControllerId*> empty(4);
    EXPECT_EQ(mgmt.createControllers(&empty), nullptr);

    AkIr2CtrlId a(1, 255), b(2, 255), c(3, 255), d(4, 255);
    ArrayList<ControllerId*> odd(2);
    odd.add(&a);
    odd.add(&c);
    ArrayList<Controller*>* none = mgmt.createControllers(&odd);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0);
    // The caller owns the returned list and deletes it.
    delete none;

    ArrayList<ControllerId*> mixed(4);
    mixed.add(&a);
    mixed.add(&b);
    mixed.add(&c);
    mixed.add(&d);
    ArrayList<Controller*>* made = mgmt.createControllers(&mixed);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->count(), 2);
    // The order of the ids is kept: b, then d.
    EXPECT_EQ(made->get(0)->controllerId(), &b);
    EXPECT_EQ(made->get(1)->controllerId(), &d);
    // The test owns both the controllers and the list: each controller is released, then the list
    // is deleted.
    for (unsigned char i = 0; i < made->count(); ++i)
        made->get(i)->release();
    delete made;
}
