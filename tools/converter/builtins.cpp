#include "tools/converter/builtins.h"

#include "tools/converter/binding.h"
#include "tools/converter/numbers.h"
#include "tools/converter/trace.h"
#include "tools/converter/transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_set>

namespace {

const char kNoIndexArray[] = "Couldn't find index array for mesh\n";
const char kNoTriangleCount[] = "The triangles have no triangle count\n";
const char kNegativeTriangleCount[] = "The triangles' count is below 0\n";
const char kBadInput[] = "An input has no semantic or source\n";
const char kNoInputs[] = "The triangles have no usable inputs\n";
const char kNoSource[] = "No source for array\n";
const char kBadAccessor[] = "A source has no accessor with stride and count\n";
const char kBadAccessorOffset[] = "An accessor's offset is below 0\n";
const char kNoArray[] = "Array not found\n";
const char kShortArray[] = "An array holds fewer numbers than its accessor counts\n";
const char kShortArrayPastOffset[] =
    "An array holds fewer numbers than its accessor counts from its offset on\n";
const char kIndexPerInput[] = "The index list does not match the inputs\n";
const char kIndexRange[] = "An index lies outside its source\n";
const char kBadOffset[] = "An input's offset is not a whole number of 0 or more\n";
const char kOffsetPastList[] = "An input's offset lies past the end of the index list\n";
const char kBadNodes[] = "Error parsing nodes\n";
const char kBadMaterial[] = "Error writing material\n";

constexpr f32 kDegreesToRadians = 3.14159265358979f / 180.0f;

const char* const kSemantics[] = {"BINORMAL", "COLOR",  "NORMAL", "TANGENT",
                                  "TEXCOORD", "VERTEX", "WEIGHT"};

std::optional<i32> toInt(std::string_view value) {
    return parseInt(value.data(), static_cast<i32>(value.size()));
}

bool refuse(RuleEngine& e, const std::string& message) {
    ruleFailure(e, message);
    return false;
}

bool knownSemantic(const std::string& semantic) {
    for (const char* s : kSemantics) {
        if (semantic == s) {
            return true;
        }
    }
    return false;
}

// One input of a triangles element, or of the <vertices> its VERTEX input
// names, resolved to its numbers.
struct MeshInput {
    std::string semantic; // the attribute it gives: a <vertices>' POSITION gives "VERTEX"
    bool used = false;
    std::size_t slot = 0;   // the <input> of the triangles whose index it takes
    std::size_t offset = 0; // of that index within a corner
    i32 stride = 0;
    i32 count = 0;
    std::vector<f32> numbers;
    // Where the numbers were read, for a message: the float array, the value
    // the accessor reads first and the accessor's stride; and whether some
    // number is not finite.
    const GatheredElements* array = nullptr;
    std::size_t first = 0;
    i32 arrayStride = 0;
    bool allFinite = true;
};

// The first of count values that is not finite, if any.
std::optional<std::size_t> firstNotFinite(const f32* values, std::size_t count) {
    const f32* found =
        std::find_if(values, values + count, [](f32 v) { return !std::isfinite(v); });
    return found == values + count ? std::nullopt : std::optional(found - values);
}

// Where value i of list stands, for a message: its line and element, and what
// holds the list ("the geometry Box").
std::string whereShown(const RuleEngine& e, const GatheredElements& list, std::size_t i,
                       const std::string& of) {
    return valueShown(e, list, i).substr(list.value(i).size()) + " of " + of + ",";
}

// The refusal of value i of list, a number that is not finite or a word that
// is not one number, of what holds the list.
std::string notFiniteRefusal(const RuleEngine& e, const GatheredElements& list, std::size_t i,
                             const std::string& of) {
    return valueRefusal(list.value(i), whereShown(e, list, i, of));
}

// The whole number that the attribute of an element of the geometry holds;
// nothing, with the run stopped, for a word that is not one.
std::optional<i32> wholeAttribute(RuleEngine& e, const GatheredAttribute& attribute,
                                  const std::string& element, const std::string& geometry) {
    std::optional<i32> value = toInt(attribute.value);
    if (!value) {
        std::string line = attribute.at < 0
                               ? ""
                               : " on line " + std::to_string(e.markup.lineAt(attribute.at)) + ",";
        refuse(e, wholeNumberRefusal(attribute.value, line + " in the attribute " +
                                                          lastComponent(attribute.id) + " of " +
                                                          element + " of the geometry " + geometry +
                                                          (line.empty() ? "" : ",")));
    }
    return value;
}

// The child of the mesh record of a tag whose id the reference ("#id") names.
const TagRecord* namedChild(const RuleEngine& e, const TagRecord& mesh, const char* tag,
                            const std::string& reference) {
    return childWithId(e, tag, reference.empty() ? reference : reference.substr(1), &mesh);
}

// The count x stride numbers of the source's array that its accessor reads,
// from the accessor's offset on.
bool readSource(RuleEngine& e, const std::string& geometry, const TagRecord& source,
                MeshInput& input) {
    const TagRecord* accessor = childTag("accessor", &source, 0);
    const GatheredAttribute* stride = accessor ? childAttribute("stride", accessor) : nullptr;
    const GatheredAttribute* count = accessor ? childAttribute("count", accessor) : nullptr;
    if (stride == nullptr || count == nullptr || stride->value.empty() || count->value.empty()) {
        return refuse(e, kBadAccessor);
    }
    // The offset, when given, the stride and the count, each a whole number.
    const GatheredAttribute* attributes[] = {childAttribute("offset", accessor), stride, count};
    i32 values[] = {0, 0, 0};
    for (std::size_t k = 0; k < std::size(attributes); ++k) {
        if (attributes[k] != nullptr && !attributes[k]->value.empty()) {
            std::optional<i32> value = wholeAttribute(e, *attributes[k], "an <accessor>", geometry);
            if (!value) {
                return false;
            }
            values[k] = *value;
        }
    }
    i32 first = values[0];
    input.stride = values[1];
    input.count = values[2];
    if (input.stride <= 0 || input.count < 0) {
        return refuse(e, kBadAccessor);
    }
    if (first < 0) {
        return refuse(e, kBadAccessorOffset);
    }
    const TagRecord* array = childTag("float_array", &source, 0);
    const GatheredElements* numbers = array ? childElements("numbers", array) : nullptr;
    if (numbers == nullptr) {
        return refuse(e, kNoArray);
    }
    u64 needed = static_cast<u64>(input.stride) * static_cast<u64>(input.count);
    if (numbers->size() < static_cast<u64>(first) + needed) {
        return refuse(e, first == 0 ? kShortArray : kShortArrayPastOffset);
    }
    input.numbers.resize(needed);
    elementsToFloats(*numbers, input.numbers.data(), needed, static_cast<std::size_t>(first));
    input.array = numbers;
    input.first = static_cast<std::size_t>(first);
    input.arrayStride = input.stride;
    input.allFinite = !firstNotFinite(input.numbers.data(), needed);
    return true;
}

// An input whose semantic an earlier input of the triangles has: the mesh
// keeps one attribute of each name, so only the first can ever be bound.
bool repeatsSemantic(const std::vector<MeshInput>& earlier, const std::string& semantic) {
    return std::any_of(earlier.begin(), earlier.end(), [&](const MeshInput& input) {
        return input.used && input.semantic == semantic;
    });
}

// The semantic and source attributes of an input record.
bool inputAttributes(RuleEngine& e, const TagRecord& record, std::string& semantic,
                     std::string& source) {
    const GatheredAttribute* s = childAttribute("semantic", &record);
    const GatheredAttribute* from = childAttribute("source", &record);
    if (s == nullptr || from == nullptr || s->value.empty() || from->value.empty()) {
        return refuse(e, kBadInput);
    }
    semantic = s->value;
    source = from->value;
    return true;
}

// Appends the input, reading the source of the mesh record that reference
// names when the input is known and the first of its semantic; name is the
// mesh's, for warnings.
bool addInput(RuleEngine& e, const std::string& name, const TagRecord& mesh, bool known,
              MeshInput input, const std::string& reference, std::vector<MeshInput>& inputs) {
    if (!known) {
        tracePrint("Unrecognized semantic: %s\n", input.semantic.c_str());
    } else if (repeatsSemantic(inputs, input.semantic)) {
        std::printf("Warning: mesh %s: a further %s input was left out (only the first input "
                    "of a semantic is kept)\n",
                    name.c_str(), input.semantic.c_str());
    } else {
        const TagRecord* source = namedChild(e, mesh, "source", reference);
        if (source == nullptr) {
            return refuse(e, kNoSource);
        }
        input.used = true;
        if (!readSource(e, name, *source, input)) {
            return false;
        }
    }
    inputs.push_back(std::move(input));
    return true;
}

// Positions of fewer than three coordinates (an accessor of X and Y) lie
// where the missing ones are 0: the engine draws three.
void placeInSpace(MeshInput& input) {
    constexpr i32 kCoordinates = 3;
    if (!input.used || input.stride >= kCoordinates) {
        return;
    }
    std::vector<f32> placed(static_cast<std::size_t>(input.count) * kCoordinates, 0.0f);
    for (std::size_t k = 0; k < static_cast<std::size_t>(input.count); ++k) {
        std::copy_n(&input.numbers[k * static_cast<std::size_t>(input.stride)], input.stride,
                    &placed[k * kCoordinates]);
    }
    input.numbers = std::move(placed);
    input.stride = kCoordinates;
}

// The <vertices> a VERTEX input names; a mesh holds one, which a reference
// to no id of the mesh's stands for, with a warning.
const TagRecord* verticesOf(const RuleEngine& e, const TagRecord& mesh, const std::string& name,
                            const std::string& reference) {
    const TagRecord* vertices = namedChild(e, mesh, "vertices", reference);
    if (vertices != nullptr) {
        return vertices;
    }
    vertices = firstChild(e, "vertices", &mesh);
    if (vertices != nullptr) {
        std::printf("Warning: mesh %s: the VERTEX input's source %s names no <vertices>; the "
                    "mesh's <vertices> was read\n",
                    name.c_str(), reference.c_str());
    }
    return vertices;
}

// Every input of the <vertices> that a VERTEX input at slot names, each
// taking that input's index; its POSITION is the position.
bool addVertices(RuleEngine& e, const std::string& name, const TagRecord& mesh, std::size_t slot,
                 const std::string& reference, std::vector<MeshInput>& inputs) {
    const TagRecord* vertices = verticesOf(e, mesh, name, reference);
    if (vertices == nullptr) {
        return refuse(e, kNoSource);
    }
    bool position = false;
    for (const TagRecord* record : childTags("input", vertices)) {
        MeshInput input;
        input.slot = slot;
        std::string source;
        if (!inputAttributes(e, *record, input.semantic, source)) {
            return false;
        }
        bool known = input.semantic != "VERTEX" && knownSemantic(input.semantic);
        if (input.semantic == "POSITION") {
            input.semantic = "VERTEX";
            known = position = true;
        }
        if (!addInput(e, name, mesh, known, std::move(input), source, inputs)) {
            return false;
        }
        if (inputs.back().semantic == "VERTEX") {
            placeInSpace(inputs.back());
        }
    }
    if (!position) {
        return refuse(e, "The <vertices> of mesh " + name + " has no POSITION input\n");
    }
    return true;
}

// One input of the triangles record at slot, after the earlier ones; name is
// the mesh's, for warnings.
bool readInput(RuleEngine& e, const std::string& name, const TagRecord& record, std::size_t slot,
               std::vector<MeshInput>& inputs) {
    MeshInput input;
    input.slot = slot;
    std::string source;
    if (!inputAttributes(e, record, input.semantic, source)) {
        return false;
    }
    const TagRecord& mesh = *record.parent->parent; // input, triangles, mesh
    if (input.semantic == "VERTEX" && !repeatsSemantic(inputs, "VERTEX")) {
        return addVertices(e, name, mesh, slot, source, inputs);
    }
    bool known = knownSemantic(input.semantic);
    return addInput(e, name, mesh, known, std::move(input), source, inputs);
}

// How many indices a corner holds: one more than the largest offset.
std::size_t indicesPerCorner(const std::vector<MeshInput>& inputs) {
    std::size_t largest = 0;
    for (const MeshInput& input : inputs) {
        largest = std::max(largest, input.offset);
    }
    return largest + 1;
}

// The offset attribute of an input: false for anything but digits.
bool readOffset(const std::string& text, std::size_t& offset) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    constexpr std::size_t kLargest = std::size_t(1) << 40; // past any index list
    offset = 0;
    for (char c : text) {
        offset = std::min(offset * 10 + static_cast<std::size_t>(c - '0'), kLargest);
    }
    return true;
}

// Each input takes the index at the offset of its <input> of the triangles
// within a corner. A document whose inputs carry no offsets is read as the
// inputs stand, one index each.
bool readOffsets(RuleEngine& e, const std::string& mesh, const TagRecord& triangles,
                 std::vector<MeshInput>& inputs) {
    std::vector<std::size_t> offsets;
    bool missing = false;
    for (const TagRecord* record : childTags("input", &triangles)) {
        const GatheredAttribute* offset = childAttribute("offset", record);
        offsets.push_back(offsets.size());
        if (offset == nullptr || offset->value.empty()) {
            missing = true;
        } else if (!readOffset(offset->value, offsets.back())) {
            return refuse(e, kBadOffset);
        }
    }
    if (missing) {
        std::printf("Warning: mesh %s: an input has no offset, so each input takes one index of "
                    "a corner in turn\n",
                    mesh.c_str());
    }
    for (MeshInput& input : inputs) {
        input.offset = missing ? input.slot : offsets[input.slot];
    }
    return true;
}

// The corner indices of every whole triangle of the list, perCorner a
// corner, checked against the inputs used. A list of more or fewer
// triangles than the count says is taken as it stands, with a warning.
bool readIndices(RuleEngine& e, const std::string& mesh, const GatheredElements& list,
                 i32 triangles, std::size_t perCorner, const std::vector<MeshInput>& inputs,
                 std::vector<i32>& out) {
    std::size_t length = list.size();
    if (triangles == 0 || length % static_cast<u32>(triangles) != 0) {
        tracePrint("The number of indices doesn't match the triangle count (tris: %d, indices: "
                   "%d)\n",
                   triangles, static_cast<i32>(length));
    }
    if (length != 0 && perCorner > length) {
        return refuse(e, kOffsetPastList);
    }
    if (length % perCorner != 0) {
        return refuse(e, kIndexPerInput);
    }
    std::size_t corners = length / perCorner;
    if (corners / 3 != static_cast<std::size_t>(triangles)) {
        std::printf("Warning: mesh %s: the index list holds %zu triangles, the count says %d\n",
                    mesh.c_str(), corners / 3, triangles);
    }
    if (corners % 3 != 0) {
        std::printf("Warning: mesh %s: the index list ends inside a triangle, whose corners were "
                    "left out\n",
                    mesh.c_str());
    }
    out.resize(corners / 3 * 3 * perCorner);
    if (std::optional<std::size_t> k = elementsToInts(list, out.data(), out.size())) {
        return refuse(
            e, wholeNumberRefusal(list.value(*k), whereShown(e, list, *k, "the geometry " + mesh)));
    }
    for (std::size_t corner = 0; corner < out.size(); corner += perCorner) {
        for (const MeshInput& input : inputs) {
            i32 index = out[corner + input.offset];
            if (input.used && (index < 0 || index >= input.count)) {
                return refuse(e, kIndexRange);
            }
        }
    }
    return true;
}

// Refuses a mesh a corner of which takes a number that is not finite, by the
// line and element of that number; numbers that no corner takes are not read
// into the model.
bool takesOnlyFinite(RuleEngine& e, const std::string& geometry, std::size_t perCorner,
                     const std::vector<MeshInput>& inputs, const std::vector<i32>& indices) {
    for (const MeshInput& input : inputs) {
        for (std::size_t corner = 0; !input.allFinite && corner < indices.size();
             corner += perCorner) {
            std::size_t entry = static_cast<std::size_t>(indices[corner + input.offset]);
            std::optional<std::size_t> k =
                firstNotFinite(&input.numbers[entry * static_cast<std::size_t>(input.stride)],
                               static_cast<std::size_t>(input.arrayStride));
            if (k) {
                std::size_t value =
                    input.first + entry * static_cast<std::size_t>(input.arrayStride) + *k;
                return refuse(e,
                              notFiniteRefusal(e, *input.array, value, "the geometry " + geometry));
            }
        }
    }
    return true;
}

void buildMesh(RuleEngine& e, MeshRecord mesh, std::size_t perCorner,
               const std::vector<MeshInput>& inputs, const std::vector<i32>& indices) {
    u32 floats = 0;
    for (const MeshInput& input : inputs) {
        if (input.used) {
            mesh.attributes.push_back({input.semantic, floats, static_cast<u32>(input.stride)});
            floats += static_cast<u32>(input.stride);
        }
    }
    tracePrint("Stride: %d\n", static_cast<i32>(floats));
    std::vector<f32> key(floats);
    std::vector<u32> table;
    table.reserve(indices.size() / perCorner);
    for (std::size_t corner = 0; corner < indices.size(); corner += perCorner) {
        u32 at = 0;
        for (const MeshInput& input : inputs) {
            if (!input.used) {
                continue;
            }
            std::size_t index = static_cast<std::size_t>(indices[corner + input.offset]);
            const f32* from = &input.numbers[index * static_cast<u32>(input.stride)];
            std::memcpy(&key[at], from, static_cast<std::size_t>(input.stride) * sizeof(f32));
            at += static_cast<u32>(input.stride);
        }
        table.push_back(vertexTableAdd(e.vertices, key.data(), static_cast<i32>(floats)));
    }
    tracePrint("# indices: %d\n", static_cast<i32>(table.size()));
    tracePrint("# entries: %d\n", static_cast<i32>(vertexTableCount(e.vertices)));
    mesh.indices = table.data();
    mesh.indexCount = static_cast<u32>(table.size());
    mesh.vertices = e.vertices.data.data();
    mesh.vertexCount = vertexTableCount(e.vertices);
    mesh.floatsPerVertex = floats;
    writeMesh(*e.writer, mesh);
    vertexTableClear(e.vertices);
}

// A mesh is named by its geometry's own name; by the geometry's id when the
// geometry has no name, or when an earlier mesh took the name and not the id;
// with neither, by a name that no mesh has.
std::string meshName(const PwnWriter& writer, const std::string& name, const std::string& id) {
    bool useId =
        !id.empty() &&
        (name.empty() || (writer.meshIndex.count(name) != 0 && writer.meshIndex.count(id) == 0));
    if (useId) {
        return id;
    }
    if (!name.empty()) {
        return name;
    }
    for (u32 k = 1;; ++k) {
        std::string free = "geometry" + std::to_string(k);
        if (writer.meshIndex.count(free) == 0) {
            return free;
        }
    }
}

// The last non-empty attribute gathered under the given last component from
// the opening tag of the element its rule ran over (not from an element
// inside it).
std::optional<std::string> lastOwn(const RuleEngine& e, const char* component) {
    std::optional<std::string> value;
    for (const auto& a : e.store.attributes) {
        if (a->inOpeningTag && lastComponent(a->id) == component && !a->value.empty()) {
            value = a->value;
        }
    }
    return value;
}

std::vector<TagRecord*> gatheredTags(const RuleEngine& e, const char* path) {
    std::vector<TagRecord*> found;
    std::size_t from = 0;
    while (TagRecord* record = findGatheredTag(e, path, from, &from)) {
        found.push_back(record);
        ++from;
    }
    return found;
}

// The faces other than <triangles> that the rules gather, by tag name (older
// rule programs gather <polylist> and <polygons> together as "poly"). Lines
// hold no face.
struct OtherFaces {
    const char* tag;
    const char* shown;
    bool faces;
};
const OtherFaces kOtherFaces[] = {
    {"polylist", "<polylist>", true},
    {"polygons", "<polygons>", true},
    {"poly", "<polylist> or <polygons>", true},
    {"tristrips", "<tristrips>", true},
    {"trifans", "<trifans>", true},
    {"lines", "<lines>", false},
};

// The indices of the <p> of a <triangles> or <polylist>, when it has one.
const GatheredElements* indexList(const TagRecord& part) {
    const TagRecord* p = childTag("p", &part, 0);
    return p != nullptr ? childElements("index_array", p) : nullptr;
}

// The corner counts of a <polylist>'s polygons (its <vcount>), when it has
// any.
const GatheredElements* polygonSizes(const TagRecord& polylist) {
    const TagRecord* vcount = childTag("vcount", &polylist, 0);
    const GatheredElements* counts = vcount != nullptr ? childElements("vcount", vcount) : nullptr;
    return counts != nullptr && counts->size() != 0 ? counts : nullptr;
}

// A <polylist> whose <p> holds indices but that counts no polygon's corners
// (an empty <vcount>, or none): its polygons' sizes are not known.
bool unsized(const TagRecord* polylist) {
    const GatheredElements* list = indexList(*polylist);
    return polygonSizes(*polylist) == nullptr && list != nullptr && list->size() != 0;
}

// A <polylist> whose every polygon is a triangle (each <vcount> 3) reads as
// a <triangles>; one without a polygon does so unless it holds indices.
bool holdsTrianglesOnly(const TagRecord& polylist) {
    const GatheredElements* counts = polygonSizes(polylist);
    if (counts == nullptr) {
        return !unsized(&polylist);
    }
    for (std::size_t i = 0; i < counts->size(); ++i) {
        if (toInt(counts->value(i)) != 3) {
            return false;
        }
    }
    return true;
}

// How many elements of the kind the rules gathered that are not read as
// triangles.
std::size_t unreadCount(const RuleEngine& e, const OtherFaces& kind) {
    std::vector<TagRecord*> found = gatheredTags(e, kind.tag);
    if (std::strcmp(kind.tag, "polylist") != 0) {
        return found.size();
    }
    return static_cast<std::size_t>(std::count_if(
        found.begin(), found.end(), [](const TagRecord* p) { return !holdsTrianglesOnly(*p); }));
}

// How many elements of faces not read the rules gathered, and of lines when
// lines is set.
std::size_t otherFaceCount(const RuleEngine& e, bool lines) {
    std::size_t count = 0;
    for (const OtherFaces& kind : kOtherFaces) {
        count += kind.faces || lines ? unreadCount(e, kind) : 0;
    }
    return count;
}

// Polygons, strips, fans and lines beside a mesh's triangles are not read.
void warnOfOtherPrimitives(const RuleEngine& e, const std::string& mesh) {
    std::size_t skipped = otherFaceCount(e, true);
    if (skipped > 0) {
        std::printf("Warning: mesh %s: %zu elements other than <triangles> were not converted\n",
                    mesh.c_str(), skipped);
    }
}

// Every element of COLLADA's whose name begins with name, in text order.
std::vector<const MarkupElement*> elementsNamed(const RuleEngine& e, const std::string& name) {
    std::vector<const MarkupElement*> found;
    std::vector<std::pair<i32, i32>> ranges{{0, e.length}};
    while (!ranges.empty()) {
        auto [from, end] = ranges.back();
        ranges.pop_back();
        if (const MarkupElement* element = e.markup.shallowest(name, from, end)) {
            found.push_back(element);
            ranges.emplace_back(from, element->open);
            ranges.emplace_back(element->open + 1, end);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const MarkupElement* a, const MarkupElement* b) { return a->open < b->open; });
    return found;
}

// The <visual_scene> that <scene><instance_visual_scene url="#id"/> names;
// null when there is none.
const MarkupElement* placedScene(const RuleEngine& e) {
    const MarkupElement* scene = e.markup.shallowest("scene", 0, e.length);
    const MarkupElement* instance =
        scene == nullptr
            ? nullptr
            : e.markup.shallowest("instance_visual_scene", scene->open + 1,
                                  scene->contentEnd < 0 ? e.length : scene->contentEnd);
    std::string id =
        localId(e, instance == nullptr ? std::string()
                                       : tagAttribute(e, instance->open, "url").value_or(""));
    for (const MarkupElement* v : elementsNamed(e, "visual_scene")) {
        if (!id.empty() && tagAttribute(e, v->open, "id") == id) {
            return v;
        }
    }
    return nullptr;
}

// The ids of the document's nodes, and the ids that assimp finds a node by
// for an <instance_node>: those of the nodes of <library_nodes> that no node
// holds, and the ids and names of the nodes of the visual scene placed.
struct NodeIds {
    std::unordered_set<std::string> all, foundByAssimp;
};

NodeIds nodeIds(const RuleEngine& e) {
    std::vector<const MarkupElement*> nodes = elementsNamed(e, "node");
    // Calls f for each node inside outer (directly inside it, when directly).
    auto eachInside = [&](const MarkupElement& outer, bool directly, auto f) {
        auto first = std::upper_bound(nodes.begin(), nodes.end(), outer.open,
                                      [](i32 at, const MarkupElement* n) { return at < n->open; });
        for (auto n = first;
             n != nodes.end() && (outer.contentEnd < 0 || (*n)->open < outer.contentEnd); ++n) {
            if (!directly || (*n)->depth == outer.depth + 1) {
                f(**n);
            }
        }
    };
    NodeIds ids;
    auto add = [&](std::unordered_set<std::string>& to, const MarkupElement& node,
                   const char* name) {
        if (std::optional<std::string> value = tagAttribute(e, node.open, name)) {
            to.insert(*value);
        }
    };
    for (const MarkupElement* node : nodes) {
        add(ids.all, *node, "id");
    }
    for (const MarkupElement* library : elementsNamed(e, "library_nodes")) {
        eachInside(*library, true,
                   [&](const MarkupElement& n) { add(ids.foundByAssimp, n, "id"); });
    }
    if (const MarkupElement* scene = placedScene(e)) {
        eachInside(*scene, false, [&](const MarkupElement& n) {
            add(ids.foundByAssimp, n, "id");
            add(ids.foundByAssimp, n, "name");
        });
    }
    return ids;
}

// The url of the first <instance_node> that names a node of the document that
// assimp does not find (see NodeIds), so that neither way through assimp
// places what it leads to; empty when there is none.
std::string instanceAssimpLoses(const RuleEngine& e) {
    std::vector<const MarkupElement*> instances = elementsNamed(e, "instance_node");
    if (instances.empty()) {
        return std::string();
    }
    NodeIds ids = nodeIds(e);
    for (const MarkupElement* instance : instances) {
        std::string url = tagAttribute(e, instance->open, "url").value_or("");
        std::string id = localId(e, url);
        if (!id.empty() && ids.all.count(id) != 0 && ids.foundByAssimp.count(id) == 0) {
            return url;
        }
    }
    return std::string();
}

// What neither way through assimp places of this document, as the end of the
// sentence that names them: assimp places no mesh through a <morph>, nor what
// an <instance_node> leads to whose node it does not find; empty when the
// document holds neither.
std::string lostThroughAssimp(const RuleEngine& e) {
    std::string lost;
    if (e.markup.shallowest("morph", 0, e.length) != nullptr) {
        lost = "this document holds a <morph>, and assimp places no mesh through a morph "
               "controller";
    }
    std::string url = instanceAssimpLoses(e);
    if (!url.empty()) {
        lost += (lost.empty() ? "" : "; ") +
                ("assimp finds no node that <instance_node url=\"" + url +
                 "\"> names (it looks only among the nodes of <library_nodes> that no node "
                 "holds and the nodes of the visual scene placed), so it places nothing that this "
                 "instance leads to");
    }
    return lost.empty() ? lost : "; but neither way places all of the model: " + lost;
}

// The ways on through assimp for faces that are not read. Its COLLADA export
// keeps the materials and nodes, but writes a mesh that a skin deforms under
// its skin controller, which is not read: in a document with a <skin> the way
// through OBJ, which places every mesh that assimp places, comes first. What
// assimp places by neither way is said after both.
std::string assimpRoutes(const RuleEngine& e) {
    const std::string dae = "assimp export in.dae out.dae -tri, then Meshwright out.dae out.pwn "
                            "(the materials and nodes are kept";
    const std::string obj = std::string("go through OBJ: ") + kAssimpObjRoute;
    if (e.markup.shallowest("skin", 0, e.length) == nullptr) {
        return "with assimp: " + dae + "), or " + obj + lostThroughAssimp(e);
    }
    return obj + ", or with assimp's COLLADA export: " + dae +
           ", but this document holds a <skin>: assimp writes a mesh that a skin deforms under "
           "its skin controller, which Meshwright does not read, so no node places it unless "
           "one is named like it)" +
           lostThroughAssimp(e);
}

// Stops the run for a geometry whose faces lie in elements that are not
// read, saying which.
bool refuseUnreadFaces(RuleEngine& e, const std::string& geometry) {
    std::vector<TagRecord*> polylists = gatheredTags(e, "polylist");
    if (std::any_of(polylists.begin(), polylists.end(), unsized)) {
        return refuse(e, kNoIndexArray + ("The geometry " + geometry +
                                          " has a <polylist> whose <vcount> is empty or missing, "
                                          "so the sizes of its polygons are not known: export the "
                                          "model again\n"));
    }
    std::string held;
    for (const OtherFaces& kind : kOtherFaces) {
        if (unreadCount(e, kind) > 0) {
            held += (held.empty() ? "" : ", ") + std::string(kind.shown);
        }
    }
    return refuse(e, kNoIndexArray + ("The geometry " + geometry + " holds " + held) +
                         " in place of <triangles>: triangulate the model first (most exporters "
                         "have an option), or " +
                         assimpRoutes(e) + withoutPrefixFirst(e) + "\n");
}

// A geometry that gives no mesh: a node that places it places nothing. Said
// with what it holds (a <spline> or a <convex_mesh> holds no <mesh>), unless
// each of its elements of triangles was already said to hold none.
void leaveOut(RuleEngine& e, const std::string& geometry, const std::string& id, bool said) {
    if (!id.empty()) {
        e.writer->emptyGeometries.insert(id);
    }
    if (findGatheredTag(e, "mesh") == nullptr) {
        std::printf("Warning: the geometry %s holds no <mesh>; it was left out\n",
                    geometry.c_str());
    } else if (otherFaceCount(e, true) > 0) {
        std::printf("Warning: the geometry %s holds lines and no triangles; it was left out\n",
                    geometry.c_str());
    } else if (!said) {
        std::printf("Warning: the geometry %s holds neither triangles nor lines; it was left out\n",
                    geometry.c_str());
    }
}

// True, with a warning that says what it holds, for a <triangles> (or a
// <polylist> of triangles) without an index: an empty <p>, or none and a
// count of 0 or none.
bool holdsNoTriangles(const TagRecord& part, const std::string& geometry) {
    const GatheredAttribute* count = childAttribute("count", &part);
    const GatheredElements* list = indexList(part);
    bool counted = count != nullptr && !count->value.empty();
    if (list != nullptr ? list->size() != 0 : counted && toInt(count->value) != 0) {
        return false;
    }
    std::string held = counted ? "count " + count->value : std::string("no count");
    held += list != nullptr ? " and an empty <p>" : " and no <p>";
    std::printf("Warning: mesh %s: a <%s> holds no triangles (%s); it was left out\n",
                geometry.c_str(), lastComponent(part.id).c_str(), held.c_str());
    return true;
}

// Each element with where it stands in the document: where its <p> starts,
// or for one without a <p> where the element before it stands.
std::vector<std::pair<i32, TagRecord*>> placed(const std::vector<TagRecord*>& parts) {
    std::vector<std::pair<i32, TagRecord*>> out;
    i32 at = -1;
    for (TagRecord* part : parts) {
        const GatheredElements* list = indexList(*part);
        at = list != nullptr ? list->start : at;
        out.emplace_back(at, part);
    }
    return out;
}

// The elements read as triangles, in document order: every <triangles>, and
// every <polylist> of triangles only.
std::vector<TagRecord*> triangleParts(const RuleEngine& e) {
    std::vector<TagRecord*> polylists = gatheredTags(e, "polylist");
    polylists.erase(std::remove_if(polylists.begin(), polylists.end(),
                                   [](const TagRecord* p) { return !holdsTrianglesOnly(*p); }),
                    polylists.end());
    std::vector<std::pair<i32, TagRecord*>> triangles = placed(gatheredTags(e, "triangles"));
    std::vector<std::pair<i32, TagRecord*>> others = placed(polylists);
    std::vector<std::pair<i32, TagRecord*>> merged;
    std::merge(triangles.begin(), triangles.end(), others.begin(), others.end(),
               std::back_inserter(merged),
               [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TagRecord*> parts;
    for (const auto& m : merged) {
        parts.push_back(m.second);
    }
    return parts;
}

// One <triangles> element of a mesh (or a <polylist> of triangles): its
// count, material, inputs and index list, written as one mesh under mesh's
// name.
bool assemblePart(RuleEngine& e, const TagRecord& triangles, const std::string& geometry,
                  MeshRecord mesh) {
    const GatheredAttribute* material = childAttribute("material", &triangles);
    mesh.materialName = material != nullptr ? material->value : std::string();
    mesh.faces = lastComponent(triangles.id);
    const GatheredAttribute* count = childAttribute("count", &triangles);
    const GatheredElements* list = indexList(triangles);
    if (list == nullptr) {
        return refuse(e, kNoIndexArray + ("The geometry " + geometry + " has a <" +
                                          lastComponent(triangles.id) + "> without a <p>\n"));
    }
    if (count == nullptr || count->value.empty()) {
        return refuse(e, kNoTriangleCount);
    }
    std::optional<i32> counted =
        wholeAttribute(e, *count, "a <" + lastComponent(triangles.id) + ">", geometry);
    if (!counted) {
        return false;
    }
    i32 triangleCount = *counted;
    if (triangleCount < 0) {
        return refuse(e, kNegativeTriangleCount);
    }
    std::vector<MeshInput> inputs;
    std::size_t slot = 0;
    for (const TagRecord* input : childTags("input", &triangles)) {
        if (!readInput(e, mesh.name, *input, slot++, inputs)) {
            return false;
        }
    }
    auto used = [](const MeshInput& input) { return input.used; };
    if (std::none_of(inputs.begin(), inputs.end(), used)) {
        return refuse(e, kNoInputs);
    }
    if (!readOffsets(e, mesh.name, triangles, inputs)) {
        return false;
    }
    // A corner holds an index for every input; only the used ones make the
    // vertex, so the corners are walked over those alone.
    std::size_t perCorner = indicesPerCorner(inputs);
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(), std::not_fn(used)), inputs.end());
    std::vector<i32> indices;
    if (!readIndices(e, mesh.name, *list, triangleCount, perCorner, inputs, indices)) {
        return false;
    }
    if (!takesOnlyFinite(e, geometry, perCorner, inputs, indices)) {
        return false;
    }
    mesh.triangleCount = static_cast<u32>(triangleCount);
    buildMesh(e, mesh, perCorner, inputs, indices);
    return true;
}

// A transform element of a node: COLLADA composes them in document order.
struct TransformPiece {
    enum Kind { Translate, Rotate, Scale, Matrix, Lookat, Skew } kind;
    f32 values[16] = {};
    const GatheredElements* list = nullptr; // where the values were read
};

struct TransformKind {
    const char* name;
    TransformPiece::Kind kind;
    std::size_t values;
};

const TransformKind kTransformKinds[] = {
    {"translate", TransformPiece::Translate, 3}, {"rotate", TransformPiece::Rotate, 4},
    {"scale", TransformPiece::Scale, 3},         {"matrix", TransformPiece::Matrix, 16},
    {"lookat", TransformPiece::Lookat, 9},       {"skew", TransformPiece::Skew, 7},
};

// A translate, rotate or scale that changes nothing (a matrix, lookat or skew
// always counts, as it is always composed and taken apart).
bool isIdentity(const TransformPiece& p) {
    const f32* v = p.values;
    switch (p.kind) {
    case TransformPiece::Translate:
        return v[0] == 0 && v[1] == 0 && v[2] == 0;
    case TransformPiece::Rotate:
        return v[3] == 0;
    case TransformPiece::Scale:
        return v[0] == 1 && v[1] == 1 && v[2] == 1;
    case TransformPiece::Matrix:
    case TransformPiece::Lookat:
    case TransformPiece::Skew:
        break;
    }
    return false;
}

// The transform elements gathered for the node, in document order.
std::vector<TransformPiece> transformPieces(const RuleEngine& e, const std::string& node) {
    std::vector<std::pair<i32, TransformPiece>> found;
    for (const auto& list : e.store.lists) {
        std::string last = lastComponent(list->id);
        for (const TransformKind& k : kTransformKinds) {
            if (last != k.name) {
                continue;
            }
            if (list->size() != k.values) {
                std::printf("Warning: node %s: a <%s> holds %zu numbers, not %zu\n", node.c_str(),
                            k.name, list->size(), k.values);
            }
            TransformPiece piece{k.kind, {}, list.get()};
            elementsToFloats(*list, piece.values, k.values);
            found.emplace_back(list->start, piece);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TransformPiece> pieces;
    for (const auto& f : found) {
        pieces.push_back(f.second);
    }
    return pieces;
}

// True when the pieces, leaving out those that change nothing, are at most
// one translate, one rotate and one scale, in that order: the record's own
// T · R · S.
bool recordForm(const std::vector<TransformPiece>& pieces) {
    int last = -1;
    for (const TransformPiece& p : pieces) {
        if (isIdentity(p)) {
            continue;
        }
        if (p.kind >= TransformPiece::Matrix || p.kind <= last) {
            return false;
        }
        last = p.kind;
    }
    return true;
}

// The piece of the kind that changes something, else the first of the kind.
const TransformPiece* pieceOf(const std::vector<TransformPiece>& pieces,
                              TransformPiece::Kind kind) {
    const TransformPiece* first = nullptr;
    for (const TransformPiece& p : pieces) {
        if (p.kind == kind && !isIdentity(p)) {
            return &p;
        }
        if (p.kind == kind && first == nullptr) {
            first = &p;
        }
    }
    return first;
}

// A <lookat> of the node; one that gives no roll is aimed with an up chosen,
// one that gives no view moves to its eye, each with a warning.
Matrix4 aimedMatrix(const TransformPiece& p, const std::string& node) {
    Matrix4 m;
    const char* chosenUp = "";
    switch (lookatMatrix(p.values, m, chosenUp)) {
    case Aim::AsGiven:
        break;
    case Aim::RollChosen:
        std::printf("Warning: node %s: a <lookat> gives no roll (its up is zero or lies along "
                    "its view); it was aimed with %s of the frame it stands in (its parent's, "
                    "after the node's transforms before the <lookat>) as its up\n",
                    node.c_str(), chosenUp);
        break;
    case Aim::NotAimed:
        std::printf("Warning: node %s: a <lookat> gives no way to aim (its interest is its "
                    "eye); only the move to its eye was converted\n",
                    node.c_str());
        break;
    }
    return m;
}

// Why a <skew> of the angle given (degrees) is no shear to convert.
std::string skewFault(const Skew& skew, f64 angle) {
    switch (skew.fault) {
    case SkewFault::ZeroRotationAxis:
        return "its rotation axis is zero";
    case SkewFault::ZeroTranslationAxis:
        return "its translation axis is zero";
    case SkewFault::ParallelAxes:
        return "its rotation and translation axes are parallel";
    case SkewFault::None:
    case SkewFault::OntoAxis:
    case SkewFault::PastAxis:
        break;
    }
    bool onto = skew.fault == SkewFault::OntoAxis;
    char text[256];
    std::snprintf(text, sizeof text,
                  "its angle of %g degrees turns the rotation axis %s the line of the "
                  "translation axis, %s; these axes shear by more than %g and less than %g "
                  "degrees",
                  angle, onto ? "onto" : "past", onto ? "an infinite shear" : "which no shear does",
                  skew.axesDegrees - 180, skew.axesDegrees);
    return text;
}

// A <skew> of the node; one that is no shear to convert is left out, with a
// warning that says why.
Matrix4 shearMatrix(const TransformPiece& p, const std::string& node) {
    Skew skew = skewMatrix(p.values);
    if (skew.fault != SkewFault::None) {
        std::printf("Warning: node %s: a <skew> names no finite shear (%s); it was left out\n",
                    node.c_str(), skewFault(skew, p.values[0]).c_str());
    }
    return skew.matrix;
}

Matrix4 pieceMatrix(const TransformPiece& p, const std::string& node) {
    switch (p.kind) {
    case TransformPiece::Translate:
        return translateMatrix(p.values);
    case TransformPiece::Rotate:
        return rotateMatrix(p.values);
    case TransformPiece::Scale:
        return scaleMatrix(p.values);
    case TransformPiece::Lookat:
        return aimedMatrix(p, node);
    case TransformPiece::Skew:
        return shearMatrix(p, node);
    case TransformPiece::Matrix:
        break;
    }
    return rowsMatrix(p.values);
}

// The node's transform: its elements as they stand when they are the
// record's T · R · S, else composed and taken apart.
void composeTransform(const std::vector<TransformPiece>& pieces, NodeRecord& node) {
    if (pieces.empty()) {
        return;
    }
    if (!recordForm(pieces)) {
        Matrix4 m = pieceMatrix(pieces[0], node.label());
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            m = multiply(m, pieceMatrix(pieces[i], node.label()));
        }
        node.sheared = !setRecordTransform(node, m);
        return;
    }
    if (const TransformPiece* t = pieceOf(pieces, TransformPiece::Translate)) {
        std::copy(t->values, t->values + 3, node.translation);
        node.hasTranslation = true;
    }
    if (const TransformPiece* r = pieceOf(pieces, TransformPiece::Rotate)) {
        std::copy(r->values, r->values + 4, node.rotation);
        node.rotation[3] *= kDegreesToRadians;
        node.hasRotation = true;
    }
    if (const TransformPiece* s = pieceOf(pieces, TransformPiece::Scale)) {
        std::copy(s->values, s->values + 3, node.scale);
        node.hasScale = true;
    }
}

// A <rotate> about a zero axis names no turn, and no rotation is written for
// it (see writtenAxis): a warning where its angle is not a whole number of
// turns, which would have turned what the node places.
void warnIfNoAxis(const TransformPiece& p, const std::string& node) {
    const f32* v = p.values;
    if (p.kind == TransformPiece::Rotate && v[0] == 0 && v[1] == 0 && v[2] == 0 &&
        std::fmod(v[3], 360.0f) != 0) {
        std::printf("Warning: node %s: a <rotate> of %g degrees names no turn (its axis is "
                    "zero); it was left out\n",
                    node.c_str(), static_cast<f64>(v[3]));
    }
}

// False, with the run stopped, for a transform that holds a number that is
// not finite.
bool takeTransform(RuleEngine& e, NodeRecord& node) {
    std::vector<TransformPiece> pieces = transformPieces(e, node.label());
    for (const TransformPiece& p : pieces) {
        if (std::optional<std::size_t> k = firstNotFinite(p.values, std::size(p.values))) {
            return refuse(e, notFiniteRefusal(e, *p.list, *k, "the node " + node.label()));
        }
    }
    for (const TransformPiece& p : pieces) {
        warnIfNoAxis(p, node.label());
    }
    composeTransform(pieces, node);
    warnIfFlat(node, node.label());
    return true;
}

// The url's text with each %XX escape read as the byte it stands for.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The path made absolute from the working folder, its "." and ".."
// components and repeated slashes resolved as paths are, without asking the
// disk: a folder that does not exist may stand before a "..".
std::string resolvedPath(const std::string& path) {
    std::error_code unknown; // no working folder: the path as it stands
    std::filesystem::path absolute = std::filesystem::absolute(path, unknown);
    return (unknown ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// The path of the file that file, what stands before a url's '#', names: a
// "file:" url (its scheme in any letter case), or a path from the
// document's folder, resolved. Nothing for a path that holds a NUL byte (an
// escaped %00), which names no file.
std::optional<std::string> fileOfUrl(std::string_view file, const std::string& document) {
    std::string path;
    for (std::string_view scheme : {"file://localhost/", "file:///", "file:/"}) {
        if (file.size() >= scheme.size() &&
            strncasecmp(file.data(), scheme.data(), scheme.size()) == 0) {
            path = "/" + unescaped(file.substr(scheme.size()));
            break;
        }
    }
    if (path.empty()) {
        std::filesystem::path folder = std::filesystem::path(resolvedPath(document)).parent_path();
        path = (folder / unescaped(file)).string();
    }
    if (path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return resolvedPath(path);
}

// Whether file, what stands before a url's '#', names this document: it is
// empty, or a path that leads to the document's own file.
bool inThisDocument(const RuleEngine& e, std::string_view file) {
    if (file.empty()) {
        return true;
    }
    const std::string& document = e.links.documentPath;
    std::optional<std::string> named = fileOfUrl(file, document);
    struct stat found, own;
    return named && (*named == resolvedPath(document) ||
                     (stat(named->c_str(), &found) == 0 && stat(document.c_str(), &own) == 0 &&
                      found.st_dev == own.st_dev && found.st_ino == own.st_ino));
}

// A url taken apart at its first '#': the file it names before it, and the
// id after it (empty where it names none).
struct UrlParts {
    std::string_view file, id;
};

UrlParts partsOf(const std::string& url) {
    std::size_t hash = url.find('#');
    std::string_view whole(url);
    return {whole.substr(0, hash),
            hash == std::string::npos ? std::string_view() : whole.substr(hash + 1)};
}

// Whether the count values of a material read from list are finite; a value
// that is not, or a word that is not one number, is left out of the
// material, with a warning.
bool keepsFinite(const RuleEngine& e, const MaterialRecord& m, const GatheredElements& list,
                 const f32* values, std::size_t count, const char* shown) {
    std::optional<std::size_t> k = firstNotFinite(values, count);
    if (k) {
        std::string_view word = list.value(*k);
        std::printf("Warning: material %s: the %s %s of its %s, %s; its %s was left out\n",
                    m.name.value_or("").c_str(), isNumber(word) ? "number" : "word",
                    valueShown(e, list, *k).c_str(), shown, whatValueIs(word).c_str(), shown);
    }
    return !k;
}

} // namespace

std::string ownAttribute(const RuleEngine& e, const char* path) {
    const GatheredAttribute* a = findGatheredAttribute(e, path);
    return a != nullptr && a->inOpeningTag ? a->value : std::string();
}

std::string localId(const RuleEngine& e, const std::string& url) {
    UrlParts parts = partsOf(url);
    return !parts.id.empty() && inThisDocument(e, parts.file) ? std::string(parts.id)
                                                              : std::string();
}

std::string namedByUrl(const RuleEngine& e, const std::string& url, const char* what) {
    if (url.empty()) {
        return "nothing";
    }
    UrlParts parts = partsOf(url);
    if (!inThisDocument(e, parts.file)) {
        return "another document, which is not read";
    }
    if (parts.id.empty()) {
        return "the document itself, not an element of it";
    }
    return "no " + std::string(what) + " of the document";
}

bool urlNamesSomething(const RuleEngine& e, const GatheredAttribute* url, const std::string& node,
                       const char* then) {
    if (url == nullptr || url->at < 0 || !url->value.empty()) {
        return true;
    }
    std::printf("Warning: %s%s names nothing; %s\n",
                node.empty() ? "" : ("node " + node + ": ").c_str(),
                attributeShown(e, *url).c_str(), then);
    return false;
}

void finishCall(RuleEngine& e) {
    clearGathered(e);
    vertexTableClear(e.vertices);
}

void materialGather(RuleEngine& e) {
    std::fputs("Fetching material\n", stdout);
    MaterialRecord m;
    std::optional<std::string> id = lastOwn(e, "id");
    m.name = lastOwn(e, "name");
    if (!m.name) {
        m.name = id;
    }
    struct Target {
        const char* name;
        const char* shown;
        bool* present;
        f32* values;
        std::size_t count;
    };
    const Target targets[] = {
        {"material_amb", "ambient", &m.hasAmbient, m.ambient, 3},
        {"material_dif", "diffuse", &m.hasDiffuse, m.diffuse, 3},
        {"material_spc", "specular", &m.hasSpecular, m.specular, 3},
        {"material_shi", "shininess", &m.hasShininess, &m.shininess, 1},
        {"material_emi", "emission", &m.hasEmissive, &m.emissive, 1},
        {"material_spl", "specular level", &m.hasSpecularLevel, &m.specularLevel, 1},
    };
    for (const auto& list : e.store.lists) {
        std::string last = lastComponent(list->id);
        for (const Target& t : targets) {
            if (last == t.name) {
                elementsToFloats(*list, t.values, t.count);
                *t.present = keepsFinite(e, m, *list, t.values, t.count, t.shown);
            }
        }
    }
    takeDiffuseTexture(e, m);
    u32 number = static_cast<u32>(e.writer->materialNames.size());
    if (!writeMaterial(*e.writer, m)) {
        ruleFailure(e, kBadMaterial);
        return;
    }
    if (id) {
        e.links.effectMaterials.emplace(*id, number);
    }
    finishCall(e);
}

void meshAssemble(RuleEngine& e) {
    std::fputs("Assembling mesh\n", stdout);
    MeshRecord mesh;
    mesh.geometryId = ownAttribute(e, "geometry/id");
    mesh.name = meshName(*e.writer, ownAttribute(e, "geometry/name"), mesh.geometryId);
    std::vector<TagRecord*> parts = triangleParts(e);
    std::string name0 = mesh.name;
    std::size_t written = 0;
    bool ofTriangles = false; // a <triangles> was written
    for (const TagRecord* part : parts) {
        if (holdsNoTriangles(*part, name0)) {
            continue;
        }
        if (written > 0) {
            mesh.name = name0 + "." + std::to_string(written + 1);
            mesh.geometryId.clear();
            mesh.furtherPart = true;
        }
        if (!assemblePart(e, *part, name0, mesh)) {
            return;
        }
        ++written;
        ofTriangles = ofTriangles || lastComponent(part->id) == "triangles";
    }
    // Faces that are not read stop the conversion, unless they stand
    // beside <triangles>.
    if (!ofTriangles && otherFaceCount(e, false) > 0) {
        refuseUnreadFaces(e, name0);
        return;
    }
    if (written == 0) {
        leaveOut(e, name0, mesh.geometryId, !parts.empty());
    } else {
        warnOfOtherPrimitives(e, name0);
    }
    finishCall(e);
}

// A node of <library_nodes> goes to the library, where only <instance_node>
// finds it; any other node goes to the scene.
bool inLibrary(const GatheredAttribute* name) {
    return name != nullptr && name->id.find("/library_nodes/") != std::string::npos;
}

// The urls of the node's <instance_node> elements, but those that name
// nothing.
std::vector<std::string> instancedNodes(const RuleEngine& e, const NodeRecord& node) {
    std::vector<std::string> urls;
    for (const auto& a : e.store.attributes) {
        if (endsWithPath(a->id, "instance_node/url") &&
            urlNamesSomething(e, a.get(), node.label(), "it was left out")) {
            urls.push_back(a->value);
        }
    }
    return urls;
}

// The node places what its first <instance_geometry> names, with the
// materials that element binds; each further one is placed by a child of the
// node without a transform of its own. One whose url names nothing is left
// out.
void takeGeometries(const RuleEngine& e, NodeRecord& node) {
    std::size_t placed = 0;
    for (const TagRecord* instance : gatheredTags(e, "instance_geometry")) {
        const GatheredAttribute* url = childAttribute("url", instance);
        if (!urlNamesSomething(e, url, node.label(), "it was left out")) {
            continue;
        }
        NodeRecord& placing = placed++ == 0 ? node : node.addChild();
        placing.geometryUrl = url != nullptr ? url->value : std::string();
        placing.geometry = localId(e, placing.geometryUrl);
        if (&placing != &node) {
            placing.named = false;
            placing.name = node.label();
            placing.furtherGeometry = true;
        }
        bindMaterials(e, *instance, node.label(), placing.materials);
    }
}

// What the node's <instance_controller> elements place, with the materials
// each binds. A node without <instance_geometry> that places the mesh of its
// name (placeOnlyWhatIsInstanced) places it with those materials.
void takeControllers(const RuleEngine& e, NodeRecord& node) {
    bool placesByName = node.geometryUrl.empty() && node.geometry.empty();
    for (const TagRecord* instance : gatheredTags(e, "instance_controller")) {
        const GatheredAttribute* url = childAttribute("url", instance);
        if (!urlNamesSomething(e, url, node.label(), "it was left out")) {
            continue;
        }
        ControllerInstance controller{url != nullptr ? url->value : std::string(), {}};
        bindMaterials(e, *instance, node.label(), controller.materials);
        if (placesByName) {
            node.materials.insert(controller.materials.begin(), controller.materials.end());
        }
        node.controllers.push_back(std::move(controller));
    }
}

void pushNode(RuleEngine& e, i32 depth) {
    std::fputs("Push node\n", stdout);
    const GatheredAttribute* name = findGatheredAttribute(e, "node/name");
    bool library = inLibrary(name);
    NodeRecord*& last = library ? e.lastLibraryNode : e.lastNode;
    i32& lastDepth = library ? e.lastLibraryDepth : e.lastDepth;
    // The nearest node above depth on the way back from the last one: the
    // tree goes down one level at a time and back up any number.
    NodeRecord* parent = depth <= lastDepth + 1 ? last : nullptr;
    while (parent != nullptr && parent->depth >= depth) {
        parent = parent->parent;
    }
    if (parent == nullptr) {
        ruleFailure(e, kBadNodes);
        return;
    }
    NodeRecord& node = parent->addChild();
    node.depth = depth;
    node.id = ownAttribute(e, "node/id");
    node.name = ownAttribute(e, "node/name");
    node.named = !node.name.empty();
    if (!node.named) {
        node.name = node.id.empty() ? "node" + std::to_string(++e.unnamedNodes) : node.id;
    }
    takeGeometries(e, node);
    takeControllers(e, node);
    node.instances = instancedNodes(e, node);
    if (!takeTransform(e, node)) {
        return;
    }
    finishCall(e);
    last = &node;
    lastDepth = depth;
}

void callBuiltin(RuleEngine& e, const std::string& name, i32 depth) {
    if (name == "material_gather") {
        materialGather(e);
    } else if (name == "mesh_assemble") {
        meshAssemble(e);
    } else if (name == "push_node") {
        pushNode(e, depth);
    } else if (name == "link_material") {
        linkMaterial(e);
    } else if (name == "begin_scene") {
        beginScene(e);
    } else if (name == "choose_scene") {
        chooseScene(e);
    } else if (name == "link_image") {
        linkImage(e);
    } else if (name == "link_controller") {
        linkController(e);
    } else if (name == "read_asset") {
        readAsset(e);
    } else {
        ruleFailure(e, "No such function found (" + name + ")\n");
    }
}
