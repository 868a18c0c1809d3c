// The common ground of the model: identifiers, the element factories and the span data.
#include <gtest/gtest.h>

#include <vector>

#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementFactory.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmData.h"
#include "RaidManager/Spare.h"
#include "RaidManager/Span.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "RaidManager/Zpr/SpanDataZpr.h"
#include "RaidManager/Zpr/SpareDataZpr.h"
#include "RaidManager/Zpr/VdDataZpr.h"

namespace {

// Data objects of each interface that count their destruction.
int dataDeleted = 0;

// Each destructor increments dataDeleted, so a test can count how many data objects were destroyed
// after deleting an element. Each case resets the counter to zero first.
template <class Interface>
class CountingData : public Interface {
public:
    // The base is built with a null first argument and a new DiskGroupId(1).
    CountingData() : Interface(nullptr, new DiskGroupId(1)) {}
    ~CountingData() override { ++dataDeleted; }
};

// Data objects of the interfaces with operations of their own, counted the same way.
class CountingArrayData : public ArrayData {
public:
    // Every ArrayData operation is overridden to fail with -1. Only construction and destruction
    // matter to these tests.
    CountingArrayData() : ArrayData(nullptr, new ArrayIdZpr(0)) {}
    ~CountingArrayData() override { ++dataDeleted; }
    string toString() override { return string("data"); }
    int getSize(uint64_t*) override { return -1; }
    int getArrayRef(uint16_t*) override { return -1; }
    int getMaxVdsPerArray(uint8_t*) override { return -1; }
    int hasNoRecord(uint8_t*) override { return -1; }
    int setSize(uint64_t) override { return -1; }
};

class CountingVdData : public VdDataZpr {
public:
    CountingVdData() : VdDataZpr(nullptr, new VdIdZpr(1, 1)) {}
    ~CountingVdData() override { ++dataDeleted; }
};

class CountingSpareData : public SpareDataZpr {
public:
    // Unlike the other counting objects, the spare's data is built with a null id.
    CountingSpareData() : SpareDataZpr(nullptr, nullptr) {}
    ~CountingSpareData() override { ++dataDeleted; }
};

class CountingPdData : public PdDataZpr {
public:
    CountingPdData() : PdDataZpr(nullptr, new PdIdZpr(0, 0, 1, 0xFFFF)) {}
    ~CountingPdData() override { ++dataDeleted; }
};

class TestSpanData : public SpanData {
public:
    // A span data object with no id whose block getters fail. It is neither counted nor a Zpr
    // type.
    TestSpanData() : SpanData(nullptr, nullptr) {}
    string toString() override { return string(); }
    int getStartBlock(uint64_t*) override { return -1; }
    int getBlockCount(uint64_t*) override { return -1; }
};

// A creator that always gives null. It shows that the factory moves on to the next creator
// registered for the same code.
RaidElement* refuseAll(RaidElementData*, Controller*)
{
    return nullptr;
}

// The process-wide factory with the model's creators in it (the first manager registers them).
RaidElementFactory* registeredFactory()
{
    // The static flag makes registration happen once per process. Creating a manager registers the
    // creators, and the managers are released at once so that none is left over.
    static bool registered = false;
    if (!registered) {
        getRaidManager(nullptr);
        releaseRaidManagers();
        registered = true;
    }
    return RaidElementFactory::instance();
}

}  // namespace

TEST(VdIdZpr, EightBitIdIsTheLowByte)
{
    // Worked example: 0x0105 gives the 8-bit target id 5, its low byte, while the 16-bit id keeps
    // 0x0105.
    VdIdZpr id(0x0105, 7);
    EXPECT_EQ(id.getTargetId(), 5);
    EXPECT_EQ(id.getTargetId16(), 0x0105);
    EXPECT_EQ(id.getSequenceNumber(), 7);
    // The cast selects the 16-bit setter. Afterwards the low byte 3 and the full 0x0203 are read
    // back.
    id.setTargetId(static_cast<uint16_t>(0x0203));
    EXPECT_EQ(id.getTargetId(), 3);
    EXPECT_EQ(id.getTargetId16(), 0x0203);
}

TEST(VdIdZpr, EqualityByTargetIdOnly)
{
    // A VdId of another class, never equal to a VdIdZpr with the same number.
    class OtherVdId : public VdId {
    public:
        OtherVdId() : VdId(5) {}
        string toString() override { return string(); }
        uint16_t getTargetId16() override { return 5; }
        bool equals(VdId*) override { return false; }
    };
    VdIdZpr a(5, 1), b(5, 2), c(6, 1), wide(0x0105, 1);
    OtherVdId other;
    EXPECT_TRUE(a.equals(&b)) << "the sequence number is not compared";
    EXPECT_FALSE(a.equals(&c));
    // 5 and 0x0105 share a low byte but differ in the full 16 bits, so they are not equal.
    EXPECT_FALSE(a.equals(&wide)) << "all 16 bits count";
    EXPECT_FALSE(a.equals(nullptr));
    // A VdId of another class is never equal, whatever its number.
    EXPECT_FALSE(a.equals(&other));
}

TEST(RaidElementFactory, CreatesByTypeCodeWithTheRegisteredCreators)
{
    RaidElementFactory* factory = registeredFactory();
    struct Case {
        unsigned char code;
        RaidElementData* data;   // handed over to the element when one is built
        bool built;
    };
    // With no data object, only the disk-group code builds an element. Every case that passes a
    // data object expects an element, so each such object ends up deleted by that element.
    std::vector<Case> cases = {
        {ELEMENT_TYPE_PD, nullptr, false},
        {ELEMENT_TYPE_VD, nullptr, false},
        {ELEMENT_TYPE_ARRAY, nullptr, false},
        {ELEMENT_TYPE_SPARE, nullptr, false},
        {ELEMENT_TYPE_SPAN, nullptr, false},
        {ELEMENT_TYPE_ADAPTER, nullptr, false},
        {ELEMENT_TYPE_DISK_GROUP, nullptr, true},   // the one creator that needs no data object
        {7, nullptr, false},                        // a code without creators
        {15, nullptr, false},
        {200, nullptr, false},                      // beyond the table
        {ELEMENT_TYPE_PD, new CountingPdData(), true},
        {ELEMENT_TYPE_VD, new CountingVdData(), true},
        {ELEMENT_TYPE_ARRAY, new CountingArrayData(), true},
        {ELEMENT_TYPE_DISK_GROUP, new CountingData<DgData>(), true},
        {ELEMENT_TYPE_SPARE, new CountingSpareData(), true},
    };
    for (const Case& c : cases) {
        dataDeleted = 0;
        RaidElement* element = factory->create(c.code, c.data, nullptr);
        // A code that no creator builds, or one past the table, gives null rather than failing.
        EXPECT_EQ(element != nullptr, c.built) << "code " << int(c.code);
        if (element != nullptr) {
            // The element's id is the data object's id pointer itself, or null when there is no
            // data.
            EXPECT_EQ(element->getId(), c.data != nullptr ? c.data->getId() : nullptr);
            delete element;
            // Deleting the element destroys its data object exactly once.
            EXPECT_EQ(dataDeleted, c.data != nullptr ? 1 : 0) << "the element owns its data object";
        }
    }
}

TEST(RaidElementFactory, ElementKindsFollowTheirCodes)
{
    RaidElementFactory* factory = registeredFactory();
    RaidElement* pd = factory->create(ELEMENT_TYPE_PD, new CountingPdData(), nullptr);
    RaidElement* array = factory->create(ELEMENT_TYPE_ARRAY, new CountingArrayData(), nullptr);
    RaidElement* group = factory->create(ELEMENT_TYPE_DISK_GROUP, nullptr, nullptr);
    RaidElement* span = factory->create(ELEMENT_TYPE_SPAN, new TestSpanData(), nullptr);
    EXPECT_NE(dynamic_cast<PhysicalDevice*>(pd), nullptr);
    // The array creator builds an ArrayHmg.
    EXPECT_NE(dynamic_cast<ArrayHmg*>(array), nullptr);
    ASSERT_NE(dynamic_cast<DiskGroup*>(group), nullptr);
    EXPECT_EQ(group->getId(), nullptr) << "a disk group built without data has none";
    string text("untouched");
    // A group with no arrays returns -1 from toString and leaves the string as it was.
    EXPECT_EQ(dynamic_cast<DiskGroup*>(group)->toString(&text), -1) << "a group without arrays has no block";
    EXPECT_EQ(text, "untouched");
    EXPECT_NE(dynamic_cast<Span*>(span), nullptr);
    // A data object of another interface is not taken: the span creator refuses a drive's.
    CountingPdData* wrong = new CountingPdData();
    // The span creator refuses a drive's data object and gives null. Ownership then stays with the
    // caller, which is why wrong is deleted here.
    EXPECT_EQ(factory->create(ELEMENT_TYPE_SPAN, wrong, nullptr), nullptr);
    delete wrong;
    delete pd;
    delete array;
    delete group;
    delete span;
}

TEST(RaidElementFactory, FirstNonNullCreatorWins)
{
    // This is a fresh factory, not the process-wide instance, so what is registered here reaches
    // no other test.
    RaidElementFactory factory;
    EXPECT_EQ(factory.create(ELEMENT_TYPE_PD, nullptr, nullptr), nullptr) << "no creator registered";
    EXPECT_EQ(factory.registerCreator(ELEMENT_TYPE_DISK_GROUP, makeFunctor(&refuseAll)), 0);
    EXPECT_EQ(factory.create(ELEMENT_TYPE_DISK_GROUP, nullptr, nullptr), nullptr) << "every creator gave null";
    // Creators are tried in the order they were registered. refuseAll answers first, so this
    // second one is reached only because the first gave null.
    EXPECT_EQ(factory.registerCreator(ELEMENT_TYPE_DISK_GROUP, makeFunctor(&DiskGroup::create)), 0);
    RaidElement* group = factory.create(ELEMENT_TYPE_DISK_GROUP, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<DiskGroup*>(group), nullptr) << "the next creator of the code is tried";
    delete group;
    // Code 16 is the first past the table. Code 15, used above, is inside the table with no
    // creator registered.
    EXPECT_EQ(factory.registerCreator(16, makeFunctor(&DiskGroup::create)), -1) << "beyond the table";
}

TEST(RmDataFactory, NoCreatorGivesNull)
{
    RmDataFactory factory;
    EXPECT_EQ(factory.create(nullptr), nullptr);
}

TEST(SpanDataZpr, AnswersFromItsRecordOnly)
{
    SpanDataZpr data(nullptr, nullptr);
    uint64_t start = 99, count = 99;
    // With no record, both getters fail and leave their outputs at 99.
    EXPECT_EQ(data.getStartBlock(&start), -1);
    EXPECT_EQ(data.getBlockCount(&count), -1);
    EXPECT_EQ(start, 99u);
    EXPECT_EQ(count, 99u);
    EXPECT_STREQ(data.toString().c_str(), "");

    uint8_t record[24] = {0};
    record[0] = 0x00;
    record[1] = 0x08;                       // start block 0x800
    record[8] = 0x00;
    record[9] = 0x00;
    record[10] = 0x10;                      // block count 0x100000
    record[15] = 0x01;                      // high byte: 0x0100000000100000
    // Worked example: bytes 0 to 7 read little-endian give 0x08 << 8 = 0x800. Bytes 8 to 15 give
    // 0x10 << 16 = 0x100000, plus 0x01 << 56 from byte 15, making 0x0100000000100000.
    data.setRecord(ZprSpanRecord(LeView(record, sizeof record)));
    EXPECT_EQ(data.getStartBlock(&start), 0);
    EXPECT_EQ(data.getBlockCount(&count), 0);
    EXPECT_EQ(start, 0x800u);
    EXPECT_EQ(count, 0x0100000000100000u);
}
