/*
 * Parses a chunked, little-endian model format from a byte buffer into the scene graph. PwnParse
 * loads a whole file into memory and hands it to PwnParseBytes, which drives one Reader:
 * readHeader checks the magic and the version, readChunks dispatches the top-level "matl", "mesh"
 * and "node" chunks until "xxxx" or the end, and finish warns of a truncation and deletes the
 * meshes that no node record placed. Materials and meshes fill two 256-entry tables in file order,
 * so that later "mmat" and "nmsh" numbers can refer back to them. Every read goes through one
 * Cursor, whose failed state ends every dispatch loop at once.
 */
#include "engine/pwnparser.h"

#include "engine/indexarray.h"
#include "engine/materialphong.h"
#include "engine/memory.h"
#include "engine/path.h"
#include "engine/result.h"
#include "engine/scenegraph.h"
#include "engine/trianglemesh.h"
#include "engine/vertexarray.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Every warning shares code 1, so only the text tells them apart.
const Result kCannotOpen = {1, "Couldn't open .pwn file"};
const Result kWrongMagic = {1, "File doesn't appear to be a .pwn file"};
const Result kWrongVersion = {1, "The .pwn version is not supported"};
const Result kCutShort = {1, "The .pwn file ends inside a chunk"};
const Result kBadIndexWidth = {1, "The .pwn index width is neither 2 nor 4"};
const Result kNamelessMaterial = {1, "A .pwn material without a name was skipped"};
const Result kNamelessMesh = {1, "A .pwn mesh without a name was skipped"};
const Result kTooManyMaterials = {1, "A .pwn file holds more than 256 materials"};
const Result kTooManyMeshes = {1, "A .pwn file holds more than 256 meshes"};
const Result kMeshOutOfRange = {
    1, "A .pwn mesh was dropped: an index or an attribute lies outside its vertices"};
const Result kUnknownMesh = {1, "A .pwn node record names a mesh that was not read"};
const Result kPlacedTwice = {1, "A .pwn node record places a mesh a second time"};
const Result kTooDeep = {1, "The .pwn node records nest too deep"};

// Bounds both the material and the mesh table; a number read from the file indexes them only after
// it is checked against the count so far.
constexpr u32 kMaxTable = 256;
// Bytes of a name that are kept; longer names are still consumed in full.
constexpr u32 kMaxName = 1000;
constexpr u32 kMaxAttributes = 16;
// Bounds the recursion of readNode, and so the stack it uses, whatever nesting the file claims.
constexpr u32 kMaxNodeDepth = 32;
// The most vertices that 16-bit indices reach.
constexpr u32 kMaxVertices = 65536;
// A vertex array's float count, also after generated normals, must stay
// addressable in bytes with 32 bits.
constexpr u64 kMaxFloats = 0x3fffffff;
// A name, the parse counter in hexadecimal and the terminating zero.
constexpr u32 kNameSize = kMaxName + 8;

// Shared by every parse in the process; finish raises it once per parse that passed the header, so
// names made unique in two parses differ, and it wraps from 65535 to 0.
u16 parseCounter = 0;

// Reads little-endian values from the file's bytes. Any read past the end
// marks the cursor failed, and every later read fails too.
class Cursor {
  public:
    // The cursor only points into the caller's bytes and never frees them, so they must outlive
    // it.
    Cursor(const u8* data, u64 size)
        : data(data), size(size), at(0), failed(false), reported(false) {}

    // Never underflows, because take checks before it advances and fail and stop set the position
    // to the size.
    u64 left() const { return size - at; }
    bool isFailed() const { return failed; }
    // Moving to the end makes left() 0, so every later take, nextIs and read fails and every loop
    // that tests them ends.
    void fail() {
        failed = true;
        at = size;
    }
    // Ends the reading without a fault.
    void stop() { at = size; }
    // The fault already has its own warning.
    void markReported() { reported = true; }
    // Only a fault with no specific warning of its own is turned into kCutShort by finish.
    bool needsReport() const { return failed && !reported; }

    // Returns a pointer into the buffer, not a copy. With 6 bytes left, take(4) succeeds and
    // leaves 2, and a following take(4) fails and leaves the cursor failed.
    const u8* take(u64 n) {
        if (failed || left() < n) {
            fail();
            return nullptr;
        }
        const u8* bytes = data + at;
        at += n;
        return bytes;
    }
    // A failed read yields 0, so callers check isFailed before they trust the value.
    u32 readU32() {
        const u8* b = take(4);
        return b == nullptr ? 0 : readU32At(b);
    }
    // The bits are copied into the float unchanged, so NaNs and infinities in the file come
    // through as they are.
    f32 readF32() {
        u32 bits = readU32();
        f32 value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Separate statements fix the order x, y, z; the evaluation order of constructor arguments is
    // unspecified in C++.
    vec3 readVec3() {
        f32 x = readF32();
        f32 y = readF32();
        f32 z = readF32();
        return vec3(x, y, z);
    }
    // True when at least 4 bytes follow and they are the tag.
    bool nextIs(const char* tag) const {
        return !failed && left() >= 4 && std::memcmp(data + at, tag, 4) == 0;
    }
    // Assembles the value low byte first whatever the host's byte order: the bytes 01 00 00 00
    // give 1.
    static u32 readU32At(const u8* b) {
        return u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    }

  private:
    const u8* data;
    u64 size;
    u64 at;
    bool failed;
    bool reported;
};

// A vertex attribute after case folding: offset and components count floats within one vertex of
// the stride.
struct Attribute {
    char name[kNameSize];
    u32 offset;
    u32 components;
};

// Collects one "mesh" chunk's sub-chunks before anything is built. It is allocated zeroed, so the
// array pointers start null and the counts zero; hasMaterial tells a missing "mmat" apart from
// material 0.
struct MeshData {
    char name[kNameSize];
    bool hasMaterial;
    u32 material;
    Attribute attributes[kMaxAttributes];
    u32 attributeCount;
    f32* vertices;
    u32 vertexCount;
    u32 floatsPerVertex;
    u16* indices;
    u32 indexCount;
};

// Zero-initialised in readMaterial, so any sub-chunk the file leaves out gives zero colours and
// values.
struct MaterialData {
    char name[kNameSize];
    vec3 ambient, diffuse, specular;
    f32 shininess, emissive, specularLevel;
};

// True when every index names a vertex and every attribute lies inside the
// stride, "Vertex" with at least 3 components.
bool MeshFits(const MeshData& mesh, const u16* indices, u32 indexCount, u32 vertexCount,
              u32 stride) {
    // No index can name a vertex of an empty array, so a mesh that has indices but no vertices is
    // refused here. With 3 vertices, index 3 fails; with a stride of 9, an attribute at offset 6
    // with 4 components fails, since 10 > 9. The u64 sum cannot wrap.
    if (vertexCount == 0) {
        return false;
    }
    for (u32 i = 0; i < indexCount; i++) {
        if (indices[i] >= vertexCount) {
            return false;
        }
    }
    for (u32 i = 0; i < mesh.attributeCount; i++) {
        const Attribute& a = mesh.attributes[i];
        if (u64(a.offset) + a.components > stride) {
            return false;
        }
        if (std::strcmp(a.name, "Vertex") == 0 && a.components < 3) {
            return false;
        }
    }
    return true;
}

// A warning that begins "The .pwn mesh <name>" and goes on with what.
void ReportAboutMesh(const char* name, const char* what) {
    // Sized for the longest name and the fixed text; snprintf cuts off anything longer.
    char text[kNameSize + 160];
    std::snprintf(text, sizeof text, "The .pwn mesh %s %s", name, what);
    REPORT((Result{1, text}));
}

// Whether the engine's rotation can normalise the axis: the length of a zero
// axis, or of one whose squares underflow or overflow a float, is 0 or
// infinite, and its rotation would not be finite.
bool Normalisable(vec3 axis) {
    // An axis of (1e-30, 0, 0) squares to a float 0, so its length is 0; (1e30, 0, 0) squares to
    // infinity. A NaN length fails the comparison as well.
    f32 length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    return length > 0 && std::isfinite(length);
}

// Frees only the arrays; readMesh frees the MeshData itself straight after, so the pointers are
// not cleared.
void FreeArrays(MeshData& mesh) {
    if (mesh.vertices != nullptr) {
        MemoryFree(mesh.vertices);
    }
    if (mesh.indices != nullptr) {
        MemoryFree(mesh.indices);
    }
}

// Holds the state of one parse. materials and meshes are numbered in file order, and their entries
// stay null for items that were skipped or refused, since the constructor value-initialises them.
// materialHeld marks a material reference not yet given to a mesh; placed marks a mesh already
// attached.
class Reader {
  public:
    Reader(const u8* data, u64 size, Node* parent, bool firstMeshOnly, bool uniqueNames,
           u32 purgeLevel)
        : in(data, size), parent(parent), firstMeshOnly(firstMeshOnly), uniqueNames(uniqueNames),
          purgeLevel(purgeLevel), materials(), materialHeld(), materialCount(0), meshes(), placed(),
          meshCount(0) {}

    bool readHeader();
    void readChunks();
    void finish();

  private:
    void readName(char* out, bool unique);
    void readMaterial();
    void addMaterial(const MaterialData& data);
    void readMesh();
    bool readMeshChunk(MeshData& mesh);
    void readAttributes(MeshData& mesh);
    void readVertices(MeshData& mesh);
    void readIndices(MeshData& mesh);
    TriangleMesh* buildMesh(const MeshData& mesh);
    Material* takeMaterial(const MeshData& mesh);
    bool readNode(Node* into, u32 depth);
    TriangleMesh* placeMesh(u32 number);

    Cursor in;
    Node* parent;
    bool firstMeshOnly;
    bool uniqueNames;
    u32 purgeLevel;
    Material* materials[kMaxTable];
    bool materialHeld[kMaxTable];
    u32 materialCount;
    TriangleMesh* meshes[kMaxTable];
    bool placed[kMaxTable];
    u32 meshCount;
};

// A file shorter than 4 bytes gets kWrongMagic. The two values after the version are consumed
// without a check; if they are cut short, the cursor fails, readChunks reads nothing and finish
// reports kCutShort.
bool Reader::readHeader() {
    const u8* magic = in.take(4);
    if (magic == nullptr || std::memcmp(magic, "pwnd", 4) != 0) {
        REPORT(kWrongMagic);
        return false;
    }
    const u8* version = in.take(4);
    if (version == nullptr || Cursor::readU32At(version) != 1) {
        REPORT(kWrongVersion);
        return false;
    }
    in.readU32();
    in.readU32();
    return true;
}

// Unknown tags are skipped 4 bytes at a time until a known one lines up again. The loop stops at
// "xxxx", at a fault, or when fewer than 4 bytes remain.
void Reader::readChunks() {
    while (!in.isFailed() && in.left() >= 4) {
        if (in.nextIs("xxxx")) {
            return;
        }
        if (in.nextIs("matl")) {
            in.take(4);
            readMaterial();
        } else if (in.nextIs("mesh")) {
            in.take(4);
            readMesh();
            // Only a mesh that was built counts, since a refused one leaves a null entry and
            // reading goes on; the first built mesh is attached at once and the rest of the file
            // is ignored.
            if (firstMeshOnly && meshCount > 0 && meshes[meshCount - 1] != nullptr) {
                placed[meshCount - 1] = true;
                parent->attachChild(meshes[meshCount - 1]);
                return;
            }
        } else if (in.nextIs("node")) {
            in.take(4);
            // The result is ignored: a record that did not end in "nmsh" leaves its last tag for
            // this loop to dispatch or skip.
            readNode(parent, 0);
        } else {
            in.take(4);
        }
    }
}

// Meshes that no record placed are deleted; the counter marks the model read.
void Reader::finish() {
    // A fault that already has its own warning, such as a bad index width, is not reported a
    // second time.
    if (in.needsReport()) {
        REPORT(kCutShort);
    }
    for (u32 i = 0; i < meshCount; i++) {
        if (meshes[i] != nullptr && !placed[i]) {
            SceneGraph::deleteNode(meshes[i]);
        }
    }
    parseCounter++;
}

// Keeps up to 1000 bytes and consumes the rest; a zero byte ends the name.
void Reader::readName(char* out, bool unique) {
    // The length comes from the file, and take fails when it exceeds what is left, which leaves
    // the name empty. A length of 1200 keeps 1000 bytes and consumes all 1200. A zero byte inside
    // the name ends it, because strlen and strcmp stop there. With uniqueNames and a counter of
    // 26, "Box" becomes "Box1a"; an empty name gets no suffix, so it is still skipped as nameless.
    u32 length = in.readU32();
    const u8* bytes = in.take(length);
    out[0] = 0;
    if (bytes == nullptr) {
        return;
    }
    u32 kept = length < kMaxName ? length : kMaxName;
    std::memcpy(out, bytes, kept);
    out[kept] = 0;
    if (unique && out[0] != 0) {
        std::snprintf(out + std::strlen(out), kNameSize - std::strlen(out), "%x",
                      u32(parseCounter));
    }
}

// Sub-chunks may come in any order, and a repeated one overwrites the earlier value. The first
// other tag ends the material and is left unread; a failed read discards the material without
// taking a table entry.
void Reader::readMaterial() {
    MaterialData data = {};
    for (;;) {
        if (in.nextIs("idnt")) {
            in.take(4);
            readName(data.name, uniqueNames);
        } else if (in.nextIs("ambi")) {
            in.take(4);
            data.ambient = in.readVec3();
        } else if (in.nextIs("diff")) {
            in.take(4);
            data.diffuse = in.readVec3();
        } else if (in.nextIs("spec")) {
            in.take(4);
            data.specular = in.readVec3();
        } else if (in.nextIs("shin")) {
            in.take(4);
            data.shininess = in.readF32();
        } else if (in.nextIs("emis")) {
            in.take(4);
            data.emissive = in.readF32();
        } else if (in.nextIs("spcl")) {
            in.take(4);
            data.specularLevel = in.readF32();
        } else {
            break;
        }
    }
    if (!in.isFailed()) {
        addMaterial(data);
    }
}

// The material takes a table entry even when it is skipped, so that the
// numbers of the ones after it stay right.
void Reader::addMaterial(const MaterialData& data) {
    // Once the table is full, each further material is dropped with its own warning. A nameless
    // material at number 0 leaves materials[0] null, and the next material still gets number 1.
    if (materialCount == kMaxTable) {
        REPORT(kTooManyMaterials);
        return;
    }
    u32 number = materialCount++;
    if (data.name[0] == 0) {
        REPORT(kNamelessMaterial);
        return;
    }
    Material* material = SceneGraph::createMaterial(kMaterialPoint, data.name, purgeLevel);
    materials[number] = material;
    materialHeld[number] = true;
    // A material found under this name with another type keeps its own values; only a point
    // material receives the file's colours.
    if (material->getType() != kMaterialPoint) {
        return;
    }
    MaterialPhong* phong = dynamic_cast<MaterialPhong*>(material);
    if (phong != nullptr) {
        phong->ambientColor = data.ambient;
        phong->diffuseColor = data.diffuse;
        phong->specularColor = data.specular;
        phong->shininess = data.shininess;
        phong->emissive = data.emissive;
        phong->specularLevel = data.specularLevel;
    }
}

void Reader::readMesh() {
    // The MeshData holds 17 buffers of 1008 bytes (the name and 16 attribute names), so it is
    // allocated zeroed on the heap.
    MeshData* mesh = static_cast<MeshData*>(MemoryAllocateZeroed(1, sizeof(MeshData)));
    while (readMeshChunk(*mesh)) {
    }
    // A mesh read up to a fault is not built. The arrays are freed in every case, after buildMesh
    // has passed them to the registry calls.
    if (!in.isFailed()) {
        if (meshCount == kMaxTable) {
            REPORT(kTooManyMeshes);
        } else {
            u32 number = meshCount++;
            meshes[number] = buildMesh(*mesh);
        }
    }
    FreeArrays(*mesh);
    MemoryFree(mesh);
}

// Reads one sub-chunk; false at a tag that is not the mesh's.
bool Reader::readMeshChunk(MeshData& mesh) {
    if (in.nextIs("idnt")) {
        in.take(4);
        readName(mesh.name, uniqueNames);
    } else if (in.nextIs("mmat")) {
        in.take(4);
        mesh.material = in.readU32();
        mesh.hasMaterial = true;
    } else if (in.nextIs("attr")) {
        in.take(4);
        readAttributes(mesh);
    } else if (in.nextIs("vtxa")) {
        in.take(4);
        readVertices(mesh);
    } else if (in.nextIs("idxa")) {
        in.take(4);
        readIndices(mesh);
    } else {
        return false;
    }
    return !in.isFailed();
}

// Attribute names keep their first byte and lower-case the capitals after
// it ("TEXCOORD" becomes "Texcoord"). Past 16 entries they are consumed only.
void Reader::readAttributes(MeshData& mesh) {
    // Each entry needs at least 12 bytes (name length, offset and components), so a count of 1000
    // with 100 bytes left fails before the loop. A second "attr" replaces the first, because the
    // count is reset. Case folding turns "NORMAL" into "Normal", which is what buildMesh looks
    // for.
    u32 count = in.readU32();
    if (u64(count) * 12 > in.left()) {
        in.fail();
        return;
    }
    mesh.attributeCount = 0;
    for (u32 i = 0; i < count && !in.isFailed(); i++) {
        Attribute entry;
        readName(entry.name, false);
        for (char* c = entry.name + (entry.name[0] != 0 ? 1 : 0); *c != 0; c++) {
            if (*c >= 'A' && *c <= 'Z') {
                *c = char(*c - 'A' + 'a');
            }
        }
        entry.offset = in.readU32();
        entry.components = in.readU32();
        if (i < kMaxAttributes) {
            mesh.attributes[mesh.attributeCount++] = entry;
        }
    }
}

void Reader::readVertices(MeshData& mesh) {
    // 3 vertices of 3 floats make 9 floats, or 36 bytes. The +3 per vertex makes room for the
    // normals that buildMesh may add. The extra 4 bytes keep the allocation nonzero when there are
    // no floats, and each float is copied through readU32At, so the result does not depend on the
    // host's byte order.
    u32 count = in.readU32();
    u32 floatsPerVertex = in.readU32();
    u64 floats = u64(count) * floatsPerVertex;
    if (in.isFailed() || floats * 4 > in.left() ||
        u64(count) * (u64(floatsPerVertex) + 3) > kMaxFloats) {
        in.fail();
        return;
    }
    const u8* bytes = in.take(floats * 4);
    if (mesh.vertices != nullptr) {
        MemoryFree(mesh.vertices);
    }
    mesh.vertices = static_cast<f32*>(MemoryAllocateBytes(std::size_t(floats) * 4 + 4));
    for (u64 i = 0; i < floats; i++) {
        u32 bits = Cursor::readU32At(bytes + 4 * i);
        std::memcpy(mesh.vertices + i, &bits, 4);
    }
    mesh.vertexCount = count;
    mesh.floatsPerVertex = floatsPerVertex;
}

// Width 4 keeps the low 16 bits of each index; a mesh of more vertices than
// they reach is refused when it is built.
void Reader::readIndices(MeshData& mesh) {
    // The width is checked first, and its warning marks the fault as reported, so finish adds no
    // kCutShort. With width 4, the bytes 05 01 00 00 give 261, and the value 0x10001 gives 1.
    u32 count = in.readU32();
    u32 width = in.readU32();
    if (in.isFailed()) {
        return;
    }
    if (width != 2 && width != 4) {
        REPORT(kBadIndexWidth);
        in.fail();
        in.markReported();
        return;
    }
    if (u64(count) * width > in.left() || count > kMaxFloats) {
        in.fail();
        return;
    }
    const u8* bytes = in.take(u64(count) * width);
    if (mesh.indices != nullptr) {
        MemoryFree(mesh.indices);
    }
    mesh.indices = static_cast<u16*>(MemoryAllocateBytes(std::size_t(count) * 2 + 2));
    for (u32 i = 0; i < count; i++) {
        const u8* b = bytes + u64(i) * width;
        mesh.indices[i] = u16(b[0] | b[1] << 8);
    }
    mesh.indexCount = count;
}

// Checks the file's arrays, and again the registered ones, which may come
// from another file under the same names.
TriangleMesh* Reader::buildMesh(const MeshData& mesh) {
    // The checks run in order: a nameless mesh, too many vertices (70000 is refused), no vertices
    // and no indices, then any index or attribute out of range. Indices without vertices fail in
    // MeshFits. If the registry returns arrays under this name that fail the check, both
    // references are released.
    if (mesh.name[0] == 0) {
        REPORT(kNamelessMesh);
        return nullptr;
    }
    if (mesh.vertexCount > kMaxVertices) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "was refused: its %u vertices are more than the %u that 16-bit indices "
                      "reach",
                      mesh.vertexCount, kMaxVertices);
        ReportAboutMesh(mesh.name, text);
        return nullptr;
    }
    if (mesh.vertexCount == 0 && mesh.indexCount == 0) {
        // A whole file may hold a model of no triangles (of points or lines
        // only): nothing to draw, and nothing damaged.
        ReportAboutMesh(mesh.name, "holds no vertices and no triangles; it was left out");
        return nullptr;
    }
    if (!MeshFits(mesh, mesh.indices, mesh.indexCount, mesh.vertexCount, mesh.floatsPerVertex)) {
        REPORT(kMeshOutOfRange);
        return nullptr;
    }
    IndexArray* indices =
        SceneGraph::createIndexArray(mesh.name, mesh.indices, mesh.indexCount, 0, purgeLevel);
    VertexArray* vertices = SceneGraph::createVertexArray(
        mesh.name, mesh.vertices, mesh.floatsPerVertex, mesh.vertexCount, purgeLevel);
    if (!MeshFits(mesh, indices->getArray(), indices->getCount(), vertices->getCount(),
                  vertices->getFloatsPerVertex())) {
        REPORT(kMeshOutOfRange);
        SceneGraph::dereferenceResource(indices);
        SceneGraph::dereferenceResource(vertices);
        return nullptr;
    }
    for (u32 i = 0; i < mesh.attributeCount; i++) {
        const Attribute& a = mesh.attributes[i];
        vertices->setAttribute(a.offset, a.components, a.name);
    }
    // Normals are generated only when no attribute is named "Normal" after case folding.
    if (vertices->findAttribute("Normal") < 0) {
        vertices->generateNormals(indices);
    }
    TriangleMesh* node =
        SceneGraph::createTriangleMesh(mesh.name, vertices, indices, nullptr, false);
    Material* material = takeMaterial(mesh);
    if (material != nullptr) {
        node->setMaterial(material, false);
    }
    return node;
}

// The reader's own reference goes to the first mesh that uses a material;
// every further one takes a new reference.
Material* Reader::takeMaterial(const MeshData& mesh) {
    if (!mesh.hasMaterial || mesh.material >= materialCount ||
        materials[mesh.material] == nullptr) {
        return nullptr;
    }
    Material* material = materials[mesh.material];
    if (materialHeld[mesh.material]) {
        materialHeld[mesh.material] = false;
        return material;
    }
    material->reference();
    return material;
}

// A record places the mesh it names under "into" (nothing when into is
// null: a refused record's children are consumed only). False when the
// record did not end in "nmsh"; its last tag is then left unread.
bool Reader::readNode(Node* into, u32 depth) {
    // stop ends the whole parse without a fault, so finish adds no kCutShort to kTooDeep.
    if (depth > kMaxNodeDepth) {
        REPORT(kTooDeep);
        in.stop();
        return false;
    }
    bool hasTranslation = false, hasRotation = false, hasScale = false;
    vec3 translation, axis, scale;
    f32 angle = 0;
    // Repeated "node" tags are consumed, transforms may come in any order, and the last of each
    // kind wins.
    for (;;) {
        if (in.nextIs("node")) {
            in.take(4);
        } else if (in.nextIs("rota")) {
            in.take(4);
            axis = in.readVec3();
            angle = in.readF32();
            hasRotation = true;
        } else if (in.nextIs("tran")) {
            in.take(4);
            translation = in.readVec3();
            hasTranslation = true;
        } else if (in.nextIs("scal")) {
            in.take(4);
            scale = in.readVec3();
            hasScale = true;
        } else if (in.nextIs("nmsh")) {
            in.take(4);
            break;
        } else {
            return false;
        }
    }
    // In the smallest file the record is "nmsh" 0 0: it places mesh 0 and has no children.
    u32 number = in.readU32();
    u32 children = in.readU32();
    if (in.isFailed()) {
        return false;
    }
    // A null mesh still reads its children with a null parent, so its subtree is consumed and
    // places nothing.
    TriangleMesh* mesh = into != nullptr ? placeMesh(number) : nullptr;
    if (mesh != nullptr) {
        if (hasTranslation) {
            mesh->translate(translation);
        }
        if (hasRotation && Normalisable(axis)) {
            mesh->rotate(angle, axis);
        } else if (hasRotation) {
            ReportAboutMesh(mesh->getName(), "is turned about an axis that cannot be normalised "
                                             "(zero, or too short or too long for floats); the "
                                             "turn was left out");
        }
        if (hasScale) {
            mesh->scale(scale);
        }
    }
    // Stops at the first child that did not end in "nmsh", leaving the rest of the stream to
    // readChunks.
    for (u32 i = 0; i < children && readNode(mesh, depth + 1); i++) {
    }
    // The mesh is attached only after its children, so its subtree is complete when it joins the
    // parent.
    if (mesh != nullptr) {
        into->attachChild(mesh);
    }
    return true;
}

// A mesh has a single parent, so each one can be placed only once.
TriangleMesh* Reader::placeMesh(u32 number) {
    if (number >= meshCount) {
        REPORT(kUnknownMesh);
        return nullptr;
    }
    if (meshes[number] == nullptr) {
        return nullptr; // skipped or dropped when it was read, with a warning then
    }
    if (placed[number]) {
        REPORT(kPlacedTwice);
        return nullptr;
    }
    placed[number] = true;
    return meshes[number];
}

} // namespace

// A new Reader per call starts with empty tables. finish runs only after a good header, so a
// rejected file deletes nothing and leaves the counter as it was.
void PwnParseBytes(Node* parent, const u8* data, u64 size, bool firstMeshOnly, bool uniqueNames,
                   u32 purgeLevel) {
    Reader* reader = new Reader(data, size, parent, firstMeshOnly, uniqueNames, purgeLevel);
    if (reader->readHeader()) {
        reader->readChunks();
        reader->finish();
    }
    delete reader;
}

void PwnParse(Node* parent, const char* file, bool firstMeshOnly, bool uniqueNames,
              u32 purgeLevel) {
    FILE* stream = PathOpen(file, "rb");
    if (stream == nullptr) {
        REPORT(kCannotOpen);
        return;
    }
    // If seeking or telling fails, or the size exceeds 32 bits, the size becomes 0; the empty
    // buffer then fails the header check with kWrongMagic.
    long size = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0) {
        size = std::ftell(stream);
        std::rewind(stream);
    }
    if (size < 0 || u64(size) > 0xffffffffu) {
        size = 0;
    }
    // The extra byte keeps the allocation nonzero for an empty file.
    u8* data = static_cast<u8*>(MemoryAllocateBytes(std::size_t(size) + 1));
    std::size_t got = std::fread(data, 1, std::size_t(size), stream);
    std::fclose(stream);
    // Only the bytes actually read are parsed, so a short read ends as a cut-short file instead of
    // a read of unfilled memory.
    PwnParseBytes(parent, data, got, firstMeshOnly, uniqueNames, purgeLevel);
    MemoryFree(data);
}

// After 65536 completed parses this returns 0 again.
u16 PwnGetParseCounter() {
    return parseCounter;
}
