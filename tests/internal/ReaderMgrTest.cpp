/*
 * Checks how ReaderMgr stacks readers for a document and the entities it references, delivers
 * their text as one stream, reports positions and turns system ids into readers. Readers come from
 * the manager, through memReader for external text and internalEntity for replacement text, and
 * are then either pushed, after which the manager owns them, or drained and deleted by the test
 * itself. Plain pushReader leaves the entity with the test, so the tests hand it stack objects;
 * pushReaderAdoptEntity takes over a heap one. Later tests use real files under TempDir, file URLs
 * and a RecordingHandler to see which base an id is resolved against. The last test covers
 * EntityExpansionCounter on its own.
 */
#include "internal/ReaderTestSupport.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/internal/EntityExpansionCounter.hpp>
#include <tavrin/internal/ReaderMgr.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace reader_test;

namespace {

// Smallest concrete entity declaration the manager accepts. Only the name and the external flag
// vary between tests; getIsParameter stays false even for the entity named pe, because there the
// type given to the reader is what makes it a parameter entity.
class TestEntity : public XMLEntityDecl {
public:
    TestEntity(const XMLCh* name, bool external) : XMLEntityDecl(name) { setIsExternal(external); }
    bool getDeclaredInIntSubset() const override { return true; }
    bool getIsParameter() const override { return false; }
    bool getIsSpecialChar() const override { return false; }
};

/// Everything the manager delivers, with a marker where an entity ended.
Units readAll(ReaderMgr& mgr) {
    Units out;
    for (;;) {
        // The try sits inside the loop because an end-of-entity signal is not the end of input:
        // after the marker is added, reading goes on in the reader below. A zero character is the
        // real end, and any other exception passes out to the caller.
        try {
            const XMLCh ch = mgr.getNextChar();
            if (!ch) break;
            out.push_back(ch);
        } catch (const EndOfEntityException& e) {
            out += u"[/" + Units(e.getEntity().getName()) + u"]";
        }
    }
    return out;
}

XMLReader* internalEntity(ReaderMgr& mgr, const XMLCh* name, const XMLCh* value,
                          XMLReader::Types type = XMLReader::GeneralEntity,
                          XMLReader::RefFrom from = XMLReader::OutsideLiteral) {
    // The length comes from stringLen, so value ends at its first null. The final true asks for a
    // copy of the text, so value need not outlive the reader.
    return mgr.createIntEntReader(name, from, type, value, XMLString::stringLen(value), true);
}

XMLReader* memReader(ReaderMgr& mgr, const std::string& bytes, const XMLCh* sysId) {
    // The source is a local and is destroyed on return, while the reader is read later, so the
    // reader must not depend on the source object after createReader.
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), sysId, false);
    return mgr.createReader(src, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                            XMLReader::ExternalSource);
}

TEST(ReaderMgrTest, EntityEndsAreSignalledWhenAsked) {
    for (bool signal : {true, false}) {
        SCOPED_TRACE(signal);
        ReaderMgr mgr;
        ASSERT_TRUE(mgr.pushReader(memReader(mgr, "ab|cd", u"doc.xml"), nullptr));
        mgr.setThrowEOE(signal);
        EXPECT_EQ(u'a', mgr.getNextChar());
        EXPECT_EQ(u'b', mgr.getNextChar());
        // The marker character is consumed here, where a reference would stand, so the document
        // still holds "cd" once the entities have ended.
        EXPECT_EQ(u'|', mgr.getNextChar());
        // Two nested internal entities, the outer one adopted.
        ASSERT_TRUE(mgr.pushReaderAdoptEntity(internalEntity(mgr, u"outer", u"X"), new TestEntity(u"outer", false),
                                              true));
        // X is outer's whole text. Reading it before inner is opened leaves outer used up but
        // still on the stack, which gives the depth of 3 below and makes both entities end back to
        // back after Y.
        EXPECT_EQ(u'X', mgr.getNextChar());
        TestEntity inner(u"inner", false);
        ASSERT_TRUE(mgr.pushReader(internalEntity(mgr, u"inner", u"Y"), &inner));
        EXPECT_EQ(3u, mgr.getReaderDepth());
        EXPECT_EQ(&inner, mgr.getCurrentEntity());
        // With signals on, each level throws once, the inner one first, so the markers stand
        // between Y and cd. With signals off, the same two ends are crossed silently and the text
        // joins up as "Ycd".
        EXPECT_EQ(signal ? Units(u"Y[/inner][/outer]cd") : Units(u"Ycd"), readAll(mgr));
        EXPECT_TRUE(mgr.atEOF());
        // The document's reader stays on the stack at the end of input; only the entity readers
        // above it are popped.
        EXPECT_EQ(1u, mgr.getReaderDepth());
    }

    // The signal carries the number of the reader that ended; the reader
    // below is current afterwards.
    ReaderMgr mgr;
    mgr.pushReader(memReader(mgr, "z", u"doc.xml"), nullptr);
    TestEntity e(u"e", false);
    XMLReader* r = internalEntity(mgr, u"e", u"v");
    // The number is taken before the push, since the manager owns the reader from then on and r
    // must not be used once the entity has ended.
    const XMLSize_t num = r->getReaderNum();
    mgr.pushReader(r, &e);
    {
        ThrowEOEJanitor janitor(&mgr, true);
        EXPECT_EQ(u'v', mgr.getNextChar());
        try {
            // Peeking consumes nothing, yet it must look past the end of "v" to find a character,
            // so it raises the signal just as getNextChar would.
            mgr.peekNextChar();
            FAIL() << "no end-of-entity signal";
        } catch (const EndOfEntityException& eoe) {
            EXPECT_EQ(&e, &eoe.getEntity());
            EXPECT_EQ(num, eoe.getReaderNum());
        }
    }
    // The janitor has left its scope and put back the earlier value, which is the off state of a
    // new manager.
    EXPECT_FALSE(mgr.getThrowEOE());
    // The document was pushed with a null entity, so null here means that the document is current
    // again.
    EXPECT_EQ(nullptr, mgr.getCurrentEntity());
    EXPECT_EQ(u'z', mgr.getNextChar());
}

TEST(ReaderMgrTest, ReaderThrowAtEndSignalsWithoutTheManagerFlag) {
    ReaderMgr mgr;
    mgr.pushReader(memReader(mgr, "z", u"doc.xml"), nullptr);
    TestEntity e(u"e", false);
    XMLReader* r = internalEntity(mgr, u"e", u"v");
    // The request is set on this one reader before it is pushed, and the manager's own flag is
    // left alone. Only the end of e is therefore marked in the expected text.
    r->setThrowAtEnd(true);
    mgr.pushReader(r, &e);
    EXPECT_EQ(Units(u"v[/e]z"), readAll(mgr));
}

TEST(ReaderMgrTest, RecursiveExpansionIsRefused) {
    ReaderMgr mgr;
    mgr.pushReader(memReader(mgr, "doc", u"doc.xml"), nullptr);
    EXPECT_TRUE(mgr.pushReaderAdoptEntity(internalEntity(mgr, u"e", u"&e;"), new TestEntity(u"e", false), true));
    EXPECT_TRUE(mgr.pushReaderAdoptEntity(internalEntity(mgr, u"e", u"&e;"), new TestEntity(u"e", false), true));
    // The third nested expansion of the same name is refused; the reader and
    // the adopted entity are deleted.
    EXPECT_FALSE(mgr.pushReaderAdoptEntity(internalEntity(mgr, u"e", u"&e;"), new TestEntity(u"e", false), true));
    // An entity with another name is still accepted at the same depth, so the refusal depends on
    // the name and not on how deep the stack is. The depth of 4 is the document, two readers for e
    // and one for f; the refused push left nothing behind.
    TestEntity other(u"f", false);
    EXPECT_TRUE(mgr.pushReader(internalEntity(mgr, u"f", u"x"), &other));
    EXPECT_EQ(4u, mgr.getReaderDepth());
}

TEST(ReaderMgrTest, PositionsReferToTheInnermostExternalEntity) {
    ReaderMgr mgr;
    // With no reader at all the id must be an empty string and not null, because Units is built
    // directly from the pointer.
    EXPECT_EQ(Units(u""), Units(mgr.getSystemId()));
    EXPECT_EQ(0u, mgr.getLineNumber());
    EXPECT_EQ(0u, mgr.getColumnNumber());

    mgr.pushReader(memReader(mgr, "l1\nl2 &ref; tail", u"doc.xml"), nullptr);
    for (int i = 0; i < 6; ++i) mgr.getNextChar();
    EXPECT_EQ(2u, mgr.getLineNumber());
    EXPECT_EQ(4u, mgr.getColumnNumber());

    // Inside an internal entity the document's position stands.
    TestEntity in1(u"in1", false);
    mgr.pushReader(internalEntity(mgr, u"in1", u"a\nb\nc"), &in1);
    // Reads a, newline, b and newline, leaving "c". The two newlines would move the line number if
    // the internal entity's own position were reported.
    for (int i = 0; i < 4; ++i) mgr.getNextChar();
    EXPECT_EQ(2u, mgr.getLineNumber());
    EXPECT_EQ(4u, mgr.getColumnNumber());
    EXPECT_EQ(Units(u"doc.xml"), Units(mgr.getSystemId()));

    // An external entity opened from there has positions of its own ...
    TestEntity ext(u"ext", true);
    mgr.pushReader(memReader(mgr, "q\nrs", u"ext.xml"), &ext);
    for (int i = 0; i < 3; ++i) mgr.getNextChar();
    EXPECT_EQ(Units(u"ext.xml"), Units(mgr.getSystemId()));
    EXPECT_EQ(2u, mgr.getLineNumber());
    EXPECT_EQ(2u, mgr.getColumnNumber());
    ReaderMgr::LastExtEntityInfo info;
    mgr.getLastExtEntityInfo(info);
    EXPECT_EQ(Units(u"ext.xml"), Units(info.systemId));
    EXPECT_EQ(Units(u"UTF-8"), Units(mgr.getCurrentEncodingStr()));

    // ... which also stand inside an internal entity it references.
    TestEntity in2(u"in2", false);
    mgr.pushReader(internalEntity(mgr, u"in2", u"\n\n\n"), &in2);
    mgr.getNextChar();
    mgr.getNextChar();
    EXPECT_EQ(Units(u"ext.xml"), Units(mgr.getSystemId()));
    EXPECT_EQ(2u, mgr.getLineNumber());
    EXPECT_EQ(2u, mgr.getColumnNumber());

    // The rest of each entity, then back in the document.
    EXPECT_EQ(Units(u"\nsc&ref; tail"), readAll(mgr));
    EXPECT_EQ(Units(u"doc.xml"), Units(mgr.getSystemId()));
    EXPECT_EQ(2u, mgr.getLineNumber());
    // The second line, "l2 &ref; tail", has 13 characters, so the position after its end is column
    // 14.
    EXPECT_EQ(14u, mgr.getColumnNumber());
}

// A decoding error inside an external entity, met while an internal entity
// referenced from it is open: the locator gives the external entity's id,
// line and column of the bad bytes.
TEST(ReaderMgrTest, DecodingErrorsArePositionedInTheExternalEntity) {
    ReaderMgr mgr;
    mgr.pushReader(memReader(mgr, "<doc>&ext;</doc>", u"doc.xml"), nullptr);
    for (int i = 0; i < 5; ++i) mgr.getNextChar();
    TestEntity ext(u"ext", true);
    mgr.pushReader(memReader(mgr, std::string("one\ntwo \xC3\x28 three"), u"ext.xml"), &ext);
    for (int i = 0; i < 4; ++i) mgr.getNextChar();
    TestEntity in(u"in", false);
    mgr.pushReader(internalEntity(mgr, u"in", u"abc"), &in);
    std::size_t n = 0;
    const XMLExcepts::Codes code = codeOf([&] {
        while (mgr.getNextChar()) ++n;
    });
    EXPECT_EQ(XMLExcepts::InvalidBytePositionByteSequence, code);
    // The good characters in front of the bad bytes must be delivered before the exception comes,
    // even though they are decoded from the same source. The four characters of "two " are also
    // what puts the error in column 5.
    EXPECT_EQ(7u, n);  // abc, then "two "
    EXPECT_EQ(Units(u"ext.xml"), Units(mgr.getSystemId()));
    EXPECT_EQ(2u, mgr.getLineNumber());
    EXPECT_EQ(5u, mgr.getColumnNumber());
}

TEST(ReaderMgrTest, ParameterEntitiesAndStackQueries) {
    ReaderMgr mgr;
    EXPECT_TRUE(mgr.isEmpty());
    EXPECT_TRUE(mgr.atEOF());
    EXPECT_EQ(0u, mgr.getReaderDepth());
    EXPECT_EQ(0u, mgr.getSrcOffset());
    mgr.pushReader(memReader(mgr, "<!DOCTYPE d [%pe;]>", u"doc.xml"), nullptr);
    EXPECT_FALSE(mgr.isScanningPERefOutOfLiteral());
    EXPECT_TRUE(mgr.skippedString(u"<!DOCTYPE"));
    // The offset counts what has been consumed from the source, here the nine characters of
    // "<!DOCTYPE".
    EXPECT_EQ(9u, mgr.getSrcOffset());
    TestEntity pe(u"pe", false);
    mgr.pushReader(internalEntity(mgr, u"pe", u"<!ELEMENT x ANY>", XMLReader::ParameterEntity), &pe);
    EXPECT_TRUE(mgr.isScanningPERefOutOfLiteral());
    XMLBuffer buf;
    // The entity's text begins with "<", so this space is supplied by the reader: XML pads a
    // parameter entity with a space on each side when it is referenced outside a literal.
    EXPECT_TRUE(mgr.lookingAtSpace());
    EXPECT_TRUE(mgr.skipPastSpaces());
    EXPECT_TRUE(mgr.skippedChar(u'<'));
    EXPECT_TRUE(mgr.skippedChar(u'!'));
    EXPECT_TRUE(mgr.getName(buf));
    EXPECT_EQ(Units(u"ELEMENT"), Units(buf.getRawBuffer()));
    // The search passes over " x " and stops in front of the A without consuming it, which lets
    // the name token that follows come out whole as ANY.
    EXPECT_EQ(u'A', mgr.skipUntilIn(u"A"));
    EXPECT_TRUE(mgr.getNameToken(buf));
    EXPECT_EQ(Units(u"ANY"), Units(buf.getRawBuffer()));
    EXPECT_TRUE(mgr.lookingAtChar(u'>'));
    mgr.skipPastChar(u'>');
    // The trailing space of the entity and the document's own space.
    bool skipped = false;
    // One call runs across the end of the entity, and the depth of 1 afterwards shows that its
    // reader was popped on the way.
    EXPECT_TRUE(mgr.skipPastSpaces(skipped));
    EXPECT_TRUE(skipped);
    EXPECT_EQ(1u, mgr.getReaderDepth());
    EXPECT_TRUE(mgr.skippedChar(u'd'));
    EXPECT_TRUE(mgr.getSpaces(buf));
    EXPECT_EQ(Units(u" "), Units(buf.getRawBuffer()));
    // Stops before the percent sign and leaves it unread, so the next search passes over "%pe" and
    // halts at the semicolon.
    EXPECT_TRUE(mgr.getUpToCharOrWS(buf, u'%'));
    EXPECT_EQ(Units(u"["), Units(buf.getRawBuffer()));
    EXPECT_EQ(u';', mgr.skipUntilInOrWS(u";"));
    EXPECT_TRUE(mgr.skippedChar(u';'));
    XMLCh q = 0;
    // The next character is the closing bracket, which is no quote.
    EXPECT_FALSE(mgr.skipIfQuote(q));
    mgr.reset();
    EXPECT_TRUE(mgr.isEmpty());
    EXPECT_EQ(0u, mgr.getReaderDepth());
}

TEST(ReaderMgrTest, CleanStackBackTo) {
    ReaderMgr mgr;
    XMLReader* doc = memReader(mgr, "d", u"doc.xml");
    const XMLSize_t docNum = doc->getReaderNum();
    mgr.pushReader(doc, nullptr);
    TestEntity a(u"a", false), b(u"b", false);
    mgr.pushReader(internalEntity(mgr, u"a", u"1"), &a);
    mgr.pushReader(internalEntity(mgr, u"b", u"2"), &b);
    EXPECT_EQ(3u, mgr.getReaderDepth());
    // No reader carries this number, so the search ends in an exception. The successful cases
    // below run on a second manager with a stack of its own.
    EXPECT_EQ(XMLExcepts::ReaderIdNotFound, codeOf([&] { mgr.cleanStackBackTo(9999); }));
    ReaderMgr other;
    other.pushReader(memReader(other, "d", u"doc.xml"), nullptr);
    other.pushReader(internalEntity(other, u"a", u"1"), nullptr);
    XMLReader* r = internalEntity(other, u"b", u"2");
    const XMLSize_t bNum = r->getReaderNum();
    other.pushReader(r, nullptr);
    // bNum belongs to the reader already on top, so nothing is popped and the depth stays at 3.
    other.cleanStackBackTo(bNum);
    EXPECT_EQ(3u, other.getReaderDepth());
    // Numbers start at 1 in each manager, so the literal 1 in the next call names the document
    // reader of the second manager too.
    EXPECT_EQ(docNum, 1u);
    other.cleanStackBackTo(1);
    EXPECT_EQ(1u, other.getReaderDepth());
    EXPECT_EQ(u'd', other.getNextChar());
}

TEST(ReaderMgrTest, ReaderNumbersAndEncodings) {
    ReaderMgr mgr;
    XMLReader* r1 = memReader(mgr, "a", u"one");
    XMLReader* r2 = internalEntity(mgr, u"e", u"b");
    EXPECT_EQ(1u, r1->getReaderNum());
    EXPECT_EQ(2u, r2->getReaderNum());
    // These readers were never pushed, so they still belong to the test.
    delete r1;
    delete r2;

    // The input source's encoding, else the stream's, is forced.
    const std::string latin1 = "<a>\xE9</a>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(latin1.data()), latin1.size(), u"l1", false);
    src.setEncoding(u"ISO-8859-1");
    XMLReader* r = mgr.createReader(src, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                    XMLReader::ExternalSource);
    ASSERT_TRUE(r);
    EXPECT_EQ(Units(u"ISO-8859-1"), Units(r->getEncodingStr()));
    EXPECT_EQ(Units(u"<a>\u00E9</a>"), drain(*r));
    delete r;

    // An encoding no transcoder serves: the exception passes on and the
    // stream is released.
    src.setEncoding(u"X-NONE");
    EXPECT_EQ(XMLExcepts::UnableCreateConverterEncoding, codeOf([&] {
                  mgr.createReader(src, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                   XMLReader::ExternalSource);
              }));
}

// ---------------------------------------------------------------------------
// Resolution of system ids
// ---------------------------------------------------------------------------

class TempDir {
public:
    TempDir() {
        // The template must be a writable array because mkdtemp replaces the X characters in
        // place.
        char tmpl[] = "/tmp/tavrin_readermgr_XXXXXX";
        fPath = mkdtemp(tmpl);
        mkdir((fPath + "/sub").c_str(), 0700);
    }
    ~TempDir() {
        // Files go first, then sub, then the directory itself, since rmdir removes only empty
        // directories. A file that was not created through write would keep the directory alive.
        for (const std::string& f : fFiles) std::remove(f.c_str());
        rmdir((fPath + "/sub").c_str());
        rmdir(fPath.c_str());
    }
    std::string write(const std::string& rel, const std::string& content) {
        const std::string p = fPath + "/" + rel;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when its path is returned.
        std::ofstream(p, std::ios::binary) << content;
        fFiles.push_back(p);
        return p;
    }
    const std::string& path() const { return fPath; }

private:
    std::string fPath;
    std::vector<std::string> fFiles;
};

// Turns each char into one unit without decoding, which is right for ASCII paths only.
Units wide(const std::string& s) { return Units(s.begin(), s.end()); }

// Notes down what the manager passes to the entity handler. With fAnswer empty it declines to
// resolve; otherwise it returns a new source, which the caller of createReader ends up owning.
// That source is told not to adopt the bytes of fAnswer, so the string has to stay unchanged while
// the source is in use.
class RecordingHandler : public XMLEntityHandler {
public:
    void endInputSource(const InputSource&) override {}
    bool expandSystemId(const XMLCh* const systemId, XMLBuffer&) override {
        fExpanded = systemId;
        return false;
    }
    void resetEntities() override {}
    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        fResolved = id->getSystemId();
        // Base and public id may be null, and a Units cannot be built from a null pointer, so both
        // are recorded as empty strings in that case.
        fBase = id->getBaseURI() ? id->getBaseURI() : u"";
        fPublic = id->getPublicId() ? id->getPublicId() : u"";
        fType = id->getResourceIdentifierType();
        fLocator = id->getLocator();
        if (!fAnswer.empty())
            return new MemBufInputSource(reinterpret_cast<const XMLByte*>(fAnswer.data()), fAnswer.size(),
                                         u"answer", false);
        return nullptr;
    }
    void startInputSource(const InputSource&) override {}

    Units fExpanded, fResolved, fBase, fPublic;
    int fType = -1;
    const Locator* fLocator = nullptr;
    std::string fAnswer;
};

TEST(ReaderMgrTest, SystemIdsResolveAgainstTheInnermostExternalEntity) {
    TempDir dir;
    const std::string mainPath = dir.write("main.xml", "<doc>&e;</doc>");
    dir.write("sub/ent.xml", "entity text");
    dir.write("sub/deeper.xml", "deep");

    ReaderMgr mgr;
    LocalFileInputSource mainSrc(wide(mainPath).c_str());
    mgr.pushReader(mgr.createReader(mainSrc, true, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                    XMLReader::ExternalSource),
                   nullptr);

    // Relative to the document; FFFF characters are dropped from the id.
    const Units id = Units(u"sub/e") + XMLCh(0xFFFF) + u"nt.xml";
    // Receives the source that createReader makes. The caller owns it and must delete it
    // separately from the reader, even when the reader has been pushed.
    InputSource* src = nullptr;
    XMLReader* r = mgr.createReader(id.c_str(), nullptr, false, XMLReader::OutsideLiteral,
                                    XMLReader::GeneralEntity, XMLReader::ExternalSource, src);
    ASSERT_TRUE(r);
    ASSERT_TRUE(src);
    EXPECT_EQ(wide(dir.path() + "/sub/ent.xml"), Units(src->getSystemId()));
    EXPECT_EQ(Units(src->getSystemId()), Units(r->getSystemId()));
    TestEntity ext(u"ext", true);
    mgr.pushReader(r, &ext);
    EXPECT_EQ(u'e', mgr.getNextChar());

    // From inside that entity, ids resolve against it.
    InputSource* src2 = nullptr;
    XMLReader* r2 = mgr.createReader(u"deeper.xml", nullptr, false, XMLReader::OutsideLiteral,
                                     XMLReader::GeneralEntity, XMLReader::ExternalSource, src2);
    ASSERT_TRUE(r2);
    EXPECT_EQ(wide(dir.path() + "/sub/deeper.xml"), Units(src2->getSystemId()));
    // Drained directly and not through the manager, so ent.xml stays the current entity for the
    // lookups that follow.
    EXPECT_EQ(Units(u"deep"), drain(*r2));
    delete r2;
    delete src2;

    // A file that is not there: no reader, but the source is handed over.
    InputSource* src3 = nullptr;
    EXPECT_EQ(nullptr, mgr.createReader(u"missing.xml", nullptr, false, XMLReader::OutsideLiteral,
                                        XMLReader::GeneralEntity, XMLReader::ExternalSource, src3));
    EXPECT_NE(nullptr, src3);
    delete src3;

    // An entity that opens but cannot be read (a directory): the stream's
    // error passes on and nothing is left behind.
    InputSource* src5 = nullptr;
    XMLReader* r5 = nullptr;
    const XMLExcepts::Codes dirCode = codeOf([&] {
        // From sub/ent.xml this id leads to the directory sub itself. Either an exception or a
        // null reader is accepted below, but in neither case may r5 be set; src5 can be deleted
        // either way because deleting null does nothing.
        r5 = mgr.createReader(u"../sub", nullptr, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                              XMLReader::ExternalSource, src5);
    });
    EXPECT_TRUE(dirCode != XMLExcepts::NoError || r5 == nullptr) << dirCode;
    EXPECT_EQ(nullptr, r5);
    delete src5;

    // An explicit base wins over the entity's own system id.
    InputSource* src4 = nullptr;
    // The current entity is still sub/ent.xml, against which this id would give sub/sub/ent.xml, a
    // file that does not exist. Reading "entity text" therefore proves that the base passed first
    // was used.
    XMLReader* r4 = mgr.createReader(wide(mainPath).c_str(), u"sub/ent.xml", nullptr, false,
                                     XMLReader::OutsideLiteral, XMLReader::GeneralEntity, XMLReader::ExternalSource,
                                     src4);
    ASSERT_TRUE(r4);
    EXPECT_EQ(Units(u"entity text"), drain(*r4));
    delete r4;
    delete src4;
    delete src;
}

TEST(ReaderMgrTest, FileUrlsResolveAsUrls) {
    TempDir dir;
    dir.write("sub/ent.xml", "by url");
    ReaderMgr mgr;
    // doc.xml is never written to disk. Its text comes from memory, and only its id matters, as
    // the base for the lookup.
    const Units base = wide("file://" + dir.path() + "/doc.xml");
    mgr.pushReader(memReader(mgr, "doc", base.c_str()), nullptr);
    InputSource* src = nullptr;
    XMLReader* r = mgr.createReader(u"sub/ent.xml", nullptr, false, XMLReader::OutsideLiteral,
                                    XMLReader::GeneralEntity, XMLReader::ExternalSource, src);
    ASSERT_TRUE(r);
    EXPECT_EQ(wide("file://" + dir.path() + "/sub/ent.xml"), Units(src->getSystemId()));
    EXPECT_EQ(Units(u"by url"), drain(*r));
    delete r;
    delete src;
}

TEST(ReaderMgrTest, EntityHandlerComesFirst) {
    ReaderMgr mgr;
    RecordingHandler handler;
    mgr.setEntityHandler(&handler);
    mgr.pushReader(memReader(mgr, "doc", u"file:///base/doc.xml"), nullptr);

    // The handler returns nothing and default resolution is off: null.
    InputSource* src = reinterpret_cast<InputSource*>(1);
    const Units id = Units(u"x") + XMLCh(0xFFFF) + u".ent";
    EXPECT_EQ(nullptr, mgr.createReader(id.c_str(), u"-//P//EN", false, XMLReader::OutsideLiteral,
                                        XMLReader::GeneralEntity, XMLReader::ExternalSource, src, true, 100, true));
    EXPECT_EQ(nullptr, src);
    // The handler sees the id with the FFFF character already removed, but still relative; the
    // base is passed beside it.
    EXPECT_EQ(Units(u"x.ent"), handler.fExpanded);
    EXPECT_EQ(Units(u"x.ent"), handler.fResolved);
    EXPECT_EQ(Units(u"-//P//EN"), handler.fPublic);
    EXPECT_EQ(Units(u"file:///base/doc.xml"), handler.fBase);
    EXPECT_EQ(int(XMLResourceIdentifier::ExternalEntityResource), handler.fType);
    // The cast selects the Locator part of the manager, so the comparison is between pointers to
    // the same base type.
    EXPECT_EQ(static_cast<const Locator*>(&mgr), handler.fLocator);

    // A source from the handler is used as it is.
    handler.fAnswer = "resolved";
    XMLReader* r = mgr.createReader(u"y.ent", nullptr, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                    XMLReader::ExternalSource, src);
    ASSERT_TRUE(r);
    // The id is the handler's own "answer", not joined to the document's base and not derived from
    // y.ent.
    EXPECT_EQ(Units(u"answer"), Units(src->getSystemId()));
    EXPECT_EQ(Units(u"resolved"), drain(*r));
    delete r;
    delete src;
}

TEST(ReaderMgrTest, StandardUriConformanceRejectsRelativeIds) {
    ReaderMgr mgr;
    mgr.setStandardUriConformant(true);
    InputSource* src = nullptr;
    EXPECT_EQ(XMLExcepts::MalformedURL, codeOf([&] {
                  mgr.createReader(u"relative.xml", nullptr, false, XMLReader::OutsideLiteral,
                                   XMLReader::GeneralEntity, XMLReader::ExternalSource, src);
              }));
    // The id is rejected before any source is handed over, so there is nothing to delete.
    EXPECT_EQ(nullptr, src);
}

TEST(ReaderMgrTest, InternalEntityTextIsCopiedOrReferenced) {
    ReaderMgr mgr;
    Units value = u"copied\rtext";
    XMLReader* copied = mgr.createIntEntReader(u"c", XMLReader::InsideLiteral, XMLReader::GeneralEntity,
                                               value.data(), value.size(), true);
    // Overwrites the text in place before the first read. A reader that merely pointed at value
    // would now deliver only # characters.
    value.assign(value.size(), u'#');
    EXPECT_EQ(XMLReader::InternalSource, copied->getSource());
    EXPECT_EQ(Units(u"c"), Units(copied->getPublicId()));
    EXPECT_EQ(nullptr, copied->getSystemId());
    // The carriage return comes through unchanged, so no line-end conversion is applied to
    // internal text.
    EXPECT_EQ(Units(u"copied\rtext"), drain(*copied));
    delete copied;

    const Units kept = u"ref";
    // With false the reader uses the caller's characters directly, so kept has to outlive it.
    XMLReader* referenced = mgr.createIntEntReader(u"r", XMLReader::InsideLiteral, XMLReader::GeneralEntity,
                                                   kept.data(), kept.size(), false);
    EXPECT_EQ(Units(u"ref"), drain(*referenced));
    delete referenced;
}

TEST(ReaderMgrTest, ExpansionLimitOfASecurityManager) {
    SecurityManager sm;
    EXPECT_EQ(50000u, sm.getEntityExpansionLimit());
    sm.setEntityExpansionLimit(2);

    EntityExpansionCounter counter;
    EXPECT_FALSE(counter.countExpansion());  // no manager, no limit
    // Takes the limit from the manager and starts a fresh count: the expansion counted above does
    // not use up either of the two allowed.
    counter.reset(&sm);
    EXPECT_EQ(2u, counter.getLimit());
    EXPECT_FALSE(counter.countExpansion());
    EXPECT_FALSE(counter.countExpansion());
    EXPECT_TRUE(counter.countExpansion());  // the third
    XMLCh limitText[32];
    // The length of 31 leaves one unit of the array for the terminating null.
    counter.limitText(limitText, 31);
    EXPECT_EQ(Units(u"2"), Units(limitText));
    counter.restart();
    EXPECT_EQ(0u, counter.getCount());
    counter.reset(nullptr);
    EXPECT_FALSE(counter.isLimited());
}

}  // namespace
