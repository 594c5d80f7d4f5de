// Runs the tavrin command-line program and checks its exit statuses, its
// diagnostics, its statistics and its canonical output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Passed to posix_spawn so that the tool inherits the environment of the test. POSIX leaves the
// declaration to the program.
extern char** environ;

namespace {

#ifdef TAVRIN_TOOL_PATH
// The build supplies the path as a string literal through the macro.
const char* const kTool = TAVRIN_TOOL_PATH;
#else
// A null path makes SetUp skip each test, so the suite still builds and runs without the tool.
const char* const kTool = nullptr;
#endif

// TAVRIN_SHARED_DIR has to be defined as a string literal at build time; unlike the tool path it
// has no fallback.
const std::string kXmlConf = std::string(TAVRIN_SHARED_DIR) + "/conformance/xmlconf";

// The status stays -1 when the tool could not be started, a value that no finished run produces.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so callers that need the file must check
// for that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps line ends and bytes as given, which the byte counts and line numbers in the
// tests depend on. The stream closes on return, so the tool sees the whole content.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A final newline adds no empty entry: "a\nb\n" gives two lines and empty text gives none. Tests
// can thus count diagnostics by the size of the result.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class TavrinTool : public ::testing::Test {
protected:
    // Skipping before the directory is made leaves fDir empty, which TearDown relies on.
    void SetUp() override {
        if (!kTool) GTEST_SKIP() << "the tool is not built";
        // An array rather than a constant, because mkdtemp writes the generated name over the X
        // characters.
        char pattern[] = "/tmp/tavrin-tool-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fDir = pattern;
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp. Without this check the command would
        // be given an empty path.
        if (!fDir.empty()) {
            const std::string command = "rm -rf '" + fDir + "'";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
    }

    // Returns the full path, the form in which tests pass the file to the tool and expect it back
    // in diagnostics.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = fDir + "/" + name;
        writeFile(path, text);
        return path;
    }

    // Runs the tool with the arguments, standard input from stdinPath (or
    // nothing), and collects its status and both outputs. A sanitizer
    // report fails the test.
    ToolRun run(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null") {
        ToolRun result;
        // Output goes to files rather than pipes, so a tool that writes a lot cannot block while
        // the test waits for it. The names are fixed, so calls to run within one test must follow
        // one another.
        const std::string outPath = fDir + "/.stdout";
        const std::string errPath = fDir + "/.stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
        // O_TRUNC empties what an earlier run in the same test left, so each result holds one
        // run's output only.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kTool));
        // The pointers refer to the strings in args, which live until the function returns and so
        // outlast the spawn. The casts are needed because posix_spawn takes char* const[].
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns the error number itself instead of setting errno, and takes kTool as
        // a path without searching PATH.
        const int rc = posix_spawn(&pid, kTool, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // EXPECT is used because a gtest ASSERT cannot appear in a function that returns a value;
        // the return below stops the run instead.
        EXPECT_EQ(rc, 0) << "cannot start " << kTool;
        if (rc != 0) return result;
        int status = 0;
        // Waiting first ensures that the tool has finished writing before the two files are read.
        waitpid(pid, &status, 0);
        // Death by signal is reported as 128 plus the signal number, as shells do: signal 11 gives
        // 139. A crash thus cannot pass for the expected 0, 1 or 2.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = readFile(outPath);
        result.err = readFile(errPath);
        EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("runtime error:"), std::string::npos) << result.err;
        return result;
    }

    // Empty until SetUp has made the directory.
    std::string fDir;
};

// Well-formed and without a DTD, so it is accepted under the default validation mode too.
const char kGood[] = "<?xml version=\"1.0\"?>\n<doc><a x=\"1\">text</a></doc>\n";
// The end tag on line 2 does not match.
const char kBad[] = "<doc>\n  <a></b>\n</doc>\n";

// ---------------------------------------------------------------------------
// Exit statuses
// ---------------------------------------------------------------------------
TEST_F(TavrinTool, ExitStatuses) {
    const std::string good = file("good.xml", kGood);
    const std::string bad = file("bad.xml", kBad);
    const std::string missing = fDir + "/missing.xml";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 0 means that all documents were accepted or help was shown, 1 that at least one
    // document was rejected, and 2 that the command line was wrong. One bad file among good ones
    // is enough for 1.
    const Case cases[] = {
        {{"check", good}, 0},
        {{"check", bad}, 1},
        {{"check", missing}, 1},
        {{"check", good, bad}, 1},
        {{"check", good, good, "--validate=never"}, 0},
        {{"check", "--jobs=2", good, bad}, 1},
        {{"check", "-q", good}, 0},
        {{"stats", good}, 0},
        {{"stats", bad}, 1},
        {{"canon", good}, 0},
        {{"canon", bad}, 1},
        {{"check", "--help"}, 0},
        {{"stats", "-h"}, 0},
        {{"--help"}, 0},
        {{"help", "canon"}, 0},
        // usage errors
        {{}, 2},
        {{"frobnicate", good}, 2},
        {{"check"}, 2},
        {{"check", "--bogus", good}, 2},
        {{"check", "--validate=sometimes", good}, 2},
        {{"check", "--validate"}, 2},
        {{"check", "--jobs=many", good}, 2},
        {{"check", "--entity-limit=-1", good}, 2},
        {{"check", "--continue=yes", good}, 2},
        {{"check", "--scanner=NoSuchScanner", good}, 2},
        {{"canon", good, good}, 2},
        {{"canon", "--jobs=2", good}, 2},
    };
    // All cases run even after a mismatch, because EXPECT does not stop the loop; the joined
    // arguments in the message tell which one failed.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += " " + a;
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << "tavrin" << joined << "\n" << r.err;
        // A usage error must also point the user to the help text, on standard error.
        if (c.status == 2) {
            EXPECT_NE(r.err.find("Try 'tavrin"), std::string::npos) << joined;
        }
    }
}

TEST_F(TavrinTool, HelpDescribesTheCommandAndItsOptions) {
    const ToolRun r = run({"check", "--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means that the output
    // begins with this text.
    EXPECT_EQ(r.out.rfind("Usage: tavrin check", 0), 0u) << r.out;
    for (const char* option : {"--validate=never|always|auto", "--no-namespaces", "--no-external-dtd", "--continue",
                               "--scanner=NAME", "--entity-limit=N", "--schema", "--no-schema", "--schema-location",
                               "--no-namespace-schema-location", "-q", "--jobs=N"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // canon takes a single document, so its help must not offer --jobs; ExitStatuses checks that
    // the option is refused there.
    EXPECT_EQ(run({"canon", "--help"}).out.find("--jobs"), std::string::npos);
}

TEST_F(TavrinTool, OptionsComeBeforeOrAfterTheFiles) {
    const std::string bad = file("bad.xml", kBad);
    // The file is a bad one on purpose: without -q it would print a diagnostic, so empty output
    // shows that the option took effect in either place.
    EXPECT_EQ(run({"check", "-q", bad}).err, "");
    EXPECT_EQ(run({"check", bad, "-q"}).err, "");
    // "--" ends the options: a file whose name starts with a dash.
    file("-q", kGood);
    const ToolRun r = run({"check", "--", fDir + "/-q"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// ---------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------
TEST_F(TavrinTool, DiagnosticFormat) {
    const std::string bad = file("bad.xml", kBad);
    const ToolRun r = run({"check", bad});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> got = lines(r.err);
    // One fatal error gives exactly one line, with no summary after it.
    ASSERT_EQ(got.size(), 1u) << r.err;
    // The document is named as on the command line.
    const std::regex format("^(.*):([0-9]+):([0-9]+): fatal error: (.+)$");
    // The groups are the name, the line, the column and the message. regex_match has to cover the
    // whole line, so extra text before or after the format fails.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(got[0], m, format)) << got[0];
    EXPECT_EQ(m[1].str(), bad);
    EXPECT_EQ(m[2].str(), "2");
    EXPECT_GT(std::stoi(m[3].str()), 0);
    EXPECT_TRUE(r.out.empty());

    // -q: status only.
    const ToolRun quiet = run({"check", "-q", bad});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(TavrinTool, UnreadableFileIsAFatalErrorAtZeroZero) {
    const std::string missing = fDir + "/missing.xml";
    const std::string good = file("good.xml", kGood);
    const ToolRun r = run({"check", missing, good});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> got = lines(r.err);
    // The missing file comes first and gives the only line, so the good file after it adds no
    // diagnostic.
    ASSERT_EQ(got.size(), 1u) << r.err;
    // Nothing was read, so there is no position to give, and both line and column are 0.
    EXPECT_EQ(got[0].rfind(missing + ":0:0: fatal error: ", 0), 0u) << got[0];
}

TEST_F(TavrinTool, ContinueReportsFatalErrorsAfterTheFirst) {
    const std::string bad = file("twice.xml", "<doc>\n<a></b>\n<c></d>\n</doc>\n");
    EXPECT_EQ(lines(run({"check", bad}).err).size(), 1u);
    const ToolRun r = run({"check", "--continue", bad});
    EXPECT_EQ(r.status, 1);
    // Only a lower bound, because continuing after a fatal error may bring further messages.
    EXPECT_GE(lines(r.err).size(), 2u) << r.err;
}

TEST_F(TavrinTool, FileURLsAreAccepted) {
    const std::string good = file("good.xml", kGood);
    const std::string bad = file("bad.xml", kBad);
    // The paths are absolute, so the prefix gives the usual form with three slashes.
    EXPECT_EQ(run({"check", "file://" + good}).status, 0);
    const ToolRun r = run({"check", "file://" + bad});
    EXPECT_EQ(r.status, 1);
    // The diagnostic repeats the name as it was typed, URL prefix included, not the path derived
    // from it.
    EXPECT_EQ(r.err.rfind("file://" + bad + ":2:", 0), 0u) << r.err;
}

TEST_F(TavrinTool, StandardInput) {
    const std::string good = file("good.xml", kGood);
    const std::string bad = file("bad.xml", kBad);
    EXPECT_EQ(run({"check", "-"}, good).status, 0);
    const ToolRun r = run({"check", "-"}, bad);
    EXPECT_EQ(r.status, 1);
    // A dash stands in for the file name in diagnostics when the document comes from standard
    // input.
    EXPECT_EQ(r.err.rfind("-:2:", 0), 0u) << r.err;
    const ToolRun canon = run({"canon", "-"}, good);
    EXPECT_EQ(canon.status, 0);
    // The XML declaration and the newlines outside the root element are not part of the canonical
    // output.
    EXPECT_EQ(canon.out, "<doc><a x=\"1\">text</a></doc>");
}

TEST_F(TavrinTool, DiagnosticsOfAnExternalEntityNameIt) {
    const std::string dtd = file("broken.dtd", "<!ELEMENT doc (#PCDATA)>\n<!ELEMENT bad (a,|b)>\n");
    const std::string doc = file("doc.xml", "<!DOCTYPE doc SYSTEM \"broken.dtd\">\n<doc/>\n");
    const ToolRun r = run({"check", "--validate=never", doc});
    EXPECT_EQ(r.status, 1);
    // The document names the DTD by a relative name, but the diagnostic has to show the path
    // resolved against the document's directory. It also shows that the external subset is read
    // with validation off.
    EXPECT_EQ(r.err.rfind(dtd + ":2:", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": fatal error: "), std::string::npos) << r.err;
}

TEST_F(TavrinTool, ValidationModes) {
    // "b" is not declared: a validity error, not a well-formedness one.
    const std::string invalid =
        file("invalid.xml", "<!DOCTYPE doc [<!ELEMENT doc (#PCDATA)>]>\n<doc><b/></doc>\n");
    const std::string noDtd = file("nodtd.xml", "<doc/>");
    // Without validation only well-formedness counts, and the document has that.
    EXPECT_EQ(run({"check", "--validate=never", invalid}).status, 0);
    const ToolRun always = run({"check", "--validate=always", invalid});
    // A validity error rejects the document just as a fatal one does; only the word in the message
    // differs.
    EXPECT_EQ(always.status, 1);
    EXPECT_NE(always.err.find(invalid + ":2:"), std::string::npos) << always.err;
    EXPECT_NE(always.err.find(": error: "), std::string::npos) << always.err;
    EXPECT_EQ(run({"check", invalid}).status, 1);  // auto: it has a DTD
    EXPECT_EQ(run({"check", noDtd}).status, 0);    // auto: no DTD, no validation
    // With validation forced, a document without a DTD is rejected, as its root element has no
    // declaration.
    EXPECT_EQ(run({"check", "--validate=always", noDtd}).status, 1);
}

TEST_F(TavrinTool, WarningsDoNotRejectADocument) {
    const std::string doc = file("warn.xml",
                                 "<!DOCTYPE doc [\n<!ELEMENT doc EMPTY>\n<!ATTLIST doc a CDATA #IMPLIED>\n"
                                 "<!ATTLIST doc a CDATA #IMPLIED>\n]>\n<doc/>\n");
    const ToolRun r = run({"check", "--validate=never", doc});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(doc + ":4:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": warning: "), std::string::npos) << r.err;
}

TEST_F(TavrinTool, EntityLimit) {
    // The document refers to a one-character entity 50 times, so the limits below test the number
    // of expansions and not their size.
    std::string text = "<!DOCTYPE doc [<!ENTITY e 'x'>]>\n<doc>";
    for (int i = 0; i < 50; ++i) text += "&e;";
    text += "</doc>\n";
    const std::string doc = file("many.xml", text);
    EXPECT_EQ(run({"check", "--validate=never", doc}).status, 0);
    // A limit of 0 still accepts 50 references, so it does not mean that none are allowed.
    EXPECT_EQ(run({"check", "--validate=never", "--entity-limit=0", doc}).status, 0);
    // The limit is inclusive: exactly 50 expansions pass with a limit of 50.
    EXPECT_EQ(run({"check", "--validate=never", "--entity-limit=50", doc}).status, 0);
    const ToolRun limited = run({"check", "--validate=never", "--entity-limit=10", doc});
    EXPECT_EQ(limited.status, 1);
    // Exceeding the limit is a fatal error and not a validity error, since validation is off here.
    EXPECT_NE(limited.err.find(": fatal error: "), std::string::npos) << limited.err;
}

TEST_F(TavrinTool, NamespaceAndExternalDTDOptions) {
    const std::string prefixed = file("ns.xml", "<a:b/>");
    EXPECT_EQ(run({"check", prefixed}).status, 1);  // the prefix is not declared
    // Without namespace processing the colon is just a character in the name, so the same file is
    // accepted.
    EXPECT_EQ(run({"check", "--no-namespaces", prefixed}).status, 0);

    const std::string missingDtd = file("nodtd.xml", "<!DOCTYPE doc SYSTEM \"nowhere.dtd\">\n<doc/>\n");
    // The DTD is loaded even with validation off, so a missing one rejects the document unless
    // loading is turned off.
    EXPECT_EQ(run({"check", "--validate=never", missingDtd}).status, 1);
    EXPECT_EQ(run({"check", "--validate=never", "--no-external-dtd", missingDtd}).status, 0);
    // A validating parse loads it all the same.
    EXPECT_EQ(run({"check", "--validate=always", "--no-external-dtd", missingDtd}).status, 1);
}

// ---------------------------------------------------------------------------
// Parallel checking
// ---------------------------------------------------------------------------
TEST_F(TavrinTool, JobsKeepTheOutputInFileOrder) {
    std::vector<std::string> files;
    // The indices 0, 3, 6 and so on up to 21 give 8 bad files among 24.
    for (int i = 0; i < 24; ++i) {
        const std::string name = "f" + std::to_string(i) + ".xml";
        if (i % 3 == 0) {
            // A fatal error on line i + 2, so every file's line is its own.
            files.push_back(file(name, "<doc>\n" + std::string(static_cast<std::size_t>(i), '\n') + "<a></b></doc>"));
        } else {
            // Larger good files between them, so the bad ones finish first.
            std::string text = "<doc>";
            // The good files hold between 2000 and 8000 items, depending on i modulo 4, so the
            // jobs finish at different times.
            for (int k = 0; k < 2000 * (i % 4 + 1); ++k) text += "<item n=\"" + std::to_string(k) + "\">x</item>";
            files.push_back(file(name, text + "</doc>"));
        }
    }
    std::vector<std::string> serial = {"check"};
    serial.insert(serial.end(), files.begin(), files.end());
    std::vector<std::string> parallel = serial;
    // The same files in the same order, so the two runs differ only in the number of jobs.
    parallel.push_back("--jobs=4");

    const ToolRun one = run(serial);
    const ToolRun four = run(parallel);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(four.status, 1);
    // The parallel run must print exactly what the serial one does, which fails if diagnostics
    // appear in order of completion.
    EXPECT_EQ(four.err, one.err);
    const std::vector<std::string> got = lines(four.err);
    ASSERT_EQ(got.size(), 8u) << four.err;
    for (std::size_t k = 0; k < got.size(); ++k) {
        const int i = static_cast<int>(k) * 3;
        const std::string prefix = files[static_cast<std::size_t>(i)] + ":" + std::to_string(i + 2) + ":";
        EXPECT_EQ(got[k].rfind(prefix, 0), 0u) << got[k];
    }

    std::vector<std::string> stats = {"stats", "--jobs=3"};
    stats.insert(stats.end(), files.begin(), files.end());
    // The status is not checked here, since the bad files among the input make the run report a
    // rejection.
    const ToolRun s = run(stats);
    std::vector<std::string> names;
    // Value rows are indented, so the lines that do not begin with a space are the headings.
    for (const std::string& line : lines(s.out))
        if (!line.empty() && line[0] != ' ') names.push_back(line);
    // One heading for each file, rejected ones included, and one for the total.
    ASSERT_EQ(names.size(), files.size() + 1) << s.out;
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(names[i], files[i] + ":");
    EXPECT_EQ(names.back(), "total (24 documents):");
}

// ---------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------
std::string statsValue(const std::string& out, const std::string& label) {
    // The label is pasted into the expression unescaped, so it must not hold special characters.
    // For a row such as "  elements      3" the group takes "3"; the optional tail allows for text
    // after the value.
    const std::regex row("^  " + label + " +([^ ]+)( .*)?$");
    for (const std::string& line : lines(out)) {
        std::smatch m;
        // The first match wins, so with several documents this gives the value of the first block,
        // not of the total.
        if (std::regex_match(line, m, row)) return m[1].str();
    }
    // Naming the label in the result makes a failed comparison show which row was absent.
    return "(no " + label + ")";
}

TEST_F(TavrinTool, StatsCounts) {
    // "h\u00e9llo" is 5 characters, the G clef (a surrogate pair) one more.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- one -->\n"
        "<r a=\"1\" b=\"2\"><?pi data?><x>h\xc3\xa9llo\xf0\x9d\x84\x9e</x><!-- two --><y c=\"3\"/></r>\n<?after?>\n";
    const std::string doc = file("small.xml", text);
    const ToolRun r = run({"stats", doc});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out).at(0), doc + ":");
    // The elements are r, x and y, and the attributes a, b and c.
    EXPECT_EQ(statsValue(r.out, "elements"), "3");
    EXPECT_EQ(statsValue(r.out, "attributes"), "3");
    // Characters are counted as code points: the five of the first word and the clef make 6,
    // though they take 10 bytes in UTF-8.
    EXPECT_EQ(statsValue(r.out, "characters"), "6");
    EXPECT_EQ(statsValue(r.out, "ignorable whitespace"), "0");
    // The two are pi and after, the second one outside the root; the XML declaration is not
    // counted.
    EXPECT_EQ(statsValue(r.out, "processing instructions"), "2");
    EXPECT_EQ(statsValue(r.out, "comments"), "2");
    EXPECT_EQ(statsValue(r.out, "bytes"), std::to_string(text.size()));
    EXPECT_EQ(statsValue(r.out, "result"), "accepted");
    // The value varies from run to run, so only its form is checked: digits, a point and three
    // decimals.
    EXPECT_TRUE(std::regex_match(statsValue(r.out, "time"), std::regex("[0-9]+\\.[0-9]{3}")));
    // A dash is accepted in place of a number, so the test does not depend on there being a rate
    // to print.
    EXPECT_TRUE(std::regex_match(statsValue(r.out, "throughput"), std::regex("[0-9]+\\.[0-9]{2}|-")));

    // The same from standard input, and totals over two documents.
    const ToolRun in = run({"stats", "-", doc}, doc);
    EXPECT_EQ(lines(in.out).at(0), "-:");
    EXPECT_NE(in.out.find("total (2 documents):\n  elements                            6\n"), std::string::npos)
        << in.out;
}

TEST_F(TavrinTool, StatsCountIgnorableWhitespace) {
    const std::string doc = file("ws.xml",
                                 "<!DOCTYPE r [<!ELEMENT r (x*)><!ELEMENT x (#PCDATA)>]>\n"
                                 "<r>\n  <x>ab</x>\n  <x/>\n</r>");
    const ToolRun r = run({"stats", doc});
    EXPECT_EQ(r.status, 0) << r.err;
    // r may contain only x elements, so the whitespace between them is ignorable: 3 + 3 + 1 = 7
    // for two line breaks with two spaces each and a last line break.
    EXPECT_EQ(statsValue(r.out, "ignorable whitespace"), "7");
    // Only the two letters inside x count, as its content model allows text.
    EXPECT_EQ(statsValue(r.out, "characters"), "2");
}

// ---------------------------------------------------------------------------
// Canonical form
// ---------------------------------------------------------------------------
TEST_F(TavrinTool, CanonSortsAttributesAndEscapes) {
    // The input mixes cases that the canonical form has to settle: unsorted attributes, both kinds
    // of quotes, character references, CDATA, an empty element and processing instructions without
    // data.
    const std::string doc = file(
        "c.xml",
        "<?xml version=\"1.0\"?>\n<!-- dropped -->\n<?first one?>\n"
        "<r z=\"1\" a=\"&lt;&amp;&quot;&#9;&#10;&#13;'\" m='\"'>\t&gt; &#13;<![CDATA[<&>]]><e/><?pi?>\xc3\xa9</r>");
    const ToolRun r = run({"canon", doc});
    EXPECT_EQ(r.status, 0) << r.err;
    // Attributes come out in the order a, m, z within double quotes, and the apostrophe stays as
    // it is. Comments and the declaration vanish, CDATA becomes escaped text, the empty element
    // gets an end tag, and a processing instruction without data keeps a space after its target.
    EXPECT_EQ(r.out,
              "<?first one?><r a=\"&lt;&amp;&quot;&#9;&#10;&#13;'\" m=\"&quot;\" z=\"1\">&#9;&gt; &#13;&lt;&amp;&gt;"
              "<e></e><?pi ?>\xc3\xa9</r>");
}

TEST_F(TavrinTool, CanonWritesNothingForADocumentWithAFatalError) {
    const std::string bad = file("bad.xml", kBad);
    const ToolRun r = run({"canon", bad});
    EXPECT_EQ(r.status, 1);
    // The start tag of doc comes before the error, so empty output shows that nothing is written
    // until the document is known to be well formed.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(": fatal error: "), std::string::npos);
}

TEST_F(TavrinTool, CanonMatchesTheConformanceSuiteOutputs) {
    // First form, and the second form with notations; several take their
    // content, defaults or notations from the DTD.
    const char* const cases[] = {
        "xmltest/valid/sa/001.xml",     "xmltest/valid/sa/016.xml",   "xmltest/valid/sa/017.xml",
        "xmltest/valid/sa/036.xml",     "xmltest/valid/sa/049.xml",   "xmltest/valid/sa/063.xml",
        "xmltest/valid/sa/098.xml",     "xmltest/valid/sa/023.xml",   "xmltest/valid/sa/069.xml",
        "xmltest/valid/sa/076.xml",     "xmltest/valid/sa/090.xml",   "xmltest/valid/ext-sa/001.xml",
        "sun/valid/notation01.xml",     "ibm/valid/P29/ibm29v01.xml", "eduni/xml-1.1/053.xml",
    };
    for (const char* const c : cases) {
        const std::string path = kXmlConf + "/" + c;
        const std::string::size_type slash = path.rfind('/');
        // The expected text lies in an out directory beside the document: sa/001.xml pairs with
        // sa/out/001.xml. The second substr keeps the slash, so none is added.
        const std::string expected = readFile(path.substr(0, slash) + "/out" + path.substr(slash));
        // readFile gives an empty string for a missing file, so this stops the test with the
        // case's name when the suite is not in place.
        ASSERT_FALSE(expected.empty()) << c;
        const ToolRun r = run({"canon", "--validate=never", path});
        EXPECT_EQ(r.status, 0) << c << "\n" << r.err;
        // The comparison is exact, byte for byte, so a stray final newline would fail it.
        EXPECT_EQ(r.out, expected) << c;
    }
}

}  // namespace
