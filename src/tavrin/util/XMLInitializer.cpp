#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLTransService.hpp>

namespace tavrinc_3_3 {

XMLSize_t XMLInitializer::fgInitialDOMHeapAllocSize = 16384;
XMLSize_t XMLInitializer::fgMaxDOMHeapAllocSize = 524288;
XMLSize_t XMLInitializer::fgMaxDOMSubAllocationSize = 256;

void XMLInitializer::initializeDOMHeap(XMLSize_t initialHeapAllocSize, XMLSize_t maxHeapAllocSize,
                                       XMLSize_t maxSubAllocationSize) {
    fgInitialDOMHeapAllocSize = initialHeapAllocSize;
    fgMaxDOMHeapAllocSize = maxHeapAllocSize;
    fgMaxDOMSubAllocationSize = maxSubAllocationSize;
}

void XMLInitializer::initializeStaticData() {
    try {
        initializeEncodingValidator();
        initializeXMLException();
        initializeXMLScanner();
        initializeXMLValidator();
        initializeRangeTokenMap();
        initializeRegularExpression();
        initializeDTDGrammar();
        initializeXSDErrorReporter();
        initializeDatatypeValidatorFactory();
        initializeGeneralAttributeCheck();
        initializeXSValue();
        initializeComplexTypeInfo();
        initializeDOMImplementationRegistry();
        initializeDOMImplementationImpl();
        initializeDOMDocumentTypeImpl();
        initializeDOMNodeListImpl();
        initializeDOMNormalizer();
        initializeXInclude();
    } catch (...) {
        XMLPlatformUtils::panic(PanicHandler::StaticInitError);
    }
}

void XMLInitializer::terminateStaticData() {
    terminateXInclude();
    terminateDOMNormalizer();
    terminateDOMNodeListImpl();
    terminateDOMDocumentTypeImpl();
    terminateDOMImplementationImpl();
    terminateDOMImplementationRegistry();
    terminateComplexTypeInfo();
    terminateXSValue();
    terminateGeneralAttributeCheck();
    terminateDatatypeValidatorFactory();
    terminateXSDErrorReporter();
    terminateDTDGrammar();
    terminateRegularExpression();
    terminateRangeTokenMap();
    terminateXMLValidator();
    terminateXMLScanner();
    terminateXMLException();
    terminateEncodingValidator();
}

// ---------------------------------------------------------------------------
// Transcoding service tables
// ---------------------------------------------------------------------------
void XMLInitializer::initializeTransService() { XMLTransService::initializeStaticData(); }
void XMLInitializer::terminateTransService() { XMLTransService::terminateStaticData(); }

// ---------------------------------------------------------------------------
// XMLScanner: defined in internal/XMLScanner.cpp next to its module.

// ---------------------------------------------------------------------------
// XMLValidator: defined in framework/XMLValidator.cpp (validity message catalog).

// ---------------------------------------------------------------------------
// DTDGrammar: defined in validators/DTD/DTDGrammar.cpp (predefined entities).

// ---------------------------------------------------------------------------
// stub until XSDErrorReporter exists
void XMLInitializer::initializeXSDErrorReporter() {}
void XMLInitializer::terminateXSDErrorReporter() {}
// end XSDErrorReporter

// ---------------------------------------------------------------------------
// stub until DatatypeValidatorFactory exists
void XMLInitializer::initializeDatatypeValidatorFactory() {}
void XMLInitializer::terminateDatatypeValidatorFactory() {}
// end DatatypeValidatorFactory

// ---------------------------------------------------------------------------
// stub until GeneralAttributeCheck exists
void XMLInitializer::initializeGeneralAttributeCheck() {}
void XMLInitializer::terminateGeneralAttributeCheck() {}
// end GeneralAttributeCheck

// ---------------------------------------------------------------------------
// stub until XSValue exists
void XMLInitializer::initializeXSValue() {}
void XMLInitializer::terminateXSValue() {}
// end XSValue

// ---------------------------------------------------------------------------
// stub until ComplexTypeInfo exists
void XMLInitializer::initializeComplexTypeInfo() {}
void XMLInitializer::terminateComplexTypeInfo() {}
// end ComplexTypeInfo

// ---------------------------------------------------------------------------
// DOMImplementationRegistry: defined in dom/ next to its module (helper "dom").

// ---------------------------------------------------------------------------
// DOMImplementationImpl: defined in dom/ next to its module (helper "dom").

// ---------------------------------------------------------------------------
// DOMDocumentTypeImpl: defined in dom/ next to its module (helper "dom").

// ---------------------------------------------------------------------------
// DOMNodeListImpl: defined in dom/ next to its module (helper "dom").

// ---------------------------------------------------------------------------
// DOMNormalizer: defined in dom/impl next to its module (helper "dom").

// ---------------------------------------------------------------------------
// stub until XInclude exists
void XMLInitializer::initializeXInclude() {}
void XMLInitializer::terminateXInclude() {}
// end XInclude

}  // namespace tavrinc_3_3
