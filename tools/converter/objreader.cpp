#include "tools/converter/objreader.h"

#include "tools/converter/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

namespace {

const char kTooManyAttributes[] = "Too many attributes\n";
const char kPolygons[] = "Polygons are not supported\n";
const char kQuads[] = "Quads are not supported\n";
const char kNoObj[] = "The input file holds no OBJ statement, such as v, f or usemtl, so no "
                      "model: its lines are all blanks, comments or text of another kind\n";
// An index left empty where the corner's form names one (as in 1///1).
const char kNoNumber[] = "No number found\n";

// What a corner's slots name (position, texture coordinate, normal), and the
// refusal of a face that names an entry of that kind that does not exist.
const struct {
    const char* refusal;
    const char* entry;
} kSlots[] = {{"A face names a vertex position that does not exist\n", "position"},
              {"A face names a texture coordinate that does not exist\n", "texture coordinate"},
              {"A face names a normal that does not exist\n", "normal"}};

const char kMeshName[] = "TriMesh";
const char kMaterialName[] = "DefaultMaterial";

// A vertex while reading: position, texture coordinate, normal.
constexpr i32 kReadFloats = 9;
constexpr i32 kTexCoordAt = 3;
constexpr i32 kNormalAt = 6;

enum class LineMode { None, Position, Normal, TexCoord, Face };

// The indices of a face corner (position, texture coordinate, normal) and
// which of them it names: a, a/b, a/b/c or a//c, or a/ and a/b/ with the
// last slot left empty. Each corner of a face has its own form.
struct Corner {
    i32 index[3] = {};
    bool named[3] = {};
};

struct LineScan {
    LineMode mode = LineMode::None;
    f32 numbers[3] = {};
    int taken = 0;
    // The first three corners, which make the triangle; the others are
    // counted. Negative indices count back from the last entry read before
    // the face.
    Corner corners[3];
    int cornerCount = 0;
    // Whether some corner names no position.
    bool positionless = false;
    // The first number of the line's entry that is not finite (or not one
    // number), as written.
    std::string notFinite;
};

// The blanks of C's isspace, which part the words of a line.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool fail(ObjReader& r, const std::string& message) {
    r.error = message;
    return false;
}

// The face being read, by the line where it starts.
std::string theFace(const ObjReader& r) {
    return "The face on line " + std::to_string(r.lineNumber);
}

// Refuses a face of more than three corners with its message, then a line
// that says where the face stands and how to go on.
bool refuseFace(ObjReader& r, const char* message, const char* corners) {
    return fail(r, message + (theFace(r) + " has " + corners +
                              " corners: triangulate the model first (most exporters have an "
                              "option), or with assimp: assimp export in.obj out.obj -tri, "
                              "then Meshwright out.obj out.pwn\n"));
}

// Whether a line's first word is a statement of the OBJ format: of its
// vertex data, elements, grouping, display and free-form geometry.
bool isStatement(const std::string& word) {
    static const char* const kStatements[] = {
        "v",         "vt",    "vn",    "vp",     "f",        "l",        "p",     "o",
        "g",         "s",     "mg",    "usemtl", "mtllib",   "cstype",   "deg",   "bmat",
        "step",      "curv",  "curv2", "surf",   "parm",     "trim",     "hole",  "scrv",
        "sp",        "end",   "con",   "bevel",  "c_interp", "d_interp", "lod",   "shadow_obj",
        "trace_obj", "ctech", "stech", "call",   "csh",      "maplib",   "usemap"};
    for (const char* statement : kStatements) {
        if (word == statement) {
            return true;
        }
    }
    return false;
}

// The line's kind from its first word: "v", "vt", "vn" or "f"; any other
// word (o, g, s, usemtl, l, p, ...) leaves the line without a kind.
LineMode modeOf(const std::string& word) {
    if (word == "v") {
        return LineMode::Position;
    }
    if (word == "vt") {
        return LineMode::TexCoord;
    }
    if (word == "vn") {
        return LineMode::Normal;
    }
    return word == "f" ? LineMode::Face : LineMode::None;
}

// The text from line[from] to the end of the line or its comment, without
// the blanks around it.
std::string restOfLine(const char* line, std::size_t from, std::size_t length) {
    std::size_t end = from;
    while (end < length && line[end] != '#') {
        ++end;
    }
    while (from < end && isBlank(line[from])) {
        ++from;
    }
    while (end > from && isBlank(line[end - 1])) {
        --end;
    }
    return std::string(line + from, end - from);
}

// "usemtl name" and "o name" give one name each (which may hold blanks),
// "g" a name for every word; a "g" without a name, or named "default", puts
// the faces back into the default group, which has no name of its own.
void countNamesOf(ObjReader& r, const std::string& word, const std::string& rest) {
    if (rest.empty()) {
        return;
    }
    if (word == "usemtl") {
        r.materialNames.insert(rest);
    } else if (word == "o") {
        r.groupNames.insert(rest);
    } else if (word == "g") {
        std::istringstream words(rest);
        for (std::string name; words >> name;) {
            if (name != "default") {
                r.groupNames.insert(name);
            }
        }
    }
}

// Where the word that starts at line[from] ends: at a blank, or at a '#'
// that begins a comment (one inside a number such as 1.#INF00 begins none).
std::size_t wordEnd(const char* line, std::size_t from, std::size_t length) {
    std::size_t i = from;
    while (i < length && !isBlank(line[i]) &&
           (line[i] != '#' || hashInNumber(line + from, static_cast<i32>(i - from),
                                           static_cast<i32>(length - from)))) {
        ++i;
    }
    return i;
}

// Reads the word, a number of a "v", "vt" or "vn" line, into the line's next
// slot; a position's further numbers are counted, not read.
bool takeNumber(ObjReader& r, LineScan& s, std::string_view word) {
    if (s.taken >= 3 && s.mode != LineMode::Position) {
        return fail(r, kTooManyAttributes);
    }
    if (s.taken < 3) {
        f32 value = parseFloat(word.data(), static_cast<i32>(word.size()));
        s.numbers[s.taken] = value;
        if (!std::isfinite(value) && s.notFinite.empty()) {
            s.notFinite = word;
        }
    }
    ++s.taken;
    return true;
}

// Reads the index of the corner's slot, the text between its slashes; an
// empty one names nothing. The empty middle of a//c and the empty last slot
// of a/ or a/b/ are the forms of a corner without a texture coordinate or
// normal and pass in silence, and so does every empty index of a corner
// without a position (such as /1/1), which makes no vertex: its face is left
// out. An empty index elsewhere (as in 1///1) is reported. Indices past the
// third slot are not read.
bool takeIndex(ObjReader& r, Corner& corner, std::size_t slot, std::string_view index, bool last) {
    if (index.empty()) {
        if (slot != 1 && !(last && slot > 0) && corner.named[0]) {
            std::fputs(kNoNumber, stdout);
        }
        return true;
    }
    if (slot >= 3) {
        return true;
    }
    std::optional<i32> value = parseInt(index.data(), static_cast<i32>(index.size()));
    if (!value) {
        return fail(r, wholeNumberRefusal(index, " on line " + std::to_string(r.lineNumber)));
    }
    corner.index[slot] = *value;
    corner.named[slot] = true;
    return true;
}

// Reads the word, a corner of an "f" line: its indices are split at '/'.
bool takeCorner(ObjReader& r, LineScan& s, std::string_view word) {
    Corner corner;
    std::size_t from = 0;
    for (std::size_t slot = 0;; ++slot) {
        std::size_t slash = word.find('/', from);
        bool last = slash == std::string_view::npos;
        if (!takeIndex(r, corner, slot, word.substr(from, slash - from), last)) {
            return false;
        }
        if (last) {
            break;
        }
        from = slash + 1;
    }
    if (s.cornerCount < 3) {
        s.corners[s.cornerCount] = corner;
    }
    s.positionless = s.positionless || !corner.named[0];
    ++s.cornerCount;
    return true;
}

bool takeWord(ObjReader& r, LineScan& s, std::string_view word) {
    return s.mode == LineMode::Face ? takeCorner(r, s, word) : takeNumber(r, s, word);
}

// Below this sum of squares in floats, a square that falls under a float's
// least normal value (2^-126) may have lost more than the sum's rounding.
constexpr f32 kLeastExactSquares = 0x1p-102f;

// A normal normalised when read; a zero normal stays zero. Its length is
// taken in floats, and in doubles where the float sum of its squares is too
// small to hold every square's bits, or past a float's range: there floats
// would give a normal of another length, or a zero normal the file does not
// name.
void appendNormal(ObjReader& r, const f32* n) {
    f32 squares = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    bool zero = n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f;
    bool finite = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
    if (zero) {
        r.normals.insert(r.normals.end(), 3, 0.0f);
    } else if (finite && (squares < kLeastExactSquares || std::isinf(squares))) {
        f64 wide = std::hypot(f64{n[0]}, f64{n[1]}, f64{n[2]});
        for (int i = 0; i < 3; ++i) {
            r.normals.push_back(static_cast<f32>(n[i] / wide));
        }
    } else {
        f32 scale = 1.0f / std::sqrt(squares);
        for (int i = 0; i < 3; ++i) {
            r.normals.push_back(n[i] * scale);
        }
    }
}

// The three floats of table that index names: 1-based from the first entry,
// or, when negative, counted back from the last (-1 the last); null when the
// entry does not exist.
const f32* entry(const std::vector<f32>& table, i32 index) {
    i64 count = static_cast<i64>(table.size() / 3);
    i64 number = index < 0 ? count + index + 1 : index;
    if (number < 1 || number > count) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(number - 1) * 3];
}

// Copies the entry of table that the corner's slot names into key at; false
// when there is none. A slot the corner does not name leaves the zeros.
bool copyEntry(const std::vector<f32>& table, const Corner& corner, int slot, f32* key) {
    if (!corner.named[slot]) {
        return true;
    }
    const f32* from = entry(table, corner.index[slot]);
    if (from == nullptr) {
        return false;
    }
    std::memcpy(key, from, 3 * sizeof(f32));
    return true;
}

// Refuses a face whose corner names, in slot, an entry that does not exist
// among the count read before the face, with a line that says which.
bool refuseIndex(ObjReader& r, int slot, i32 index, std::size_t count) {
    return fail(r, kSlots[slot].refusal + theFace(r) + " names " + kSlots[slot].entry + " " +
                       std::to_string(index) + "; " + std::to_string(count) +
                       (count == 1 ? " was" : " were") + " read before it\n");
}

bool emitCorner(ObjReader& r, const Corner& corner) {
    const std::vector<f32>* tables[] = {&r.positions, &r.texCoords, &r.normals};
    const i32 at[] = {0, kTexCoordAt, kNormalAt};
    f32 key[kReadFloats] = {};
    for (int slot = 0; slot < 3; ++slot) {
        if (!copyEntry(*tables[slot], corner, slot, key + at[slot])) {
            return refuseIndex(r, slot, corner.index[slot], tables[slot]->size() / 3);
        }
    }
    r.indices.push_back(vertexTableAdd(r.vertices, key, kReadFloats));
    return true;
}

// Counts what the face's corners name: the mesh has an attribute that some
// corner names, and a face some corner of which lacks it gets zeros.
void countNames(ObjReader& r, const Corner* corners) {
    bool texCoords = true;
    bool normals = true;
    for (int i = 0; i < 3; ++i) {
        r.hasTexCoords = r.hasTexCoords || corners[i].named[1];
        r.hasNormals = r.hasNormals || corners[i].named[2];
        texCoords = texCoords && corners[i].named[1];
        normals = normals && corners[i].named[2];
    }
    r.facesWithoutTexCoords += texCoords ? 0 : 1;
    r.facesWithoutNormals += normals ? 0 : 1;
    ++r.faces;
}

// An "f" line of fewer than three corners, such as a line cut short, makes
// no triangle.
void countShortFace(ObjReader& r, int corners) {
    if (r.shortFaces++ == 0) {
        r.firstShortFace = r.lineNumber;
        r.firstShortFaceCorners = corners;
    }
}

// A face some corner of which names no position (/, //, /5/5) makes no
// triangle, whatever the count of its corners: that corner makes no vertex.
void countPositionless(ObjReader& r) {
    if (r.positionlessFaces++ == 0) {
        r.firstPositionlessFace = r.lineNumber;
    }
}

// Notes the entry just read into the table of slot when it holds a number
// that is not finite.
void noteNotFinite(ObjReader& r, const LineScan& s, int slot, const std::vector<f32>& table) {
    if (!s.notFinite.empty()) {
        r.notFinite[slot].push_back({table.size() / 3, r.lineNumber, s.notFinite});
    }
}

// The entry of the table of slot that index names, when it holds a number
// that is not finite.
const ObjReader::NotFinite* notFiniteEntry(const ObjReader& r, int slot, i32 index) {
    const std::vector<f32>* tables[] = {&r.positions, &r.texCoords, &r.normals};
    const std::vector<ObjReader::NotFinite>& held = r.notFinite[slot];
    const f32* from = held.empty() ? nullptr : entry(*tables[slot], index);
    if (from == nullptr) {
        return nullptr;
    }
    std::size_t number = static_cast<std::size_t>(from - tables[slot]->data()) / 3 + 1;
    auto found = std::lower_bound(
        held.begin(), held.end(), number,
        [](const ObjReader::NotFinite& n, std::size_t wanted) { return n.entry < wanted; });
    return found != held.end() && found->entry == number ? &*found : nullptr;
}

// A triangle that names an entry holding a number that is not finite is
// refused, by the line of that number.
bool namesOnlyFinite(ObjReader& r, const LineScan& s) {
    bool noneHeld = r.notFinite[0].empty() && r.notFinite[1].empty() && r.notFinite[2].empty();
    for (int i = 0; !noneHeld && i < 3; ++i) {
        for (int slot = 0; slot < 3; ++slot) {
            const Corner& corner = s.corners[i];
            const ObjReader::NotFinite* held =
                corner.named[slot] ? notFiniteEntry(r, slot, corner.index[slot]) : nullptr;
            if (held != nullptr) {
                return fail(r, valueRefusal(held->text, " on line " + std::to_string(held->line)));
            }
        }
    }
    return true;
}

bool emitFace(ObjReader& r, const LineScan& s) {
    if (s.cornerCount < 3) {
        countShortFace(r, s.cornerCount);
        return true;
    }
    if (s.positionless) {
        countPositionless(r);
        return true;
    }
    if (s.cornerCount > 4) {
        return refuseFace(r, kPolygons, "more than 4");
    }
    if (s.cornerCount == 4) {
        return refuseFace(r, kQuads, "4");
    }
    if (!namesOnlyFinite(r, s)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!emitCorner(r, s.corners[i])) {
            return false;
        }
    }
    countNames(r, s.corners);
    return true;
}

// A "v" line may hold more than a position: x y z w, or x y z r g b.
void countLongPosition(ObjReader& r, int numbers) {
    if (r.longPositions++ == 0) {
        r.firstLongPosition = r.lineNumber;
        r.firstLongPositionNumbers = numbers;
    }
}

bool finishLine(ObjReader& r, const LineScan& s) {
    switch (s.mode) {
    case LineMode::Position:
        r.positions.insert(r.positions.end(), s.numbers, s.numbers + 3);
        noteNotFinite(r, s, 0, r.positions);
        if (s.taken > 3) {
            countLongPosition(r, s.taken);
        }
        return true;
    case LineMode::Normal:
        appendNormal(r, s.numbers);
        noteNotFinite(r, s, 2, r.normals);
        return true;
    case LineMode::TexCoord:
        r.texCoords.insert(r.texCoords.end(), s.numbers, s.numbers + 3);
        noteNotFinite(r, s, 1, r.texCoords);
        return true;
    case LineMode::Face:
        return emitFace(r, s);
    case LineMode::None:
        break;
    }
    return true;
}

// Where the line after the one that ends at end starts: a "\r\n" pair is
// one line break.
std::size_t nextLine(const char* text, std::size_t length, std::size_t end) {
    bool pair = end + 1 < length && text[end] == '\r' && text[end + 1] == '\n';
    return end + (pair ? 2 : 1);
}

// Whether a comment begins before line[end]: a '#' that ends a word.
bool commentBefore(const char* line, std::size_t end) {
    for (std::size_t i = 0; i < end; ++i) {
        i = isBlank(line[i]) ? i : wordEnd(line, i, end);
        if (i < end && line[i] == '#') {
            return true;
        }
    }
    return false;
}

// Whether line goes on in the next: its last character other than a blank
// is a '\' outside a comment, which then becomes a blank.
bool continueLine(std::vector<char>& line) {
    std::size_t last = line.size();
    while (last > 0 && isBlank(line[last - 1])) {
        --last;
    }
    if (last == 0 || line[last - 1] != '\\' || commentBefore(line.data(), last - 1)) {
        return false;
    }
    line[last - 1] = ' ';
    return true;
}

// The vertices hold only the attributes that some corner names, in place.
void narrowVertices(ObjReader& r) {
    r.vertexCount = vertexTableCount(r.vertices);
    r.vertexData = std::move(r.vertices.data);
    vertexTableClear(r.vertices);
    const i32 from[] = {0, r.hasTexCoords ? kTexCoordAt : -1, r.hasNormals ? kNormalAt : -1};
    std::size_t to = 0;
    for (std::size_t v = 0; v < r.vertexCount; ++v) {
        for (i32 at : from) {
            for (i32 i = 0; at >= 0 && i < 3; ++i) {
                r.vertexData[to++] =
                    r.vertexData[v * kReadFloats + static_cast<std::size_t>(at + i)];
            }
        }
    }
    r.vertexData.resize(to);
    r.vertexData.shrink_to_fit();
    r.floatsPerVertex = r.vertexCount == 0 ? 0 : static_cast<i32>(to / r.vertexCount);
}

// What the "v" line of n numbers holds beside its position.
std::string besidePosition(int n) {
    if (n == 4) {
        return "a weight (x y z w)";
    }
    return n == 6 ? "vertex colours (x y z r g b)" : std::to_string(n) + " numbers";
}

// Faces that name no texture coordinate or no normal, where others do.
void warnOfZeros(const ObjReader& r, std::size_t noTexCoords, std::size_t noNormals) {
    std::printf("Warning: %zu of %zu faces name no ", noTexCoords > 0 ? noTexCoords : noNormals,
                r.faces);
    if (noTexCoords > 0 && noNormals > 0) {
        std::printf("texture coordinate and %zu no normal", noNormals);
    } else {
        std::fputs(noTexCoords > 0 ? "texture coordinate" : "normal", stdout);
    }
    std::fputs(", which other corners name; zeros were written in its place\n", stdout);
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The mesh keeps no material, object or group of the file.
void warnOfNames(const ObjReader& r) {
    std::size_t materials = r.materialNames.size();
    std::size_t groups = r.groupNames.size();
    if (materials == 0 && groups == 0) {
        return;
    }
    std::string named;
    if (materials > 0) {
        named = counted(materials, "material", "materials") + " (usemtl)";
    }
    if (groups > 0) {
        named += (materials > 0 ? " and " : "") +
                 counted(groups, "object or group", "objects or groups") + " (o, g)";
    }
    bool one = materials + groups == 1;
    std::printf("Warning: %s that the file names %s left out: all faces were written as one "
                "mesh \"%s\" with the material \"%s\"\n",
                named.c_str(), one ? "was" : "were", kMeshName, kMaterialName);
}

// "f" lines of a kind that were left out, counted, the first named by its
// line (and what it holds).
void warnOfLeftOutFaces(std::size_t count, const char* kind, const std::string& first) {
    bool one = count == 1;
    std::printf("Warning: %s %s %s left out (%s%s)\n",
                counted(count, "\"f\" line", "\"f\" lines").c_str(), kind, one ? "was" : "were",
                one ? "" : "the first: ", first.c_str());
}

void warnOfLeftOutFaces(const ObjReader& r) {
    if (r.shortFaces > 0) {
        warnOfLeftOutFaces(
            r.shortFaces, "of fewer than three corners",
            "line " + std::to_string(r.firstShortFace) + " has " +
                counted(static_cast<std::size_t>(r.firstShortFaceCorners), "corner", "corners"));
    }
    if (r.positionlessFaces > 0) {
        warnOfLeftOutFaces(r.positionlessFaces, "with a corner that names no position",
                           "line " + std::to_string(r.firstPositionlessFace));
    }
}

void warnOfWhatWasLeft(const ObjReader& r) {
    if (r.longPositions == 1) {
        std::printf("Warning: the \"v\" line on line %zu holds more than a position: %s; only "
                    "x y z were read\n",
                    r.firstLongPosition, besidePosition(r.firstLongPositionNumbers).c_str());
    } else if (r.longPositions > 1) {
        std::printf("Warning: %zu \"v\" lines hold more than a position, the first (line %zu) "
                    "holds %s; only x y z were read\n",
                    r.longPositions, r.firstLongPosition,
                    besidePosition(r.firstLongPositionNumbers).c_str());
    }
    warnOfLeftOutFaces(r);
    std::size_t noTexCoords = r.hasTexCoords ? r.facesWithoutTexCoords : 0;
    std::size_t noNormals = r.hasNormals ? r.facesWithoutNormals : 0;
    if (noTexCoords > 0 || noNormals > 0) {
        warnOfZeros(r, noTexCoords, noNormals);
    }
    warnOfNames(r);
}

bool parseLine(ObjReader& r) {
    std::size_t length = r.line.size();
    r.line.push_back('\n');
    bool read = parseObjLine(r, r.line.data(), length);
    r.line.clear();
    return read;
}

} // namespace

bool parseObjLine(ObjReader& reader, char* line, std::size_t length) {
    line[length] = '\n';
    std::size_t i = 0;
    while (i < length && isBlank(line[i])) {
        ++i;
    }
    std::size_t wordStart = i;
    while (i < length && !isBlank(line[i]) && line[i] != '#') {
        ++i;
    }
    std::string word(line + wordStart, i - wordStart);
    reader.anyStatement = reader.anyStatement || isStatement(word);
    LineScan scan;
    scan.mode = modeOf(word);
    if (scan.mode == LineMode::None) {
        countNamesOf(reader, word, restOfLine(line, i, length));
        return true;
    }
    while (i < length && isBlank(line[i])) {
        ++i;
    }
    while (i < length && line[i] != '#') {
        std::size_t end = wordEnd(line, i, length);
        if (!takeWord(reader, scan, std::string_view(line + i, end - i))) {
            return false;
        }
        for (i = end; i < length && isBlank(line[i]); ++i) {
        }
    }
    return finishLine(reader, scan);
}

bool readObj(ObjReader& reader, const char* text, std::size_t length) {
    reader.line.clear();
    reader.lineNumber = 1;
    std::size_t lineNumber = 1;
    std::size_t start = 0;
    while (start < length) {
        std::size_t end = start;
        while (end < length && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        reader.line.insert(reader.line.end(), text + start, text + end);
        start = nextLine(text, length, end);
        ++lineNumber;
        if (continueLine(reader.line) && start < length) {
            continue; // a '\' that ends the text goes on into nothing
        }
        if (!parseLine(reader)) {
            return false;
        }
        reader.lineNumber = lineNumber;
    }
    // A text of no statement, such as a link file that stands in for a model
    // not yet fetched or a web page saved in its place, is no model.
    if (!reader.anyStatement) {
        return fail(reader, kNoObj);
    }
    narrowVertices(reader);
    warnOfWhatWasLeft(reader);
    return true;
}

void writeObjModel(const ObjReader& reader, PwnWriter& writer, NodeRecord& root) {
    MaterialRecord material;
    material.name = kMaterialName;
    material.hasAmbient = material.hasDiffuse = material.hasSpecular = true;
    const f32 ambient[3] = {0.0f, 0.1f, 0.2f};
    const f32 diffuse[3] = {0.5f, 0.7f, 0.9f};
    const f32 specular[3] = {0.9f, 1.0f, 1.0f};
    std::memcpy(material.ambient, ambient, sizeof ambient);
    std::memcpy(material.diffuse, diffuse, sizeof diffuse);
    std::memcpy(material.specular, specular, sizeof specular);
    material.hasShininess = material.hasEmissive = material.hasSpecularLevel = true;
    material.shininess = 3.0f;
    material.emissive = 0.25f;
    material.specularLevel = 1.0f;
    writeMaterial(writer, material);

    MeshRecord mesh;
    mesh.name = kMeshName;
    mesh.materialName = kMaterialName;
    mesh.attributes.push_back({"Vertex", 0, 3});
    if (reader.hasTexCoords) {
        mesh.attributes.push_back({"TexCoord", 3, 3});
    }
    if (reader.hasNormals) {
        mesh.attributes.push_back({"Normal", reader.hasTexCoords ? 6u : 3u, 3});
    }
    mesh.indices = reader.indices.data();
    mesh.indexCount = static_cast<u32>(reader.indices.size());
    mesh.triangleCount = mesh.indexCount / 3;
    mesh.vertices = reader.vertexData.data();
    mesh.vertexCount = reader.vertexCount;
    mesh.floatsPerVertex = static_cast<u32>(reader.floatsPerVertex);
    writeMesh(writer, mesh);

    root.addChild().name = kMeshName;
}
