/*
 * Tests of the engine's .pwn reader. Each file is built byte by byte with Bytes and read either
 * from memory through parse, which wraps PwnParseBytes, or from a file that Fixture writes,
 * through SceneGraph's group and mesh factories. A file is a run of four-byte tags, each followed
 * by little-endian fields, and the built files mostly close with an "xxxx" tag. The tests check
 * what arrived: the tree of meshes, their arrays and materials, reference counts, the parse
 * counter and the last warning reported. The Pwn fixture initialises the scene graph before each
 * test and shuts it down after.
 */
#include "engine/group.h"
#include "engine/indexarray.h"
#include "engine/material.h"
#include "engine/pwnparser.h"
#include "engine/result.h"
#include "engine/scenegraph.h"
#include "engine/trianglemesh.h"
#include "engine/vertexarray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Builds .pwn bytes.
struct Bytes {
    std::string data;
    Bytes& tag(const char* t) {
        // A tag is exactly four bytes, so t must hold at least four characters.
        data.append(t, 4);
        return *this;
    }
    Bytes& u32(u32 v) {
        // Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
        for (int i = 0; i < 4; i++) {
            data.push_back(char(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& u16(u16 v) {
        // The low byte comes first, then the high byte.
        data.push_back(char(v));
        data.push_back(char(v >> 8));
        return *this;
    }
    Bytes& f32(f32 f) {
        ::u32 bits;
        // memcpy copies the float's bit pattern unchanged into an integer. The members named u32
        // and f32 hide the type names inside this struct, hence the qualified ::u32 and ::f32.
        std::memcpy(&bits, &f, 4);
        return u32(bits);
    }
    Bytes& floats(std::initializer_list<::f32> values) {
        for (::f32 v : values) {
            f32(v);
        }
        return *this;
    }
    Bytes& text(const std::string& s) {
        // A length-prefixed string with no terminator: "Red" becomes 03 00 00 00 followed by R, e
        // and d.
        u32(::u32(s.size()));
        data += s;
        return *this;
    }
    // The "pwnd" magic, version 1, then two zero words.
    Bytes& header() { return tag("pwnd").u32(1).u32(0).u32(0); }
    Bytes& material(const std::string& name) {
        // A material record is its name and a diffuse colour of three floats.
        return tag("matl").tag("idnt").text(name).tag("diff").floats({0.5f, 0.25f, 1});
    }
    // A triangle with positions only.
    Bytes& triangle(const std::string& name, ::u32 materialNumber) {
        // mmat names a material by its position among the file's materials, so 0 is the first
        // material written.
        tag("mesh").tag("idnt").text(name).tag("mmat").u32(materialNumber);
        // One attribute: the name "Vertex", float offset 0 within each vertex, and 3 components.
        tag("attr").u32(1).text("Vertex").u32(0).u32(3);
        // Three indices, each 2 bytes wide.
        tag("idxa").u32(3).u32(2).u16(0).u16(1).u16(2);
        // Three vertices of 3 floats each, making nine floats in all.
        return tag("vtxa").u32(3).u32(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    }
    Bytes& place(::u32 mesh, ::u32 children) {
        // The mesh is named by its index in read order. The children count says how many of the
        // nodes that follow nest beneath this one.
        return tag("node").tag("nmsh").u32(mesh).u32(children);
    }
};

std::string Fixture(const std::string& name, const std::string& bytes) {
    // The result of mkdir is ignored, so a directory left by an earlier case is reused. Paths are
    // relative to the working directory.
    mkdir("../pwn_fixtures", 0755);
    std::string path = "../pwn_fixtures/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Pwn : ::testing::Test {
    void SetUp() override { SceneGraph::init(); }
    void TearDown() override { SceneGraph::shutdown(); }

    Group* parse(const Bytes& b, bool firstMeshOnly = false, bool unique = false) {
        Group* group = SceneGraph::createGroup("model");
        // The final 0 is passed through as given.
        PwnParseBytes(group, reinterpret_cast<const u8*>(b.data.data()), b.data.size(),
                      firstMeshOnly, unique, 0);
        return group;
    }
    static TriangleMesh* meshAt(Node* node, u32 i) {
        Node* child = node->getChild(i);
        // A null result for a missing or non-mesh child lets callers use ASSERT_NE rather than
        // crash.
        return child != nullptr && child->getType() == kNodeTriangleMesh
                   ? static_cast<TriangleMesh*>(child)
                   : nullptr;
    }
    // ReportLastMessage may give null, which this turns into an empty string so that comparisons
    // stay defined.
    static std::string lastReport() { return ReportLastMessage() ? ReportLastMessage() : ""; }
};

TEST_F(Pwn, GoodFileBuildsMeshesArraysMaterialsAndTree) {
    Bytes b;
    b.header().material("Red").material("Unused");
    b.triangle("Root", 0).triangle("Leaf", 0);
    // The first node translates and scales mesh 0 and declares one child. The next node, a quarter
    // turn about Z, becomes that child.
    b.tag("node").tag("tran").floats({1, 2, 3}).tag("scal").floats({2, 2, 2});
    b.tag("nmsh").u32(0).u32(1);
    b.tag("node").tag("rota").floats({0, 0, 1, 1.5707964f}).tag("nmsh").u32(1).u32(0);
    b.tag("xxxx");
    u16 before = PwnGetParseCounter();
    Group* group = parse(b);
    // The counter is a u16 and wraps, so the expected value is cast back to u16.
    EXPECT_EQ(PwnGetParseCounter(), u16(before + 1));
    ASSERT_EQ(group->getChildCount(), 1u);
    TriangleMesh* root = meshAt(group, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "Root");
    EXPECT_EQ(root->getTranslation().x, 1);
    EXPECT_EQ(root->getTranslation().z, 3);
    EXPECT_EQ(root->getScale().y, 2);
    ASSERT_EQ(root->getChildCount(), 1u);
    TriangleMesh* leaf = meshAt(root, 0);
    ASSERT_NE(leaf, nullptr);
    EXPECT_STREQ(leaf->getName(), "Leaf");
    // A quarter turn about Z has sin(π/2) = 1 in this entry.
    EXPECT_NEAR(leaf->getRotation().m[1], 1.0f, 1e-5f);

    VertexArray* vertices = root->getVertexArray();
    ASSERT_NE(vertices, nullptr);
    EXPECT_STREQ(vertices->nameText(), "Root");
    EXPECT_EQ(vertices->getCount(), 3u);
    // With no normals in the file, the reader adds 3 generated normal floats to the 3 position
    // floats.
    EXPECT_EQ(vertices->getFloatsPerVertex(), 6u) << "generated normals follow each vertex";
    EXPECT_GE(vertices->findAttribute("Normal"), 0);
    ASSERT_NE(root->getIndexArray(), nullptr);
    EXPECT_EQ(root->getIndexArray()->getCount(), 3u);

    Material* red = root->getMaterial();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red, leaf->getMaterial());
    EXPECT_EQ(red->getReferenceCount(), 2u) << "one reference for each mesh";
    Material* unused = SceneGraph::getMaterial("Unused");
    ASSERT_NE(unused, nullptr);
    // "Unused" is placed by no mesh, yet the reader holds a reference. This get adds a second,
    // which the next line gives back.
    EXPECT_EQ(unused->getReferenceCount(), 2u) << "the reader's reference and the get's";
    SceneGraph::dereferenceResource(unused);
    SceneGraph::deleteNode(group);
    // Deleting the group releases both mesh references, so "Red" is unregistered.
    EXPECT_EQ(SceneGraph::getMaterial("Red"), nullptr) << "both references given back";
}

TEST_F(Pwn, AttributeNamesAndWideIndices) {
    Bytes b;
    b.header().tag("mesh").tag("idnt").text("m");
    // The names are written in capitals, yet findAttribute finds them as "Normal" and "Texcoord"
    // below.
    b.tag("attr").u32(3).text("Vertex").u32(0).u32(3).text("NORMAL").u32(3).u32(3);
    b.text("TEXCOORD").u32(6).u32(2);
    b.tag("idxa").u32(3).u32(4).u32(65537).u32(0).u32(2);
    // 8 floats per vertex: 3 for the position, 3 for the normal and 2 for the texture coordinate.
    b.tag("vtxa").u32(3).u32(8).floats(
        {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0});
    b.place(0, 0).tag("xxxx");
    Group* group = parse(b);
    TriangleMesh* mesh = meshAt(group, 0);
    ASSERT_NE(mesh, nullptr);
    VertexArray* v = mesh->getVertexArray();
    EXPECT_EQ(v->getFloatsPerVertex(), 8u) << "normals given, none generated";
    EXPECT_GE(v->findAttribute("Normal"), 0);
    EXPECT_GE(v->findAttribute("Texcoord"), 0);
    EXPECT_EQ(mesh->getIndexArray()->getArray()[0], 1u);
    SceneGraph::deleteNode(group);
}

// 16-bit indices reach 65536 vertices: a mesh of exactly that many loads,
// one of more is refused by name, and the file's later meshes and records
// still load.
TEST_F(Pwn, AMeshOfMoreVerticesThanIndicesReachIsRefused) {
    // Writes one triangle with 4-byte indices 0, 1 and lastIndex, over vertices whose positions
    // cycle through 0 to 6.
    auto mesh = [](Bytes& b, const std::string& name, ::u32 vertices, ::u32 lastIndex) {
        b.tag("mesh").tag("idnt").text(name);
        b.tag("attr").u32(1).text("Vertex").u32(0).u32(3);
        b.tag("idxa").u32(3).u32(4).u32(0).u32(1).u32(lastIndex);
        b.tag("vtxa").u32(vertices).u32(3);
        for (::u32 i = 0; i < vertices * 3; i++) {
            b.f32(::f32(i % 7));
        }
    };
    Bytes b;
    b.header();
    // 65536 vertices, whose last index 65535 is the largest a u16 holds.
    mesh(b, "edge", 65536, 65535);
    mesh(b, "big", 65537, 65536);
    // The three nodes place edge, big and next. Big's node places nothing, which leaves two
    // children.
    b.triangle("next", 0).place(0, 0).place(1, 0).place(2, 0).tag("xxxx");
    Group* group = parse(b);
    std::string warning = lastReport();
    EXPECT_NE(warning.find("The .pwn mesh big was refused: its 65537 vertices"), std::string::npos)
        << warning;
    ASSERT_EQ(group->getChildCount(), 2u);
    // Children stand newest first, so next, placed last, is child 0.
    TriangleMesh* next = meshAt(group, 0);
    TriangleMesh* edge = meshAt(group, 1);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_STREQ(next->getName(), "next");
    EXPECT_EQ(next->getVertexArray()->getCount(), 3u);
    EXPECT_STREQ(edge->getName(), "edge");
    EXPECT_EQ(edge->getVertexArray()->getCount(), 65536u);
    // The wide index 65535 survives narrowing unchanged.
    EXPECT_EQ(edge->getIndexArray()->getArray()[2], 65535u);
    EXPECT_EQ(SceneGraph::getVertexArray("big"), nullptr);
    EXPECT_EQ(SceneGraph::getIndexArray("big"), nullptr);
    SceneGraph::deleteNode(group);
}

TEST_F(Pwn, FirstMeshOnlyStopsAtTheFirstMesh) {
    Bytes b;
    // Material 7 does not exist, and reading stops after "a". Mesh "a" still arrives even though
    // the node that places it is never read.
    b.header().triangle("a", 7).triangle("b", 7).place(1, 0).tag("xxxx");
    u16 before = PwnGetParseCounter();
    Group* group = parse(b, true);
    EXPECT_EQ(PwnGetParseCounter(), u16(before + 1));
    ASSERT_EQ(group->getChildCount(), 1u);
    EXPECT_STREQ(group->getChild(0)->getName(), "a");
    EXPECT_EQ(meshAt(group, 0)->getMaterial(), nullptr) << "no material 7 in the file";
    // "b" was never read, so its arrays were never registered.
    EXPECT_EQ(SceneGraph::getVertexArray("b"), nullptr);
    SceneGraph::deleteNode(group);
}

TEST_F(Pwn, UniqueNamesCarryTheCounter) {
    Bytes b;
    b.header().material("mat").triangle("ball", 0).place(0, 0).tag("xxxx");
    Group* shared1 = parse(b);
    Group* shared2 = parse(b);
    // Without unique names, both parses share the vertex array registered as "ball", which then
    // holds two references.
    EXPECT_EQ(meshAt(shared1, 0)->getVertexArray(), meshAt(shared2, 0)->getVertexArray());
    EXPECT_EQ(meshAt(shared1, 0)->getVertexArray()->getReferenceCount(), 2u);

    u16 counter = PwnGetParseCounter();
    char expected[32];
    // The counter is read before the parse that uses it, so a counter of 0x1a gives "ball1a".
    std::snprintf(expected, sizeof expected, "ball%x", u32(counter));
    Group* unique = parse(b, false, true);
    TriangleMesh* mesh = meshAt(unique, 0);
    EXPECT_STREQ(mesh->getName(), expected);
    EXPECT_STREQ(mesh->getVertexArray()->nameText(), expected);
    // A unique parse also makes its own copy of the material.
    EXPECT_NE(mesh->getMaterial(), meshAt(shared1, 0)->getMaterial());
    SceneGraph::deleteNode(shared1);
    SceneGraph::deleteNode(shared2);
    SceneGraph::deleteNode(unique);
}

TEST_F(Pwn, FileFactoriesAndTheThreeHeaderWarnings) {
    Bytes good;
    good.header().material("fm").triangle("filemesh", 0).place(0, 0).tag("xxxx");
    std::string path = Fixture("good.pwn", good.data);
    Group* group = SceneGraph::createGroup("g", path.c_str(), false, 0);
    EXPECT_EQ(group->getChildCount(), 1u);
    TriangleMesh* mesh = SceneGraph::createTriangleMesh("one", path.c_str(), false, 0);
    EXPECT_EQ(mesh->getChildCount(), 0u);
    ASSERT_NE(mesh->getVertexArray(), nullptr);
    EXPECT_EQ(mesh->getVertexArray(), meshAt(group, 0)->getVertexArray());
    // The two references belong to the group's mesh and to this mesh. The temporary group that
    // createTriangleMesh read through holds none.
    EXPECT_EQ(mesh->getVertexArray()->getReferenceCount(), 2u) << "the temporary group is gone";
    SceneGraph::deleteNode(mesh);
    SceneGraph::deleteNode(group);

    struct Case {
        const char* file;
        std::string bytes;
        const char* warning;
    };
    const Case cases[] = {
        {"missing.pwn", "", "Couldn't open .pwn file"},
        {"magic.pwn", Bytes().tag("pwnx").u32(1).data, "File doesn't appear to be a .pwn file"},
        {"short_magic.pwn", "pw", "File doesn't appear to be a .pwn file"},
        {"version.pwn", Bytes().tag("pwnd").u32(2).tag("xxxx").data,
         "The .pwn version is not supported"},
    };
    for (const Case& c : cases) {
        std::string file = std::string("../pwn_fixtures/") + c.file;
        // missing.pwn is never written, so opening it fails.
        if (std::strcmp(c.file, "missing.pwn") != 0) {
            file = Fixture(c.file, c.bytes);
        }
        u16 before = PwnGetParseCounter();
        Group* empty = SceneGraph::createGroup("e", file.c_str(), false, 0);
        EXPECT_EQ(empty->getChildCount(), 0u) << c.file;
        // A header that is refused leaves the counter as it was, whereas any file that gets past
        // its header advances it.
        EXPECT_EQ(PwnGetParseCounter(), before) << c.file;
        EXPECT_NE(lastReport().find(c.warning), std::string::npos)
            << c.file << ": " << lastReport();
        SceneGraph::deleteNode(empty);
        TriangleMesh* none = SceneGraph::createTriangleMesh("n", file.c_str(), false, 0);
        // On such a file, the mesh factory still returns a mesh, but one without arrays.
        EXPECT_EQ(none->getVertexArray(), nullptr);
        SceneGraph::deleteNode(none);
    }
}

TEST_F(Pwn, HeaderOnlyAndBackslashPaths) {
    std::string path = Fixture("empty.pwn", Bytes().header().tag("xxxx").data);
    u16 before = PwnGetParseCounter();
    // The path uses backslashes. The counter's advance shows the file was opened and parsed,
    // though it holds no meshes.
    Group* group = SceneGraph::createGroup("g", "..\\pwn_fixtures\\empty.pwn", false, 0);
    EXPECT_EQ(group->getChildCount(), 0u);
    EXPECT_EQ(PwnGetParseCounter(), u16(before + 1));
    SceneGraph::deleteNode(group);
}

// Every malformed file yields a partial or empty model, a warning where the
// file is at fault, and no leak: after deleting the group and purging
// nothing of the file stays registered but the materials the reader holds.
TEST_F(Pwn, MalformedFiles) {
    struct Case {
        const char* name;
        Bytes bytes;
        // children is the expected number of the group's children. warning is a substring of the
        // last report, and nullptr means the report is not checked.
        u32 children;
        const char* warning;
    };
    std::string longName(5000, 'n');
    // Counts far past the end of the file, whether for vertices, indices, attributes or a name
    // length, are reported as ending inside a chunk. A node that claims a million children, or a
    // bare closing node tag, still keeps the mesh already placed.
    std::vector<Case> cases = {
        {"bare_node_tag", Bytes().header().triangle("t", 0).place(0, 0).tag("node"), 1, nullptr},
        {"cut_in_vertices",
         Bytes().header().tag("mesh").tag("idnt").text("t").tag("vtxa").u32(3).u32(3).f32(1), 0,
         "ends inside a chunk"},
        {"huge_vertex_count",
         Bytes()
             .header()
             .tag("mesh")
             .tag("idnt")
             .text("t")
             .tag("vtxa")
             .u32(0xffffffff)
             .u32(0xffffffff),
         0, "ends inside a chunk"},
        {"huge_index_count",
         Bytes().header().tag("mesh").tag("idnt").text("t").tag("idxa").u32(0x80000000).u32(4), 0,
         "ends inside a chunk"},
        {"huge_attribute_count", Bytes().header().tag("mesh").tag("attr").u32(0xffffffff), 0,
         "ends inside a chunk"},
        {"huge_name", Bytes().header().tag("matl").tag("idnt").u32(0xfffffff0), 0,
         "ends inside a chunk"},
        {"index_width_3",
         Bytes().header().tag("mesh").tag("idnt").text("t").tag("idxa").u32(1).u32(3).u32(0), 0,
         "width is neither"},
        {"index_past_vertices",
         Bytes()
             .header()
             .tag("mesh")
             .tag("idnt")
             .text("t")
             .tag("attr")
             .u32(1)
             .text("Vertex")
             .u32(0)
             .u32(3)
             .tag("idxa")
             .u32(3)
             .u32(2)
             .u16(0)
             .u16(1)
             .u16(3)
             .tag("vtxa")
             .u32(3)
             .u32(3)
             .floats({0, 0, 0, 1, 0, 0, 0, 1, 0})
             .place(0, 0),
         0, "mesh was dropped"},
        {"attribute_past_stride",
         Bytes()
             .header()
             .tag("mesh")
             .tag("idnt")
             .text("t")
             .tag("attr")
             .u32(1)
             .text("Color")
             .u32(2)
             .u32(4)
             .tag("vtxa")
             .u32(1)
             .u32(3)
             .floats({0, 0, 0})
             .place(0, 0),
         0, "mesh was dropped"},
        {"vertex_two_components",
         Bytes()
             .header()
             .tag("mesh")
             .tag("idnt")
             .text("t")
             .tag("attr")
             .u32(1)
             .text("Vertex")
             .u32(0)
             .u32(2)
             .tag("vtxa")
             .u32(1)
             .u32(3)
             .floats({0, 0, 0})
             .place(0, 0),
         0, "mesh was dropped"},
        {"no_vertices", Bytes().header().tag("mesh").tag("idnt").text("t").place(0, 0), 0,
         "holds no vertices and no triangles"},
        {"nameless_mesh",
         Bytes().header().tag("mesh").tag("vtxa").u32(1).u32(3).floats({0, 0, 0}).place(0, 0), 0,
         "mesh without a name"},
        {"empty_name_mesh",
         Bytes()
             .header()
             .tag("mesh")
             .tag("idnt")
             .text(std::string("\0x", 2))
             .tag("vtxa")
             .u32(1)
             .u32(3)
             .floats({0, 0, 0}),
         0, "mesh without a name"},
        {"nameless_material",
         Bytes().header().tag("matl").tag("diff").floats({1, 1, 1}).triangle("t", 0).place(0, 0), 1,
         "material without a name"},
        {"node_before_mesh", Bytes().header().place(0, 0).triangle("t", 0), 0,
         "names a mesh that was not read"},
        {"mesh_placed_twice", Bytes().header().triangle("t", 0).place(0, 1).place(0, 0), 1,
         "a second time"},
        {"node_children_missing", Bytes().header().triangle("t", 0).place(0, 1000000).tag("xxxx"),
         1, nullptr},
        {"unplaced_mesh",
         Bytes().header().triangle("t", 0).triangle("u", 0).place(1, 0).tag("xxxx"), 1, nullptr},
        {"node_ends_in_xxxx",
         Bytes()
             .header()
             .triangle("t", 0)
             .tag("node")
             .tag("tran")
             .floats({1, 1, 1})
             .tag("xxxx")
             .place(0, 0),
         0, nullptr},
        {"long_name",
         Bytes()
             .header()
             .tag("mesh")
             .tag("idnt")
             .text(longName)
             .tag("attr")
             .u32(1)
             .text("Vertex")
             .u32(0)
             .u32(3)
             .tag("vtxa")
             .u32(1)
             .u32(3)
             .floats({0, 0, 0})
             .place(0, 0),
         1, nullptr},
    };
    // 100 nested nodes, each placing mesh 0 with one child, go past the nesting limit. The mesh
    // placed at the top still arrives.
    Bytes deep;
    deep.header().triangle("t", 0);
    for (int i = 0; i < 100; i++) {
        deep.tag("node").tag("nmsh").u32(0).u32(1);
    }
    cases.push_back({"deep_nodes", deep, 1, "nest too deep"});
    // 300 materials is over the 256 the warning names, and there is no mesh to place.
    Bytes many;
    many.header();
    for (int i = 0; i < 300; i++) {
        many.material("m" + std::to_string(i));
    }
    cases.push_back({"many_materials", many, 0, "more than 256 materials"});
    Bytes attributes;
    attributes.header().tag("mesh").tag("idnt").text("t").tag("attr").u32(20);
    for (int i = 0; i < 20; i++) {
        // The first attribute is the 3-component position. The other 19 each take 1 component at
        // offset 0, and the mesh still loads.
        attributes.text(i == 0 ? "Vertex" : "A" + std::to_string(i)).u32(0).u32(i == 0 ? 3 : 1);
    }
    attributes.tag("vtxa").u32(1).u32(3).floats({0, 0, 0}).place(0, 0);
    cases.push_back({"many_attributes", attributes, 1, nullptr});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Fixture(std::string(c.name) + ".pwn", c.bytes.data);
        // Every case goes through the file factory, and after deletion no array named "t" or "u"
        // may stay registered.
        Group* group = SceneGraph::createGroup("g", path.c_str(), false, 0);
        EXPECT_EQ(group->getChildCount(), c.children);
        if (c.warning != nullptr) {
            EXPECT_NE(lastReport().find(c.warning), std::string::npos) << lastReport();
        }
        SceneGraph::deleteNode(group);
        EXPECT_EQ(SceneGraph::getVertexArray("t"), nullptr);
        EXPECT_EQ(SceneGraph::getVertexArray("u"), nullptr);
        EXPECT_EQ(SceneGraph::getIndexArray("t"), nullptr);
    }
}

// A model of points or lines only is written as a mesh of no vertices and no
// triangles: the file is whole, and the mesh, which draws nothing, is left out
// with a warning that says so, where a damaged mesh is dropped. The file's
// other meshes load.
TEST_F(Pwn, AMeshOfNoVerticesAndNoTrianglesIsLeftOutAsEmpty) {
    Bytes b;
    b.header()
        .material("DefaultMaterial")
        .tag("mesh")
        .tag("idnt")
        .text("TriMesh")
        .tag("mmat")
        .u32(0);
    b.tag("attr").u32(1).text("Vertex").u32(0).u32(3);
    // Index count 0 with width 2, and a vertex array of 0 vertices of 0 floats.
    b.tag("idxa").u32(0).u32(2).tag("vtxa").u32(0).u32(0);
    // Node 0 places the empty TriMesh and node 1 places next. Only next arrives.
    b.triangle("next", 0).place(0, 0).place(1, 0).tag("xxxx");
    Group* group = parse(b);
    EXPECT_EQ(lastReport().rfind("Warning: The .pwn mesh TriMesh holds no vertices and no "
                                 "triangles; it was left out (",
                                 0),
              0u)
        << lastReport();
    ASSERT_EQ(group->getChildCount(), 1u);
    EXPECT_STREQ(meshAt(group, 0)->getName(), "next");
    EXPECT_EQ(SceneGraph::getVertexArray("TriMesh"), nullptr);
    SceneGraph::deleteNode(group);
}

// The engine's rotation normalises its axis in floats: a rotation about an
// axis whose length is then 0 or infinite (zero, or too short or too long for
// floats) would make the mesh NaN, and is left out with a warning naming the
// mesh; the rest of the record holds.
TEST_F(Pwn, ATurnAboutAnAxisThatCannotBeNormalisedIsLeftOut) {
    const ::f32 kNan = std::nanf("");
    struct Case {
        ::f32 axis[3];
        bool turned;
    } cases[] = {
        {{0, 0, 0}, false},    {{1e-23f, 0, 0}, false}, {{3e38f, 0, 0}, false},
        {{0, kNan, 1}, false}, {{0, 0, 2}, true},       {{0, 1e-19f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis[0]) + " " + std::to_string(c.axis[1]) + " " +
                     std::to_string(c.axis[2]));
        std::string before = lastReport();
        Bytes b;
        b.header().triangle("t", 0);
        b.tag("node").tag("rota").floats({c.axis[0], c.axis[1], c.axis[2], 1.5707964f});
        b.tag("tran").floats({1, 2, 3}).tag("nmsh").u32(0).u32(0).tag("xxxx");
        Group* group = parse(b);
        TriangleMesh* mesh = meshAt(group, 0);
        ASSERT_NE(mesh, nullptr);
        // The translation after the refused rotation still applies.
        EXPECT_EQ(mesh->getTranslation().y, 2);
        mat3 rotation = mesh->getRotation();
        for (::f32 v : rotation.m) {
            EXPECT_TRUE(std::isfinite(v));
        }
        if (c.turned) {
            EXPECT_EQ(lastReport(), before);
            // A quarter turn puts cos(π/2) = 0 on the first diagonal entry.
            EXPECT_NEAR(rotation.m[0], 0, 1e-6f) << "a quarter turn moves x off itself";
        } else {
            EXPECT_EQ(lastReport().rfind("Warning: The .pwn mesh t is turned about an axis that "
                                         "cannot be normalised (zero, or too short or too long "
                                         "for floats); the turn was left out (",
                                         0),
                      0u)
                << lastReport();
            // With the turn left out, the rotation stays the identity.
            EXPECT_EQ(rotation.m[0], 1);
            EXPECT_EQ(rotation.m[4], 1);
        }
        SceneGraph::deleteNode(group);
    }
}

TEST_F(Pwn, ArraysFromAnotherFileAreCheckedToo) {
    // "t" is registered with one vertex; a file that names it with three
    // vertices and indices up to 2 must not draw past the registered array.
    f32 one[3] = {0, 0, 0};
    VertexArray* held = SceneGraph::createVertexArray("t", one, 3, 1, 0);
    Bytes b;
    b.header().triangle("t", 0).place(0, 0).tag("xxxx");
    Group* group = parse(b);
    EXPECT_EQ(group->getChildCount(), 0u);
    EXPECT_NE(lastReport().find("mesh was dropped"), std::string::npos);
    // The dropped mesh keeps no reference to "t", and its index array is not left registered.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(SceneGraph::getIndexArray("t"), nullptr);
    SceneGraph::deleteNode(group);
    SceneGraph::dereferenceResource(held);
}

TEST_F(Pwn, SphereMadeByMeshwrightLoads) {
    // The path is relative to the working directory.
    TriangleMesh* sphere =
        SceneGraph::createTriangleMesh("sphere", "../models/sphere.pwn", false, 0);
    VertexArray* v = sphere->getVertexArray();
    ASSERT_NE(v, nullptr) << lastReport();
    EXPECT_GE(v->findAttribute("Vertex"), 0);
    EXPECT_GE(v->findAttribute("Normal"), 0);
    EXPECT_EQ(v->getAttributeComponents(u32(v->findAttribute("Vertex"))), 3u);
    ASSERT_NE(sphere->getIndexArray(), nullptr);
    EXPECT_GT(sphere->getIndexArray()->getCount(), 0u);
    EXPECT_EQ(sphere->getIndexArray()->getCount() % 3, 0u);
    for (u32 i = 0; i < sphere->getIndexArray()->getCount(); i++) {
        // Every index must lie within the vertex array.
        ASSERT_LT(sphere->getIndexArray()->getArray()[i], v->getCount());
    }
    EXPECT_NE(sphere->getMaterial(), nullptr);
    SceneGraph::deleteNode(sphere);
}

} // namespace
