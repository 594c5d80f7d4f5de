/*
 * Checks the sources that name an input and open a byte stream on it when asked: local files,
 * URLs, memory buffers and standard input, along with an identifier object that passes on its
 * caller's strings. The usual path is to build a source, check the system id it settled on, call
 * makeStream and read the stream to its end. Helpers take ownership of the stream and turn its
 * content into a string. Files live in temporary directories, and tests that change the current
 * directory or descriptor 0 put it back, since both belong to the whole process.
 */
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/StdInInputSource.hpp>
#include <tavrin/framework/URLInputSource.hpp>
#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>

#include "support/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace tavrinc_3_3;
using tavrintest::narrow;
using tavrintest::u16;

namespace {

class InputSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Null becomes a visible marker, so an id that isn't set can be told from an empty one.
std::string str(const XMLCh* s) { return s ? narrow(s) : std::string("<null>"); }

std::string readAll(BinInputStream* s) {
    std::string r;
    XMLByte buf[64];
    // A read may return fewer bytes than the buffer holds, so just the n bytes received are
    // appended. A count of 0 marks the end.
    for (XMLSize_t n; (n = s->readBytes(buf, sizeof buf)) > 0;) r.append(reinterpret_cast<char*>(buf), n);
    return r;
}

std::string streamText(const InputSource& src) {
    std::unique_ptr<BinInputStream> s(src.makeStream());
    // makeStream hands the stream over to the caller, or null when there is none. The marker keeps
    // that case apart from an empty stream, which gives "".
    if (!s) return "<no stream>";
    return readAll(s.get());
}

// Runs the body with the process's current directory set to dir.
template <class F>
void inDirectory(const std::string& dir, F&& body) {
    // Called with null and 0, getcwd allocates the buffer itself with malloc, which is why it is
    // freed with std::free at the end.
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_NE(nullptr, saved);
    ASSERT_EQ(0, ::chdir(dir.c_str()));
    body();
    EXPECT_EQ(0, ::chdir(saved));
    std::free(saved);
}

}  // namespace

TEST_F(InputSourceTest, CommonFields) {
    MemBufInputSource src(reinterpret_cast<const XMLByte*>("x"), 1, "buffer-id");
    EXPECT_EQ("buffer-id", str(src.getSystemId()));
    EXPECT_EQ(nullptr, src.getPublicId());
    EXPECT_EQ(nullptr, src.getEncoding());
    // These are the defaults: no public id, no encoding, and a missing input counts as a fatal
    // error until the caller switches that off.
    EXPECT_TRUE(src.getIssueFatalErrorIfNotFound());
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, src.getMemoryManager());

    src.setEncoding(u"UTF-8");
    src.setPublicId(u"-//T//P//EN");
    src.setSystemId(u"other");
    src.setIssueFatalErrorIfNotFound(false);
    EXPECT_EQ("UTF-8", str(src.getEncoding()));
    EXPECT_EQ("-//T//P//EN", str(src.getPublicId()));
    EXPECT_EQ("other", str(src.getSystemId()));
    EXPECT_FALSE(src.getIssueFatalErrorIfNotFound());
    src.setEncoding(nullptr);
    EXPECT_EQ(nullptr, src.getEncoding());

    // the setters keep copies
    XMLCh* id = XMLString::replicate(u"transient");
    src.setSystemId(id);
    XMLString::release(&id);
    // The caller's string has been released by now, so this text can only come from the source's
    // own copy.
    EXPECT_EQ("transient", str(src.getSystemId()));
}

TEST_F(InputSourceTest, LocalFilePathResolution) {
    tavrintest::TempDir dir;
    dir.mkdir("a");
    dir.write("a/b.xml", "<b/>");
    const std::string root = dir.path();

    inDirectory(root, [&] {
        // The system id comes out absolute: the current directory is put in front and the "./"
        // segment dropped.
        LocalFileInputSource rel(u"a/./b.xml");
        EXPECT_EQ(root + "/a/b.xml", str(rel.getSystemId()));
        EXPECT_EQ("<b/>", streamText(rel));

        LocalFileInputSource up(u"a/../a/b.xml");
        EXPECT_EQ(root + "/a/b.xml", str(up.getSystemId()));
        EXPECT_EQ("<b/>", streamText(up));
    });

    // an absolute path only loses its "./" segments
    LocalFileInputSource abs(u16(root + "/./a/./b.xml").c_str());
    EXPECT_EQ(root + "/a/b.xml", str(abs.getSystemId()));
    EXPECT_EQ("<b/>", streamText(abs));
    // The ".." stays in the id here, whereas the same segments in the relative path above were
    // folded away.
    LocalFileInputSource absDots(u16(root + "/a/../a/b.xml").c_str());
    EXPECT_EQ(root + "/a/../a/b.xml", str(absDots.getSystemId()));

    // a relative path with a base is woven onto it
    const std::u16string base = u16(root + "/a/main.xml");
    // The last segment of the base, main.xml, is replaced by the relative path. The base file need
    // not exist; this test doesn't create it.
    LocalFileInputSource woven(base.c_str(), u"./b.xml");
    EXPECT_EQ(root + "/a/b.xml", str(woven.getSystemId()));
    EXPECT_EQ("<b/>", streamText(woven));
    LocalFileInputSource wovenUp(base.c_str(), u"../a/b.xml");
    EXPECT_EQ(root + "/a/b.xml", str(wovenUp.getSystemId()));
    // An absolute path wins over the base, so nothing of "/elsewhere" shows up in the id.
    LocalFileInputSource absWithBase(u"/elsewhere/base.xml", u16(root + "/./a/b.xml").c_str());
    EXPECT_EQ(root + "/a/b.xml", str(absWithBase.getSystemId()));

    // the file opens only for a stream; a missing one gives none
    LocalFileInputSource missing(base.c_str(), u"none.xml");
    EXPECT_EQ(root + "/a/none.xml", str(missing.getSystemId()));
    EXPECT_EQ(nullptr, std::unique_ptr<BinInputStream>(missing.makeStream()));
}

TEST_F(InputSourceTest, URLSourcesOpenLocalFiles) {
    tavrintest::TempDir dir;
    dir.write("main.xml", "<main/>");
    dir.write("other doc.xml", "<other/>");
    const std::string root = dir.path();

    URLInputSource direct(XMLURL(u16("file://" + root + "/main.xml").c_str()));
    EXPECT_EQ("file://" + root + "/main.xml", str(direct.getSystemId()));
    EXPECT_EQ("<main/>", streamText(direct));
    EXPECT_EQ(XMLURL::FileProtocol, direct.urlSrc().getProtocol());

    const std::u16string base = u16("file://" + root + "/main.xml");
    // The id keeps the escape as written, while opening the stream decodes %20 to the space in the
    // file's real name.
    URLInputSource rel(base.c_str(), u"other%20doc.xml", u"-//T//O//EN");
    EXPECT_EQ("file://" + root + "/other%20doc.xml", str(rel.getSystemId()));
    EXPECT_EQ("-//T//O//EN", str(rel.getPublicId()));
    EXPECT_EQ("<other/>", streamText(rel));

    URLInputSource narrowRel(base.c_str(), "main.xml", "pub");
    EXPECT_EQ("pub", str(narrowRel.getPublicId()));
    EXPECT_EQ("<main/>", streamText(narrowRel));

    // A local file that isn't there gives a null stream and no exception, unlike the http address
    // below.
    URLInputSource missing(base.c_str(), "none.xml");
    EXPECT_EQ("<no stream>", streamText(missing));

    // Resolving against an http base is plain text work and succeeds; the exception comes only
    // when a stream is asked for. The delete would dispose of a stream if one were returned.
    URLInputSource remote(u"http://h/base.xml", u"x.xml");
    EXPECT_EQ("http://h/x.xml", str(remote.getSystemId()));
    EXPECT_THROW(delete remote.makeStream(), MalformedURLException);
}

TEST_F(InputSourceTest, MemoryBufferCopyOrReference) {
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    // The bytes come from the memory manager so that they can be freed while the copied stream is
    // still in use.
    XMLByte* bytes = static_cast<XMLByte*>(mm->allocate(5));
    std::memcpy(bytes, "<a/>!", 5);

    // The length 4 leaves out the "!", which shows that the stream stops at the given length.
    MemBufInputSource src(bytes, 4, u"mem");
    EXPECT_EQ("mem", str(src.getSystemId()));
    std::unique_ptr<BinInputStream> copied(src.makeStream());
    // The flag counts at the moment a stream is made: the stream above keeps its copy, and the
    // next one reads the caller's bytes directly.
    src.setCopyBufToStream(false);
    std::unique_ptr<BinInputStream> referenced(src.makeStream());

    // Changing a byte after both streams exist tells them apart. The referencing stream has to be
    // read before the buffer is freed below.
    bytes[1] = 'b';
    EXPECT_EQ("<b/>", readAll(referenced.get()));
    // the copy keeps working once the caller's buffer is gone
    mm->deallocate(bytes);
    EXPECT_EQ("<a/>", readAll(copied.get()));

    static const XMLByte other[] = {'x', 'y', 'z'};
    src.resetMemBufInputSource(other, 3);
    // The flag was still off from above; resetting the buffer is a separate step from choosing how
    // streams use it.
    src.setCopyBufToStream(true);
    EXPECT_EQ("xyz", streamText(src));

    // an adopted buffer is freed with the source (allocated with new[])
    XMLByte* adopted = new XMLByte[2]{'o', 'k'};
    MemBufInputSource owner(adopted, 2, "owned", true);
    EXPECT_EQ("ok", streamText(owner));

    // A null buffer of length 0 is valid and gives a stream without bytes, not a missing stream.
    MemBufInputSource empty(nullptr, 0, u"empty");
    EXPECT_EQ("", streamText(empty));
}

TEST_F(InputSourceTest, StandardInput) {
    tavrintest::TempDir dir;
    const std::string path = dir.write("stdin.xml", "<from-stdin/>");

    StdInInputSource src;
    EXPECT_EQ("stdin", str(src.getSystemId()));

    // A duplicate of descriptor 0 is kept so that the real standard input can be put back at the
    // end.
    const int saved = ::dup(0);
    ASSERT_GE(saved, 0);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ::dup2(fd, 0));
    ::close(fd);

    // Results are gathered here and checked after descriptor 0 is restored, because a failing
    // ASSERT returns at once and would leave the process without its standard input.
    std::string text;
    XMLFilePos pos = 0;
    {
        std::unique_ptr<BinInputStream> s(src.makeStream());
        if (s) {
            text = readAll(s.get());
            pos = s->curPos();
        }
    }

    // without standard input there is no stream
    ::close(0);
    std::unique_ptr<BinInputStream> none(src.makeStream());

    ASSERT_EQ(0, ::dup2(saved, 0));
    ::close(saved);

    EXPECT_EQ("<from-stdin/>", text);
    // The position counts the bytes read: "<from-stdin/>" has 13.
    EXPECT_EQ(13u, pos);
    EXPECT_EQ(nullptr, none);
}

TEST_F(InputSourceTest, ResourceIdentifierHoldsTheCallersStrings) {
    const XMLCh sys[] = u"s.xsd";
    const XMLCh ns[] = u"urn:n";
    XMLResourceIdentifier id(XMLResourceIdentifier::SchemaImportResource, sys, ns, u"pub", u"file:///b.xml");
    EXPECT_EQ(XMLResourceIdentifier::SchemaImportResource, id.getResourceIdentifierType());
    // The comparison is by address: the identifier keeps the pointers it was given, so the strings
    // must outlive it. The system id also serves as the schema location.
    EXPECT_EQ(sys, id.getSystemId());
    EXPECT_EQ(sys, id.getSchemaLocation());
    EXPECT_EQ(ns, id.getNameSpace());
    EXPECT_EQ("pub", str(id.getPublicId()));
    EXPECT_EQ("file:///b.xml", str(id.getBaseURI()));
    EXPECT_EQ(nullptr, id.getLocator());
    EXPECT_EQ(0, XMLResourceIdentifier::SchemaGrammarResource);
    EXPECT_EQ(4, XMLResourceIdentifier::ExternalEntityResource);
}
