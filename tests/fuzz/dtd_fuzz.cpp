// libFuzzer target for the DTD scanner. The input is DTD text: the first
// byte chooses the settings (internal or external subset, validation,
// namespaces, exit on the first fatal error); what follows up to a 0xFF
// byte is the subset, and what follows that is the text of every external
// entity the subset names. After the scan every element's content model is
// formatted and compiled, so the trees the scanner built are walked too.
#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLBufferMgr.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/internal/ReaderMgr.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/NameIdPoolEnumerator.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLValid.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/DTD/DTDScanner.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace tavrinc_3_3;

namespace {

// One object serves as both DTD event handler and entity handler. The callbacks that receive
// declarations read their strings up to the terminator, so a dangling pointer or a missing
// terminator shows up under a sanitizer. fSink only gathers the lengths; its value is not checked.
class Handlers : public DocTypeHandler, public XMLEntityHandler {
public:
    const XMLByte* fEntBytes = nullptr;
    XMLSize_t fEntLen = 0;
    XMLSize_t fSink = 0;

    void attDef(const DTDElementDecl& e, const DTDAttDef& a, const bool) override {
        fSink += len(e.getFullName()) + len(a.getFullName()) + len(a.getValue()) + len(a.getEnumeration());
    }
    void doctypeComment(const XMLCh* const c) override { fSink += len(c); }
    void doctypeDecl(const DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                     const bool) override {}
    void doctypePI(const XMLCh* const t, const XMLCh* const d) override { fSink += len(t) + len(d); }
    void doctypeWhitespace(const XMLCh* const, const XMLSize_t length) override { fSink += length; }
    void elementDecl(const DTDElementDecl& d, const bool) override { fSink += len(d.getFullName()); }
    void endAttList(const DTDElementDecl&) override {}
    void endIntSubset() override {}
    void endExtSubset() override {}
    void entityDecl(const DTDEntityDecl& d, const bool, const bool) override {
        fSink += len(d.getName()) + len(d.getValue()) + len(d.getSystemId()) + len(d.getPublicId());
    }
    void resetDocType() override {}
    void notationDecl(const XMLNotationDecl& n, const bool) override { fSink += len(n.getName()); }
    void startAttList(const DTDElementDecl&) override {}
    void startIntSubset() override {}
    void startExtSubset() override {}
    void TextDecl(const XMLCh* const v, const XMLCh* const e) override { fSink += len(v) + len(e); }

    void endInputSource(const InputSource&) override {}
    bool expandSystemId(const XMLCh* const, XMLBuffer&) override { return false; }
    void resetEntities() override {}
    // Gives every entity the same bytes under its own system id, in a new source per call. The
    // bytes lie inside the fuzzer's input and are not copied here, so they stay valid only until
    // LLVMFuzzerTestOneInput returns.
    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        return new MemBufInputSource(fEntBytes, fEntLen, id->getSystemId(), false);
    }
    void startInputSource(const InputSource&) override {}

private:
    // Counts code units up to the terminator; null gives 0, so callers can pass optional values
    // such as a public id without a check.
    static XMLSize_t len(const XMLCh* s) {
        XMLSize_t n = 0;
        if (s)
            while (s[n]) ++n;
        return n;
    }
};

// Accepts all content and reports that it handles DTDs, so the scanner has a validator to work
// with when validation is on, without validation logic of its own adding to the run.
class StubValidator : public XMLValidator {
public:
    bool checkContent(XMLElementDecl* const, QName** const, XMLSize_t, XMLSize_t*) override { return true; }
    void faultInAttr(XMLAttr&, const XMLAttDef&) const override {}
    void preContentValidation(bool, bool) override {}
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef*, const XMLCh* const, bool, const XMLElementDecl*) override {}
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return nullptr; }
    void setGrammar(Grammar*) override {}
    bool handlesDTD() const override { return true; }
    bool handlesSchema() const override { return false; }
};

// The entity that the external subset's reader is pushed under; it is marked external because that
// reader's text stands for a separate file.
class SubsetEntity : public DTDEntityDecl {
public:
    SubsetEntity() : DTDEntityDecl(u"[dtd]") { setIsExternal(true); }
};

// A minimal document that lies beneath the external subset on the reader stack. Internal subsets
// do not use it, as their text takes the place of the document.
const XMLByte gDocBytes[] = {'<', 'r', '/', '>'};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there are no settings to read.
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const XMLByte* text = data + 1;
    const size_t rest = size - 1;
    const void* sep = std::memchr(text, 0xFF, rest);
    // For example, with a settings byte, "ab", 0xFF and "xyz", size is 7 and rest is 6; the
    // separator is at offset 2, so textLen is 2 and the entity text has 6 - 2 - 1 = 3 bytes. Only
    // the first 0xFF separates; later ones belong to the entity text.
    const size_t textLen = sep ? static_cast<const XMLByte*>(sep) - text : rest;

    Handlers handlers;
    if (sep) {
        handlers.fEntBytes = text + textLen + 1;
        handlers.fEntLen = rest - textLen - 1;
    } else {
        // No separator means empty entity text, but the pointer still refers to real memory rather
        // than null.
        handlers.fEntBytes = text;
        handlers.fEntLen = 0;
    }

    WFXMLScanner scanner(nullptr, &handlers, &handlers, nullptr, nullptr, nullptr);
    scanner.setValidator(new StubValidator);
    // The low four bits are used: 1 validation, 2 namespaces, 4 exit on first fatal, 8 external
    // subset. A first byte of 0x0D, which is 8 + 4 + 1, scans an external subset with validation
    // and early exit but without namespaces.
    scanner.setValidationScheme((flags & 1) ? XMLScanner::Val_Always : XMLScanner::Val_Never);
    scanner.setDoNamespaces((flags & 2) != 0);
    scanner.setExitOnFirstFatal((flags & 4) != 0);
    // Leaves resolveEntity as the source of entity text, so system ids in the input are not looked
    // up by default.
    scanner.setDisableDefaultEntityResolution(true);
    scanner.setHasNoDTD(false);
    const bool external = (flags & 8) != 0;

    XMLBufferMgr bufMgr;
    // Declared outside the inner block so that the grammar outlives the DTDScanner that fills it
    // and can be walked afterwards.
    DTDGrammar grammar;
    SubsetEntity subsetEntity;
    ReaderMgr& mgr = *scanner.getReaderMgr();
    {
        DTDScanner dtd(&grammar, &handlers, XMLPlatformUtils::fgMemoryManager, XMLPlatformUtils::fgMemoryManager);
        // Malformed input is the normal case here, so the three kinds of exception caught below
        // simply end the scan. Any other exception escapes and counts as a crash.
        try {
            MemBufInputSource docSrc(external ? gDocBytes : text, external ? sizeof(gDocBytes) : textLen,
                                     u"doc.xml", false);
            XMLReader* docReader = mgr.createReader(docSrc, false, XMLReader::OutsideLiteral,
                                                    XMLReader::GeneralEntity, XMLReader::ExternalSource);
            if (!docReader || !mgr.pushReader(docReader, nullptr)) return 0;
            dtd.setScannerInfo(&scanner, &mgr, &bufMgr);
            if (external) {
                MemBufInputSource extSrc(text, textLen, u"ext.dtd", false);
                XMLReader* extReader = mgr.createReader(extSrc, false, XMLReader::OutsideLiteral,
                                                        XMLReader::GeneralEntity, XMLReader::ExternalSource);
                if (!extReader) return 0;
                // The end of the subset is then signalled by an exception, so the scan does not
                // run on into the document reader below.
                extReader->setThrowAtEnd(true);
                // The entity is passed by address, so it is declared outside this block and still
                // exists when mgr.reset() runs.
                if (!mgr.pushReader(extReader, &subsetEntity)) return 0;
                dtd.scanExtSubsetDecl(false, true);
            } else {
                dtd.scanInternalSubset();
            }
        } catch (const XMLErrs::Codes) {
        } catch (const XMLValid::Codes) {
        } catch (const XMLException&) {
        }
        // Reached after a finished scan and after a caught exception alike, so readers left on the
        // stack by an aborted scan are dropped as well.
        mgr.reset();
    }

    // Runs even if the scan failed, so a grammar that was only partly built is walked too.
    NameIdPoolEnumerator<DTDElementDecl> elems = grammar.getElemEnumerator();
    while (elems.hasMoreElements()) {
        DTDElementDecl& decl = elems.nextElement();
        // Caught per element, so one model that cannot be formatted or compiled does not keep the
        // rest from being tried.
        try {
            // The call itself is the point, since it makes the declaration produce its text; the
            // result is only tested for null.
            handlers.fSink += decl.getFormattedContentModel() ? 1 : 0;
            // Compiling is limited to these two model types; elements of any other type are only
            // formatted.
            if (decl.getModelType() == DTDElementDecl::Mixed_Simple ||
                decl.getModelType() == DTDElementDecl::Children)
                handlers.fSink += decl.getContentModel() ? 1 : 0;
        } catch (const XMLException&) {
        }
    }
    return 0;
}
