// tavrin: checks XML documents, counts what they contain and writes them in
// canonical form, through the library's SAX 2 reader.
//
//   tavrin check [options] FILE...
//   tavrin stats [options] FILE...
//   tavrin canon [options] FILE
//
// Exit status: 0 when every document was accepted, 1 when one was not, 2 for
// a usage error.

#include "CanonicalWriter.hpp"
#include "ParseSession.hpp"
#include "StatsCounter.hpp"

#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace tavrin_tool;

namespace {

enum class Command { Check, Stats, Canon };

const char* commandName(Command command) {
    switch (command) {
    case Command::Check: return "check";
    case Command::Stats: return "stats";
    case Command::Canon: return "canon";
    }
    return "";
}

// ---------------------------------------------------------------------------
// Help
// ---------------------------------------------------------------------------
const char kGeneralHelp[] =
    "Usage: tavrin COMMAND [options] FILE...\n"
    "\n"
    "Commands:\n"
    "  check   parse documents and report their warnings and errors\n"
    "  stats   parse documents and count what they contain\n"
    "  canon   write a document in the canonical form of the XML conformance tests\n"
    "\n"
    "A FILE is a path, a file URL, or \"-\" for standard input.\n"
    "Run 'tavrin COMMAND --help' for the options of a command.\n";

const char kParseOptionsHelp[] =
    "  --validate=never|always|auto\n"
    "                      validate against the DTD never, always, or when the\n"
    "                      document has one (default auto)\n"
    "  --no-namespaces     namespace processing off\n"
    "  --no-external-dtd   do not load the external DTD when not validating\n"
    "  --continue          go on after fatal errors\n"
    "  --scanner=NAME      the scanner to parse with (default IGXMLScanner)\n"
    "  --entity-limit=N    a fatal error after N entity expansions\n"
    "                      (default 100000; 0: no limit)\n"
    "  --schema, --no-schema\n"
    "                      XML Schema processing on or off\n"
    "  --schema-location=PAIRS\n"
    "                      namespace and schema location pairs to use\n"
    "  --no-namespace-schema-location=LOCATION\n"
    "                      schema for elements in no namespace\n"
    "  -q, --quiet         no diagnostics (for check: the exit status only)\n";

const char kJobsHelp[] =
    "  --jobs=N            parse N documents at a time, one parser per thread\n"
    "                      (0: one per processor); output stays in file order\n";

const char kCommonTail[] =
    "  -h, --help          this help\n"
    "\n"
    "Options may come before or after the file names; \"--\" ends them. A FILE is\n"
    "a path, a file URL, or \"-\" for standard input.\n"
    "Exit status: 0 when every document was accepted (no error and no fatal\n"
    "error), 1 when one was not or could not be read, 2 for a usage error.\n";

void printCommandHelp(Command command) {
    switch (command) {
    case Command::Check:
        std::fputs("Usage: tavrin check [options] FILE...\n"
                   "\n"
                   "Parses each document and prints every diagnostic on standard error as\n"
                   "  SYSTEMID:LINE:COLUMN: warning|error|fatal error: MESSAGE\n"
                   "\n"
                   "Options:\n",
                   stdout);
        std::fputs(kParseOptionsHelp, stdout);
        std::fputs(kJobsHelp, stdout);
        break;
    case Command::Stats:
        std::fputs("Usage: tavrin stats [options] FILE...\n"
                   "\n"
                   "Parses each document and prints the number of elements, attributes\n"
                   "(namespace declarations and defaulted ones included), characters of\n"
                   "content, characters of ignorable white space, processing instructions\n"
                   "and comments (those of the DTD included), the bytes of the document\n"
                   "entity, the time of the parse and the throughput. Diagnostics go to\n"
                   "standard error as with 'tavrin check'.\n"
                   "\n"
                   "Options:\n",
                   stdout);
        std::fputs(kParseOptionsHelp, stdout);
        std::fputs(kJobsHelp, stdout);
        break;
    case Command::Canon:
        std::fputs("Usage: tavrin canon [options] FILE\n"
                   "\n"
                   "Writes the document in UTF-8 on standard output, in the canonical form of\n"
                   "the expected outputs of the W3C XML Conformance Test Suite: no XML\n"
                   "declaration, attributes sorted by name, & < > \" TAB LF CR as references\n"
                   "in text and attribute values, empty elements as a start and an end tag,\n"
                   "processing instructions kept, comments dropped; when the DTD declares\n"
                   "notations, a DOCTYPE listing them. Nothing is written when the document\n"
                   "has a fatal error. Diagnostics go to standard error as with\n"
                   "'tavrin check'; use --validate=never for a non-validating parse.\n"
                   "\n"
                   "Options:\n",
                   stdout);
        std::fputs(kParseOptionsHelp, stdout);
        break;
    }
    std::fputs(kCommonTail, stdout);
}

// ---------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------
struct CommandLine {
    ParseOptions parse;
    unsigned jobs = 1;
    bool help = false;
    std::vector<std::string> files;
};

bool parseCount(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 19) return false;
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<std::uint64_t>(c - '0');
    }
    value = result;
    return true;
}

// Reads the arguments after the command name; returns an empty string or
// what is wrong with them.
std::string parseArguments(Command command, int argc, char* argv[], int first, CommandLine& line) {
    bool optionsEnded = false;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            line.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        std::string name = arg;
        std::string value;
        bool hasValue = false;
        const std::string::size_type eq = arg.find('=');
        if (eq != std::string::npos && arg.compare(0, 2, "--") == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }

        static const char* const kValueOptions[] = {"--validate", "--scanner", "--entity-limit",
                                                    "--schema-location", "--no-namespace-schema-location",
                                                    "--jobs"};
        const bool takesValue =
            std::any_of(std::begin(kValueOptions), std::end(kValueOptions),
                        [&](const char* option) { return name == option; });
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) return "option '" + name + "' needs a value";
            value = argv[++i];
            hasValue = true;
        }
        if (!takesValue && hasValue) return "option '" + name + "' takes no value";

        ParseOptions& p = line.parse;
        if (name == "-h" || name == "--help") {
            line.help = true;
        } else if (name == "-q" || name == "--quiet") {
            p.quiet = true;
        } else if (name == "--validate") {
            if (value == "never")
                p.validation = Validation::Never;
            else if (value == "always")
                p.validation = Validation::Always;
            else if (value == "auto")
                p.validation = Validation::Auto;
            else
                return "--validate wants never, always or auto, not '" + value + "'";
        } else if (name == "--no-namespaces") {
            p.namespaces = false;
        } else if (name == "--no-external-dtd") {
            p.loadExternalDTD = false;
        } else if (name == "--continue") {
            p.continueAfterFatal = true;
        } else if (name == "--scanner") {
            if (value.empty()) return "--scanner wants a scanner name";
            p.scanner = value;
        } else if (name == "--entity-limit") {
            if (!parseCount(value, p.entityLimit)) return "--entity-limit wants a number, not '" + value + "'";
        } else if (name == "--schema") {
            p.schema = 1;
        } else if (name == "--no-schema") {
            p.schema = 0;
        } else if (name == "--schema-location") {
            p.hasSchemaLocation = true;
            p.schemaLocation = value;
        } else if (name == "--no-namespace-schema-location") {
            p.hasNoNamespaceSchemaLocation = true;
            p.noNamespaceSchemaLocation = value;
        } else if (name == "--jobs" && command != Command::Canon) {
            std::uint64_t jobs = 0;
            if (!parseCount(value, jobs) || jobs > 1024) return "--jobs wants a number, not '" + value + "'";
            line.jobs = jobs == 0 ? std::max(1u, std::thread::hardware_concurrency()) : static_cast<unsigned>(jobs);
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (line.help) return std::string();
    if (line.files.empty()) return "no file given";
    if (command == Command::Canon && line.files.size() != 1) return "canon takes exactly one file";
    return std::string();
}

int usageError(const char* command, const std::string& message) {
    std::fprintf(stderr, "tavrin%s%s: %s\n", command ? " " : "", command ? command : "", message.c_str());
    std::fprintf(stderr, "Try 'tavrin %s--help' for more information.\n", command ? (std::string(command) + " ").c_str() : "");
    return 2;
}

// ---------------------------------------------------------------------------
// Running documents, in parallel when asked, reporting them in file order
// ---------------------------------------------------------------------------

// What a worker hands back for one document.
struct JobResult {
    DocumentResult document;
    DocumentCounts counts;  // stats only
};

// One thread's parser and handler.
class Worker {
public:
    virtual ~Worker() {}
    virtual JobResult run(const std::string& file) = 0;
    virtual const std::string& problem() const = 0;
};

class CheckWorker : public Worker {
public:
    explicit CheckWorker(const ParseOptions& options) : fSession(options, nullptr) {}
    JobResult run(const std::string& file) override { return JobResult{fSession.parse(file), DocumentCounts()}; }
    const std::string& problem() const override { return fSession.problem(); }

private:
    ParseSession fSession;
};

std::string formatNumber(std::uint64_t n) { return std::to_string(n); }

std::string formatStats(const std::string& name, const DocumentCounts& c, std::uint64_t bytes, double seconds,
                        unsigned long warnings, unsigned long errors, bool accepted) {
    char buf[160];
    std::string out = name + ":\n";
    auto row = [&](const char* label, const std::string& value, const char* unit) {
        std::snprintf(buf, sizeof buf, "  %-24s %12s%s%s\n", label, value.c_str(), *unit ? " " : "", unit);
        out += buf;
    };
    row("elements", formatNumber(c.elements), "");
    row("attributes", formatNumber(c.attributes), "");
    row("characters", formatNumber(c.characters), "");
    row("ignorable whitespace", formatNumber(c.ignorableWhitespace), "");
    row("processing instructions", formatNumber(c.processingInstructions), "");
    row("comments", formatNumber(c.comments), "");
    row("bytes", formatNumber(bytes), "");
    std::snprintf(buf, sizeof buf, "%.3f", seconds * 1000.0);
    row("time", buf, "ms");
    if (seconds > 0) {
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / seconds / 1e6);
        row("throughput", buf, "MB/s");
    } else {
        row("throughput", "-", "MB/s");
    }
    row("warnings", formatNumber(warnings), "");
    row("errors", formatNumber(errors), "");
    row("result", accepted ? "accepted" : "rejected", "");
    return out;
}

class StatsWorker : public Worker {
public:
    explicit StatsWorker(const ParseOptions& options) : fSession(withAttributes(options), &fCounter) {}
    JobResult run(const std::string& file) override {
        fCounter.reset();
        JobResult result{fSession.parse(file), DocumentCounts()};
        result.counts = fCounter.counts();
        const DocumentResult& d = result.document;
        result.document.output =
            formatStats(file, result.counts, d.bytes, d.seconds, d.warnings, d.errors + d.fatalErrors, d.accepted);
        return result;
    }
    const std::string& problem() const override { return fSession.problem(); }

private:
    static ParseOptions withAttributes(ParseOptions options) {
        options.namespaceAttributes = true;
        return options;
    }
    StatsCounter fCounter;
    ParseSession fSession;
};

// Parses every file with the workers (one thread each when there are
// several) and hands each result to report, in file order.
template <class Report>
void runAll(const std::vector<std::string>& files, std::vector<std::unique_ptr<Worker>>& workers, Report report) {
    if (workers.size() <= 1) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            JobResult result = workers[0]->run(files[i]);
            report(i, result);
        }
        return;
    }

    std::vector<std::unique_ptr<JobResult>> results(files.size());
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<std::size_t> next(0);
    std::vector<std::thread> threads;
    for (auto& worker : workers) {
        Worker* const w = worker.get();
        threads.emplace_back([&, w] {
            for (;;) {
                const std::size_t i = next.fetch_add(1);
                if (i >= files.size()) return;
                std::unique_ptr<JobResult> result(new JobResult(w->run(files[i])));
                std::lock_guard<std::mutex> guard(lock);
                results[i] = std::move(result);
                ready.notify_all();
            }
        });
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::unique_ptr<JobResult> result;
        {
            std::unique_lock<std::mutex> guard(lock);
            ready.wait(guard, [&] { return results[i] != nullptr; });
            result = std::move(results[i]);
        }
        report(i, *result);
    }
    for (std::thread& t : threads) t.join();
}

void writeDiagnostics(const DocumentResult& result) {
    if (!result.diagnostics.empty()) {
        std::fwrite(result.diagnostics.data(), 1, result.diagnostics.size(), stderr);
        std::fflush(stderr);
    }
}

template <class MakeWorker>
int runDocuments(Command command, const CommandLine& line, MakeWorker makeWorker, bool totals) {
    const unsigned count = std::min<unsigned>(line.jobs, static_cast<unsigned>(line.files.size()));
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < std::max(1u, count); ++i) {
        workers.push_back(makeWorker(line.parse));
        if (!workers.back()->problem().empty()) return usageError(commandName(command), workers.back()->problem());
    }

    bool allAccepted = true;
    DocumentCounts sum;
    std::uint64_t bytes = 0;
    double seconds = 0;
    unsigned long warnings = 0;
    unsigned long errors = 0;
    runAll(line.files, workers, [&](std::size_t, JobResult& job) {
        const DocumentResult& result = job.document;
        allAccepted = allAccepted && result.accepted;
        writeDiagnostics(result);
        sum += job.counts;
        bytes += result.bytes;
        seconds += result.seconds;
        warnings += result.warnings;
        errors += result.errors + result.fatalErrors;
        if (!result.output.empty()) {
            std::fwrite(result.output.data(), 1, result.output.size(), stdout);
            std::fflush(stdout);
        }
    });
    if (totals && line.files.size() > 1) {
        const std::string text = formatStats("total (" + std::to_string(line.files.size()) + " documents)", sum,
                                             bytes, seconds, warnings, errors, allAccepted);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    return allAccepted ? 0 : 1;
}

int runCanon(const CommandLine& line) {
    CanonicalWriter writer;
    ParseOptions options = line.parse;
    options.namespaceAttributes = true;
    ParseSession session(options, &writer);
    if (!session.problem().empty()) return usageError("canon", session.problem());
    writer.attach(session.reader());
    writer.reset();
    const DocumentResult result = session.parse(line.files[0]);
    writeDiagnostics(result);
    if (result.fatalErrors == 0) {
        const std::string out = writer.output();
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    return result.accepted ? 0 : 1;
}

int runCommand(Command command, int argc, char* argv[]) {
    CommandLine line;
    const std::string problem = parseArguments(command, argc, argv, 2, line);
    if (!problem.empty()) return usageError(commandName(command), problem);
    if (line.help) {
        printCommandHelp(command);
        return 0;
    }
    switch (command) {
    case Command::Check:
        return runDocuments(
            command, line, [](const ParseOptions& o) { return std::unique_ptr<Worker>(new CheckWorker(o)); },
            false);
    case Command::Stats:
        return runDocuments(
            command, line, [](const ParseOptions& o) { return std::unique_ptr<Worker>(new StatsWorker(o)); },
            true);
    case Command::Canon:
        return runCanon(line);
    }
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return usageError(nullptr, "no command given");
    const std::string first = argv[1];
    if (first == "-h" || first == "--help" || first == "help") {
        if (argc > 2) {
            const std::string topic = argv[2];
            for (Command c : {Command::Check, Command::Stats, Command::Canon}) {
                if (topic == commandName(c)) {
                    printCommandHelp(c);
                    return 0;
                }
            }
            return usageError(nullptr, "unknown command '" + topic + "'");
        }
        std::fputs(kGeneralHelp, stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("tavrin %s\n", TAVRINC_VERSION_STR);
        return 0;
    }

    Command command;
    if (first == "check")
        command = Command::Check;
    else if (first == "stats")
        command = Command::Stats;
    else if (first == "canon")
        command = Command::Canon;
    else
        return usageError(nullptr, "unknown command '" + first + "'");

    try {
        tavrinc_3_3::XMLPlatformUtils::Initialize();
    } catch (const tavrinc_3_3::XMLException& e) {
        std::fprintf(stderr, "tavrin: cannot start the library: %s\n", toUtf8(e.getMessage()).c_str());
        return 1;
    }
    int status;
    try {
        status = runCommand(command, argc, argv);
    } catch (const tavrinc_3_3::XMLException& e) {
        std::fprintf(stderr, "tavrin: %s\n", toUtf8(e.getMessage()).c_str());
        status = 1;
    }
    tavrinc_3_3::XMLPlatformUtils::Terminate();
    return status;
}
