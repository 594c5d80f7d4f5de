// Uses the installed headers and library: starts the library, loads one
// message of the exception catalog and shuts down.
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstdio>
#include <cstring>

using namespace tavrinc_3_3;

int main() {
    XMLPlatformUtils::Initialize();
    int status = 1;
    XMLMsgLoader* loader = XMLPlatformUtils::loadMsgSet(XMLUni::fgExceptDomain);
    XMLCh text[256];
    if (loader && loader->loadMsg(XMLExcepts::NULLPointer, text, 255)) {
        char* utf8 = XMLString::transcode(text);
        std::printf("%s %s\n", TAVRINC_VERSION_STR, utf8);
        if (std::strcmp(utf8, "NULL pointer") == 0) status = 0;
        XMLString::release(&utf8);
    }
    delete loader;
    XMLPlatformUtils::Terminate();
    return status;
}
