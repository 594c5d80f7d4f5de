// XMLException and its subclasses: messages from the exception catalog,
// source positions, classification, copies and their memory managers.
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/EmptyStackException.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/InvalidCastException.hpp>
#include <tavrin/util/InvalidDatatypeFacetException.hpp>
#include <tavrin/util/InvalidDatatypeValueException.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/NetAccessorException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/NullPointerException.hpp>
#include <tavrin/util/NumberFormatException.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/SchemaDateTimeException.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/UTFDataFormatException.hpp>
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/UnsupportedEncodingException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XPathException.hpp>
#include <tavrin/util/XSerializationException.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <type_traits>

using namespace tavrinc_3_3;

namespace {

// Constructing a string from a null pointer is undefined, so null becomes a visible marker and a
// comparison fails with readable output.
std::u16string str(const XMLCh* s) { return s ? std::u16string(s) : u"<null>"; }

// Counts what is outstanding, and can hand exceptions to another manager.
class CountingManager : public MemoryManager {
public:
    // Without an argument the manager serves exceptions itself. A given excMgr is only referred
    // to, so it must outlive this object.
    explicit CountingManager(MemoryManager* excMgr = nullptr) : fExcMgr(excMgr) {}
    MemoryManager* getExceptionMemoryManager() override { return fExcMgr ? fExcMgr : this; }
    void* allocate(XMLSize_t size) override {
        // malloc(0) may return null, so at least one byte is requested to get a distinct block for
        // the set.
        void* p = std::malloc(size ? size : 1);
        fLive.insert(p);
        ++fAllocs;
        return p;
    }
    void deallocate(void* p) override {
        // Null was not put in fLive by a normal allocation, so it has to leave before the lookup
        // below.
        if (!p) return;
        // erase returns the number of entries removed. It is 0 for a block that came from
        // elsewhere or was already returned, and the test then fails.
        EXPECT_EQ(fLive.erase(p), 1u) << "block not from this manager";
        std::free(p);
    }
    XMLSize_t outstanding() const { return fLive.size(); }
    MemoryManager* fExcMgr;
    std::set<void*> fLive;
    // Counts allocations and is not lowered by deallocate, so a difference between two readings
    // shows how many blocks a call requested even if some were freed again.
    XMLSize_t fAllocs = 0;
};

// A bare subclass, to reach the default constructor.
class PlainException : public XMLException {
public:
    PlainException() {}
    const XMLCh* getType() const override { return u"PlainException"; }
    // Gives the tests a way to load a message after construction, which the default constructor
    // leaves out.
    void load(XMLExcepts::Codes c) { loadExceptText(c); }
};

// Made before Initialize: no process manager and no catalog exist yet.
TEST(XMLExceptionNotInitialized, StillUsable) {
    // The test has meaning only while no manager is installed, so it stops here if the library is
    // already initialized.
    ASSERT_EQ(XMLPlatformUtils::fgMemoryManager, nullptr);
    NullPointerException e("f.cpp", 3, XMLExcepts::NULLPointer);
    // The code survives even though its text cannot be looked up.
    EXPECT_EQ(e.getCode(), XMLExcepts::NULLPointer);
    EXPECT_EQ(str(e.getMessage()), u"Could not load message");
    EXPECT_STREQ(e.getSrcFile(), "f.cpp");
    // Copying must also work while there is no process-wide manager to fall back on.
    NullPointerException copy(e);
    EXPECT_EQ(str(copy.getMessage()), u"Could not load message");
    PlainException p;
    EXPECT_STREQ(p.getSrcFile(), "");
}

// Initializes the library once for all tests of this fixture and shuts it down after the last one.
// Tests that need the uninitialized state use TEST and stay outside.
class XMLExceptionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(XMLExceptionTest, MessageCodeAndPosition) {
    NullPointerException e("here.cpp", 42, XMLExcepts::NULLPointer);
    EXPECT_EQ(e.getCode(), XMLExcepts::NULLPointer);
    EXPECT_EQ(str(e.getMessage()), u"NULL pointer");
    EXPECT_STREQ(e.getSrcFile(), "here.cpp");
    EXPECT_EQ(e.getSrcLine(), 42u);
    EXPECT_EQ(str(e.getType()), u"NullPointerException");
    EXPECT_EQ(e.getErrorType(), XMLErrorReporter::ErrType_Fatal);

    // Replaces the file name as well as the line, so the first name is no longer reported.
    e.setPosition("there.cpp", 7);
    EXPECT_STREQ(e.getSrcFile(), "there.cpp");
    EXPECT_EQ(e.getSrcLine(), 7u);
    // A null file name reads back as an empty string, so callers can print it without a null
    // check. The constructor below follows the same rule.
    e.setPosition(nullptr, 0);
    EXPECT_STREQ(e.getSrcFile(), "");

    NullPointerException noFile(nullptr, 0, XMLExcepts::NULLPointer);
    EXPECT_STREQ(noFile.getSrcFile(), "");
}

TEST_F(XMLExceptionTest, DefaultConstructed) {
    PlainException p;
    ASSERT_NE(p.getSrcFile(), nullptr);
    EXPECT_STREQ(p.getSrcFile(), "");
    EXPECT_EQ(p.getSrcLine(), 0u);
    EXPECT_EQ(p.getCode(), XMLExcepts::NoError);
    // Unlike the file name, the message is really null until a text is loaded.
    EXPECT_EQ(p.getMessage(), nullptr);
    EXPECT_EQ(p.getErrorType(), XMLErrorReporter::ErrTypes_Unknown);
    // Loading fills in the text for a code on an exception that was built without one.
    p.load(XMLExcepts::OutOfMemory);
    EXPECT_EQ(str(p.getMessage()), u"out of memory");
    p.load(XMLExcepts::NULLPointer);  // a second load replaces the first
    EXPECT_EQ(str(p.getMessage()), u"NULL pointer");
}

TEST_F(XMLExceptionTest, Parameters) {
    IOException wide("f", 1, XMLExcepts::UnableOpenFile, u"a.xml");
    EXPECT_EQ(str(wide.getMessage()), u"unable to open file 'a.xml'");
    // Selects the overload for narrow strings, whose parameters end up in the same wide message.
    IOException narrow("f", 1, XMLExcepts::UnableOpenFile, "b.xml");
    EXPECT_EQ(str(narrow.getMessage()), u"unable to open file 'b.xml'");
    // The cast picks the overload. A bare nullptr would convert equally well to the wide string,
    // narrow string and memory manager pointers. A null parameter shows up as "{null}" in the
    // text.
    IOException none("f", 1, XMLExcepts::UnableOpenFile, static_cast<const XMLCh*>(nullptr));
    EXPECT_EQ(str(none.getMessage()), u"unable to open file '{null}'");
    // "value '{0}' has length '{1}' which exceeds maxLength facet value '{2}'"
    InvalidDatatypeValueException three("f", 1, XMLExcepts::ValueLengthExceedsMaxLengthFacetValue, "abc",
                                        "3", "2");
    EXPECT_EQ(str(three.getMessage()), u"value 'abc' has length '3' which exceeds maxLength facet value '2'");

    // Long parameters are cut at 4095 characters.
    const std::u16string longName(5000, u'n');
    IOException big("f", 1, XMLExcepts::UnableOpenFile, longName.c_str());
    const std::u16string msg = str(big.getMessage());
    // The limit covers the finished message, not just the parameter. The fixed text before the
    // name takes 21 characters, which leaves 4095 - 21 = 4074 for the 5000-character name, so the
    // closing quote is lost too.
    EXPECT_EQ(msg.size(), 4095u);
    EXPECT_EQ(msg.substr(0, 21), u"unable to open file '");
}

TEST_F(XMLExceptionTest, UnknownCodeGivesDefaultMessage) {
    // The cast makes a code for which there is no text. The exception is still built, keeps the
    // number and falls back to the default message.
    RuntimeException e("f", 1, XMLExcepts::Codes(400));
    EXPECT_EQ(str(e.getMessage()), u"Could not load message");
    EXPECT_EQ(int(e.getCode()), 400);
    EXPECT_EQ(e.getErrorType(), XMLErrorReporter::ErrTypes_Unknown);
    // Code 368 has an error type, as ErrorTypeByRange shows, but no text, so type and text are
    // looked up independently. The parameter goes unused because the default message has no
    // placeholder.
    RuntimeException withParam("f", 1, XMLExcepts::Codes(368), u"x");
    EXPECT_EQ(str(withParam.getMessage()), u"Could not load message");
    RuntimeException zero("f", 1, XMLExcepts::NoError);
    EXPECT_EQ(str(zero.getMessage()), u"Could not load message");
    EXPECT_EQ(zero.getErrorType(), XMLErrorReporter::ErrTypes_Unknown);
}

TEST_F(XMLExceptionTest, ErrorTypeByRange) {
    // The values sit at the edges of the ranges: 3 is still a warning and 4 is fatal, 367 is fatal
    // and 368 is an error. Zero and 400 fall outside and give the unknown type.
    const struct { int code; XMLErrorReporter::ErrTypes type; } cases[] = {
        {0, XMLErrorReporter::ErrTypes_Unknown}, {2, XMLErrorReporter::ErrType_Warning},
        {3, XMLErrorReporter::ErrType_Warning},  {4, XMLErrorReporter::ErrType_Fatal},
        {5, XMLErrorReporter::ErrType_Fatal},    {367, XMLErrorReporter::ErrType_Fatal},
        {368, XMLErrorReporter::ErrType_Error},  {400, XMLErrorReporter::ErrTypes_Unknown},
    };
    for (const auto& c : cases) {
        RuntimeException e("f", 1, XMLExcepts::Codes(c.code));
        // The code is added to the failure output because the loop sets no other trace.
        EXPECT_EQ(e.getErrorType(), c.type) << c.code;
    }
}

// Checks one exception class: its reported name against both the literal and the XMLUni constant,
// and that duplicate() keeps the dynamic type. The message code is the same for all classes since
// the name does not depend on it.
template <class T>
void expectType(const char16_t* name, const XMLCh* constant) {
    T e("f", 1, XMLExcepts::NULLPointer);
    EXPECT_EQ(str(e.getType()), std::u16string(name));
    EXPECT_EQ(str(constant), std::u16string(name));
    static_assert(std::is_base_of<XMLException, T>::value, "derives from XMLException");
    // The call goes through the class under test but returns a base pointer, so the checks below
    // exercise the virtual functions of the copy.
    XMLException* d = e.duplicate();
    EXPECT_EQ(str(d->getType()), std::u16string(name));
    // A class that failed to override duplicate() would yield a copy of another type, and the cast
    // would then give null.
    EXPECT_NE(dynamic_cast<T*>(d), nullptr);
    // The caller owns the duplicate and may delete it through the base class.
    delete d;
}

TEST_F(XMLExceptionTest, TypeNames) {
    // The reported name has a lower-case "of", unlike the class name. The strings are compared
    // exactly, so the two spellings must not be brought into line here.
    expectType<ArrayIndexOutOfBoundsException>(u"ArrayIndexOutofBoundsException",
                                               XMLUni::fgArrayIndexOutOfBoundsException_Name);
    expectType<EmptyStackException>(u"EmptyStackException", XMLUni::fgEmptyStackException_Name);
    expectType<IllegalArgumentException>(u"IllegalArgumentException", XMLUni::fgIllegalArgumentException_Name);
    expectType<InvalidCastException>(u"InvalidCastException", XMLUni::fgInvalidCastException_Name);
    expectType<IOException>(u"IOException", XMLUni::fgIOException_Name);
    expectType<NoSuchElementException>(u"NoSuchElementException", XMLUni::fgNoSuchElementException_Name);
    expectType<NullPointerException>(u"NullPointerException", XMLUni::fgNullPointerException_Name);
    // The reported name lacks the "Utils" of the class name.
    expectType<XMLPlatformUtilsException>(u"XMLPlatformException", XMLUni::fgXMLPlatformUtilsException_Name);
    expectType<RuntimeException>(u"RuntimeException", XMLUni::fgRuntimeException_Name);
    expectType<TranscodingException>(u"TranscodingException", XMLUni::fgTranscodingException_Name);
    expectType<UnexpectedEOFException>(u"UnexpectedEOFException", XMLUni::fgUnexpectedEOFException_Name);
    expectType<UnsupportedEncodingException>(u"UnsupportedEncodingException",
                                             XMLUni::fgUnsupportedEncodingException_Name);
    expectType<UTFDataFormatException>(u"UTFDataFormatException", XMLUni::fgUTFDataFormatException_Name);
    expectType<NetAccessorException>(u"NetAccessorException", XMLUni::fgNetAccessorException_Name);
    expectType<MalformedURLException>(u"MalformedURLException", XMLUni::fgMalformedURLException_Name);
    expectType<NumberFormatException>(u"NumberFormatException", XMLUni::fgNumberFormatException_Name);
    expectType<ParseException>(u"ParseException", XMLUni::fgParseException_Name);
    expectType<InvalidDatatypeFacetException>(u"InvalidDatatypeFacetException",
                                              XMLUni::fgInvalidDatatypeFacetException_Name);
    expectType<InvalidDatatypeValueException>(u"InvalidDatatypeValueException",
                                              XMLUni::fgInvalidDatatypeValueException_Name);
    expectType<SchemaDateTimeException>(u"SchemaDateTimeException", XMLUni::fgSchemaDateTimeException_Name);
    expectType<XPathException>(u"XPathException", XMLUni::fgXPathException_Name);
    expectType<XSerializationException>(u"XSerializationException", XMLUni::fgXSerializationException_Name);
    // Only the constant is checked for this name, without building an exception.
    EXPECT_EQ(str(XMLUni::fgXMLXIncludeException_Name), u"XMLXIncludeException");
}

TEST_F(XMLExceptionTest, ThrowMacrosRecordTheRaiseSite) {
    int line = 0;
    try {
        // Holds the line on which the macro below is expanded. The throw must stay on the very
        // next line: a blank line or comment between the two breaks the comparison in the handler.
        line = __LINE__ + 1;
        ThrowXML1(MalformedURLException, XMLExcepts::URLProtocolUnsupported, "gopher");
    } catch (const XMLException& e) {
        EXPECT_STREQ(e.getSrcFile(), __FILE__);
        EXPECT_EQ(e.getSrcLine(), XMLSize_t(line));
        EXPECT_EQ(str(e.getMessage()), u"URL protocol 'gopher' is unsupported");
        EXPECT_EQ(str(e.getType()), u"MalformedURLException");
    }
    // Declared outside the try block so that it outlives the exception, which returns its strings
    // to this manager when it is destroyed.
    CountingManager mgr;
    try {
        ThrowXMLwithMemMgr2(NumberFormatException, XMLExcepts::RangeEndCodePointLessThan, u"a", u"b", &mgr);
    } catch (const NumberFormatException& e) {
        EXPECT_EQ(str(e.getMessage()), u"range end code point 'a' is less than start code point 'b'");
        EXPECT_EQ(mgr.outstanding(), 2u);  // file name and message
    }
    // Leaving the handler has destroyed the exception, which gave both blocks back.
    EXPECT_EQ(mgr.outstanding(), 0u);
}

TEST_F(XMLExceptionTest, StringsLiveInTheExceptionMemoryManager) {
    CountingManager excMgr;
    // Passing docMgr makes the exception ask it for its exception memory manager, which is excMgr.
    // excMgr is declared first and so is destroyed last.
    CountingManager docMgr(&excMgr);
    {
        // The three nulls fill the unused message parameters in front of the manager argument.
        IOException e("file.cpp", 9, XMLExcepts::UnableOpenFile, u"x", nullptr, nullptr, nullptr, &docMgr);
        EXPECT_EQ(docMgr.outstanding(), 0u);
        // One block for the file name and one for the message.
        EXPECT_EQ(excMgr.outstanding(), 2u);
    }
    EXPECT_EQ(excMgr.outstanding(), 0u);
}

TEST_F(XMLExceptionTest, CopiesUseTheSourceManager) {
    CountingManager a, b;
    IOException src("a.cpp", 1, XMLExcepts::UnableOpenFile, u"one", nullptr, nullptr, nullptr, &a);
    {
        IOException copy(src);
        // Two blocks of the source plus two of the copy: the strings are duplicated, not shared.
        EXPECT_EQ(a.outstanding(), 4u);
        EXPECT_EQ(str(copy.getMessage()), u"unable to open file 'one'");
        EXPECT_NE(copy.getMessage(), src.getMessage());
        EXPECT_STREQ(copy.getSrcFile(), "a.cpp");
        EXPECT_EQ(copy.getCode(), src.getCode());
        EXPECT_EQ(copy.getSrcLine(), 1u);
    }
    EXPECT_EQ(a.outstanding(), 2u);

    {
        // Starts with another manager and another code, so the assignment below has to replace
        // both.
        IOException target("b.cpp", 2, XMLExcepts::UnableCloseFile, &b);
        EXPECT_EQ(b.outstanding(), 2u);
        // Assignment also moves the target to the source's manager, so the blocks in b must go
        // back to b before the switch.
        target = src;
        EXPECT_EQ(b.outstanding(), 0u);  // old strings returned to their manager
        EXPECT_EQ(a.outstanding(), 4u);  // new ones from the source's manager
        EXPECT_EQ(str(target.getMessage()), u"unable to open file 'one'");
        EXPECT_STREQ(target.getSrcFile(), "a.cpp");
        EXPECT_EQ(target.getCode(), XMLExcepts::UnableOpenFile);
        // Assigning through a reference makes this a self-assignment. Freeing the old strings
        // before copying would destroy the source text here, and the text and block count must
        // come out unchanged.
        IOException& self = target;
        target = self;
        EXPECT_EQ(str(target.getMessage()), u"unable to open file 'one'");
        EXPECT_EQ(a.outstanding(), 4u);
    }
    // The target now returns its strings to a, leaving the two that belong to src.
    EXPECT_EQ(a.outstanding(), 2u);

    {
        // Total allocations are compared, since they show the request for the object itself
        // besides its two strings.
        const XMLSize_t before = a.fAllocs;
        XMLException* dup = src.duplicate();
        EXPECT_EQ(a.fAllocs, before + 3);  // object, message, file name
        EXPECT_EQ(str(dup->getMessage()), u"unable to open file 'one'");
        EXPECT_STREQ(dup->getSrcFile(), "a.cpp");
        // Must return all three blocks to a, including the object, which the count below confirms.
        delete dup;
    }
    EXPECT_EQ(a.outstanding(), 2u);
}

TEST(OutOfMemoryExceptionTest, FixedAnswers) {
    // A handler for XMLException does not catch this type, so callers have to catch it separately.
    static_assert(!std::is_base_of<XMLException, OutOfMemoryException>::value, "not an XMLException");
    static_assert(!std::is_polymorphic<OutOfMemoryException>::value, "no virtual operations");
    try {
        throw OutOfMemoryException();
    } catch (const OutOfMemoryException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::OutOfMemory);
        EXPECT_EQ(int(e.getCode()), 267);
        // This is a fixed text, not the catalog message for the same code, which reads "out of
        // memory". The test therefore runs without the fixture.
        EXPECT_EQ(str(e.getMessage()), u"OutOfMemory");
        EXPECT_EQ(str(e.getType()), u"OutOfMemory");
        EXPECT_STREQ(e.getSrcFile(), "");
        EXPECT_EQ(e.getSrcLine(), 0u);
    }
}

}  // namespace
