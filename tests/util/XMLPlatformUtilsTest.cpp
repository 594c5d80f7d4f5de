/*
 * Checks the life cycle of the process-wide platform services and the helpers built on them.
 * Initialize and Terminate nest: the outermost pair creates and removes the services, while inner
 * pairs leave them alone. Because this state is global, the fixture's TearDown unwinds it after
 * each of its tests, and tests of the uninitialized state first assert that the services are null.
 * Tracking memory managers and a recording panic handler show who owns what, and the last part
 * runs path functions over tables of inputs and results.
 */
#include <gtest/gtest.h>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/MemoryManagerImpl.hpp>
#include <tavrin/util/DefaultPanicHandler.hpp>
#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMemory.hpp>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Keeps every block it hands out so a test can see what is still missing.
class TrackingManager : public MemoryManager {
public:
    // The tests read this flag after Terminate to check that a manager supplied by the application
    // was not deleted.
    ~TrackingManager() override { fDestroyed = true; }
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override {
        void* p = std::malloc(size ? size : 1);
        fLive.insert(p);
        ++fAllocs;
        return p;
    }
    void deallocate(void* p) override {
        if (!p) return;
        // Fails for a block that another manager made or that was already returned.
        EXPECT_EQ(1u, fLive.erase(p)) << "block not made by this manager";
        std::free(p);
    }
    std::set<void*> fLive;
    // Grows with each allocation and is not lowered again, so zero proves that a manager was not
    // used at all.
    int fAllocs = 0;
    bool fDestroyed = false;
};

// Inherits operator new and delete from XMemory. Plain new draws on the process-wide manager,
// placement new on the one given, and delete finds the right one by itself.
struct Obj : public XMemory {
    int fValue = 11;
};

// Records reasons; throws so that the caller does not carry on.
class RecordingPanicHandler : public PanicHandler {
public:
    // A type of its own, so a test can tell this throw from the library's exceptions.
    struct Raised {
        PanicReasons reason;
    };
    void panic(const PanicReasons reason) override {
        // Recorded before the throw so that the reason remains available after unwinding.
        fReasons.push_back(reason);
        throw Raised{reason};
    }
    std::vector<PanicReasons> fReasons;
};

class PlatformTest : public ::testing::Test {
protected:
    // The loop undoes nested calls one by one, also when an ASSERT left a test early. The pointer
    // becomes null at the outermost Terminate, which ends the loop.
    void TearDown() override {
        // Leave the process uninitialized for the next test.
        while (XMLPlatformUtils::fgMemoryManager) XMLPlatformUtils::Terminate();
    }
};

}  // namespace

TEST_F(PlatformTest, NestedInitializeAndTerminate) {
    XMLPlatformUtils::Initialize();
    // Kept to show that the nested Initialize below does not replace the manager.
    MemoryManager* const first = XMLPlatformUtils::fgMemoryManager;
    ASSERT_NE(nullptr, first);
    XMLPlatformUtils::Initialize();
    EXPECT_EQ(first, XMLPlatformUtils::fgMemoryManager);

    // Undoes only the second Initialize.
    XMLPlatformUtils::Terminate();
    // still usable after the inner Terminate
    EXPECT_EQ(first, XMLPlatformUtils::fgMemoryManager);
    EXPECT_NE(nullptr, XMLPlatformUtils::fgFileMgr);
    EXPECT_NE(nullptr, XMLPlatformUtils::fgMutexMgr);
    EXPECT_NE(nullptr, XMLPlatformUtils::fgTransService);
    EXPECT_NE(nullptr, XMLPlatformUtils::fgAtomicMutex);
    // Allocation through XMemory must still work at this point, because it depends on the
    // process-wide manager.
    Obj* o = new Obj;
    delete o;

    // Matches the first Initialize, so the services go away and their pointers are reset to null.
    XMLPlatformUtils::Terminate();
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgMemoryManager);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgFileMgr);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgMutexMgr);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgTransService);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgAtomicMutex);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgDefaultPanicHandler);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgUserPanicHandler);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgNetAccessor);

    // a further Terminate does nothing
    XMLPlatformUtils::Terminate();
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgMemoryManager);
}

TEST_F(PlatformTest, DefaultServicesAfterInitialize) {
    XMLPlatformUtils::Initialize();
    EXPECT_NE(nullptr, dynamic_cast<MemoryManagerImpl*>(XMLPlatformUtils::fgMemoryManager));
    EXPECT_NE(nullptr, dynamic_cast<DefaultPanicHandler*>(XMLPlatformUtils::fgDefaultPanicHandler));
    // Stays null unless the application passes a handler, in which case the default one is not
    // made.
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgUserPanicHandler);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgNetAccessor);
    EXPECT_FALSE(XMLPlatformUtils::fgXMLChBigEndian);  // this host is little-endian
#if defined(__x86_64__)
    EXPECT_TRUE(XMLPlatformUtils::fgSSE2ok);  // every x86-64 processor has SSE2
#elif !defined(__i386__)
    EXPECT_FALSE(XMLPlatformUtils::fgSSE2ok);
#endif
}

TEST_F(PlatformTest, ApplicationManagerServesEverythingAndIsNotDeleted) {
    TrackingManager app;
    XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &app);
    EXPECT_EQ(&app, XMLPlatformUtils::fgMemoryManager);
    EXPECT_GT(app.fAllocs, 0);  // the platform services came from it
    // Taken after Initialize so that the next comparison sees only the object's own block.
    const int before = app.fAllocs;
    Obj* o = new Obj;
    EXPECT_EQ(before + 1, app.fAllocs);
    delete o;

    // an object made with another manager goes back to that manager
    TrackingManager other;
    Obj* p = new (&other) Obj;
    EXPECT_EQ(1u, other.fLive.size());
    // No manager is named here, yet the block must return to other and not to app.
    delete p;
    EXPECT_TRUE(other.fLive.empty());

    XMLPlatformUtils::Terminate();
    // Can be checked only after Terminate, since the services hold blocks from app until then.
    EXPECT_TRUE(app.fLive.empty()) << app.fLive.size() << " blocks not returned";
    EXPECT_FALSE(app.fDestroyed);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgMemoryManager);

    // a later Initialize without a manager makes a fresh default one
    XMLPlatformUtils::Initialize();
    EXPECT_NE(&app, XMLPlatformUtils::fgMemoryManager);
    EXPECT_NE(nullptr, dynamic_cast<MemoryManagerImpl*>(XMLPlatformUtils::fgMemoryManager));
    XMLPlatformUtils::Terminate();
    // The second cycle ran with the default manager, so app must still have nothing outstanding.
    EXPECT_TRUE(app.fLive.empty());
}

TEST_F(PlatformTest, ManagerInstalledBeforeInitializeIsNotDeleted) {
    TrackingManager* app = new TrackingManager;
    // A manager may also be installed by setting the pointer directly. Initialize then keeps it
    // and Terminate resets the pointer without deleting the object.
    XMLPlatformUtils::fgMemoryManager = app;
    XMLPlatformUtils::Initialize();
    EXPECT_EQ(app, XMLPlatformUtils::fgMemoryManager);
    XMLPlatformUtils::Terminate();
    EXPECT_FALSE(app->fDestroyed);
    EXPECT_TRUE(app->fLive.empty());
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgMemoryManager);
    // Ownership stayed with the test throughout.
    delete app;

    // Shows that the earlier foreign manager leaves no trace: the library again creates its own.
    XMLPlatformUtils::Initialize();  // the default manager is again ours
    EXPECT_NE(nullptr, dynamic_cast<MemoryManagerImpl*>(XMLPlatformUtils::fgMemoryManager));
    XMLPlatformUtils::Terminate();
}

TEST_F(PlatformTest, NestedInitializeKeepsTheFirstManager) {
    TrackingManager a, b;
    XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &a);
    // The manager argument of a nested call is ignored, so b must see no allocation by the end.
    XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &b);
    EXPECT_EQ(&a, XMLPlatformUtils::fgMemoryManager);
    XMLPlatformUtils::Terminate();
    XMLPlatformUtils::Terminate();
    EXPECT_TRUE(a.fLive.empty());
    EXPECT_EQ(0, b.fAllocs);
}

TEST_F(PlatformTest, DOMHeapSizesOnlyFromTheOutermostCall) {
    // The arguments are the initial heap size, the maximum heap size and the largest
    // sub-allocation, in that order.
    XMLPlatformUtils::Initialize(1000, 2000, 30);
    EXPECT_EQ(1000u, XMLInitializer::getInitialDOMHeapAllocSize());
    EXPECT_EQ(2000u, XMLInitializer::getMaxDOMHeapAllocSize());
    EXPECT_EQ(30u, XMLInitializer::getMaxDOMSubAllocationSize());
    // A nested call must not change sizes that existing users of the library already rely on.
    XMLPlatformUtils::Initialize(5, 6, 7);
    EXPECT_EQ(1000u, XMLInitializer::getInitialDOMHeapAllocSize());
    EXPECT_EQ(2000u, XMLInitializer::getMaxDOMHeapAllocSize());
    EXPECT_EQ(30u, XMLInitializer::getMaxDOMSubAllocationSize());
    XMLPlatformUtils::Terminate();
    XMLPlatformUtils::Terminate();
    // put the usual sizes back for whatever runs next in this process
    XMLPlatformUtils::Initialize(16384, 524288, 256);
    // The sizes outlast Terminate, which is why a full Initialize and Terminate cycle is enough to
    // restore them.
    XMLPlatformUtils::Terminate();
}

// In googletest's default order this runs after the PlatformTest suite, so it also depends on
// DOMHeapSizesOnlyFromTheOutermostCall having put the usual sizes back.
TEST(PlatformDefaults, DOMHeapSizesBeforeAnyCall) {
    EXPECT_EQ(16384u, XMLInitializer::getInitialDOMHeapAllocSize());
    EXPECT_EQ(524288u, XMLInitializer::getMaxDOMHeapAllocSize());
    EXPECT_EQ(256u, XMLInitializer::getMaxDOMSubAllocationSize());
}

TEST_F(PlatformTest, UserPanicHandlerIsUsedAndKept) {
    RecordingPanicHandler handler;
    XMLPlatformUtils::Initialize(nullptr, nullptr, &handler);
    EXPECT_EQ(&handler, XMLPlatformUtils::fgUserPanicHandler);
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgDefaultPanicHandler);
    EXPECT_THROW(XMLPlatformUtils::panic(PanicHandler::SyncError), RecordingPanicHandler::Raised);
    // Stops the test before the vector is indexed if nothing was recorded.
    ASSERT_EQ(1u, handler.fReasons.size());
    EXPECT_EQ(PanicHandler::SyncError, handler.fReasons[0]);
    XMLPlatformUtils::Terminate();
    // Terminate drops the pointer only. It must not delete a handler that lives on the test's
    // stack.
    EXPECT_EQ(nullptr, XMLPlatformUtils::fgUserPanicHandler);
    // the handler is still alive (owned by the test) and usable
    EXPECT_THROW(handler.panic(PanicHandler::LibraryMissing), RecordingPanicHandler::Raised);
}

TEST_F(PlatformTest, LocaleAndNLSHomeAreSetAndCleared) {
    XMLPlatformUtils::Initialize("de_DE", "/opt/msgs");
    // Checked first because EXPECT_STREQ would only report a mismatch, while a null here means
    // that the locale was not stored at all.
    ASSERT_NE(nullptr, XMLMsgLoader::getLocale());
    EXPECT_STREQ("de_DE", XMLMsgLoader::getLocale());
    ASSERT_NE(nullptr, XMLMsgLoader::getNLSHome());
    EXPECT_STREQ("/opt/msgs", XMLMsgLoader::getNLSHome());
    XMLPlatformUtils::Terminate();
    // Both settings end with the outermost Terminate, unlike the DOM heap sizes.
    EXPECT_EQ(nullptr, XMLMsgLoader::getLocale());
    EXPECT_EQ(nullptr, XMLMsgLoader::getNLSHome());
}

TEST_F(PlatformTest, LoadMsgSetServesEveryDomain) {
    XMLPlatformUtils::Initialize();
    // A null text means that only the successful load is checked, not the wording.
    struct Case {
        const XMLCh* domain;
        unsigned int code;
        const char16_t* text;
    };
    const Case cases[] = {
        {XMLUni::fgXMLErrDomain, 2, u"notation '{0}' has already been declared"},
        {XMLUni::fgValidityDomain, 1, nullptr},
        {XMLUni::fgExceptDomain, 14, u"NULL pointer"},
        {XMLUni::fgXMLDOMMsgDomain, 1, nullptr},
    };
    for (const Case& c : cases) {
        XMLMsgLoader* loader = XMLPlatformUtils::loadMsgSet(c.domain);
        ASSERT_NE(nullptr, loader);
        // The length passed to loadMsg leaves out the terminator, so 128 characters need 129
        // units.
        XMLCh buf[129];
        EXPECT_TRUE(loader->loadMsg(c.code, buf, 128));
        if (c.text) {
            // The placeholder {0} is expected as it stands, because this form of loadMsg is given
            // no parameters.
            EXPECT_EQ(std::u16string(c.text), std::u16string(buf));
        }
        // loadMsgSet hands the loader to its caller. It is deleted while the platform is still
        // initialized.
        delete loader;
    }
}

TEST_F(PlatformTest, LoadMsgSetTurnsAForeignDomainIntoPanic4) {
    RecordingPanicHandler handler;
    XMLPlatformUtils::Initialize(nullptr, nullptr, &handler);
    // The handler throws out of the first panic, loadMsgSet catches that and panics again, and the
    // second throw is the one that arrives here.
    EXPECT_THROW(XMLPlatformUtils::loadMsgSet(u"urn:not-a-domain"), RecordingPanicHandler::Raised);
    // the loader panics about the domain; loadMsgSet turns what escapes into reason 4
    ASSERT_EQ(2u, handler.fReasons.size());
    EXPECT_EQ(PanicHandler::ForeignMessageDomain, handler.fReasons[0]);
    EXPECT_EQ(PanicHandler::MessageDomainNotLoaded, handler.fReasons[1]);
}

TEST_F(PlatformTest, NELSwitchIsOneWay) {
    // Read instead of assumed false, since the switch outlasts Terminate and an earlier test in
    // the process may have set it.
    const bool already = XMLPlatformUtils::isNELRecognized();
    XMLPlatformUtils::recognizeNEL(true);  // before Initialize: nothing happens
    EXPECT_EQ(already, XMLPlatformUtils::isNELRecognized());

    XMLPlatformUtils::Initialize();
    // Nothing can undo this, so tests that run later in the same process see NEL recognized.
    XMLPlatformUtils::recognizeNEL(true);
    EXPECT_TRUE(XMLPlatformUtils::isNELRecognized());
    XMLPlatformUtils::recognizeNEL(true);  // harmless
    EXPECT_TRUE(XMLPlatformUtils::isNELRecognized());
    try {
        XMLPlatformUtils::recognizeNEL(false);
        // Reached only if the call above returns normally.
        FAIL() << "expected RuntimeException";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(266, static_cast<int>(e.getCode()));
        EXPECT_EQ(std::u16string(u"enabling NEL option can only be done once per process"),
                  std::u16string(e.getMessage()));
    }
    // The refused request leaves the switch on.
    EXPECT_TRUE(XMLPlatformUtils::isNELRecognized());
}

TEST_F(PlatformTest, StrictIANAFlagForwardsToTheService) {
    // The flag lives in the transcoding service, so without one the answer is false.
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());  // before Initialize
    XMLPlatformUtils::Initialize();
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
    XMLPlatformUtils::strictIANAEncoding(true);
    EXPECT_TRUE(XMLPlatformUtils::isStrictIANAEncoding());
    XMLPlatformUtils::strictIANAEncoding(false);
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
    XMLPlatformUtils::Terminate();
    // Asking again after the service is gone must give false and not fail.
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
}

TEST(PlatformMisc, CurrentMillisFollowsTheRealTimeClock) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // Widened to 64 bits before the multiplication, then cut to the low 32 bits, as a millisecond
    // count since the epoch does not fit in 32.
    const XMLUInt32 expected =
        static_cast<XMLUInt32>(static_cast<XMLUInt64>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
    const XMLUInt32 a = XMLPlatformUtils::getCurrentMillis();
    // expected was read first, so the unsigned difference is small and positive even if the
    // counter wraps between the two readings.
    EXPECT_LT(static_cast<XMLUInt32>(a - expected), 1000u);  // modulo 2^32
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const XMLUInt32 b = XMLPlatformUtils::getCurrentMillis();
    // Unsigned subtraction survives a wrap: from 0xFFFFFFF0 to 0x0000000F gives 31. The bounds
    // around the 25 ms sleep leave room for clock granularity and a busy machine.
    const XMLUInt32 elapsed = b - a;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(PlatformMisc, AlignPointerForNewBlockAllocation) {
    // Sizes are rounded up to a multiple of 8: 9 becomes 16 and 17 becomes 24, while 0 and 8 are
    // unchanged.
    const XMLSize_t cases[][2] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {17, 24}};
    for (const auto& c : cases) EXPECT_EQ(c[1], XMLPlatformUtils::alignPointerForNewBlockAllocation(c[0]));
}

// ---- services missing before Initialize ----

TEST(PlatformUninitialized, FileFunctionsThrowNullPointer) {
    ASSERT_EQ(nullptr, XMLPlatformUtils::fgFileMgr);
    // A local manager, because there is no process-wide one to allocate the exception's strings.
    MemoryManagerImpl mgr;
    try {
        XMLPlatformUtils::openFile("/dev/null", &mgr);
        FAIL() << "expected XMLPlatformUtilsException";
    } catch (const XMLPlatformUtilsException& e) {
        EXPECT_EQ(XMLExcepts::NULLPointer, e.getCode());
    }
    EXPECT_THROW(XMLPlatformUtils::getCurrentDirectory(&mgr), XMLPlatformUtilsException);
    // with the default argument there is no manager at all yet
    EXPECT_THROW(XMLPlatformUtils::openFile(u"/dev/null"), XMLPlatformUtilsException);
    // The missing file service is reported before the null handle matters.
    EXPECT_THROW(XMLPlatformUtils::closeFile(nullptr), XMLPlatformUtilsException);
    EXPECT_THROW(XMLPlatformUtils::isRelative(u"x", &mgr), XMLPlatformUtilsException);
}

// The DeathTest suffix makes googletest run this suite ahead of the others.
TEST(PlatformUninitializedDeathTest, MutexFunctionsPanicWithReason8) {
    ASSERT_EQ(nullptr, XMLPlatformUtils::fgMutexMgr);
    // EXPECT_EXIT runs the call in a child process, since the panic ends it with code 255. The
    // text is matched against the child's error output.
    EXPECT_EXIT(XMLPlatformUtils::makeMutex(nullptr), ::testing::ExitedWithCode(255),
                "Cannot create, lock or unlock a mutex");
    // Once a mutex manager exists a null handle is ignored, but without a manager even a null
    // handle leads to the panic.
    EXPECT_EXIT(XMLPlatformUtils::lockMutex(nullptr), ::testing::ExitedWithCode(255),
                "Cannot create, lock or unlock a mutex");
}

// ---- paths ----

TEST(PlatformPaths, IsAnySlash) {
    EXPECT_TRUE(XMLPlatformUtils::isAnySlash(u'/'));
    EXPECT_TRUE(XMLPlatformUtils::isAnySlash(u'\\'));
    EXPECT_FALSE(XMLPlatformUtils::isAnySlash(u':'));
    // The yen and won signs, which some East Asian encodings show in place of the backslash, are
    // not separators.
    EXPECT_FALSE(XMLPlatformUtils::isAnySlash(0x00A5));
    EXPECT_FALSE(XMLPlatformUtils::isAnySlash(0x20A9));
    EXPECT_FALSE(XMLPlatformUtils::isAnySlash(0));
}

namespace {
struct PathCase {
    const char16_t* in;
    const char16_t* out;
};
}  // namespace

TEST(PlatformPaths, RemoveDotSlash) {
    MemoryManagerImpl mgr;
    // The separator before the dot is removed and the one after it stays, so "a/.\b" becomes
    // "a\b". Removal repeats: "/././x" ends as "/x".
    const PathCase cases[] = {
        {u"a/./b", u"a/b"},
        {u"/././x", u"/x"},
        {u"a\\.\\b", u"a\\b"},
        {u"a/.\\b", u"a\\b"},
        {u"./a", u"./a"},        // no separator in front of the dot
        {u"a/.", u"a/."},        // no separator after the dot
        {u"a/.b/c", u"a/.b/c"},  // ".b" is a name
        {u"a/../b", u"a/../b"},  // ".." is left to removeDotDotSlash
        {u"", u""},
    };
    for (const PathCase& c : cases) {
        // The function edits its argument in place, so it gets a writable copy of the literal.
        std::u16string buf(c.in);
        XMLPlatformUtils::removeDotSlash(&buf[0], &mgr);
        // Compared through c_str() because the string object keeps its old size: for "a/./b" it
        // still says 5 although the text now ends after 3 characters.
        EXPECT_EQ(std::u16string(c.out), std::u16string(buf.c_str())) << "input size " << buf.size();
    }
    XMLPlatformUtils::removeDotSlash(nullptr, &mgr);  // ignored
}

TEST(PlatformPaths, RemoveDotDotSlash) {
    MemoryManagerImpl mgr;
    // A segment is removed together with the separator in front of it, and the separator after
    // ".." stays. "/a/b/c/../../d/e/../f" becomes "/a/b/../d/e/../f", then "/a/d/e/../f", then
    // "/a/d/f". In "a/b/../../c" only b can go, because a has no separator before it.
    const PathCase cases[] = {
        {u"a/b/../c", u"a/c"},
        {u"x/../y", u"x/../y"},  // a leading segment is never removed
        {u"/a/../b", u"/b"},
        {u"/a/b/../../c", u"/c"},
        {u"a/b/../../c", u"a/../c"},
        {u"/x/y/../../../z", u"/../z"},
        {u"../a", u"../a"},
        {u"a/../../b", u"a/../../b"},
        {u"/a/../../b", u"/../b"},
        {u"a//../b", u"a//../b"},  // the search for the segment start begins two before
        {u"/a/b\\..\\c", u"/a\\c"},
        {u"/a/b/..", u"/a/b/.."},  // ".." must be followed by a separator
        {u"/a/b/..c/d", u"/a/b/..c/d"},
        {u"/a/b/c/../../d/e/../f", u"/a/d/f"},
        {u"", u""},
    };
    for (const PathCase& c : cases) {
        std::u16string buf(c.in);
        XMLPlatformUtils::removeDotDotSlash(&buf[0], &mgr);
        EXPECT_EQ(std::u16string(c.out), std::u16string(buf.c_str()));
    }
    XMLPlatformUtils::removeDotDotSlash(nullptr, &mgr);  // ignored
}

TEST(PlatformPaths, WeavePaths) {
    TrackingManager mgr;
    struct Case {
        const char16_t* base;
        const char16_t* rel;
        const char16_t* out;
    };
    // The base is cut after its last separator, the relative path is appended and the dot segments
    // are removed. "/a/b/c.xml" with "../../d.xml" gives "/a/b/../../d.xml" and ends as "/d.xml".
    // A base that is null or has no separator contributes nothing, and a null relative path leaves
    // just the directory part.
    const Case cases[] = {
        {u"dir/base.xml", u"../x.dtd", u"dir/../x.dtd"},
        {u"/a/b/c.xml", u"./d/../e.xml", u"/a/b/e.xml"},
        {u"base.xml", u"x.xml", u"x.xml"},
        {u"base.xml", u"./x.xml", u"./x.xml"},  // no separator in the base: plain copy
        {u"", u"a/./b", u"a/./b"},
        {nullptr, u"x.xml", u"x.xml"},
        {u"/a/b/", u"c", u"/a/b/c"},
        {u"/a/b/c.xml", u"../../d.xml", u"/d.xml"},
        {u"C:\\docs\\a.xml", u"b.xml", u"C:\\docs\\b.xml"},
        {u"/a/b.xml", nullptr, u"/a/"},
        {u"b.xml", nullptr, u""},
    };
    for (const Case& c : cases) {
        XMLCh* woven = XMLPlatformUtils::weavePaths(c.base, c.rel, &mgr);
        // Even without any path text the result is an empty string, not null.
        ASSERT_NE(nullptr, woven);
        EXPECT_EQ(std::u16string(c.out), std::u16string(woven));
        // The result belongs to the caller and goes back to the manager that was passed in.
        mgr.deallocate(woven);
    }
    // Also shows that weavePaths leaves no temporary blocks of its own behind.
    EXPECT_TRUE(mgr.fLive.empty());
}
