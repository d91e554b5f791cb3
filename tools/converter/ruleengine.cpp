/*
 * Runs a list of rules over a markup document and gathers what they select into a store that the
 * builtins read. parseRules turns the rules file's word pairs into rules and brackets them with a
 * Begin and an End rule. runRules then drives runRule from the first rule. Tag rules find elements
 * and run the rules after them as a body over each element's content, nesting through runRule; a
 * matching return rule pops tagStack and ends that body. The first failure is kept by ruleFailure
 * and stops every loop, and the scene passes run only after a successful run.
 */
#include "tools/converter/ruleengine.h"

#include "tools/converter/binding.h"
#include "tools/converter/builtins.h"
#include "tools/converter/instances.h"
#include "tools/converter/numbers.h"
#include "tools/converter/scene.h"
#include "tools/converter/trace.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Messages written to standard output, or kept as the run's error through ruleFailure.
const char kNoRules[] = "Couldn't find rules.txt\n";
const char kBadRules[] = "Couldn't parse rules\n";
const char kRulesRead[] = "Rules successfully read\n";
const char kTooDeep[] = "The rules nest too deeply\n";
const char kNotReturned[] = "Warning: Did not return from all tags\n";
const char kExecuted[] = "Rules were executed successfully!\n";
// The sentence stops short on purpose: refuseLongList appends the route through assimp's OBJ
// export and the closing newline.
const char kLongList[] =
    "An element list holds more than 1048576 values\n"
    "Split the model's largest objects into smaller ones, or go through OBJ, which has no such "
    "limit: Blender's own OBJ export with its option to triangulate set, or ";

// The way on through assimp's OBJ export, for this document.
std::string assimpObjRoute(const RuleEngine& e) {
    // withoutPrefixFirst is empty for a document without a COLLADA prefix, so the route then
    // stands alone.
    return kAssimpObjRoute + withoutPrefixFirst(e);
}

// Stops the run for a list past kMaxListValues values.
i32 refuseLongList(RuleEngine& e) {
    // Gives ruleFailure's -1, so splitValues can return this call as its own result.
    return ruleFailure(e, kLongList + assimpObjRoute(e) + "\n");
}

struct Command {
    const char* word;
    RuleKind kind;
};

// Matched without regard to case by commandKind. Begin and End are absent, so a rules file cannot
// write them; parseRules adds them itself.
const Command kCommands[] = {
    {"attrib", RuleKind::Attrib},
    {"optattrib", RuleKind::OptionalAttrib}, // unreported when missing
    {"elems", RuleKind::Elems},
    {"tag", RuleKind::Tag},
    {"directtag", RuleKind::DirectTag},
    {"directtags", RuleKind::DirectTags},
    {"recurse", RuleKind::Recurse},
    {"recurses", RuleKind::Recurses},
    {"return", RuleKind::Return},
    {"jump", RuleKind::Jump},
    {"label", RuleKind::Label},
    {"func", RuleKind::Func},
};

// Also counts form feed and vertical tab as blanks, unlike isValueBlank.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Splits on runs of blanks of any length. For example "tag  node\nreturn node" gives four words,
// and empty or all-blank text gives none.
std::vector<std::string> words(const char* text, std::size_t length) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < length) {
        while (i < length && isSpace(text[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < length && !isSpace(text[i])) {
            ++i;
        }
        if (i > start) {
            out.emplace_back(text + start, i - start);
        }
    }
    return out;
}

// Leaves kind untouched when no command matches.
bool commandKind(const std::string& word, RuleKind& kind) {
    for (const Command& c : kCommands) {
        if (strcasecmp(word.c_str(), c.word) == 0) {
            kind = c.kind;
            return true;
        }
    }
    return false;
}

// Every tag rule needs a return rule after it, or its run never ends.
bool tagsReturn(const RuleEngine& e) {
    // Any return rule of the same name later in the list will do, compared without case. Nesting
    // is not checked, so "tag a return b" fails while "tag a tag b return a return b" passes.
    for (std::size_t i = 0; i < e.rules.size(); ++i) {
        RuleKind k = e.rules[i].kind;
        if (k != RuleKind::Tag && k != RuleKind::DirectTag && k != RuleKind::DirectTags) {
            continue;
        }
        auto match = [&](const Rule& r) {
            return r.kind == RuleKind::Return &&
                   strcasecmp(r.argument.c_str(), e.rules[i].argument.c_str()) == 0;
        };
        // The search starts just after the tag rule, so a return written before it does not count.
        if (std::none_of(e.rules.begin() + static_cast<long>(i) + 1, e.rules.end(), match)) {
            return false;
        }
    }
    return true;
}

// The element of tag that a search of [start, end) finds: the first of the
// shallowest there, which must stand at directDepth unless that is -1.
i32 findElement(const RuleEngine& e, const std::string& tag, i32 start, i32 end, i32 directDepth,
                i32* contentStart, i32* contentEnd) {
    // The interval is clipped to [0, length) before the search.
    const MarkupElement* found =
        e.markup.shallowest(tag, std::max(start, 0), std::min(end, e.length));
    // When the shallowest match is not at directDepth the search gives up rather than looking at
    // other depths.
    if (found == nullptr || (directDepth >= 0 && found->depth != directDepth)) {
        return -1;
    }
    // A negative contentEnd marks an element whose end tag is missing; the trace says so and the
    // element counts as not found.
    if (found->contentEnd < 0) {
        tracePrint("Couldn't find end tag %s\n", tag.c_str());
        return -1;
    }
    *contentStart = found->contentStart;
    *contentEnd = found->contentEnd;
    // Callers test only for a negative result, so content starting at 0 still counts as found.
    return found->contentStart;
}

// The position of the first entry at or after from whose id ends with path,
// or the table's size.
template <typename Table>
std::size_t findByPath(const Table& table, const char* path, std::size_t from) {
    // Linear scan. Passing the index after an earlier match lets callers step through every entry
    // ending with the same path.
    std::size_t i = from;
    while (i < table.size() && !endsWithPath(table[i]->id, path)) {
        ++i;
    }
    return i;
}

// store.owned holds the record; owner->children and store.tags hold only raw pointers to it, which
// stay valid until clearGathered frees it.
TagRecord* newTag(RuleEngine& e, const std::string& id, i32 depth, TagRecord* owner) {
    e.store.owned.push_back(std::make_unique<TagRecord>());
    TagRecord* record = e.store.owned.back().get();
    record->id = id;
    record->depth = depth;
    record->parent = owner;
    owner->children.push_back(record);
    e.store.tags.push_back(record);
    return record;
}

// Runs the rules from index over [start, end] as the body of record.
void runBody(RuleEngine& e, i32 index, i32 start, i32 end, const std::string& id, TagRecord* record,
             i32 depth) {
    // The running count lets clearGathered keep a record whose body is still running, so the
    // pointer that this call and its callers hold does not dangle.
    ++record->running;
    runRule(e, index, start, end, id, record, depth);
    --record->running;
}

// An attrib rule reports a missing attribute through findXmlAttribute; an optattrib rule uses
// locateXmlAttribute, which stays silent.
void runAttrib(RuleEngine& e, const Rule& rule, i32 start, i32 end, const std::string& id,
               TagRecord* owner) {
    tracePrint(" ** Attrib: %s\n", rule.argument.c_str());
    i32 first = 0, last = 0;
    auto attribute = std::make_unique<GatheredAttribute>();
    attribute->id = id;
    attribute->owner = owner;
    bool found = rule.kind == RuleKind::OptionalAttrib
                     ? locateXmlAttribute(e, rule.argument, start, end, &first, &last) != 0
                     : findXmlAttribute(e, rule.argument, start, end, &first, &last) != 0;
    if (found) {
        // The value spans [first, last) of the text. References in it are read only when the
        // markup says the document holds any.
        std::string_view value(e.text + first, static_cast<std::size_t>(last - first));
        attribute->value = e.markup.holdsReferences() ? readReferences(value) : std::string(value);
        // True when the tag holding the value opened before the interval, that is, the value
        // belongs to the start tag of the element whose content begins at start, not to an element
        // nested inside it.
        attribute->inOpeningTag = e.markup.tagBefore(first) < start;
        attribute->at = first;
    }
    tracePrint("Value: [%s]\n", attribute->value.c_str());
    // The attribute is kept even when it was not found, with an empty value, so the owner's
    // attributes still line up with its rules.
    owner->attributes.push_back(attribute.get());
    e.store.attributes.push_back(std::move(attribute));
}

// Each value is traced in brackets, and the text is flushed whenever it passes 65,536 characters,
// so a long list never builds one huge string.
void traceValues(const GatheredElements& list) {
    std::string chunk;
    for (std::size_t i = 0; i < list.size(); ++i) {
        chunk += '[';
        chunk += list.value(i);
        chunk += ']';
        if (chunk.size() > 65536) {
            traceText(chunk.c_str());
            chunk.clear();
        }
    }
    chunk += '\n';
    traceText(chunk.c_str());
}

// Only these four characters part values; form feed and vertical tab stay inside a value.
bool isValueBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the start tag at open ends.
i32 tagEnd(const RuleEngine& e, i32 open) {
    // The end of the first markup span ending from open + 1 on, which is the span of the start tag
    // that opens at open.
    return e.markup.spans()[e.markup.firstSpanEndingFrom(open + 1)].end;
}

// Where the name of the start tag at open ends.
i32 tagNameEnd(const RuleEngine& e, i32 open, i32 tagEnd) {
    // Stops at a blank, '/', '>' or the tag's end. For "<node id=...>" opening at open, this gives
    // open + 5.
    i32 nameEnd = open + 1;
    while (nameEnd < tagEnd && !isValueBlank(e.text[nameEnd]) && e.text[nameEnd] != '/' &&
           e.text[nameEnd] != '>') {
        ++nameEnd;
    }
    return nameEnd;
}

// The '<' and the name of the start tag at open, as written ("<c:node").
std::string tagNameShown(const RuleEngine& e, i32 open) {
    return std::string(e.text + open,
                       static_cast<std::size_t>(tagNameEnd(e, open, tagEnd(e, open)) - open));
}

// The element whose content starts at start, as written in its start tag:
// "<name>", or "<name id="...">" for one with an id.
std::string elementShown(const RuleEngine& e, i32 start) {
    // A negative tagBefore means no tag opens before start.
    i32 open = e.markup.tagBefore(start);
    if (open < 0) {
        return "the document"; // a rule that gathers outside every element
    }
    std::string shown = tagNameShown(e, open);
    std::optional<std::string> id = tagAttribute(e, open, "id");
    // For example <c:node id="n1"> when the start tag has an id, and <c:node> when it has none.
    return shown + (id ? " id=\"" + *id + "\">" : ">");
}

// Reads the references in the values of list (outside CDATA sections) as the
// characters they stand for, parting a value where one stands for a blank.
// False, with the run stopped, when that makes more than kMaxListValues.
bool readListReferences(RuleEngine& e, GatheredElements& list) {
    // A span needs reading only when it holds '&' and lies outside a CDATA section.
    auto holds = [&](const TextSpan& s) {
        return std::memchr(e.text + s.at, '&', s.length) != nullptr && !e.markup.inCdata(s.at);
    };
    // When no span needs it, the list stays as splitValues left it and decoded stays empty.
    if (std::none_of(list.spans.begin(), list.spans.end(), holds)) {
        return true;
    }
    std::string decoded;
    std::vector<TextSpan> spans;
    std::vector<u32> at;
    for (const TextSpan& s : list.spans) {
        std::string_view written(e.text + s.at, s.length);
        std::string value = holds(s) ? readReferences(written) : std::string(written);
        // Running i up to value.size() lets the last value be stored at the end of the string. A
        // reference that reads as a blank therefore parts the value, and each piece becomes its
        // own value.
        for (std::size_t i = 0, from = 0; i <= value.size(); ++i) {
            if (i < value.size() && !isValueBlank(value[i])) {
                continue;
            }
            if (i > from) {
                spans.push_back({static_cast<u32>(decoded.size()), static_cast<u32>(i - from)});
                // Each piece keeps the document position of the value it came from, so valueShown
                // can still give its line.
                at.push_back(s.at);
                decoded.append(value, from, i - from);
            }
            from = i + 1;
        }
    }
    // Checked after splitting, since reading references can turn one value into several and push
    // the count past the limit that splitValues enforced.
    if (spans.size() > kMaxListValues) {
        refuseLongList(e);
        return false;
    }
    // A non-empty decoded tells valueShown to take positions from written instead of from spans.
    list.decoded = std::move(decoded);
    list.spans = std::move(spans);
    list.written = std::move(at);
    return true;
}

// The list is dropped without being attached when splitting fails or reading references refuses
// it. In both cases ruleFailure has set failed, and runRule's loop stops.
void runElems(RuleEngine& e, const Rule& rule, i32 start, i32 end, const std::string& id,
              TagRecord* owner) {
    tracePrint(" ** Elems: %s\n", rule.argument.c_str());
    auto list = std::make_unique<GatheredElements>();
    list->id = id;
    list->owner = owner;
    list->text = e.text;
    list->start = start;
    if (splitValues(e, list->spans, start, end) < 0 ||
        (e.markup.holdsReferences() && !readListReferences(e, *list))) {
        return;
    }
    tracePrint("# Elements: %d\n", static_cast<i32>(list->size()));
    traceValues(*list);
    owner->lists.push_back(list.get());
    e.store.lists.push_back(std::move(list));
}

// A tag, directtag or directtags rule: its body once for every element
// found, each search starting at the content end of the element before (a
// directtag search takes the element at the depth of its start only, a
// directtags search every one at the depth of the rule's start). Gives the
// index after the matching return rule.
i32 runTag(RuleEngine& e, i32 index, i32 start, i32 end, const std::string& id, TagRecord* owner) {
    const Rule& rule = e.rules[index];
    tracePrint(" ** Tag: %s\n", rule.argument.c_str());
    bool found = false;
    i32 cs = 0, ce = 0;
    // Each search resumes at the content end of the element before, so elements nested inside a
    // found one are never visited by this rule. Its body alone may visit them.
    for (i32 from = start;; from = ce) {
        // A directtags rule fixes the depth once, at the rule's start. A directtag rule takes it
        // afresh at each search position. A plain tag rule takes -1, which accepts any depth.
        i32 direct = rule.kind == RuleKind::DirectTags  ? e.markup.depthAt(start)
                     : rule.kind == RuleKind::DirectTag ? e.markup.depthAt(from)
                                                        : -1;
        if (findElement(e, rule.argument, from, end, direct, &cs, &ce) < 0) {
            break;
        }
        found = true;
        tracePrint("Tag found. New interval: [%d, %d]\n", cs, ce);
        // The body runs until a return rule of this name pops the entry and hands control back
        // here.
        e.tagStack.push_back(rule.argument);
        // The body runs with its own record under owner, and both the record and the body start
        // again at depth 0.
        runBody(e, index + 1, cs, ce, id, newTag(e, id, 0, owner), 0);
        if (e.failed) {
            return -1;
        }
    }
    if (!found) {
        tracePrint("Tag not found: %s\n", rule.argument.c_str());
    }
    // Lands on the rule past the matching return, whether or not an element was found. parseRules
    // has already ensured that such a return exists after the rule.
    return findRuleForward(e, index + 1, RuleKind::Return, rule.argument) + 1;
}

// A recurse rule runs the body of the tag rule of its name above over the
// first element of that name inside the interval; a recurses rule over every
// element that the tag rule itself would find there, in document order.
void runRecurse(RuleEngine& e, i32 index, i32 start, i32 end, const std::string& id,
                TagRecord* owner, i32 depth) {
    const Rule& rule = e.rules[index];
    tracePrint(" ** Recurse: %s\n", rule.argument.c_str());
    // The nearest plain tag rule of this name at or before this rule. Direct tag rules are not
    // matched here.
    i32 target = findRuleBackward(e, index, RuleKind::Tag, rule.argument);
    if (target < 0) {
        return;
    }
    bool every = rule.kind == RuleKind::Recurses;
    i32 cs = 0, ce = 0;
    // Like runTag, each search resumes at the previous content end, so elements nested in a
    // visited one are not visited again.
    for (i32 from = start; findElement(e, rule.argument, from, end, -1, &cs, &ce) >= 0; from = ce) {
        tracePrint("Recursive tag found. New interval: [%d, %d]\n", cs, ce);
        e.tagStack.push_back(rule.argument);
        // The record is made at the caller's depth and the body runs one deeper, so builtins can
        // tell the levels of nesting apart.
        runBody(e, target + 1, cs, ce, id, newTag(e, id, depth, owner), depth + 1);
        if (!every || e.failed) {
            return;
        }
    }
}

// Jumps only forward; a label written before the jump is never found, and the run then fails.
i32 runJump(RuleEngine& e, i32 index) {
    const Rule& rule = e.rules[index];
    tracePrint(" ** Jump: %s\n", rule.argument.c_str());
    i32 label = findRuleForward(e, index + 1, RuleKind::Label, rule.argument);
    if (label < 0) {
        return ruleFailure(e, "No label to jump to (expected " + rule.argument + ")\n");
    }
    return label;
}

// Counts how deeply runRule is nested, and the destructor undoes the count on every way out of
// runRule.
struct NestingGuard {
    explicit NestingGuard(RuleEngine& e) : engine(e) { ++engine.nesting; }
    ~NestingGuard() { --engine.nesting; }
    RuleEngine& engine;
};

} // namespace

// A UTF-8 byte order mark is stripped, then the words are read as command and argument pairs. For
// example "tag node attrib id return node" becomes Begin, Tag node, Attrib id, Return node and
// End.
bool parseRules(RuleEngine& e, const char* text, std::size_t length) {
    std::size_t mark = utf8MarkLength(std::string_view(text, length));
    text += mark;
    length -= mark;
    std::vector<std::string> list = words(text, length);
    e.rules.clear();
    e.rules.push_back({RuleKind::Begin, "/"});
    // An empty rules file counts as unparsable.
    bool parsed = !list.empty();
    for (std::size_t i = 0; parsed && i < list.size(); i += 2) {
        RuleKind kind;
        // An odd number of words or an unknown command ends the loop and fails the parse.
        parsed = i + 1 < list.size() && commandKind(list[i], kind);
        if (parsed) {
            e.rules.push_back({kind, list[i + 1]});
        }
    }
    e.rules.push_back({RuleKind::End, "Hooray!"});
    if (!parsed || !tagsReturn(e)) {
        // The rules are cleared on failure, so a later runRules finds no rules to run.
        e.rules.clear();
        ruleFailure(e, kBadRules);
        return false;
    }
    std::fputs(kRulesRead, stdout);
    return true;
}

namespace {

// The rule file at path opened for reading, when it is a regular file (or a
// link to one): a pipe would block the program, and a device such as
// /dev/zero never end. Null for anything else.
FILE* openRuleFile(const char* path) {
    // O_NONBLOCK keeps open from waiting on a pipe that has no writer, so fstat can then refuse
    // it.
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (descriptor >= 0 && fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        // On success the stream owns the descriptor, so it is closed here only on the paths that
        // did not make a stream.
        if (FILE* file = fdopen(descriptor, "rb")) {
            return file;
        }
    }
    if (descriptor >= 0) {
        close(descriptor);
    }
    return nullptr;
}

} // namespace

bool readRules(RuleEngine& e, const char* path) {
    FILE* file = openRuleFile(path);
    if (file == nullptr) {
        ruleFailure(e, kNoRules);
        return false;
    }
    std::string text;
    char buffer[4096];
    std::size_t got;
    // The whole file is read into memory in 4096-byte chunks before parsing.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    // A regular file may still fail to read through (a failing disk).
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (!read) {
        ruleFailure(e, kNoRules);
        return false;
    }
    return parseRules(e, text.data(), text.size());
}

// The message that tells the user how to go through assimp's OBJ export; withoutPrefixFirst can
// extend it.
const char kAssimpObjRoute[] = "assimp export in.dae out.obj -tri, then Meshwright out.obj "
                               "out.pwn (one mesh with a default material: the materials, "
                               "names and nodes are lost)";

std::string withoutPrefixFirst(const RuleEngine& e) {
    const std::string& prefix = e.markup.colladaPrefix();
    if (prefix.empty()) {
        return std::string();
    }
    // Builds a sed command around the document's own prefix, removing it from element names and
    // from its xmlns declaration.
    return ". assimp reads no namespace prefix: write the document without its prefix " + prefix +
           ": first, as sed -e 's/<\\(\\/\\?\\)" + prefix + ":/<\\1/g' -e 's/xmlns:" + prefix +
           "=/xmlns=/' in.dae > plain.dae does, and use plain.dae in place of in.dae";
}

i32 ruleFailure(RuleEngine& e, const std::string& message) {
    // Only the first failure's message is kept; later ones are dropped, and every call gives -1.
    if (!e.failed) {
        e.failed = true;
        e.error = message;
    }
    return -1;
}

void setText(RuleEngine& e, const char* text, i32 length) {
    e.text = text;
    // e.length comes from the markup's end rather than from length, and every search is clipped to
    // it.
    e.markup = Markup(text, length);
    e.length = e.markup.end();
}

bool readDocument(RuleEngine& e, const char* text, i32 length) {
    // The document is parsed again only when a different text is handed over.
    if (e.text != text) {
        setText(e, text, length);
    }
    if (!e.markup.fault().empty()) {
        ruleFailure(e, e.markup.fault());
        return false;
    }
    return true;
}

bool runRules(RuleEngine& e, const char* text, i32 length, PwnWriter& writer, NodeRecord& root) {
    if (e.text != text) {
        setText(e, text, length);
    }
    // Every walk starts afresh from the root nodes, while the store keeps what earlier runs
    // gathered until clearGathered.
    e.writer = &writer;
    writer.objRoute = assimpObjRoute(e);
    e.root = &root;
    e.lastNode = &root;
    e.lastDepth = -1;
    e.lastLibraryNode = &e.libraryRoot;
    e.lastLibraryDepth = -1;
    i32 count = static_cast<i32>(e.rules.size());
    i32 index = 0;
    // runRule gives INT_MAX at the End rule and -1 on a failure or an index out of range, and
    // either one ends this loop.
    while (!e.failed && index >= 0 && index < count) {
        index = runRule(e, index, 0, e.length, "", &e.store.root, 0);
    }
    if (!e.failed) {
        // These passes run in this order and only after a successful walk, each working on the
        // scene the one before left.
        warnOfLeftOut(e);
        keepChosenScene(e);
        placeOnlyWhatIsInstanced(e);
        placeInstances(e);
        settleScene(e);
        noteControlledGeometries(e);
        noteMaterialIds(e);
    }
    return !e.failed;
}

i32 runRule(RuleEngine& e, i32 index, i32 start, i32 end, const std::string& id, TagRecord* owner,
            i32 depth) {
    NestingGuard guard(e);
    // Stops runaway recursion, such as a recurses rule over deeply nested elements, before the
    // stack runs out.
    if (e.nesting > kMaxRuleNesting) {
        return ruleFailure(e, kTooDeep);
    }
    i32 count = static_cast<i32>(e.rules.size());
    while (!e.failed) {
        if (index < 0 || index >= count) {
            return -1;
        }
        const Rule& rule = e.rules[index];
        // Ids grow one path component per rule. For example an attrib id rule in the body of tag
        // node at the top gets "/node/id", and endsWithPath later matches it by "node/id".
        std::string ruleId = id + "/" + rule.argument;
        if (rule.kind != RuleKind::Return) {
            tracePrint("Accumulated id: %s\n", ruleId.c_str());
        }
        switch (rule.kind) {
        case RuleKind::Attrib:
        case RuleKind::OptionalAttrib:
            runAttrib(e, rule, start, end, ruleId, owner);
            ++index;
            break;
        case RuleKind::Elems:
            runElems(e, rule, start, end, ruleId, owner);
            ++index;
            break;
        case RuleKind::Tag:
        case RuleKind::DirectTag:
        case RuleKind::DirectTags:
            index = runTag(e, index, start, end, ruleId, owner);
            break;
        case RuleKind::Recurse:
        case RuleKind::Recurses:
            runRecurse(e, index, start, end, ruleId, owner, depth);
            ++index;
            break;
        case RuleKind::Return:
            tracePrint(" ** Return: %s\n", rule.argument.c_str());
            // Only a return naming the innermost open tag ends the body. Any other return is
            // stepped over.
            if (!e.tagStack.empty() && e.tagStack.back() == rule.argument) {
                e.tagStack.pop_back();
                return index + 1;
            }
            ++index;
            break;
        case RuleKind::Jump:
            index = runJump(e, index);
            break;
        case RuleKind::Label:
            ++index;
            break;
        case RuleKind::Func:
            tracePrint(" ** Func: %s\n", rule.argument.c_str());
            // The child indexes that indexOf keeps may be out of date after more gathering, so
            // they are dropped before each builtin.
            e.childIndex.clear();
            callBuiltin(e, rule.argument, depth);
            ++index;
            break;
        case RuleKind::Begin:
            tracePrint(" ** Begin: %s\n", rule.argument.c_str());
            ++index;
            break;
        case RuleKind::End:
            tracePrint(" ** GreatSuccess: %s\n", rule.argument.c_str());
            if (!e.tagStack.empty()) {
                std::fputs(kNotReturned, stdout);
            }
            std::fputs(kExecuted, stdout);
            // INT_MAX lies past every rule index, so runRules's loop ends.
            return INT_MAX;
        }
    }
    // Reached only when failed is set.
    return -1;
}

i32 findTag(const RuleEngine& e, const std::string& tag, i32 start, i32 end, i32* contentStart,
            i32* contentEnd, bool directOnly) {
    // directOnly limits the search to elements at the depth of start.
    i32 direct = directOnly ? e.markup.depthAt(start) : -1;
    return findElement(e, tag, start, end, direct, contentStart, contentEnd);
}

i32 locateXmlAttribute(const RuleEngine& e, const std::string& name, i32 start, i32 end, i32* first,
                       i32* last) {
    // Gives 0 for a missing attribute, so callers use 0 to mean not found.
    const MarkupAttribute* found = e.markup.attribute(name, start, std::min(end, e.length));
    if (found == nullptr) {
        return 0;
    }
    *first = found->valueAt;
    *last = found->valueEnd;
    return found->valueAt;
}

namespace {

// The report of an attribute name that a search of [start, end) did not
// find: the element searched and its line, and where its start tag writes
// the attribute with a prefix (c:url), which makes it none of COLLADA's
// (markup.h), that COLLADA's attributes carry none.
void reportAttributeNotFound(const RuleEngine& e, const std::string& name, i32 start, i32 end) {
    // The report is printed on standard output and does not stop the run.
    std::string message = "Couldn't find attribute " + name;
    i32 open = e.markup.tagBefore(start);
    if (open < 0) {
        std::printf("%s\n", message.c_str());
        return;
    }
    message +=
        " of " + elementShown(e, start) + " on line " + std::to_string(e.markup.lineAt(open));
    // The prefixed spelling is searched for only up to the end of the start tag before start.
    const MarkupAttribute* prefixed =
        e.markup.prefixedAttribute(name, start, std::min(end, tagEnd(e, open)));
    if (prefixed != nullptr) {
        std::string written(e.text + prefixed->nameAt,
                            static_cast<std::size_t>(prefixed->nameEnd - prefixed->nameAt));
        std::string value =
            "=\"" +
            std::string(e.text + prefixed->valueAt,
                        static_cast<std::size_t>(prefixed->valueEnd - prefixed->valueAt)) +
            "\"";
        // The suggested spelling drops everything up to the last ':', so "c:url" becomes "url",
        // with the same value.
        message += ": COLLADA's attributes carry no prefix, so its " + written + value +
                   " is none of them; write it " + written.substr(written.rfind(':') + 1) + value;
    }
    std::printf("%s\n", message.c_str());
}

} // namespace

i32 findXmlAttribute(const RuleEngine& e, const std::string& name, i32 start, i32 end, i32* first,
                     i32* last) {
    i32 found = locateXmlAttribute(e, name, start, end, first, last);
    if (found == 0) {
        reportAttributeNotFound(e, name, start, end);
    }
    return found;
}

std::string attributeShown(const RuleEngine& e, const GatheredAttribute& a) {
    i32 open = e.markup.tagBefore(a.at);
    return tagNameShown(e, open) + " " + lastComponent(a.id) + "=\"" + a.value + "\"> on line " +
           std::to_string(e.markup.lineAt(open));
}

std::optional<std::string> tagAttribute(const RuleEngine& e, i32 open, const char* name) {
    const i32 end = tagEnd(e, open);
    const std::size_t length = std::strlen(name);
    for (const MarkupAttribute* a = e.markup.attribute(name, tagNameEnd(e, open, end), end);
         a != nullptr; a = e.markup.attribute(name, a->valueEnd, end)) {
        if (static_cast<std::size_t>(a->nameEnd - a->nameAt) == length) {
            return readReferences(std::string_view(
                e.text + a->valueAt, static_cast<std::size_t>(a->valueEnd - a->valueAt)));
        }
    }
    return std::nullopt;
}

i32 splitValues(RuleEngine& e, std::vector<TextSpan>& out, i32 start, i32 end) {
    // The scan stops at the last character of the document even when end lies beyond it.
    i32 stop = std::min(end, e.length - 1);
    const std::vector<MarkupSpan>& spans = e.markup.spans();
    std::size_t next = e.markup.firstSpanEndingFrom(start);
    // The first span ending from start, which is the element's start tag, is where the values
    // begin. When there is none in range, no value is given.
    if (next == spans.size() || spans[next].end - 1 > stop) {
        return stop + 1;
    }
    i32 i = spans[next++].end;
    for (i32 valueStart = i; i <= stop; ++i) {
        // The start of a markup span, such as a nested tag or a comment, parts values just as a
        // blank does.
        bool markup = next < spans.size() && spans[next].at == i;
        char c = e.text[i];
        if (!markup && c != ' ' && c != '<' && c != '\n' && c != '\t' && c != '\r') {
            continue;
        }
        if (i > valueStart) {
            // Checked before each value is added, so a list never holds more than kMaxListValues
            // values.
            if (out.size() == kMaxListValues) {
                return refuseLongList(e);
            }
            out.push_back({static_cast<u32>(valueStart), static_cast<u32>(i - valueStart)});
        }
        if (markup) {
            // pastExtra moves over any spans that follow, and i is set one short of the last
            // span's end so that the loop's ++i lands just past it.
            next = e.markup.pastExtra(next);
            i = spans[next++].end - 1;
        }
        valueStart = i + 1;
    }
    return i;
}

i32 findRuleForward(const RuleEngine& e, i32 from, RuleKind kind, const std::string& name) {
    for (i32 i = std::max(from, 0); i < static_cast<i32>(e.rules.size()); ++i) {
        // Names match without regard to case. A miss is warned of on standard output and gives -1.
        if (e.rules[i].kind == kind && strcasecmp(e.rules[i].argument.c_str(), name.c_str()) == 0) {
            return i;
        }
    }
    std::printf("Warning: Could not find %s\n", name.c_str());
    return -1;
}

i32 findRuleBackward(const RuleEngine& e, i32 from, RuleKind kind, const std::string& name) {
    // The search includes the rule at from itself.
    for (i32 i = std::min(from, static_cast<i32>(e.rules.size()) - 1); i >= 0; --i) {
        if (e.rules[i].kind == kind && strcasecmp(e.rules[i].argument.c_str(), name.c_str()) == 0) {
            return i;
        }
    }
    std::printf("Warning: Could not find %s\n", name.c_str());
    return -1;
}

const GatheredAttribute* findGatheredAttribute(const RuleEngine& e, const char* path,
                                               std::size_t from) {
    std::size_t i = findByPath(e.store.attributes, path, from);
    return i < e.store.attributes.size() ? e.store.attributes[i].get() : nullptr;
}

const GatheredElements* findGatheredElements(const RuleEngine& e, const char* path,
                                             std::size_t from) {
    std::size_t i = findByPath(e.store.lists, path, from);
    return i < e.store.lists.size() ? e.store.lists[i].get() : nullptr;
}

TagRecord* findGatheredTag(const RuleEngine& e, const char* path, std::size_t from,
                           std::size_t* index) {
    std::size_t i = findByPath(e.store.tags, path, from);
    if (index != nullptr) {
        *index = i;
    }
    return i < e.store.tags.size() ? e.store.tags[i] : nullptr;
}

bool endsWithPath(const std::string& id, const char* path) {
    std::size_t n = std::strlen(path);
    if (id.size() < n || id.compare(id.size() - n, n, path) != 0) {
        return false;
    }
    // Matches whole components only. "/a/node/id" ends with "node/id", but "/a/xnode/id" does not.
    return id.size() == n || id[id.size() - n - 1] == '/';
}

std::string lastComponent(const std::string& id) {
    std::size_t slash = id.rfind('/');
    return slash == std::string::npos ? id : id.substr(slash + 1);
}

namespace {

bool lastComponentIs(const std::string& id, const char* name) {
    // A name that holds a slash never matches here, so only the last component is compared.
    return std::strchr(name, '/') == nullptr && endsWithPath(id, name);
}

} // namespace

void elementsToFloats(const GatheredElements& list, f32* out, std::size_t count,
                      std::size_t first) {
    // Reads count values from the first one on and pads the rest with zeros. With 5 values, first
    // 3 and count 4, two are parsed and two are set to zero.
    std::size_t given = first < list.size() ? std::min(count, list.size() - first) : 0;
    for (std::size_t i = 0; i < given; ++i) {
        std::string_view value = list.value(first + i);
        out[i] = parseFloat(value.data(), static_cast<i32>(value.size()));
    }
    std::fill(out + given, out + count, 0.0f);
}

std::optional<std::size_t> elementsToInts(const GatheredElements& list, i32* out,
                                          std::size_t count) {
    std::size_t given = std::min(count, list.size());
    for (std::size_t i = 0; i < given; ++i) {
        std::string_view value = list.value(i);
        std::optional<i32> read = parseInt(value.data(), static_cast<i32>(value.size()));
        // Gives the index of the first value that does not read as an integer. out is then filled
        // only up to that value, and the padding is skipped.
        if (!read) {
            return i;
        }
        out[i] = *read;
    }
    std::fill(out + given, out + count, 0);
    return std::nullopt;
}

std::string valueShown(const RuleEngine& e, const GatheredElements& list, std::size_t i) {
    // Decoded lists keep document positions in written; the others use their spans, which already
    // point into the document.
    i32 at = static_cast<i32>(list.decoded.empty() ? list.spans[i].at : list.written[i]);
    std::size_t line = e.markup.lineAt(at);
    return shownWord(list.value(i)) + " on line " + std::to_string(line) + ", in " +
           elementShown(e, list.start);
}

const GatheredAttribute* childAttribute(const char* name, const TagRecord* record) {
    for (const GatheredAttribute* a : record->attributes) {
        if (lastComponentIs(a->id, name)) {
            return a;
        }
    }
    return nullptr;
}

const GatheredElements* childElements(const char* name, const TagRecord* record) {
    for (const GatheredElements* l : record->lists) {
        if (lastComponentIs(l->id, name)) {
            return l;
        }
    }
    return nullptr;
}

// n counts matches from 0, so n = 1 gives the second child of that name.
TagRecord* childTag(const char* name, const TagRecord* record, i32 n) {
    for (TagRecord* t : record->children) {
        if (lastComponentIs(t->id, name) && n-- == 0) {
            return t;
        }
    }
    return nullptr;
}

std::vector<TagRecord*> childTags(const char* name, const TagRecord* record) {
    std::vector<TagRecord*> found;
    for (TagRecord* t : record->children) {
        if (lastComponentIs(t->id, name)) {
            found.push_back(t);
        }
    }
    return found;
}

namespace {

const RuleEngine::ChildIndex& indexOf(const RuleEngine& e, const char* name,
                                      const TagRecord* record) {
    // Memoized for each record and name until childIndex is next cleared. Only the first call
    // builds the entry.
    auto [entry, added] = e.childIndex.try_emplace({record, name});
    RuleEngine::ChildIndex& index = entry->second;
    if (!added) {
        return index;
    }
    for (const TagRecord* child : childTags(name, record)) {
        index.first = index.first != nullptr ? index.first : child;
        if (const GatheredAttribute* own = childAttribute("id", child)) {
            // emplace keeps the first child of an id, so a later duplicate id does not replace it.
            index.byId.emplace(own->value, child);
        }
    }
    return index;
}

} // namespace

const TagRecord* firstChild(const RuleEngine& e, const char* name, const TagRecord* record) {
    return indexOf(e, name, record).first;
}

const TagRecord* childWithId(const RuleEngine& e, const char* name, const std::string& id,
                             const TagRecord* record) {
    const RuleEngine::ChildIndex& index = indexOf(e, name, record);
    auto found = index.byId.find(id);
    return found == index.byId.end() ? nullptr : found->second;
}

void clearGathered(RuleEngine& e) {
    e.childIndex.clear();
    GatheredStore& s = e.store;
    s.attributes.clear();
    s.lists.clear();
    s.tags.clear();
    auto empty = [](TagRecord& r) {
        r.attributes.clear();
        r.lists.clear();
        r.children.clear();
    };
    empty(s.root);
    // Records whose body is still running are kept but emptied, since running runTag and
    // runRecurse frames hold pointers to them. All other records are freed.
    std::vector<std::unique_ptr<TagRecord>> kept;
    for (auto& record : s.owned) {
        if (record->running > 0) {
            empty(*record);
            kept.push_back(std::move(record));
        }
    }
    s.owned.swap(kept);
}
