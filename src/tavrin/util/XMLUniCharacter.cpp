// The general-category table, expanded at compile time from the generated
// run list in XMLUniCharacterData.inc.
#include <tavrin/util/XMLUniCharacter.hpp>

namespace tavrinc_3_3 {

namespace {

// A run covers the code points from its fFirst up to the fFirst of the next entry, so the list
// must be in ascending order.
struct CategoryRun {
    unsigned int fFirst;
    XMLByte fType;
};

constexpr CategoryRun gRuns[] = {
#include <tavrin/util/XMLUniCharacterData.inc>
};

constexpr std::size_t gRunCount = sizeof(gRuns) / sizeof(gRuns[0]);

constexpr XMLUniCharacter::TypeTable buildTypeTable() {
    XMLUniCharacter::TypeTable table{};
    for (std::size_t i = 0; i < gRunCount; ++i) {
        // The last run has no successor and ends at 0x10000, the table size.
        const unsigned int end = i + 1 < gRunCount ? gRuns[i + 1].fFirst : 0x10000u;
        for (unsigned int cp = gRuns[i].fFirst; cp < end; ++cp) table[cp] = gRuns[i].fType;
    }
    return table;
}

static_assert(gRuns[0].fFirst == 0, "the runs must start at U+0000");

constexpr XMLUniCharacter::TypeTable gTypeTable = buildTypeTable();

}  // namespace

// The copied table is a constant expression, so getType already works while other static objects
// are being constructed.
const XMLUniCharacter::TypeTable XMLUniCharacter::fgUniCharsTable = gTypeTable;

}  // namespace tavrinc_3_3
