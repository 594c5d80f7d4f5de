// Starts the library, prints its version and one message from each of the
// four message catalogs, and shuts the library down again.
//
//   tavrin-hello [file]
//
// The optional file name is only used as the parameter of the messages.
#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/XMLDOMMsg.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLValid.hpp>

#include <cstdio>

using namespace tavrinc_3_3;

namespace {

// Loads one message of a domain, fills in the parameter and prints it as
// UTF-8 (the local code page of this host).
bool printMessage(const char* label, const XMLCh* domain, unsigned int code, const char* param) {
    XMLMsgLoader* loader = XMLPlatformUtils::loadMsgSet(domain);
    if (!loader) return false;
    const XMLSize_t maxChars = 1023;
    XMLCh text[maxChars + 1];
    const bool ok = loader->loadMsg(code, text, maxChars, param, nullptr, nullptr, nullptr,
                                    XMLPlatformUtils::fgMemoryManager);
    if (ok) {
        char* utf8 = XMLString::transcode(text);
        std::printf("%-10s %3u: %s\n", label, code, utf8 ? utf8 : "?");
        XMLString::release(&utf8);
    }
    delete loader;
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* const file = argc > 1 ? argv[1] : "data/hello.xml";

    XMLPlatformUtils::Initialize();
    std::printf("tavrin-c %s\n", TAVRINC_VERSION_STR);

    bool ok = true;
    ok &= printMessage("xml", XMLUni::fgXMLErrDomain, XMLErrs::NotationAlreadyBeenDeclared, "picture");
    ok &= printMessage("validity", XMLUni::fgValidityDomain, XMLValid::NoDeclarationFoundElement, "greeting");
    ok &= printMessage("exception", XMLUni::fgExceptDomain, XMLExcepts::UnableOpenFile, file);
    ok &= printMessage("dom", XMLUni::fgXMLDOMMsgDomain, XMLDOMMsg::HierarchyRequestErr, nullptr);

    XMLPlatformUtils::Terminate();
    return ok ? 0 : 1;
}
