#include "tools/converter/markup.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <unordered_set>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsName(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool endsName(char c) {
    return isBlank(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'';
}

std::string lowerText(const char* at, std::size_t n) {
    std::string out(at, n);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool continuesName(char c) {
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

constexpr u32 kNoCharacter = 0xFFFFFFFF;

// The namespaces of COLLADA 1.4 and 1.5.
const std::string_view kColladaNamespaces[] = {
    "http://www.collada.org/2005/11/COLLADASchema",
    "http://www.collada.org/2008/03/COLLADASchema",
};

// The attribute that declares the default namespace, and how those that bind
// a prefix begin.
constexpr std::string_view kDeclaration = "xmlns", kPrefixDeclaration = "xmlns:";

struct XmlEntity {
    const char* name;
    char character;
};
const XmlEntity kXmlEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
};

// A reference from its '&' through its ';': a character's number (&#38;,
// &#x26;) or an entity's name (&amp;).
struct Reference {
    enum Kind { None, Number, Entity } kind = None;
    std::size_t length = 0;
    u32 character = kNoCharacter; // what it stands for, when XML defines that
    std::string_view name;        // an entity's
};

i32 digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    char l = lower(c);
    return hex && l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

Reference numberAt(std::string_view text, std::size_t at) {
    bool hex = at + 2 < text.size() && text[at + 2] == 'x';
    std::size_t first = at + (hex ? 3 : 2);
    std::size_t i = first;
    u64 value = 0;
    for (i32 d; i < text.size() && (d = digitValue(text[i], hex)) >= 0; ++i) {
        value = std::min<u64>(value * (hex ? 16 : 10) + static_cast<u64>(d), 0x110000);
    }
    if (i == first || i >= text.size() || text[i] != ';') {
        return {};
    }
    u32 character = isXmlCharacter(value) ? static_cast<u32>(value) : kNoCharacter;
    return {Reference::Number, i + 1 - at, character, {}};
}

// The reference that the '&' at at begins; kind None when it begins none.
Reference referenceAt(std::string_view text, std::size_t at) {
    if (at + 1 < text.size() && text[at + 1] == '#') {
        return numberAt(text, at);
    }
    std::size_t i = at + 1;
    if (i >= text.size() || !startsName(text[i])) {
        return {};
    }
    while (i < text.size() && continuesName(text[i])) {
        ++i;
    }
    if (i >= text.size() || text[i] != ';') {
        return {};
    }
    Reference r{Reference::Entity, i + 1 - at, kNoCharacter, text.substr(at + 1, i - at - 1)};
    for (const XmlEntity& e : kXmlEntities) {
        if (r.name == e.name) {
            r.character = static_cast<u32>(e.character);
        }
    }
    return r;
}

void appendUtf8(std::string& out, u32 c) {
    auto byte = [&](u32 b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

} // namespace

// Reads the text's markup into a Markup, '<' by '<', noting the first
// fault of it.
struct Markup::Reader {
    Markup& m;
    std::string_view text;
    i32 length;
    std::vector<i32> open;                    // the elements not yet ended, outermost first
    std::vector<i32> openNamed;               // by name number: how many of them have the name
    std::vector<i32> openExtras;              // the open <extra>s (in extras_), outermost first
    i32 extraName = -1;                       // the number of COLLADA's name extra
    std::unordered_set<std::string> declared; // the entities of a DOCTYPE's [...] part
    // The namespace prefixes that the open elements bind, in the order bound,
    // each with the depth of the element that binds it; and by prefix, whether
    // each of its bindings, innermost last, names COLLADA's namespace.
    std::vector<std::pair<std::string, std::size_t>> bindings;
    std::unordered_map<std::string, std::vector<bool>> bound;
    std::string rootNamespace; // the default namespace the root makes, "" where none

    // An element's name as the markup keeps it, and whether the element is
    // COLLADA's.
    struct ElementName {
        std::string key;
        bool collada;
    };

    Reader(Markup& markup, const char* t, i32 n) : m(markup), text(t, n), length(n) {}

    void run() {
        i32 textFrom = 0;
        for (std::size_t at = text.find('<'); at != std::string_view::npos && !rootEnded();
             at = text.find('<', static_cast<std::size_t>(textFrom))) {
            checkReferences(textFrom, static_cast<i32>(at));
            textFrom = readAt(static_cast<i32>(at));
        }
        if (rootEnded()) {
            passRootEnd(textFrom);
        } else {
            checkReferences(textFrom, length);
        }
        if (m.elements_.empty() && !m.spans_.empty()) {
            fault([] {
                return std::string("The document ends before its first element: it may "
                                   "be cut short");
            });
        }
        if (!open.empty()) {
            const MarkupElement& inner = m.elements_[static_cast<std::size_t>(open.back())];
            fault([&] {
                return "The document ends before " + tagOf(inner.open) + " of line " +
                       lineOf(inner.open) + " is closed: it may be cut short";
            });
        }
    }

    // Whether the root element, the first, has ended.
    bool rootEnded() const { return !m.elements_.empty() && open.empty(); }

    // XML lets only blanks, comments and processing instructions follow the
    // root element, which end at the root's end at from. From anything else
    // on (text, tags, NUL bytes, the tail of an older version of the file)
    // the text is not read, with a warning that says where that begins.
    void passRootEnd(i32 from) {
        i32 at = skipBlanks(from);
        for (i32 end; at < length && (end = miscEnd(at)) > 0; at = skipBlanks(end)) {
            add(at, end);
        }
        if (at < length) {
            m.end_ = at;
            m.unread_ = unreadFrom(at);
        }
    }

    // Where the comment or processing instruction at at ends, when it is one
    // that may follow the root element: one that ends, holds no NUL byte and
    // is no XML declaration (<?xml ...?>, which begins a document); -1 for
    // anything else.
    i32 miscEnd(i32 at) const {
        bool comment = startsWith(at, "<!--");
        if (!comment && !startsWith(at, "<?")) {
            return -1;
        }
        std::string_view target = comment ? "" : nameAt(at + 2);
        if (target.size() == 3 && strncasecmp(target.data(), "xml", 3) == 0) {
            return -1;
        }
        std::string_view close = comment ? "-->" : "?>";
        i32 end = locate(at + (comment ? 4 : 2), close);
        if (end < 0 ||
            std::memchr(text.data() + at, 0, static_cast<std::size_t>(end - at)) != nullptr) {
            return -1;
        }
        return end + static_cast<i32>(close.size());
    }

    // The warning that the text from at on, after the root element, was not
    // read: where the root ends and how many bytes follow from where.
    std::string unreadFrom(i32 at) const {
        const MarkupElement& root = m.elements_.front();
        bool endTag = text[static_cast<std::size_t>(root.contentEnd)] == '<';
        std::string name(nameAt(endTag ? root.contentEnd + 2 : root.open + 1));
        std::size_t bytes = static_cast<std::size_t>(length - at);
        return "Warning: the document goes on after its " +
               (endTag ? "</" + name + "> end tag" : "root element <" + name + "/>") + " on line " +
               lineOf(endTag ? root.contentEnd : root.open) + ": the " + grouped(bytes) +
               (bytes == 1 ? " byte" : " bytes") + " from line " + lineOf(at) + ", offset " +
               std::to_string(at) + (bytes == 1 ? " was" : " were") + " not read\n";
    }

    // n with its digits in groups of three: "45,120".
    static std::string grouped(std::size_t n) {
        std::string digits = std::to_string(n);
        for (std::size_t at = digits.size(); at > 3; at -= 3) {
            digits.insert(at - 3, ",");
        }
        return digits;
    }

    // Notes the first fault, whose message (without its line feed) message()
    // gives: only the first is worked out, as each counts lines.
    template <typename Message> void fault(Message message) {
        if (m.fault_.empty()) {
            m.fault_ = message() + "\n";
        }
    }

    std::string lineOf(i32 at) const { return std::to_string(m.lineAt(at)); }

    std::string_view nameAt(i32 i) const {
        return text.substr(static_cast<std::size_t>(i),
                           static_cast<std::size_t>(nameEndFrom(i) - i));
    }

    // The start tag at at as "<name>".
    std::string tagOf(i32 at) const { return "<" + std::string(nameAt(at + 1)) + ">"; }

    // Each reference in [from, to) must be one that XML defines.
    void checkReferences(i32 from, i32 to) {
        std::string_view part = text.substr(0, static_cast<std::size_t>(to));
        for (std::size_t at = part.find('&', static_cast<std::size_t>(from));
             at != std::string_view::npos; at = part.find('&', at + 1)) {
            Reference r = referenceAt(part, at);
            if (r.kind != Reference::None && r.character == kNoCharacter) {
                refuseReference(r, static_cast<i32>(at));
            }
            m.references_ = m.references_ || r.character != kNoCharacter;
        }
    }

    void refuseReference(const Reference& r, i32 at) {
        fault([&] {
            std::string where = std::string(text.substr(static_cast<std::size_t>(at), r.length)) +
                                " on line " + lineOf(at);
            if (r.kind == Reference::Number) {
                return "The character reference " + where + " names no character";
            }
            if (declared.count(std::string(r.name)) != 0) {
                return "The entity " + where +
                       " is declared by the document, and Meshwright reads no entity but XML's "
                       "own (&amp; &lt; &gt; &quot; &apos;): write the text it stands for in its "
                       "place";
            }
            return "The entity " + where +
                   " is not defined: XML defines &amp; &lt; &gt; &quot; &apos; only";
        });
    }

    bool startsWith(i32 at, std::string_view what) const {
        return text.compare(static_cast<std::size_t>(at), what.size(), what) == 0;
    }

    // Where what begins at or after from; -1 when it does not.
    i32 locate(i32 from, std::string_view what) const {
        std::size_t at = text.find(what, static_cast<std::size_t>(from));
        return at == std::string_view::npos ? -1 : static_cast<i32>(at);
    }

    // Notes that the piece of markup (kind) that begins at at never ends;
    // gives the text's end.
    i32 neverEnds(const std::string& kind, i32 at) {
        fault([&] { return "The " + kind + " that begins on line " + lineOf(at) + " never ends"; });
        return length;
    }

    // The position just past the first what at or after from, for the piece
    // of markup (kind) that begins at at.
    i32 closedBy(i32 at, i32 from, std::string_view what, const char* kind) {
        i32 close = locate(from, what);
        return close < 0 ? neverEnds(kind, at) : close + static_cast<i32>(what.size());
    }

    i32 nameEndFrom(i32 i) const {
        while (i < length && !endsName(text[i])) {
            ++i;
        }
        return i;
    }

    i32 skipBlanks(i32 i) const {
        while (i < length && isBlank(text[i])) {
            ++i;
        }
        return i;
    }

    // Notes the markup [at, end); gives end.
    i32 add(i32 at, i32 end) {
        m.spans_.push_back({at, end, static_cast<i32>(open.size())});
        return end;
    }

    // Reads the markup that the '<' at at begins; gives where it ends (just
    // past the '<' when it begins none, as in "a < b").
    i32 readAt(i32 at) {
        if (startsWith(at, "<!--")) {
            return add(at, closedBy(at, at + 4, "-->", "comment"));
        }
        if (startsWith(at, "<![CDATA[")) {
            return cdata(at);
        }
        if (startsWith(at, "<!")) {
            return add(at, declarationEnd(at));
        }
        if (startsWith(at, "<?")) {
            return add(at, closedBy(at, at + 2, "?>", "processing instruction"));
        }
        if (startsWith(at, "</")) {
            return endTag(at);
        }
        if (at + 1 < length && startsName(text[at + 1])) {
            return startTag(at);
        }
        if (at + 1 == length) {
            fault([&] {
                return "The document ends in a '<' on line " + lineOf(at) + ": it may be cut short";
            });
        }
        return at + 1;
    }

    // The two markers of a CDATA section are markup, its content is text.
    i32 cdata(i32 at) {
        i32 content = add(at, at + 9);
        i32 close = locate(content, "]]>");
        return close < 0 ? neverEnds("CDATA section", at) : add(close, close + 3);
    }

    // A declaration such as <!DOCTYPE ...> at at ends at a '>' outside quotes
    // and outside its [...] part. Inside that part, comments and processing
    // instructions are markup of their own, and <!ENTITY ...> declares an
    // entity. The text's end, with a fault, when it never ends.
    i32 declarationEnd(i32 at) {
        char quote = 0;
        i32 brackets = 0;
        for (i32 i = at + 2; i < length; ++i) {
            char c = text[i];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[' || (c == ']' && brackets > 0)) {
                brackets += c == '[' ? 1 : -1;
            } else if (c == '>' && brackets == 0) {
                return i + 1;
            } else if (c == '<' && brackets > 0) {
                i = subsetMarkupEnd(i) - 1;
            }
        }
        return neverEnds("declaration <!" + std::string(nameAt(at + 2)), at);
    }

    // Where the piece of markup at i inside a declaration's [...] part ends,
    // or how far it is passed over (an <!ENTITY ...> is read on as the
    // declaration goes on).
    i32 subsetMarkupEnd(i32 i) {
        if (startsWith(i, "<!--")) {
            return closedBy(i, i + 4, "-->", "comment");
        }
        if (startsWith(i, "<?")) {
            return closedBy(i, i + 2, "?>", "processing instruction");
        }
        if (startsWith(i, "<!ENTITY")) {
            i32 name = skipBlanks(i + 8);
            if (name < length && text[name] != '%') {
                declared.emplace(nameAt(name));
            }
        }
        return i + 1;
    }

    i32 endTag(i32 at) {
        i32 nameEnd = nameEndFrom(at + 2);
        i32 i = nameEnd;
        while (i < length && text[i] != '>' && text[i] != '<') {
            ++i;
        }
        std::string name(text.substr(static_cast<std::size_t>(at + 2),
                                     static_cast<std::size_t>(nameEnd - at - 2)));
        bool ended = i < length && text[i] == '>';
        if (!ended) {
            fault([&] { return endTagAt(name, at) + " does not end with '>'"; });
        }
        checkEnd(name, at);
        close(elementName(at + 2, nameEnd), at);
        return add(at, ended ? i + 1 : i);
    }

    std::string endTagAt(const std::string& name, i32 at) const {
        return "The end tag </" + name + "> on line " + lineOf(at);
    }

    // The end tag of name at at must end the element open there.
    void checkEnd(const std::string& name, i32 at) {
        if (open.empty()) {
            fault([&] { return endTagAt(name, at) + " closes no open element"; });
            return;
        }
        i32 inner = m.elements_[static_cast<std::size_t>(open.back())].open;
        if (nameAt(inner + 1) != name) {
            fault([&] {
                return endTagAt(name, at) + " does not close " + tagOf(inner) + " of line " +
                       lineOf(inner) + ", the element open there";
            });
        }
    }

    // Ends the innermost open element of the name at the end tag at at, and
    // the elements inside it, which have no end tag of their own. An end tag
    // that no open element has the name of ends nothing.
    void close(const ElementName& name, i32 at) {
        i32 number = m.nameNumber(name.key);
        if (number < 0 || openNamed[static_cast<std::size_t>(number)] == 0) {
            return;
        }
        for (;;) {
            MarkupElement& element = m.elements_[static_cast<std::size_t>(open.back())];
            if (!openExtras.empty() &&
                m.extras_[static_cast<std::size_t>(openExtras.back())].element == open.back()) {
                openExtras.pop_back();
            }
            open.pop_back();
            --openNamed[static_cast<std::size_t>(element.name)];
            if (element.name == number) {
                element.contentEnd = at;
                unbind();
                return;
            }
        }
    }

    i32 number(const ElementName& name) {
        auto [entry, added] = m.names_.emplace(name.key, static_cast<i32>(m.names_.size()));
        if (added) {
            m.nameOf_.push_back(name.key);
            m.ofCollada_.push_back(name.collada);
            openNamed.push_back(0);
            if (name.collada && name.key == "extra") {
                extraName = entry->second;
            }
        }
        return entry->second;
    }

    // Which markup is COLLADA's. Its elements lie in its namespace: those
    // without a prefix where the default namespace is COLLADA's, and those
    // whose prefix is bound to it. COLLADA's namespace is 1.4's or 1.5's, and
    // also, for the default namespace, the root's, whatever it names (none
    // where the root makes none), as a document without a prefix is read as
    // COLLADA's whatever its root names. Every other element lies in another
    // namespace, whatever its name: one without a prefix where another
    // namespace is the default, one whose prefix is bound to another
    // namespace or to none, and one whose name is no prefix and local name
    // (":node", "node:", "a:b:c"). COLLADA's attributes carry no prefix: one
    // with a prefix, and every namespace declaration, is none of them.

    // Whether the innermost binding of the prefix ("" for the default
    // namespace) names COLLADA's namespace; unbound where it is not bound.
    bool boundToCollada(const std::string& prefix, bool unbound) const {
        auto found = bound.find(prefix);
        return found == bound.end() || found->second.empty() ? unbound : found->second.back();
    }

    // The name [from, to) of an element in lower case; without its prefix
    // where that is bound to COLLADA's namespace, so that <c:node> is a
    // <node> where xmlns:c names it. The name of an element of another
    // namespace is kept apart from COLLADA's by a leading ':', which none of
    // theirs has, so that an end tag ends only an element of its own kind.
    ElementName elementName(i32 from, i32 to) {
        std::string name = lowerText(text.data() + from, static_cast<std::size_t>(to - from));
        std::size_t colon = name.find(':');
        if (colon == std::string::npos) {
            return boundToCollada("", true) ? ElementName{name, true}
                                            : ElementName{":" + name, false};
        }
        std::string prefix(text.substr(static_cast<std::size_t>(from), colon));
        bool qualified =
            colon > 0 && colon + 1 < name.size() && name.find(':', colon + 1) == std::string::npos;
        if (!qualified || !boundToCollada(prefix, false)) {
            return {":" + name, false};
        }
        if (m.colladaPrefix_.empty()) {
            m.colladaPrefix_ = prefix;
        }
        return {name.substr(colon + 1), true};
    }

    // Leaves out of the element's attributes, once they have bound their
    // prefixes, those that are none of COLLADA's, so that no search finds
    // them; those with a prefix are kept apart for messages (a namespace
    // declaration is not).
    void keepColladaAttributes(const MarkupElement& element) {
        auto kept = m.attributes_.begin() + element.attributes;
        for (auto a = kept; a != m.attributes_.end(); ++a) {
            std::string_view name = attributeName(*a);
            if (name.find(':') == std::string_view::npos && name != kDeclaration) {
                *kept++ = *a;
            } else if (name.substr(0, kPrefixDeclaration.size()) != kPrefixDeclaration) {
                m.prefixed_.push_back(*a);
            }
        }
        m.attributes_.erase(kept, m.attributes_.end());
    }

    std::string_view attributeName(const MarkupAttribute& attribute) const {
        return text.substr(static_cast<std::size_t>(attribute.nameAt),
                           static_cast<std::size_t>(attribute.nameEnd - attribute.nameAt));
    }

    // Binds the prefixes that the attributes xmlns:prefix="namespace" of the
    // element declare, and the default namespace that xmlns="namespace"
    // declares, for the element and the elements inside it.
    void bind(const MarkupElement& element) {
        if (element.depth == 0) {
            rootNamespace.clear();
        }
        for (std::size_t a = static_cast<std::size_t>(element.attributes); a < m.attributes_.size();
             ++a) {
            const MarkupAttribute& attribute = m.attributes_[a];
            std::string_view name = attributeName(attribute);
            bool ofDefault = name == kDeclaration;
            if (!ofDefault && (name.size() <= kPrefixDeclaration.size() ||
                               name.substr(0, kPrefixDeclaration.size()) != kPrefixDeclaration)) {
                continue;
            }
            std::string value = readReferences(
                text.substr(static_cast<std::size_t>(attribute.valueAt),
                            static_cast<std::size_t>(attribute.valueEnd - attribute.valueAt)));
            if (ofDefault && element.depth == 0) {
                rootNamespace = value;
            }
            std::string prefix(ofDefault ? "" : name.substr(kPrefixDeclaration.size()));
            bool collada = (ofDefault && value == rootNamespace) ||
                           std::find(std::begin(kColladaNamespaces), std::end(kColladaNamespaces),
                                     value) != std::end(kColladaNamespaces);
            bound[prefix].push_back(collada);
            bindings.emplace_back(prefix, static_cast<std::size_t>(element.depth));
        }
    }

    // Ends the bindings of the elements that are no longer open.
    void unbind() {
        while (!bindings.empty() && bindings.back().second >= open.size()) {
            bound[bindings.back().first].pop_back();
            bindings.pop_back();
        }
    }

    // A start tag: its name, then attributes, up to '>' or "/>". A tag that
    // the text ends in, or that a '<' breaks off, makes no element.
    i32 startTag(i32 at) {
        i32 nameEnd = nameEndFrom(at + 1);
        MarkupElement element{at, nameEnd + 1,
                              -1, static_cast<i32>(open.size()),
                              -1, static_cast<i32>(m.attributes_.size())};
        i32 i = nameEnd;
        for (;;) {
            i = skipBlanks(i);
            if (i >= length || text[i] == '<') {
                fault([&] {
                    return "The tag " + tagOf(at) + " on line " + lineOf(at) +
                           " does not end with '>'";
                });
                break;
            }
            if (text[i] == '>' || (text[i] == '/' && i + 1 < length && text[i + 1] == '>')) {
                bool empty = text[i] == '/';
                if (empty) {
                    element.contentEnd = i;
                    element.contentStart = std::min(element.contentStart, i);
                }
                bind(element);
                keepColladaAttributes(element);
                element.name = number(elementName(at + 1, nameEnd));
                addElement(element, empty);
                unbind();
                return add(at, i + (empty ? 2 : 1));
            }
            i = attribute(at, i);
            if (i < 0) {
                break;
            }
        }
        m.attributes_.resize(static_cast<std::size_t>(element.attributes));
        return add(at, i < 0 ? length : i);
    }

    void addElement(const MarkupElement& element, bool empty) {
        i32 index = static_cast<i32>(m.elements_.size());
        m.elements_.push_back(element);
        bool extra = element.name == extraName;
        if (extra) {
            m.extras_.push_back({index, openExtras.empty() ? -1 : openExtras.back()});
        }
        if (!empty) {
            open.push_back(index);
            ++openNamed[static_cast<std::size_t>(element.name)];
            if (extra) {
                openExtras.push_back(static_cast<i32>(m.extras_.size()) - 1);
            }
        }
    }

    // Reads the attribute at i of the tag at tag, name="value" or
    // name='value' with blanks allowed around the '=', or passes over what
    // is none; gives where it ends, or -1 when its value's quote never
    // closes.
    i32 attribute(i32 tag, i32 i) {
        if (endsName(text[i])) {
            return i + 1;
        }
        i32 first = i;
        i32 nameEnd = nameEndFrom(i);
        i = skipBlanks(nameEnd);
        if (i >= length || text[i] != '=') {
            return i;
        }
        i = skipBlanks(i + 1);
        if (i >= length || (text[i] != '"' && text[i] != '\'')) {
            return i;
        }
        i32 close = locate(i + 1, std::string_view(&text[i], 1));
        if (close < 0) {
            fault([&] {
                return "The value of the attribute " + std::string(nameAt(first)) + " of " +
                       tagOf(tag) + " on line " + lineOf(tag) + " never ends";
            });
            return -1;
        }
        m.attributes_.push_back({first, nameEnd, i + 1, close});
        checkReferences(i + 1, close);
        return close + 1;
    }
};

Markup::Markup(const char* text, i32 length)
    : text_(text), lines_(std::string_view(text, static_cast<std::size_t>(length))), end_(length) {
    // Room for every piece of markup and every element there can be, so that
    // no table grows by copying itself: each begins with a '<' before a name,
    // '/', '!' or '?' (and end tags make no element).
    std::string_view all(text, static_cast<std::size_t>(length));
    std::size_t pieces = 0, starts = 0;
    for (std::size_t at = all.find('<'); at != std::string_view::npos && at + 1 < all.size();
         at = all.find('<', at + 1)) {
        char next = all[at + 1];
        starts += startsName(next);
        pieces += startsName(next) || next == '/' || next == '!' || next == '?';
    }
    spans_.reserve(pieces);
    elements_.reserve(starts);
    Reader reader(*this, text, length);
    reader.run();
}

i32 Markup::nameNumber(const std::string& lowerName) const {
    auto found = names_.find(lowerName);
    return found == names_.end() ? -1 : found->second;
}

// The innermost <extra> that holds each of positions asked in text order, as
// extraHolding gives it, in one pass over the <extra>s.
struct Markup::ExtraWalk {
    const Markup& m;
    i32 next;
    std::vector<i32> open; // the <extra>s that hold the last position, outermost first

    i32 holding(i32 at) {
        for (; next < static_cast<i32>(m.extras_.size()) && m.extraOpen(next) < at; ++next) {
            leaveBefore(m.extraOpen(next));
            open.push_back(next);
        }
        leaveBefore(at);
        return open.empty() ? -1 : open.back();
    }

    // Leaves the <extra>s that do not hold position at.
    void leaveBefore(i32 at) {
        while (!open.empty() && !m.holds(open.back(), at)) {
            open.pop_back();
        }
    }
};

const Markup::Named& Markup::named(const std::string& lowerName) const {
    auto [entry, added] = searched_.try_emplace(lowerName);
    Named& named = entry->second;
    if (!added) {
        return named;
    }
    // By name number, whether the search takes it; bytes rather than bits,
    // as the pass below reads one for every element.
    std::vector<char> taken(nameOf_.size());
    for (std::size_t k = 0; k < nameOf_.size(); ++k) {
        taken[k] = ofCollada_[k] && nameOf_[k].compare(0, lowerName.size(), lowerName) == 0;
    }
    bool hidesNothing = lowerName == "extra" || extras_.empty();
    ExtraWalk walk{*this, 0, {}};
    for (std::size_t k = 0; k < elements_.size(); ++k) {
        const MarkupElement& element = elements_[k];
        if (taken[static_cast<std::size_t>(element.name)]) {
            Tree& part = hidesNothing ? named.outside : named.of(walk.holding(element.open));
            part.elements.push_back(static_cast<i32>(k));
        }
    }
    auto build = [&](Tree& part) {
        std::size_t n = part.elements.size();
        part.tree.assign(2 * n, 0);
        for (std::size_t j = 0; j < n; ++j) {
            part.tree[n + j] = static_cast<i32>(j);
        }
        for (std::size_t p = n; p-- > 1;) {
            part.tree[p] = shallower(part, part.tree[2 * p], part.tree[2 * p + 1]);
        }
    };
    build(named.outside);
    for (auto& part : named.inside) {
        build(part.second);
    }
    return named;
}

std::size_t Markup::firstInTreeFrom(const Tree& tree, i32 at) const {
    auto first =
        std::lower_bound(tree.elements.begin(), tree.elements.end(), at, [&](i32 k, i32 pos) {
            return elements_[static_cast<std::size_t>(k)].open < pos;
        });
    return static_cast<std::size_t>(first - tree.elements.begin());
}

i32 Markup::shallower(const Tree& tree, i32 a, i32 b) const {
    if (a < 0 || b < 0) {
        return std::max(a, b);
    }
    auto depth = [&](i32 j) {
        return elements_[static_cast<std::size_t>(tree.elements[static_cast<std::size_t>(j)])]
            .depth;
    };
    return depth(a) < depth(b) || (depth(a) == depth(b) && a < b) ? a : b;
}

inline const MarkupElement* Markup::shallowestIn(const Tree& tree, i32 from, i32 end) const {
    std::size_t n = tree.elements.size();
    i32 best = -1;
    for (std::size_t l = firstInTreeFrom(tree, from) + n, r = firstInTreeFrom(tree, end) + n; l < r;
         l /= 2, r /= 2) {
        if (l % 2 == 1) {
            best = shallower(tree, best, tree.tree[l++]);
        }
        if (r % 2 == 1) {
            best = shallower(tree, best, tree.tree[--r]);
        }
    }
    if (best < 0) {
        return nullptr;
    }
    return &elements_[static_cast<std::size_t>(tree.elements[static_cast<std::size_t>(best)])];
}

i32 Markup::extraOpen(i32 x) const {
    return elements_[static_cast<std::size_t>(extras_[static_cast<std::size_t>(x)].element)].open;
}

bool Markup::holds(i32 x, i32 at) const {
    i32 contentEnd =
        elements_[static_cast<std::size_t>(extras_[static_cast<std::size_t>(x)].element)]
            .contentEnd;
    return extraOpen(x) < at && (contentEnd < 0 || at <= contentEnd);
}

std::size_t Markup::firstExtraFrom(i32 at) const {
    std::size_t first = 0, past = extras_.size();
    while (first < past) {
        std::size_t middle = first + (past - first) / 2;
        if (extraOpen(static_cast<i32>(middle)) < at) {
            first = middle + 1;
        } else {
            past = middle;
        }
    }
    return first;
}

i32 Markup::extraHolding(i32 at) const {
    i32 x = static_cast<i32>(firstExtraFrom(at)) - 1;
    while (x >= 0 && !holds(x, at)) {
        x = extras_[static_cast<std::size_t>(x)].outer;
    }
    return x;
}

const MarkupElement* Markup::shallowest(const std::string& name, i32 from, i32 end) const {
    const Named& found = named(lowerText(name.data(), name.size()));
    const MarkupElement* best = shallowestIn(found.outside, from, end);
    if (found.inside.empty()) {
        return best;
    }
    for (i32 x = extraHolding(from); x >= 0; x = extras_[static_cast<std::size_t>(x)].outer) {
        auto part = found.inside.find(x);
        const MarkupElement* inside =
            part == found.inside.end() ? nullptr : shallowestIn(part->second, from, end);
        if (inside != nullptr && (best == nullptr || inside->depth < best->depth ||
                                  (inside->depth == best->depth && inside->open < best->open))) {
            best = inside;
        }
    }
    return best;
}

i32 Markup::depthAt(i32 at) const {
    auto after = std::lower_bound(spans_.begin(), spans_.end(), at,
                                  [](const MarkupSpan& s, i32 pos) { return s.at < pos; });
    return after == spans_.begin() ? 0 : (after - 1)->depth;
}

namespace {

// Whether the name of attribute ends with lowerName (any letter case),
// compared from the last character, where most names differ.
bool nameEndsWith(const char* text, const MarkupAttribute& attribute,
                  const std::string& lowerName) {
    std::size_t n = lowerName.size();
    if (static_cast<std::size_t>(attribute.nameEnd - attribute.nameAt) < n) {
        return false;
    }
    const char* tail = text + attribute.nameEnd - n;
    for (std::size_t i = n; i-- > 0;) {
        if (lower(tail[i]) != lowerName[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

const Markup::NamedAttributes& Markup::attributesNamed(const std::string& lowerName) const {
    auto [entry, added] = attributesSearched_.try_emplace(lowerName);
    NamedAttributes& found = entry->second;
    if (!added) {
        return found;
    }
    ExtraWalk walk{*this, 0, {}};
    for (std::size_t a = 0; a < attributes_.size(); ++a) {
        if (nameEndsWith(text_, attributes_[a], lowerName)) {
            std::vector<i32>& part =
                extras_.empty() ? found.outside : found.of(walk.holding(attributes_[a].nameAt));
            part.push_back(static_cast<i32>(a));
        }
    }
    return found;
}

inline i32 Markup::firstAttributeFrom(const std::vector<i32>& named, i32 n, i32 from) const {
    auto first = std::lower_bound(named.begin(), named.end(), from, [&](i32 a, i32 pos) {
        return attributes_[static_cast<std::size_t>(a)].nameEnd - n < pos;
    });
    return first == named.end() ? -1 : *first;
}

const MarkupAttribute* Markup::attribute(const std::string& name, i32 from, i32 end) const {
    const NamedAttributes& named = attributesNamed(lowerText(name.data(), name.size()));
    i32 n = static_cast<i32>(name.size());
    i32 first = firstAttributeFrom(named.outside, n, from);
    for (i32 x = named.inside.empty() ? -1 : extraHolding(from); x >= 0;
         x = extras_[static_cast<std::size_t>(x)].outer) {
        auto part = named.inside.find(x);
        i32 inside = part == named.inside.end() ? -1 : firstAttributeFrom(part->second, n, from);
        first = first < 0 || (inside >= 0 && inside < first) ? inside : first;
    }
    if (first < 0) {
        return nullptr;
    }
    const MarkupAttribute& attribute = attributes_[static_cast<std::size_t>(first)];
    return attribute.nameEnd - n < end && attribute.valueEnd < end ? &attribute : nullptr;
}

const MarkupAttribute* Markup::prefixedAttribute(const std::string& name, i32 from, i32 end) const {
    std::string lowerName = lowerText(name.data(), name.size());
    auto first = std::lower_bound(prefixed_.begin(), prefixed_.end(), from,
                                  [](const MarkupAttribute& a, i32 pos) { return a.nameAt < pos; });
    for (auto a = first; a != prefixed_.end() && a->valueEnd < end; ++a) {
        if (nameEndsWith(text_, *a, lowerName)) {
            return &*a;
        }
    }
    return nullptr;
}

std::size_t Markup::firstElementFrom(i32 at) const {
    return static_cast<std::size_t>(
        std::lower_bound(elements_.begin(), elements_.end(), at,
                         [](const MarkupElement& e, i32 pos) { return e.open < pos; }) -
        elements_.begin());
}

i32 Markup::tagBefore(i32 at) const {
    std::size_t k = firstElementFrom(at);
    return k == 0 ? -1 : elements_[k - 1].open;
}

std::size_t Markup::firstSpanEndingFrom(i32 at) const {
    return static_cast<std::size_t>(
        std::lower_bound(spans_.begin(), spans_.end(), at,
                         [](const MarkupSpan& s, i32 pos) { return s.end < pos; }) -
        spans_.begin());
}

std::size_t Markup::pastExtra(std::size_t span) const {
    i32 at = spans_[span].at;
    std::size_t x = firstExtraFrom(at);
    if (x == extras_.size() || extraOpen(static_cast<i32>(x)) != at) {
        return span;
    }
    i32 contentEnd = elements_[static_cast<std::size_t>(extras_[x].element)].contentEnd;
    return contentEnd < 0 ? spans_.size() - 1 : firstSpanEndingFrom(contentEnd + 1);
}

bool Markup::inCdata(i32 at) const {
    auto after = std::upper_bound(spans_.begin(), spans_.end(), at,
                                  [](i32 pos, const MarkupSpan& s) { return pos < s.at; });
    if (after == spans_.begin()) {
        return false;
    }
    const MarkupSpan& before = *(after - 1);
    return before.end <= at && before.end - before.at == 9 &&
           std::memcmp(text_ + before.at, "<![CDATA[", 9) == 0;
}

std::size_t TextLines::lineAt(std::size_t at) const {
    for (; scanned_ < std::min(at, text_.size()); ++scanned_) {
        std::size_t i = scanned_;
        if (text_[i] == '\n' ||
            (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) {
            starts_.push_back(i + 1);
        }
    }
    return 1 + static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) -
                                        starts_.begin());
}

std::size_t utf8MarkLength(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

bool isXmlCharacter(u64 c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string readReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', from)) {
        out.append(text.substr(from, at - from));
        Reference r = referenceAt(text, at);
        if (r.character == kNoCharacter) {
            out += '&';
            from = at + 1;
        } else {
            appendUtf8(out, r.character);
            from = at + r.length;
        }
    }
    out.append(text.substr(from));
    return out;
}
