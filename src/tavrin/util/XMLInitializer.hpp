#ifndef TAVRIN_UTIL_XMLINITIALIZER_HPP
#define TAVRIN_UTIL_XMLINITIALIZER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Creates and removes the process-wide static data of the library's
/// modules. XMLPlatformUtils::Initialize runs initializeStaticData once the
/// platform services exist; Terminate runs terminateStaticData first. Each
/// module defines its own initializeX/terminateX pair next to its code;
/// terminateX deletes what initializeX made and clears the statics.
class XMLInitializer {
public:
    /// DOM heap sizes: first block of a document heap, the block size at
    /// which the heap stops doubling, the largest request served from a
    /// shared block.
    static XMLSize_t getInitialDOMHeapAllocSize() { return fgInitialDOMHeapAllocSize; }
    static XMLSize_t getMaxDOMHeapAllocSize() { return fgMaxDOMHeapAllocSize; }
    static XMLSize_t getMaxDOMSubAllocationSize() { return fgMaxDOMSubAllocationSize; }

private:
    XMLInitializer() = delete;

    /// All module initializers in dependency order; any exception escaping
    /// them ends in a StaticInitError panic.
    static void initializeStaticData();
    /// The module terminators in the reverse order.
    static void terminateStaticData();

    /// Process-wide tables of the transcoding service, made before the
    /// service itself and removed after it.
    static void initializeTransService();
    static void terminateTransService();

    static void initializeDOMHeap(XMLSize_t initialHeapAllocSize, XMLSize_t maxHeapAllocSize,
                                  XMLSize_t maxSubAllocationSize);

    // One pair per module, in initialization order.
    static void initializeEncodingValidator();
    static void terminateEncodingValidator();
    static void initializeXMLException();
    static void terminateXMLException();
    static void initializeXMLScanner();
    static void terminateXMLScanner();
    static void initializeXMLValidator();
    static void terminateXMLValidator();
    static void initializeRangeTokenMap();
    static void terminateRangeTokenMap();
    static void initializeRegularExpression();
    static void terminateRegularExpression();
    static void initializeDTDGrammar();
    static void terminateDTDGrammar();
    static void initializeXSDErrorReporter();
    static void terminateXSDErrorReporter();
    static void initializeDatatypeValidatorFactory();
    static void terminateDatatypeValidatorFactory();
    static void initializeGeneralAttributeCheck();
    static void terminateGeneralAttributeCheck();
    static void initializeXSValue();
    static void terminateXSValue();
    static void initializeComplexTypeInfo();
    static void terminateComplexTypeInfo();
    static void initializeDOMImplementationRegistry();
    static void terminateDOMImplementationRegistry();
    static void initializeDOMImplementationImpl();
    static void terminateDOMImplementationImpl();
    static void initializeDOMDocumentTypeImpl();
    static void terminateDOMDocumentTypeImpl();
    static void initializeDOMNodeListImpl();
    static void terminateDOMNodeListImpl();
    static void initializeDOMNormalizer();
    static void terminateDOMNormalizer();
    static void initializeXInclude();
    static void terminateXInclude();

    static XMLSize_t fgInitialDOMHeapAllocSize;
    static XMLSize_t fgMaxDOMHeapAllocSize;
    static XMLSize_t fgMaxDOMSubAllocationSize;

    friend class XMLPlatformUtils;
};

}  // namespace tavrinc_3_3

#endif
