/*
 * Provides the base class for errors raised with a catalog code, and the macros that declare,
 * define and throw its subclasses. A throw macro adds the source file and line and constructs the
 * subclass; the base constructor stores the position, and the subclass constructor then calls
 * loadExceptText with the code and parameters. A class made with TAVRIN_DECLARE_EXCEPTION needs
 * one matching TAVRIN_DEFINE_EXCEPTION, or its duplicate() and getType() have no body.
 */
#ifndef TAVRIN_UTIL_XMLEXCEPTION_HPP
#define TAVRIN_UTIL_XMLEXCEPTION_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Base of the library's programming and resource errors. The message comes
/// from the exception-domain catalog, with up to four parameters.
class XMLException : public XMemory {
public:
    // Virtual because duplicate() returns a base pointer, and deleting through it must reach the
    // subclass destructor.
    virtual ~XMLException();
    /// The class's type name.
    virtual const XMLCh* getType() const = 0;

    XMLExcepts::Codes getCode() const { return fCode; }
    // Null until a text has been loaded. The exception owns the string, so the pointer is good
    // only until the next load, an assignment or the end of the object.
    const XMLCh* getMessage() const { return fMsg; }
    /// The raising source file; an empty string when none was given.
    const char* getSrcFile() const;
    // 0 when the exception was made without a position.
    XMLSize_t getSrcLine() const { return fSrcLine; }
    // Follows from the code's range: code 2 gives a warning, code 4 a fatal error.
    XMLErrorReporter::ErrTypes getErrorType() const;
    // Replaces the stored file and line, for instance to report another place than the raise site.
    // The file name is copied.
    void setPosition(const char* const file, const XMLSize_t line);

    XMLException();
    // A null manager selects the process-wide one, or a built-in fallback while none exists. The
    // object remembers the choice for its later allocations.
    XMLException(const char* const srcFile, const XMLSize_t srcLine,
                 MemoryManager* const memoryManager = nullptr);
    XMLException(const XMLException& toCopy);
    // Also takes over the manager of toAssign, so the target may allocate from a different one
    // afterwards.
    XMLException& operator=(const XMLException& toAssign);

protected:
    // Meant for subclass constructors. The base is complete by then, so if loading throws, the
    // base destructor still frees the file name.
    void loadExceptText(const XMLExcepts::Codes toLoad);
    // The wide and narrow forms differ only in the parameter type, so a bare nullptr as text1
    // would be ambiguous. Unused trailing parameters stay null.
    void loadExceptText(const XMLExcepts::Codes toLoad, const XMLCh* const text1,
                        const XMLCh* const text2 = nullptr, const XMLCh* const text3 = nullptr,
                        const XMLCh* const text4 = nullptr);
    void loadExceptText(const XMLExcepts::Codes toLoad, const char* const text1,
                        const char* const text2 = nullptr, const char* const text3 = nullptr,
                        const char* const text4 = nullptr);

    // NoError until loadExceptText stores the real code.
    XMLExcepts::Codes fCode;
    // Owned copy, or null when no file was given; getSrcFile() hides the null.
    char* fSrcFile;
    XMLSize_t fSrcLine;
    XMLCh* fMsg;
    // Not owned. Both strings are allocated from it and must be freed through it, so it has to
    // outlive the exception.
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

// Declares an exception class deriving directly from XMLException, with the
// four constructors every such class has and its duplicate(). The matching
// TAVRIN_DEFINE_EXCEPTION in a .cpp defines getType and duplicate.
#define TAVRIN_DECLARE_EXCEPTION(theType)                                                       \
    namespace tavrinc_3_3 {                                                                     \
    class theType : public XMLException {                                                       \
    public:                                                                                     \
        theType(const char* const srcFile, const XMLSize_t srcLine,                             \
                const XMLExcepts::Codes toThrow, MemoryManager* memoryManager = nullptr)        \
            : XMLException(srcFile, srcLine, memoryManager) { loadExceptText(toThrow); }        \
        theType(const char* const srcFile, const XMLSize_t srcLine,                             \
                const XMLExcepts::Codes toThrow, const XMLCh* const text1,                      \
                const XMLCh* const text2 = nullptr, const XMLCh* const text3 = nullptr,         \
                const XMLCh* const text4 = nullptr, MemoryManager* memoryManager = nullptr)     \
            : XMLException(srcFile, srcLine, memoryManager) {                                   \
            loadExceptText(toThrow, text1, text2, text3, text4);                                \
        }                                                                                       \
        theType(const char* const srcFile, const XMLSize_t srcLine,                             \
                const XMLExcepts::Codes toThrow, const char* const text1,                       \
                const char* const text2 = nullptr, const char* const text3 = nullptr,           \
                const char* const text4 = nullptr, MemoryManager* memoryManager = nullptr)      \
            : XMLException(srcFile, srcLine, memoryManager) {                                   \
            loadExceptText(toThrow, text1, text2, text3, text4);                                \
        }                                                                                       \
        theType(const theType& toCopy) : XMLException(toCopy) {}                                \
        ~theType() override {}                                                                  \
        theType& operator=(const theType& toAssign) {                                           \
            XMLException::operator=(toAssign);                                                  \
            return *this;                                                                       \
        }                                                                                       \
        virtual XMLException* duplicate() const;                                                \
        const XMLCh* getType() const override;                                                  \
    };                                                                                          \
    }

// Use it at global scope, since it opens the namespace itself. The duplicate is allocated from the
// exception's own manager and belongs to the caller. typeName is returned without a copy, so the
// string must stay alive as long as anyone reads it.
#define TAVRIN_DEFINE_EXCEPTION(theType, typeName)                                              \
    namespace tavrinc_3_3 {                                                                     \
    XMLException* theType::duplicate() const { return new (fMemoryManager) theType(*this); }    \
    const XMLCh* theType::getType() const { return typeName; }                                  \
    }

// Raise helpers: every raise site passes its own source file and line.
#define ThrowXML(type, code) throw type(__FILE__, __LINE__, code)
// The type of p1 picks the wide or narrow constructor. In the forms with more parameters, all of
// them must be of the same kind.
#define ThrowXML1(type, code, p1) throw type(__FILE__, __LINE__, code, p1)
#define ThrowXML2(type, code, p1, p2) throw type(__FILE__, __LINE__, code, p1, p2)
#define ThrowXML3(type, code, p1, p2, p3) throw type(__FILE__, __LINE__, code, p1, p2, p3)
#define ThrowXML4(type, code, p1, p2, p3, p4) throw type(__FILE__, __LINE__, code, p1, p2, p3, p4)
// memMgr must have a real MemoryManager pointer type; a bare nullptr would fit the text
// constructors equally well and not compile.
#define ThrowXMLwithMemMgr(type, code, memMgr) throw type(__FILE__, __LINE__, code, memMgr)
// The unused text places are filled with nullptr because the manager is the last constructor
// parameter, after all four texts.
#define ThrowXMLwithMemMgr1(type, code, p1, memMgr) \
    throw type(__FILE__, __LINE__, code, p1, nullptr, nullptr, nullptr, memMgr)
#define ThrowXMLwithMemMgr2(type, code, p1, p2, memMgr) \
    throw type(__FILE__, __LINE__, code, p1, p2, nullptr, nullptr, memMgr)
#define ThrowXMLwithMemMgr3(type, code, p1, p2, p3, memMgr) \
    throw type(__FILE__, __LINE__, code, p1, p2, p3, nullptr, memMgr)
// All four text places are taken, so no filler is needed before the manager.
#define ThrowXMLwithMemMgr4(type, code, p1, p2, p3, p4, memMgr) \
    throw type(__FILE__, __LINE__, code, p1, p2, p3, p4, memMgr)

#endif
