// Shared fixture of the DOM tests: the library is initialized around each
// test and a fresh document is at hand.
#ifndef TAVRIN_TESTS_DOM_DOMTESTSUPPORT_HPP
#define TAVRIN_TESTS_DOM_DOMTESTSUPPORT_HPP

#include <gtest/gtest.h>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMCDATASection.hpp>
#include <tavrin/dom/DOMComment.hpp>
#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMDocumentFragment.hpp>
#include <tavrin/dom/DOMDocumentType.hpp>
#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMEntity.hpp>
#include <tavrin/dom/DOMEntityReference.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/DOMNodeList.hpp>
#include <tavrin/dom/DOMNotation.hpp>
#include <tavrin/dom/DOMProcessingInstruction.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <string>

namespace domtest {

using namespace tavrinc_3_3;

inline std::u16string str(const XMLCh* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

/// The DOM code an operation throws, or 0 when it does not throw.
template <class F>
short codeOf(F&& f) {
    try {
        f();
    } catch (const DOMException& e) {
        return e.code;
    }
    return 0;
}

class DOMTest : public ::testing::Test {
protected:
    void SetUp() override {
        XMLPlatformUtils::Initialize();
        impl = DOMImplementation::getImplementation();
        ASSERT_NE(impl, nullptr);
        doc = impl->createDocument();
    }
    void TearDown() override {
        if (doc) doc->release();
        XMLPlatformUtils::Terminate();
    }

    DOMImplementation* impl = nullptr;
    DOMDocument* doc = nullptr;
};

}  // namespace domtest

#endif
