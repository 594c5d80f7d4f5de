/*
 * Checks the binary format of XSerializeEngine from both sides: the exact bytes a store writes,
 * and what a load gives back or refuses. Round-trip tests pass a lambda to store(), which runs a
 * writing engine over an in-memory stream, and then feed the returned blocks to a reading engine
 * over a VectorInStream. Damaged input is built by hand with block() or written with raw tags, and
 * failure() turns the exception into its message. A load has to repeat the block size and the
 * order of calls of the store, because scalars carry no type marks in the stream.
 */
#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/KVStringPair.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XSerializationException.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>

#include <support/GrammarStreamSupport.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrinc_3_3;
using tavrin_test::Bytes;
using tavrin_test::VectorInStream;
using tavrin_test::VectorOutStream;

namespace {

// The platform is started once before the first test of the suite and stopped after the last one,
// so the single tests can use the library without any setup of their own.
class XSerializeEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Runs a store with the given block size and returns the bytes written.
template <class F>
Bytes store(F body, XMLSize_t blockSize = 64) {
    VectorOutStream out;
    {
        // The inner scope ends the engine before the bytes are returned. Nothing here flushes by
        // hand, so the last, partly filled block reaches the stream only when the engine is
        // destroyed.
        XSerializeEngine eng(&out, nullptr, blockSize);
        body(eng);
    }
    return out.fBytes;
}

// The message of the XSerializationException thrown by body, or "".
template <class F>
std::string failure(F body) {
    // Only XSerializationException is turned into text. Any other exception passes through and
    // fails the test, and a body that throws nothing gives the empty string, so comparing with
    // EXPECT_NE against "" means that the body was refused.
    try {
        body();
    } catch (const XSerializationException& e) {
        return tavrin_test::narrow(e.getMessage());
    }
    return "";
}

// Builds one hand-made stream block: the head bytes first, zeros up to size. The zeros matter,
// because the engine loads whole blocks and a shorter stream would fail before the bytes under
// test are looked at. The head must not be longer than size, as the index is not checked.
Bytes block(std::initializer_list<int> head, std::size_t size = 64) {
    Bytes bytes(size, 0);
    std::size_t index = 0;
    for (int b : head) bytes[index++] = static_cast<unsigned char>(b);
    return bytes;
}

TEST_F(XSerializeEngineTest, ScalarsAreLittleEndianAndAlignedToTheirSize) {
    // Offsets in the block: byte at 0, int at 4 to 7 after three pad bytes, XMLCh at 8, bool at
    // 10, size at 11 to 18, double at 24 to 31, the two longs at 32 and 36, short at 40, char at
    // 42, float at 44 after one pad byte.
    const Bytes bytes = store([](XSerializeEngine& eng) {
        eng << XMLByte(1);
        eng << int(0x11223344);
        eng << XMLCh(0xABCD);
        eng << true;
        eng.writeSize(0x0102030405060708ull);  // 8 bytes, not aligned
        eng << 1.0;                            // aligned to 8
        eng << long(-2);                       // 4 bytes
        // 0xFFFFFFFE is the largest kind of value that still fits four unsigned bytes here; it
        // gives the same bytes as long(-2) above, so the reader's type alone decides the sign.
        eng << static_cast<unsigned long>(0xFFFFFFFEul);
        eng << short(-3);
        eng << 'x';
        eng << 1.5f;
    });
    const Bytes expected = block({0x01, 0, 0, 0, 0x44, 0x33, 0x22, 0x11,              // byte, pad, int
                                  0xCD, 0xAB, 0x01,                                   // XMLCh, bool
                                  0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,     // size at 11
                                  0, 0, 0, 0, 0,                                      // pad to 24
                                  0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                       // double
                                  0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF,     // long, unsigned long
                                  0xFD, 0xFF, 'x', 0, 0x00, 0x00, 0xC0, 0x3F});       // short, char, pad, float
    // The whole 64-byte block is compared, so the pad bytes and the unused tail must be zero as
    // well.
    EXPECT_EQ(expected, bytes);
}

TEST_F(XSerializeEngineTest, LongValuesOutsideThirtyTwoBitsAreRefused) {
    // 1ul << 32 is 4294967296, one more than four unsigned bytes can hold. The negative case below
    // is -8589934592, under the signed lower limit of -2147483648. A long takes four bytes in the
    // stream, so both must throw instead of losing their upper half. The shifts need a 64-bit
    // long.
    EXPECT_NE("", failure([] { store([](XSerializeEngine& eng) { eng << static_cast<unsigned long>(1ul << 32); }); }));
    EXPECT_NE("", failure([] { store([](XSerializeEngine& eng) { eng << static_cast<long>(-(1l << 33)); }); }));
}

TEST_F(XSerializeEngineTest, AValueThatDoesNotFitStartsTheNextBlock) {
    const Bytes bytes = store(
        [](XSerializeEngine& eng) {
            eng << 1 << 2 << 3;  // 12 bytes
            eng << XMLCh(4);     // 12..13
            // The position is 14 and rounds up to 16, which is the end of the block, so bytes 14
            // and 15 stay zero and the value opens block 2.
            eng << 5;            // needs 16..19: next block
            eng.writeSize(6);    // 4..11 of block 2
            eng << 7;            // 12..15
            eng.writeSize(8);    // does not fit in 16..: block 3
        },
        16);
    // Three blocks of 16 bytes; the third holds only the last size, yet it is written in full.
    ASSERT_EQ(48u, bytes.size());
    EXPECT_EQ(Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}), Bytes(bytes.begin(), bytes.begin() + 16));
    EXPECT_EQ(Bytes({5, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}), Bytes(bytes.begin() + 16, bytes.begin() + 32));
    EXPECT_EQ(Bytes({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Bytes(bytes.begin() + 32, bytes.end()));

    VectorInStream in(bytes);
    // The reader needs the same block size of 16. With another one it would look for the moved
    // values 5 and 8 at the wrong offsets.
    XSerializeEngine eng(&in, nullptr, 16);
    int a, b, c, e, g;
    XMLCh d;
    XMLSize_t f, h;
    eng >> a >> b >> c >> d >> e;
    eng.readSize(f);
    eng >> g;
    eng.readSize(h);
    EXPECT_EQ(1, a);
    EXPECT_EQ(4, d);
    EXPECT_EQ(5, e);
    EXPECT_EQ(6u, f);
    EXPECT_EQ(7, g);
    EXPECT_EQ(8u, h);
    // Reading the last size made the engine load the third block, so the count equals the number
    // of blocks written.
    EXPECT_EQ(3u, eng.getBufCount());
}

TEST_F(XSerializeEngineTest, ArraysRunOnAcrossBlockEnds) {
    const XMLCh units[] = {0x4142, 0x4344, 0x4546};
    const XMLByte raw[] = {1, 2, 3, 4, 5};
    // Arrays are neither aligned nor moved to the next block as a whole. The units start at the
    // odd offset 5, so 0x4344 is split: its low byte 0x44 is the last byte of block 1 and its high
    // byte 0x43 the first of block 2.
    const Bytes bytes = store(
        [&](XSerializeEngine& eng) {
            eng.write(raw, 5);
            eng.write(units, 3);  // 6 bytes from offset 5
        },
        8);
    ASSERT_EQ(16u, bytes.size());
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 0x42, 0x41, 0x44, 0x43, 0x46, 0x45, 0, 0, 0, 0, 0}), bytes);

    // Read back in pieces of 3 bytes per stream call.
    VectorInStream in(bytes, 3);
    // One block is 8 bytes but the stream hands out at most 3 per call, so the engine has to go on
    // reading until the block is full and must not take the first short answer for the end.
    XSerializeEngine eng(&in, nullptr, 8);
    XMLByte rawBack[5];
    XMLCh unitsBack[3];
    eng.read(rawBack, 5);
    eng.read(unitsBack, 3);
    EXPECT_EQ(0, std::memcmp(raw, rawBack, 5));
    EXPECT_EQ(0, std::memcmp(units, unitsBack, sizeof(units)));
}

TEST_F(XSerializeEngineTest, EveryScalarRoundTrips) {
    const Bytes bytes = store([](XSerializeEngine& eng) {
        // The values sit where a wrong width or sign would show: 200 is above the signed byte
        // range, 4000000000 above the signed int range, and the negative long must be widened
        // again from its four stored bytes.
        eng << XMLByte(200) << 'c' << XMLCh(0xFFFE) << short(-12345) << int(-7) << 4000000000u << long(-99)
            << 123456ul << -2.5f << 1e300 << false;
        eng.writeInt64(-1234567890123ll);
        eng.writeUInt64(0xFEDCBA9876543210ull);
    });
    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 64);
    XMLByte by;
    char ch;
    XMLCh unit;
    short sh;
    int in32;
    unsigned int un32;
    long lo;
    unsigned long ul;
    float fl;
    double db;
    // Starts as true so that the false expected below can only come from the stream.
    bool bo = true;
    XMLInt64 i64;
    XMLUInt64 u64;
    eng >> by >> ch >> unit >> sh >> in32 >> un32 >> lo >> ul >> fl >> db >> bo;
    eng.readInt64(i64);
    eng.readUInt64(u64);
    EXPECT_EQ(200, by);
    EXPECT_EQ('c', ch);
    EXPECT_EQ(0xFFFE, unit);
    EXPECT_EQ(-12345, sh);
    EXPECT_EQ(-7, in32);
    EXPECT_EQ(4000000000u, un32);
    EXPECT_EQ(-99, lo);
    EXPECT_EQ(123456ul, ul);
    // Exact comparison is right for the floating-point values, since their bits travel unchanged
    // and nothing is computed from them.
    EXPECT_EQ(-2.5f, fl);
    EXPECT_EQ(1e300, db);
    EXPECT_FALSE(bo);
    EXPECT_EQ(-1234567890123ll, i64);
    EXPECT_EQ(0xFEDCBA9876543210ull, u64);
}

TEST_F(XSerializeEngineTest, StringsWithAndWithoutBufferLength) {
    const Bytes bytes = store([](XSerializeEngine& eng) {
        // A null string is stored as the length 0xFFFFFFFF with no characters, which keeps it
        // apart from an empty string of length 0.
        eng.writeString(static_cast<const XMLCh*>(nullptr));
        eng.writeString(u"ab");
        // With toWriteBufferLen the buffer length 5 goes in front of the string length 2. The
        // reader has to pass toReadBufferLen for the same string, or it would take the 5 for the
        // length.
        eng.writeString(u"ab", 5, XSerializeEngine::toWriteBufferLen);
        eng.writeString(reinterpret_cast<const XMLByte*>("xyz"));
    });
    EXPECT_EQ(block({0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'a', 0, 'b', 0, 5, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0,
                     3, 0, 0, 0, 'x', 'y', 'z'}),
              bytes);

    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 64);
    MemoryManager* const mm = eng.getMemoryManager();
    // A non-null start value, never dereferenced, proves that reading a null string really sets
    // the pointer. The 99s below do the same for the lengths.
    XMLCh* text = reinterpret_cast<XMLCh*>(1);
    XMLSize_t bufLen = 99;
    XMLSize_t dataLen = 99;
    eng.readString(text, bufLen, dataLen);
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(0u, bufLen);
    eng.readString(text, bufLen, dataLen);
    EXPECT_TRUE(XMLString::equals(u"ab", text));
    // Without a stored buffer length the buffer is just large enough: two characters and the
    // terminator make 3.
    EXPECT_EQ(3u, bufLen);
    EXPECT_EQ(2u, dataLen);
    // The caller owns a string it has read and returns it to the memory manager of the engine. It
    // must do so before the next read overwrites the pointer.
    mm->deallocate(text);
    eng.readString(text, bufLen, dataLen, XSerializeEngine::toReadBufferLen);
    EXPECT_TRUE(XMLString::equals(u"ab", text));
    EXPECT_EQ(5u, bufLen);
    EXPECT_EQ(2u, dataLen);
    mm->deallocate(text);
    XMLByte* narrow = nullptr;
    eng.readString(narrow);
    EXPECT_STREQ("xyz", reinterpret_cast<char*>(narrow));
    mm->deallocate(narrow);
}

// A stored buffer length must leave room for the string and its terminator.
TEST_F(XSerializeEngineTest, StoredBufferLengthNotAboveStringLengthIsRefused) {
    // The string has 2 characters and needs a buffer of 3, so the lengths 0, 1 and 2 are all too
    // small.
    for (const int bufLen : {0, 2, 1}) {
        const Bytes bytes = block({bufLen, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0});
        EXPECT_NE("", failure([&] {
            VectorInStream in(bytes);
            XSerializeEngine eng(&in, nullptr, 64);
            XMLCh* text = nullptr;
            XMLSize_t len = 0, dataLen = 0;
            eng.readString(text, len, dataLen, XSerializeEngine::toReadBufferLen);
            // Reached only when the bad length was accepted; it keeps a failing test from leaking
            // as well.
            eng.getMemoryManager()->deallocate(text);
        })) << bufLen;
    }
    // The byte-string form checks the same.
    const Bytes bytes = block({2, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'});
    EXPECT_NE("", failure([&] {
        VectorInStream in(bytes);
        XSerializeEngine eng(&in, nullptr, 64);
        XMLByte* text = nullptr;
        XMLSize_t len = 0, dataLen = 0;
        eng.readString(text, len, dataLen, XSerializeEngine::toReadBufferLen);
        eng.getMemoryManager()->deallocate(text);
    }));
}

TEST_F(XSerializeEngineTest, HugeStringLengthEndsInAShortRead) {
    // The length reads as 0x7FFFFFF0, that is 2147483632 characters, while the stream holds one
    // block. The expected message shows that the load used up this block, asked for the next 64
    // bytes and got none.
    const Bytes bytes = block({0xF0, 0xFF, 0xFF, 0x7F, 'a', 0});
    EXPECT_EQ("InputStream read '0' is less than required '64'", failure([&] {
                  VectorInStream in(bytes);
                  XSerializeEngine eng(&in, nullptr, 64);
                  XMLCh* text = nullptr;
                  eng.readString(text);
                  eng.getMemoryManager()->deallocate(text);
              }));
}

TEST_F(XSerializeEngineTest, ObjectsClassesAndTagsShareOneCounter) {
    QName first(u"p", u"l", 3);
    QName second(u"x", 5);
    KVStringPair pair(u"k", u"v");
    const Bytes bytes = store(
        [&](XSerializeEngine& eng) {
            // Tags are handed out as things are first met: class QName gets 1 and the object first
            // gets 2. The repeated write is therefore just the tag 2, and second names its class
            // by 1 with the high bit set instead of repeating the class name.
            eng.write(&first);
            eng.write(&first);
            eng.write(&second);
            eng.write(&pair);
        },
        256);
    // New class QName (tag 1), then the object (tag 2) and its fields.
    const Bytes head = {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 'Q', 'N', 'a', 'm', 'e', 0, 0, 0,
                        10, 0, 0, 0, 1, 0, 0, 0, 'p', 0, 0, 0,    // prefix: buffer 10, length 1
                        10, 0, 0, 0, 1, 0, 0, 0, 'l', 0, 0, 0,    // local part
                        3, 0, 0, 0,                               // URI id
                        2, 0, 0, 0,                               // first again: its tag
                        1, 0, 0, 0x80};                           // second: class tag 1
    // Compares only the bytes up to the class tag of second; the fields after it are covered by
    // the load below.
    EXPECT_EQ(head, Bytes(bytes.begin(), bytes.begin() + head.size()));

    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 256);
    // read() makes the caller the owner of the object, so the three objects taken this way are
    // deleted at the end of the test.
    QName* const a = static_cast<QName*>(eng.read(&QName::classQName));
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(*a == first);
    // The raw name is not in the stream, as the bytes above show. The loaded object builds it
    // again from prefix and local part.
    EXPECT_TRUE(XMLString::equals(u"p:l", a->getRawName()));
    // The back-reference gives the same object; as a second owner it is refused.
    EXPECT_EQ(a, eng.readShared(&QName::classQName));
    QName* const b = static_cast<QName*>(eng.read(&QName::classQName));
    EXPECT_TRUE(XMLString::equals(u"x", b->getRawName()));
    EXPECT_EQ(5u, b->getURI());
    KVStringPair* const p = static_cast<KVStringPair*>(eng.read(&KVStringPair::classKVStringPair));
    EXPECT_TRUE(XMLString::equals(u"k", p->getKey()));
    EXPECT_TRUE(XMLString::equals(u"v", p->getValue()));
    // Must come after the reads that take ownership: an object still without an owner at this
    // point would make it throw.
    eng.finishLoading();
    delete a;
    delete b;
    delete p;
}

TEST_F(XSerializeEngineTest, ASecondOwnerOfAnObjectIsACorruptStream) {
    QName name(u"n", 1);
    const Bytes bytes = store([&](XSerializeEngine& eng) {
        eng.write(&name);
        eng.write(&name);
    });
    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 64);
    QName* const a = static_cast<QName*>(eng.read(&QName::classQName));
    // The second entry in the stream is only the tag 2. readShared() would return the same object
    // for it, but a second read() would give two owners, and the object would be deleted twice.
    EXPECT_THROW(eng.read(&QName::classQName), XSerializationException);
    delete a;
}

// Back-references are checked against the class expected at that place.
TEST_F(XSerializeEngineTest, BackReferenceToAnotherClassIsRefused) {
    QName name(u"n", 1);
    KVStringPair pair(u"k", u"v");
    // The second write of name leaves the bare tag 2 in the stream. It says nothing about the
    // class, so the load must compare the class it recorded for object 2 with the one the caller
    // expects.
    const Bytes objTag = store([&](XSerializeEngine& eng) {
        eng.write(&name);
        eng.write(&name);  // tag 2, read where a KVStringPair is expected
    });
    EXPECT_EQ("ProtoType name 'QName' differs from expected 'KVStringPair'", failure([&] {
                  VectorInStream in(objTag);
                  XSerializeEngine eng(&in, nullptr, 64);
                  // readShared() takes no ownership, so the engine deletes the QName when the
                  // expected exception unwinds the lambda.
                  eng.readShared(&QName::classQName);
                  eng.read(&KVStringPair::classKVStringPair);
              }));

    const Bytes classTag = store([&](XSerializeEngine& eng) {
        eng.write(&name);
        QName other(u"o", 2);
        eng.write(&other);  // class tag 1 | high bit
    });
    EXPECT_EQ("ProtoType name 'QName' differs from expected 'KVStringPair'", failure([&] {
                  VectorInStream in(classTag);
                  XSerializeEngine eng(&in, nullptr, 64);
                  eng.readShared(&QName::classQName);
                  eng.read(&KVStringPair::classKVStringPair);
              }));

    // An object tag that names a class, and a class tag that names an object.
    const Bytes toClass = store([&](XSerializeEngine& eng) {
        eng.write(&name);
        // Writes the tag 1 by hand. It lies in the valid range but was given to the class QName,
        // not to an object, which the message reports with the word 'class' in place of a type
        // name.
        eng << 1u;
    });
    EXPECT_EQ("ProtoType name 'class' differs from expected 'QName'", failure([&] {
                  VectorInStream in(toClass);
                  XSerializeEngine eng(&in, nullptr, 64);
                  eng.readShared(&QName::classQName);
                  eng.readShared(&QName::classQName);
              }));
    const Bytes toObject = store([&](XSerializeEngine& eng) {
        eng.write(&name);
        // The high bit marks a class reference, and number 2 belongs to the QName object. The
        // index is in range, so only the check of its kind can refuse it; the second number in the
        // message is the highest tag loaded so far.
        eng << 0x80000002u;
    });
    EXPECT_EQ("invalid class index '2', '2'", failure([&] {
                  VectorInStream in(toObject);
                  XSerializeEngine eng(&in, nullptr, 64);
                  eng.readShared(&QName::classQName);
                  eng.read(&QName::classQName);
              }));
}

TEST_F(XSerializeEngineTest, TagAndClassRangeAndNameChecks) {
    // In order: an object tag and a class index beyond an empty pool, the class index 0, which is
    // refused because tags start at 1, a class name of the wrong length, and one of the right
    // length that differs in its last letter.
    const struct {
        Bytes bytes;
        const char* message;
    } cases[] = {
        {block({5, 0, 0, 0}), "object tag '5' exceeds load pool upper boundary '0'"},
        {block({3, 0, 0, 0x80}), "invalid class index '3', '0'"},
        {block({0, 0, 0, 0x80}), "invalid class index '0', '0'"},
        {block({0xFF, 0xFF, 0xFF, 0xFF, 12, 0, 0, 0}), "ProtoType name length '12' differs from expected '5'"},
        {block({0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 'Q', 'N', 'a', 'm', 'x'}),
         "ProtoType name 'QNamx' differs from expected 'QName'"},
    };
    for (const auto& c : cases) {
        // Every case gets its own stream and engine, so the pool is empty and the upper bound in
        // the messages is 0.
        EXPECT_EQ(c.message, failure([&] {
                      VectorInStream in(c.bytes);
                      XSerializeEngine eng(&in, nullptr, 64);
                      eng.read(&QName::classQName);
                  }));
    }
}

TEST_F(XSerializeEngineTest, CollectionTagsAreCheckedForTheirKind) {
    int dummy = 0;
    int other = 0;
    const Bytes bytes = store([&](XSerializeEngine& eng) {
        // False means that the caller has nothing more to write: a null pointer became the tag 0
        // and a known one its earlier tag. True means that a marker was written and the contents
        // must follow. The addresses serve only as identities here.
        EXPECT_FALSE(eng.needToStoreObject(nullptr));
        EXPECT_TRUE(eng.needToStoreObject(&dummy));
        EXPECT_FALSE(eng.needToStoreObject(&dummy));
        EXPECT_TRUE(eng.needToStoreObject(&other));
    });
    EXPECT_EQ(block({0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}), bytes);

    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 64);
    void* loaded = &dummy;
    const XProtoType& kind = XTemplateSerializer::fgRefHashTableOfDTDAttDef;
    // For the tag 0 the engine stores null through the pointer itself, which is why loaded starts
    // as a non-null address.
    EXPECT_FALSE(eng.needToLoadObject(&loaded, &kind));
    EXPECT_EQ(nullptr, loaded);
    ASSERT_TRUE(eng.needToLoadObject(&loaded, &kind));
    auto* const vec = new RefArrayVectorOf<XMLCh>(2);
    // After a true result the caller creates the collection and registers it, which ties it to tag
    // 1. The kind given here is what later references are compared with, not the C++ type of vec,
    // and the deleter is kept for the case that no owner turns up.
    eng.registerObject(vec, &kind, [](void* p) { delete static_cast<RefArrayVectorOf<XMLCh>*>(p); });
    // Tag 1 is a table of attribute definitions, not a string vector.
    EXPECT_THROW(eng.needToLoadObject(&loaded, &XTemplateSerializer::fgRefArrayVectorOfXMLCh),
                 XSerializationException);
    // The registered collection has no owner: the engine deletes it.
}

TEST_F(XSerializeEngineTest, UnownedObjectsFailTheLoadAndAreDeleted) {
    QName name(u"n", 1);
    const Bytes bytes = store([&](XSerializeEngine& eng) { eng.write(&name); });
    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 64);
    // A shared reference alone does not own the object, so finishLoading() finds it without an
    // owner.
    EXPECT_NE(nullptr, eng.readShared(&QName::classQName));
    EXPECT_THROW(eng.finishLoading(), XSerializationException);
}

TEST_F(XSerializeEngineTest, StreamFailures) {
    // The constructor already loads the first block, so an empty stream fails before anything is
    // read from the engine.
    EXPECT_EQ("InputStream read '0' is less than required '64'", failure([] {
                  VectorInStream in(Bytes{});
                  XSerializeEngine eng(&in, nullptr, 64);
              }));
    EXPECT_EQ("InputStream read '74' is less than required '128'", failure([] {
                  // Pieces of 10 bytes are added up until the stream has no more: 74 of the 128
                  // needed.
                  VectorInStream in(Bytes(74, 0), 10);
                  XSerializeEngine eng(&in, nullptr, 128);
              }));
    EXPECT_EQ("InputStream read '65' is beyond available buffer size '64'", failure([] {
                  VectorInStream in(Bytes(64, 0));
                  // Makes the stream report one byte more than the 64 it was asked for.
                  in.fLie = true;
                  XSerializeEngine eng(&in, nullptr, 64);
              }));
    // A second block that is not there.
    EXPECT_EQ("InputStream read '10' is less than required '64'", failure([] {
                  Bytes bytes(74, 0);
                  VectorInStream in(bytes);
                  XSerializeEngine eng(&in, nullptr, 64);
                  XMLByte sink[70];
                  // 70 bytes take the 64 of block 1 and need 6 of block 2, of which the stream has
                  // just 10 bytes. A block must be complete even when the caller wants less of it.
                  eng.read(sink, 70);
              }));
}

TEST_F(XSerializeEngineTest, WrongDirection) {
    EXPECT_EQ("loading violation", failure([] {
                  store([](XSerializeEngine& eng) {
                      int value;
                      eng >> value;
                  });
              }));
    EXPECT_EQ("storing violation", failure([] {
                  VectorInStream in(Bytes(64, 0));
                  XSerializeEngine eng(&in, nullptr, 64);
                  eng << 1;
              }));
}

TEST_F(XSerializeEngineTest, CorruptBoolAndEnumValuesAreRefused) {
    const Bytes bytes = block({2, 0, 0, 0, 9, 0, 0, 0});
    VectorInStream in(bytes);
    XSerializeEngine eng(&in, nullptr, 64);
    bool flag;
    // A stored bool may only be 0 or 1. The refused byte still counts as read: the enum then comes
    // from offset 4 and is 9, above the limit 8. Read again from offset 0 it would be 2 and pass.
    EXPECT_THROW(eng >> flag, XSerializationException);
    EXPECT_THROW(eng.readEnum(0, 8, "value"), XSerializationException);
}

// A chain of objects each opening the next cannot go deeper than the
// nesting limit, in either direction.
TEST_F(XSerializeEngineTest, ObjectNestingIsBounded) {
    // One more than the limit of 10000, which is why both messages name 10001.
    const unsigned int depth = XSerializeEngine::fgMaxObjectNesting + 1;
    const Bytes bytes = store(
        [&](XSerializeEngine& eng) {
            // Writes by hand what a chain of nodes would look like: the new-class marker, the
            // class name with its 15 letters, and then per level 12 bytes that end by opening the
            // next node. The chain is never closed, since the load must stop before its end.
            eng << 0xFFFFFFFFu;
            eng << 15ul;
            eng.write(reinterpret_cast<const XMLByte*>("ContentSpecNode"), 15);
            for (unsigned int level = 0; level < depth; ++level) {
                eng << 0u;  // no element name
                eng << 2;   // no element declaration
                eng << 0x80000001u;  // the first child: another node
            }
        },
        8192);
    EXPECT_EQ("load buffer violation 'object nesting', '10001'", failure([&] {
                  VectorInStream in(bytes);
                  XSerializeEngine eng(&in, nullptr, 8192);
                  eng.read(&ContentSpecNode::classContentSpecNode);
              }));

    QName name(u"a", 1);
    ContentSpecNode* root = new ContentSpecNode(&name);
    // Wraps the leaf again and again, so the node written first is the outermost and the store has
    // to go down through more levels than the limit allows.
    for (unsigned int level = 0; level < depth; ++level)
        root = new ContentSpecNode(ContentSpecNode::ZeroOrOne, root, nullptr);
    EXPECT_EQ("store buffer violation 'object nesting', '10001'",
              failure([&] { store([&](XSerializeEngine& eng) { eng.write(root); }, 8192); }));
    delete root;
}

}  // namespace
