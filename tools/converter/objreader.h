#pragma once

#include "tools/converter/pwnwriter.h"
#include "tools/converter/records.h"
#include "tools/converter/vertextable.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

// Reader state for one Wavefront .obj text: the positions, normals and
// texture coordinates read so far (three floats each), the merged vertices
// and the triangle indices.
struct ObjReader {
    std::vector<f32> positions;
    std::vector<f32> normals;
    std::vector<f32> texCoords;
    // The entries of positions, texture coordinates and normals (in the order
    // of a face corner's indices) that hold a number that is not finite, each
    // with its number from 1, its line and the number as written, in the
    // order read: a face that names one is refused.
    struct NotFinite {
        std::size_t entry;
        std::size_t line;
        std::string text;
    };
    std::vector<NotFinite> notFinite[3];
    // Whether some face corner names a texture coordinate or a normal: the
    // mesh then has that attribute.
    bool hasNormals = false;
    bool hasTexCoords = false;
    // Faces some corner of which names no texture coordinate or no normal.
    std::size_t facesWithoutTexCoords = 0;
    std::size_t facesWithoutNormals = 0;
    std::size_t faces = 0;
    // While reading, every vertex holds nine floats (position, texture
    // coordinate, normal; zeros where a corner names none); once read, the
    // vertex data holds only the attributes of the mesh.
    VertexTable vertices;
    std::vector<f32> vertexData;
    u32 vertexCount = 0;
    std::vector<u32> indices;
    i32 floatsPerVertex = 0;
    // The distinct names of the materials ("usemtl") and of the objects and
    // groups ("o", "g") that the file gives, none of which the mesh keeps.
    std::unordered_set<std::string> materialNames;
    std::unordered_set<std::string> groupNames;
    // "v" lines with more than three numbers, and the first of them.
    std::size_t longPositions = 0;
    std::size_t firstLongPosition = 0;
    int firstLongPositionNumbers = 0;
    // "f" lines of fewer than three corners, and the first of them.
    std::size_t shortFaces = 0;
    std::size_t firstShortFace = 0;
    int firstShortFaceCorners = 0;
    // "f" lines some corner of which names no position, and the first of them.
    std::size_t positionlessFaces = 0;
    std::size_t firstPositionlessFace = 0;
    // Whether some line is a statement of the OBJ format (v, f, usemtl, ...);
    // a text of none is no OBJ file.
    bool anyStatement = false;
    // The message of the failure that stopped the reading, or empty.
    std::string error;

    std::vector<char> line;
    std::size_t lineNumber = 0; // where the line being read starts, from 1
};

// Reads every line of text, each ended by '\n', '\r', a "\r\n" pair or the
// end of the text; a line whose last character (but blanks) is a '\'
// outside a comment goes on in the next (the last line into nothing). Prints
// a warning for what was left out or filled in, and for the materials,
// objects and groups the file names. False, with the reader's error set, when
// the text cannot be converted, or when no line of it is an OBJ statement
// (blanks and comments are none).
bool readObj(ObjReader& reader, const char* text, std::size_t length);

// One line; line[length] must exist and is set to '\n'. Its first word gives
// its kind ("v", "vt", "vn", "f"; "usemtl", "o" and "g" are counted by the
// names they give; any other leaves it unread), each further word is one
// number or one face corner, read whole, a '#' starts a comment (but inside
// a number such as 1.#INF00), and a face index below 0 counts back from the
// last entry read.
bool parseObjLine(ObjReader& reader, char* line, std::size_t length);

// Hands what was read to the writer: the material "DefaultMaterial", the
// mesh "TriMesh" and, under root, its node.
void writeObjModel(const ObjReader& reader, PwnWriter& writer, NodeRecord& root);
