// The character-class tables of XML 1.0 and XML 1.1, built at compile time
// from the range lists below (all ranges inclusive).
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLChar1_1.hpp>

namespace tavrinc_3_3 {

namespace {

struct CharRange {
    XMLCh fLow;
    XMLCh fHigh;
};

// NameStartChar (XML 1.0 fifth edition and XML 1.1), BMP part.
constexpr CharRange gNameStartRanges[] = {
    {0x003A, 0x003A}, {0x0041, 0x005A}, {0x005F, 0x005F}, {0x0061, 0x007A},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02FF}, {0x0370, 0x037D},
    {0x037F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
};

// NameChar adds these to NameStartChar.
constexpr CharRange gNameExtraRanges[] = {
    {0x002D, 0x002E}, {0x0030, 0x0039}, {0x00B7, 0x00B7}, {0x0300, 0x036F}, {0x203F, 0x2040},
};

// XML 1.0 -------------------------------------------------------------------
constexpr CharRange gXMLChar1_0Ranges[] = {
    {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0xD7FF}, {0xE000, 0xFFFD},
};
// 0x85 and 0x2028 are absent here; enableNELWS can give them the flags of LF at run time.
constexpr CharRange gWhitespace1_0Ranges[] = {
    {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020},
};
// These are the XML 1.0 characters of the BMP without LF, CR, & (0x26), < (0x3C) and ] (0x5D),
// which show up as the gaps between ranges.
constexpr CharRange gPlainContent1_0Ranges[] = {
    {0x0009, 0x0009}, {0x0020, 0x0025}, {0x0027, 0x003B}, {0x003D, 0x005C},
    {0x005E, 0xD7FF}, {0xE000, 0xFFFD},
};
// Whitespace, both quotes, /, < and >, plus the zero unit, so a string terminator also tests true.
constexpr CharRange gSpecialStartTag1_0Ranges[] = {
    {0x0000, 0x0000}, {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020}, {0x0022, 0x0022},
    {0x0027, 0x0027}, {0x002F, 0x002F}, {0x003C, 0x003C}, {0x003E, 0x003E},
};

// XML 1.1 -------------------------------------------------------------------
constexpr CharRange gXMLChar1_1Ranges[] = {
    {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x007E}, {0x0085, 0x0085},
    {0x00A0, 0xD7FF}, {0xE000, 0xFFFD},
};
constexpr CharRange gWhitespace1_1Ranges[] = {
    {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x2028, 0x2028},
};
constexpr CharRange gPlainContent1_1Ranges[] = {
    {0x0009, 0x0009}, {0x0020, 0x0025}, {0x0027, 0x003B}, {0x003D, 0x005C}, {0x005E, 0x007E},
    {0x00A0, 0x2027}, {0x2029, 0xD7FF}, {0xE000, 0xFFFD},
};
constexpr CharRange gSpecialStartTag1_1Ranges[] = {
    {0x0000, 0x0000}, {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020}, {0x0022, 0x0022},
    {0x0027, 0x0027}, {0x002F, 0x002F}, {0x003C, 0x003C}, {0x003E, 0x003E}, {0x0085, 0x0085},
    {0x2028, 0x2028},
};
// Overlaps gXMLChar1_1Ranges at 0x09, 0x0A, 0x0D and 0x85, so those four entries carry both flags.
constexpr CharRange gControl1_1Ranges[] = {
    {0x0001, 0x001F}, {0x007F, 0x009F},
};

typedef std::array<XMLByte, 0x10000> CharTable;

// ORs the flag into each entry, so overlapping ranges do no harm and flags set by earlier calls
// are kept.
template <std::size_t N>
constexpr void setFlag(CharTable& table, const CharRange (&ranges)[N], const XMLByte flag) {
    for (std::size_t i = 0; i < N; ++i) {
        // The counter is wider than XMLCh. A 16-bit counter would wrap from 0xFFFF to 0 and never
        // finish a range that ends at 0xFFFF.
        for (unsigned int ch = ranges[i].fLow; ch <= ranges[i].fHigh; ++ch)
            table[ch] = static_cast<XMLByte>(table[ch] | flag);
    }
}

// The three name flags, common to both versions.
constexpr void setNameFlags(CharTable& table) {
    using namespace XMLCharFlags;
    // A character that may start a name may also appear later in it, so the start ranges get all
    // three flags.
    setFlag(table, gNameStartRanges,
            static_cast<XMLByte>(gFirstNameCharMask | gNameCharMask | gNCNameCharMask));
    setFlag(table, gNameExtraRanges, static_cast<XMLByte>(gNameCharMask | gNCNameCharMask));
    // Has to come after the setFlag for the start ranges, which gives the colon all three flags.
    // It keeps the first-name and name flags and loses only the NCName one.
    table[u':'] = static_cast<XMLByte>(table[u':'] & ~gNCNameCharMask);
}

constexpr CharTable buildTable1_0() {
    using namespace XMLCharFlags;
    // Starts zero-filled. Units in no list, such as the surrogates D800-DFFF, stay 0 and fail each
    // flag test.
    CharTable table{};
    setNameFlags(table);
    setFlag(table, gXMLChar1_0Ranges, gXMLCharMask);
    setFlag(table, gWhitespace1_0Ranges, gWhitespaceCharMask);
    setFlag(table, gPlainContent1_0Ranges, gPlainContentCharMask);
    setFlag(table, gSpecialStartTag1_0Ranges, gSpecialStartTagCharMask);
    return table;
}

constexpr CharTable buildTable1_1() {
    using namespace XMLCharFlags;
    CharTable table{};
    setNameFlags(table);
    setFlag(table, gXMLChar1_1Ranges, gXMLCharMask);
    setFlag(table, gWhitespace1_1Ranges, gWhitespaceCharMask);
    setFlag(table, gPlainContent1_1Ranges, gPlainContentCharMask);
    setFlag(table, gSpecialStartTag1_1Ranges, gSpecialStartTagCharMask);
    // Only this table gets the control flag; the 1.0 builder sets none.
    setFlag(table, gControl1_1Ranges, gControlCharMask);
    return table;
}

// Evaluated by the compiler, so both tables are ready before any static
// initializer of the library runs.
constexpr CharTable gInitialTable1_0 = buildTable1_0();
constexpr CharTable gInitialTable1_1 = buildTable1_1();

}  // namespace

bool XMLChar1_0::enableNEL = false;
// Not const, unlike the 1.1 table, because enableNELWS rewrites two of its entries.
XMLChar1_0::CharTable XMLChar1_0::fgCharCharsTable1_0 = gInitialTable1_0;
const XMLChar1_1::CharTable XMLChar1_1::fgCharCharsTable1_1 = gInitialTable1_1;

// Changes the one table that is shared by the whole process. A second call returns at the guard,
// and nothing here turns the setting off again.
void XMLChar1_0::enableNELWS() {
    if (enableNEL) return;
    enableNEL = true;
    // Replaces the whole byte instead of adding a flag: 0x85 gains the whitespace and start-tag
    // flags and loses plain content, exactly as LF has it.
    fgCharCharsTable1_0[0x85] = fgCharCharsTable1_0[0x0A];
    fgCharCharsTable1_0[0x2028] = fgCharCharsTable1_0[0x0A];
}

}  // namespace tavrinc_3_3
