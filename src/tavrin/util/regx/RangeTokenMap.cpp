/*
 * Maps class names to ready-made tokens through a fixed-size hash table, with the names grouped
 * into categories that each have a factory. The constructor sets up the categories and lets the
 * factories register their names; buildTokenRanges then has them store their tokens and completes
 * each one with its complement, map and case-insensitive form. That order matters, since a token
 * can be stored only under a registered name. Afterwards getRange is normally just a table lookup.
 */
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/ASCIIRangeFactory.hpp>
#include <tavrin/util/regx/BlockRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenElemMap.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/UnicodeRangeFactory.hpp>
#include <tavrin/util/regx/XMLRangeFactory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLMutexLock.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

RangeTokenMap* RangeTokenMap::fgInstance = nullptr;

namespace {
const XMLCh fgXMLCategory[] = u"XML";
const XMLCh fgASCIICategory[] = u"ASCII";
const XMLCh fgUnicodeCategory[] = u"UNICODE";
const XMLCh fgBlockCategory[] = u"BLOCK";

// The loop reads up to the terminating zero, so name must not be null; getRange checks for that
// before it gets here.
XMLSize_t hashName(const XMLCh* name) {
    XMLSize_t h = 5381;
    for (; *name; ++name) h = h * 33 + *name;
    return h;
}
}  // namespace

// ---------------------------------------------------------------------------
// Library initialization
// ---------------------------------------------------------------------------
void XMLInitializer::initializeRangeTokenMap() {
    // The instance is set before its tokens are built, so instance() already returns it while the
    // factories run.
    RangeTokenMap::fgInstance = new RangeTokenMap(XMLPlatformUtils::fgMemoryManager);
    RangeTokenMap::fgInstance->buildTokenRanges();
}

void XMLInitializer::terminateRangeTokenMap() {
    delete RangeTokenMap::fgInstance;
    RangeTokenMap::fgInstance = nullptr;
}

// Creates nothing on demand: the result is null before initializeRangeTokenMap and again after
// terminateRangeTokenMap.
RangeTokenMap* RangeTokenMap::instance() { return fgInstance; }

// ---------------------------------------------------------------------------
RangeTokenMap::RangeTokenMap(MemoryManager* const manager)
    : fSlots(nullptr),
      fKeywordCount(0),
      fCategories(),
      fFactories(),
      fCategoryCount(0),
      fTokenFactory(nullptr),
      fMutex(nullptr),
      fMemoryManager(manager) {
    // A destructor does not run for an object whose constructor throws, so whatever was made up to
    // that point is released here before the exception goes on.
    try {
        fSlots = static_cast<Slot*>(fMemoryManager->allocate(kSlots * sizeof(Slot)));
        // A null name marks a free slot, and cleanUp relies on null pointers in slots that were
        // never filled.
        std::memset(fSlots, 0, kSlots * sizeof(Slot));
        fTokenFactory = new (fMemoryManager) TokenFactory(fMemoryManager);
        fMutex = new (fMemoryManager) XMLMutex(fMemoryManager);
        initializeRegistry();
    } catch (...) {
        cleanUp();
        throw;
    }
}

RangeTokenMap::~RangeTokenMap() { cleanUp(); }

// Works on a half-built map as well, and resets what it frees, so a second call finds nothing left
// to release.
void RangeTokenMap::cleanUp() {
    if (fSlots) {
        for (XMLSize_t i = 0; i < kSlots; ++i) {
            if (fSlots[i].name) fMemoryManager->deallocate(fSlots[i].name);
            delete fSlots[i].elem;
        }
        fMemoryManager->deallocate(fSlots);
        fSlots = nullptr;
    }
    for (unsigned int i = 0; i < fCategoryCount; ++i) {
        fMemoryManager->deallocate(fCategories[i]);
        delete fFactories[i];
        fCategories[i] = nullptr;
        fFactories[i] = nullptr;
    }
    fCategoryCount = 0;
    delete fTokenFactory;
    fTokenFactory = nullptr;
    delete fMutex;
    fMutex = nullptr;
}

// The categories come first because addRangeMap deletes a factory whose category it cannot find.
// Their order fixes the ids and thereby the order in which buildTokenRanges runs the factories.
void RangeTokenMap::initializeRegistry() {
    addCategory(fgXMLCategory);
    addCategory(fgASCIICategory);
    addCategory(fgUnicodeCategory);
    addCategory(fgBlockCategory);

    RangeFactory* factories[4] = {nullptr, nullptr, nullptr, nullptr};
    const XMLCh* names[4] = {fgXMLCategory, fgASCIICategory, fgUnicodeCategory, fgBlockCategory};
    // Each factory is handed to the map before the next is created. If a later allocation throws,
    // cleanUp can still delete the earlier ones.
    factories[0] = new (fMemoryManager) XMLRangeFactory();
    addRangeMap(names[0], factories[0]);
    factories[1] = new (fMemoryManager) ASCIIRangeFactory();
    addRangeMap(names[1], factories[1]);
    factories[2] = new (fMemoryManager) UnicodeRangeFactory();
    addRangeMap(names[2], factories[2]);
    factories[3] = new (fMemoryManager) BlockRangeFactory();
    addRangeMap(names[3], factories[3]);
    for (RangeFactory* f : factories) f->initializeKeywordMap(this);
}

int RangeTokenMap::findCategory(const XMLCh* const categoryName) const {
    for (unsigned int i = 0; i < fCategoryCount; ++i) {
        if (XMLString::equals(fCategories[i], categoryName)) return int(i);
    }
    return -1;
}

// A name that is already present, or one too many for kMaxCategories, is ignored without an error.
// The name is copied, so the caller keeps its own string.
void RangeTokenMap::addCategory(const XMLCh* const categoryName) {
    if (findCategory(categoryName) >= 0 || fCategoryCount == kMaxCategories) return;
    fCategories[fCategoryCount] = XMLString::replicate(categoryName, fMemoryManager);
    fFactories[fCategoryCount] = nullptr;
    ++fCategoryCount;
}

// Takes ownership of the factory, even when the category is unknown: it is then deleted at once
// and must not be used afterwards.
void RangeTokenMap::addRangeMap(const XMLCh* const categoryName, RangeFactory* const rangeFactory) {
    const int id = findCategory(categoryName);
    if (id < 0) {
        delete rangeFactory;
        return;
    }
    // Registering the same factory twice must not delete it, or the next line would store a
    // dangling pointer.
    if (fFactories[id] && fFactories[id] != rangeFactory) delete fFactories[id];
    fFactories[id] = rangeFactory;
}

// Linear probing: returns the slot holding the name or else the first free one, so callers check
// s->name to tell them apart. A free slot may end the search because names are never removed while
// the map is in use. Null means the table is full and the name is not in it.
RangeTokenMap::Slot* RangeTokenMap::findSlot(const XMLCh* const name) const {
    XMLSize_t i = hashName(name) % kSlots;
    for (XMLSize_t probes = 0; probes < kSlots; ++probes) {
        Slot* s = &fSlots[i];
        if (!s->name || XMLString::equals(s->name, name)) return s;
        i = (i + 1) % kSlots;
    }
    return nullptr;
}

void RangeTokenMap::addKeywordMap(const XMLCh* const keyword, const XMLCh* const categoryName) {
    const int id = findCategory(categoryName);
    if (id < 0) return;
    Slot* s = findSlot(keyword);
    if (!s) return;
    if (s->name) {
        // Registering a known name again only moves it to the new category; tokens already stored
        // stay in place.
        s->elem->setCategoryId(unsigned(id));
        return;
    }
    s->name = XMLString::replicate(keyword, fMemoryManager);
    s->elem = new (fMemoryManager) RangeTokenElemMap(unsigned(id));
    ++fKeywordCount;
}

// Replaces the pointer without deleting an earlier token. An unregistered name throws instead of
// being added.
void RangeTokenMap::setRangeToken(const XMLCh* const keyword, RangeToken* const tok, const bool complement) {
    Slot* s = findSlot(keyword);
    if (!s || !s->name)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableGetRangeToken, keyword, fMemoryManager);
    s->elem->setRangeToken(tok, complement);
}

// Brings one token into its final, read-only state, creating the complement if none was stored.
// Repeating it is harmless, because each step returns early once its work is done.
void RangeTokenMap::finishToken(RangeTokenElemMap* const elem, const bool complement) {
    RangeToken* tok = elem->getRangeToken(complement);
    if (!tok) {
        RangeToken* pos = elem->getRangeToken(false);
        // Without a positive token there is nothing to derive a complement from, so the entry is
        // left as it is.
        if (!complement || !pos) return;
        tok = RangeToken::complementRanges(pos, fTokenFactory, fMemoryManager);
        elem->setRangeToken(tok, true);
    }
    tok->sortRanges();
    tok->compactRanges();
    tok->createMap();
    tok->getCaseInsensitiveToken(fTokenFactory);
}

void RangeTokenMap::buildTokenRanges() {
    // XML, ASCII, UNICODE, BLOCK, in that order.
    for (unsigned int i = 0; i < fCategoryCount; ++i) {
        if (fFactories[i]) fFactories[i]->buildRanges(this);
    }
    // Every token, its complement, their maps and case-insensitive forms
    // are made now, so nothing shared is written once threads use them.
    for (XMLSize_t i = 0; i < kSlots; ++i) {
        if (!fSlots[i].elem) continue;
        // The positive token goes first, because the complement is computed from its pairs when
        // the factory supplied none.
        finishToken(fSlots[i].elem, false);
        finishToken(fSlots[i].elem, true);
    }
}

// Returns null for a null or unknown name instead of throwing. The token belongs to the map's
// side, so callers must not delete it.
RangeToken* RangeTokenMap::getRange(const XMLCh* const name, const bool complement) {
    if (!name) return nullptr;
    const Slot* s = findSlot(name);
    if (!s || !s->name) return nullptr;
    RangeTokenElemMap* elem = s->elem;
    RangeToken* tok = elem->getRangeToken(complement);
    if (tok) return tok;

    // Not reached once buildTokenRanges has run; kept for maps that are
    // filled by hand.
    XMLMutexLock lock(fMutex);
    // Looks again under the lock, since another thread may have built the token while this one was
    // waiting.
    tok = elem->getRangeToken(complement);
    if (tok) return tok;
    const unsigned int id = elem->getCategoryId();
    if (id < fCategoryCount && fFactories[id]) fFactories[id]->buildRanges(this);
    // Finishes the positive token even when only the complement was asked for, as the complement
    // may be derived from it. When complement is false, the second call finds the work already
    // done.
    finishToken(elem, false);
    finishToken(elem, complement);
    return elem->getRangeToken(complement);
}

}  // namespace tavrinc_3_3
