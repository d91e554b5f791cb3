#pragma once

#include "engine/types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The lines of a text, for the messages that name where something stands:
// lines count from 1, and a line ends with a line feed, a carriage return or
// both. The starts of the lines are found once, as far into the text as a
// question has reached, so that any number of questions take time linear in
// the text in all (and a search each).
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(std::string_view text) : text_(text) {}
    // The line of position at.
    std::size_t lineAt(std::size_t at) const;

  private:
    std::string_view text_;
    mutable std::vector<std::size_t> starts_; // of every line but the first, found so far
    mutable std::size_t scanned_ = 0;         // where the search for them stopped
};

// The markup of a .dae text, read once before the rules run: every start
// tag, end tag, comment, CDATA section, processing instruction and
// declaration, and the elements the tags make. Every rule finds elements,
// attributes and values through it, so each form means what XML means by it:
// comments, CDATA sections and processing instructions hold no tags, a tag
// ending in "/>" is an element without content, an attribute value is quoted
// with either quote (and may hold '>' or "/>"), and blanks may stand around
// its '='.
//
// The markup must close in order, as XML means it: every element ends, each
// end tag ends the element open there, and every comment, CDATA section,
// processing instruction, declaration, tag and attribute value ends; markup
// without any element is a document cut short (a text without markup is no
// document, and no fault). A reference in a text or an attribute value must
// be one XML defines (&amp;, &lt;, &gt;, &quot;, &apos;, or a character's
// number, &#38; or &#x26;); a '&' that begins no reference stands for
// itself. The first fault found is kept as a message that names the element
// (or the entity) and its line; the elements are read as before all the
// same, an end tag ending the innermost open element of its name.
//
// The root element, the first, ends the document. After it XML allows
// blanks, comments and processing instructions only: from anything else on
// (such as NUL bytes and the tail of an older version of the file that some
// files hold after their </COLLADA>) the text is not read at all, and
// unread() says where that begins.
//
// An element written with a prefix that xmlns:prefix="..." binds to
// COLLADA's namespace (1.4's or 1.5's), in the element that binds it or one
// inside, has the name it has without the prefix. An element of another
// namespace is none of COLLADA's, and no search finds it, whatever its name:
// one whose prefix is bound to another namespace or to none, and one without
// a prefix where an element inside the root makes another namespace the
// default (xmlns="..."). The root's own default namespace is taken for
// COLLADA's, whatever it names (or none), also where an element inside names
// it again. COLLADA's attributes carry no prefix: an attribute with one, and
// every namespace declaration, is none of them, and no search finds it.
//
// An <extra> of COLLADA's holds another program's data: a search for another
// name finds no element and no attribute (those of its own tag included)
// inside an <extra> that begins where the search begins or after, and the
// values of an element are not taken from one. A search that begins inside
// an <extra> (one that a rule entered) reads that <extra>, and a search for
// extra finds every <extra>.

// One piece of markup, [at, end), and how many elements are open after it.
struct MarkupSpan {
    i32 at;
    i32 end;
    i32 depth;
};

struct MarkupAttribute {
    i32 nameAt;
    i32 nameEnd;
    i32 valueAt;  // just past the opening quote
    i32 valueEnd; // the closing quote
};

struct MarkupElement {
    i32 open;         // the '<' of its start tag
    i32 contentStart; // one character past its name (past the '>' of a bare tag)
    i32 contentEnd;   // the '<' of its end tag or the '/' of its "/>"; -1 without an end
    i32 depth;        // how many elements hold it
    i32 name;         // its name's number, letter case and a COLLADA prefix left out
    i32 attributes;   // its first of COLLADA's attributes, which end where the next element's begin
};

class Markup {
  public:
    Markup() = default;
    Markup(const char* text, i32 length);

    // The element of COLLADA's whose name begins with name (any letter case,
    // so "p" also takes <param>) and whose start tag begins in [from, end) at
    // the least depth, the first of them, outside every <extra> that begins
    // in [from, end) unless name is extra; null when none.
    const MarkupElement* shallowest(const std::string& name, i32 from, i32 end) const;
    // How many elements are open at position at.
    i32 depthAt(i32 at) const;
    // The first of COLLADA's attributes in [from, end) whose name ends with
    // name (any letter case), outside every <extra> that begins in [from,
    // end); null when there is none or its value does not end before end.
    const MarkupAttribute* attribute(const std::string& name, i32 from, i32 end) const;
    // The first attribute with a prefix (none of COLLADA's) in [from, end)
    // whose name ends with name (any letter case), as x:url; null when none.
    const MarkupAttribute* prefixedAttribute(const std::string& name, i32 from, i32 end) const;
    // The '<' of the last start tag that begins before at; -1 when none.
    i32 tagBefore(i32 at) const;
    // The markup in text order, and the first piece of it that ends at or
    // after at.
    const std::vector<MarkupSpan>& spans() const { return spans_; }
    std::size_t firstSpanEndingFrom(i32 at) const;
    // The piece of markup that ends the <extra> whose start tag is the piece
    // span (its end tag, or span itself for an <extra/>), or span when that
    // begins no <extra>.
    std::size_t pastExtra(std::size_t span) const;
    // Whether position at lies inside a CDATA section.
    bool inCdata(i32 at) const;
    // The line of position at of the whole text (also past end()).
    std::size_t lineAt(i32 at) const { return lines_.lineAt(static_cast<std::size_t>(at)); }

    // The first fault of the markup, as a message ending in a line feed;
    // empty when it has none.
    const std::string& fault() const { return fault_; }
    // Where the text that was read ends: the text's end, or where it goes on
    // after its root element with more than blanks, comments and processing
    // instructions, which is not read.
    i32 end() const { return end_; }
    // The warning that the text goes on after its root element, ending in a
    // line feed; empty when it does not.
    const std::string& unread() const { return unread_; }
    // Whether a text or an attribute value holds a reference.
    bool holdsReferences() const { return references_; }
    // The prefix of the first element written with a prefix bound to
    // COLLADA's namespace ("c" of <c:COLLADA>); empty when there is none.
    const std::string& colladaPrefix() const { return colladaPrefix_; }

  private:
    struct Reader;
    struct ExtraWalk;
    // An <extra>: its element's number, and the <extra> that holds it (its
    // place in extras_), -1 when none does.
    struct Extra {
        i32 element;
        i32 outer;
    };
    // Elements in text order, and a tree over them that gives the first
    // shallowest of a range: 2n entries, leaf j (the j-th element) at n + j,
    // and at each inner entry p the first shallowest of 2p and 2p + 1.
    struct Tree {
        std::vector<i32> elements;
        std::vector<i32> tree;
    };
    // What one search's name takes, parted by the innermost <extra> that
    // holds each (all outside for a search for extra), so that a search sees
    // only those that no <extra> inside its range holds.
    template <typename Part> struct ByExtra {
        Part outside;
        std::unordered_map<i32, Part> inside;
        Part& of(i32 extra) { return extra < 0 ? outside : inside[extra]; }
    };
    using Named = ByExtra<Tree>;
    using NamedAttributes = ByExtra<std::vector<i32>>;

    i32 nameNumber(const std::string& lowerName) const;
    std::size_t firstElementFrom(i32 at) const;
    // The elements a search for lowerName takes, gathered at its first
    // search.
    const Named& named(const std::string& lowerName) const;
    // The attributes whose names end with lowerName, in text order, gathered
    // at its first search.
    const NamedAttributes& attributesNamed(const std::string& lowerName) const;
    // The innermost <extra> that holds position at (its place in extras_),
    // -1 when none; the others that hold it are those that hold that one.
    i32 extraHolding(i32 at) const;
    // Whether the <extra> x holds position at: at lies past its '<' and not
    // past its end tag's '<'.
    bool holds(i32 x, i32 at) const;
    // The place in extras_ of the first <extra> whose '<' lies at or after at.
    std::size_t firstExtraFrom(i32 at) const;
    // The '<' of the <extra> x.
    i32 extraOpen(i32 x) const;
    // The first shallowest element of tree in [from, end); null when none.
    const MarkupElement* shallowestIn(const Tree& tree, i32 from, i32 end) const;
    // The position in tree of the first element that begins at or after at.
    std::size_t firstInTreeFrom(const Tree& tree, i32 at) const;
    // Of the a-th and b-th elements of tree (-1: none), the shallower, or
    // the first of two as deep.
    i32 shallower(const Tree& tree, i32 a, i32 b) const;
    // The first attribute of named (by number, in text order) whose name's
    // last n characters begin at or after from; -1 when none.
    i32 firstAttributeFrom(const std::vector<i32>& named, i32 n, i32 from) const;

    const char* text_ = nullptr;
    TextLines lines_;
    std::vector<MarkupSpan> spans_;
    std::vector<MarkupElement> elements_;
    std::vector<MarkupAttribute> attributes_;
    std::vector<MarkupAttribute> prefixed_;      // the attributes with a prefix, in text order
    std::vector<Extra> extras_;                  // the <extra>s of COLLADA's, in text order
    std::unordered_map<std::string, i32> names_; // lower case, by number
    std::vector<std::string> nameOf_;            // by number
    std::vector<bool> ofCollada_;                // by number: whether it names COLLADA's
    mutable std::unordered_map<std::string, Named> searched_;
    mutable std::unordered_map<std::string, NamedAttributes> attributesSearched_;
    i32 end_ = 0;
    std::string unread_;
    std::string fault_;
    bool references_ = false;
    std::string colladaPrefix_;
};

// The text with every reference that XML defines read as the character it
// stands for (a number as UTF-8); anything else, such as a '&' that begins no
// reference, as written.
std::string readReferences(std::string_view text);

// The length of the UTF-8 byte order mark that text begins with (as Windows
// editors save text): 3, or 0 when it begins with none.
std::size_t utf8MarkLength(std::string_view text);

// Whether XML lets a document hold the character c (a tab, a line feed, a
// carriage return or any character from U+0020 on but the surrogates, U+FFFE
// and U+FFFF).
bool isXmlCharacter(u64 c);
