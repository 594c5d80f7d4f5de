/*
 * Checks the text given for panic reasons and how a panic ends the process. The text lookup is
 * called directly, while the two routes to a panic run in death tests, where a child process takes
 * the exit and the parent checks its status and stderr.
 */
#include <gtest/gtest.h>

#include <tavrin/util/DefaultPanicHandler.hpp>
#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <string>

using namespace tavrinc_3_3;

TEST(PanicHandler, ReasonStrings) {
    struct Case {
        int reason;
        const char* text;
    };
    // 7 has the fallback text although 8 has its own again, so the lookup cannot just test for an
    // upper limit; -1 and 1000 lie far outside on both sides.
    const Case cases[] = {
        {0, "Could not load a transcoding service"},
        {1, "Could not load a local code page transcoder"},
        {2, "Could not find the tavrin-c DLL"},
        {3, "Unknown message domain"},
        {4, "Cannot load message domain"},
        {5, "Cannot synchronize system or mutex"},
        {6, "Cannot initialize the system or mutex"},
        {7, "Unknown reason"},
        {8, "Cannot create, lock or unlock a mutex"},
        {9, "Unknown reason"},
        {-1, "Unknown reason"},
        {1000, "Unknown reason"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, PanicHandler::getPanicReasonString(static_cast<PanicHandler::PanicReasons>(c.reason)))
            << "reason " << c.reason;
}

TEST(PanicHandlerDeathTest, DefaultHandlerWritesTheReasonAndExits) {
    EXPECT_EXIT(
        {
            DefaultPanicHandler handler;
            handler.panic(PanicHandler::MessageDomainNotLoaded);
        },
        ::testing::ExitedWithCode(255), "^Cannot load message domain\n$");
}

TEST(PanicHandlerDeathTest, PanicGoesToTheDefaultHandlerAfterInitialize) {
    // Initialize runs inside the child, so the state it sets up does not reach the other tests.
    EXPECT_EXIT(
        {
            XMLPlatformUtils::Initialize();
            XMLPlatformUtils::panic(PanicHandler::StaticInitError);
        },
        ::testing::ExitedWithCode(255), "^Unknown reason\n$");
}
