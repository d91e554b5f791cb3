// Text in UTF-32 is refused by its name, as UTF-16 text is: in either byte
// order, with a byte order mark or without (whatever its first characters),
// OBJ files and COLLADA documents alike, and no output is written. A file
// that holds a NUL byte and is neither is no text, and is refused as such.
#include "shipped.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The ASCII text in UTF-32, little-endian or big-endian.
std::string utf32(const std::string& ascii, bool bigEndian) {
    std::string out;
    for (char c : ascii) {
        std::string unit(4, '\0');
        unit[bigEndian ? 3 : 0] = c;
        out += unit;
    }
    return out;
}

TEST(Encodings, Utf32TextIsRefusedByItsName) {
    const std::string kUtf32 = "The input file is UTF-32 text, which is not read: save it as "
                               "UTF-8 and convert it again\n";
    const std::string kLittleMark("\xFF\xFE\0\0", 4);
    const std::string kBigMark("\0\0\xFE\xFF", 4);
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const std::string dae = ReadFileText(Fixture("dae_base.dae"));
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"model.obj", kLittleMark + utf32(obj, false)},
        {"model.obj", kBigMark + utf32(obj, true)},
        {"model.obj", utf32(obj, false)},
        {"model.obj", utf32(obj, true)},
        {"model.dae", kLittleMark + utf32(dae, false)},
        {"model.dae", utf32(dae, true)},
    };
    for (const Case& c : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules(c.name, c.text);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, kUtf32) << c.name;
        EXPECT_EQ(DirectoryNames(run.dir).count("out.pwn"), 0u) << c.name;
    }
}

const std::string kUtf16 = "The input file is UTF-16 text, which is not read: save it as UTF-8 "
                           "and convert it again\n";
const std::string kUtf32 = "The input file is UTF-32 text, which is not read: save it as UTF-8 "
                           "and convert it again\n";

// The UTF-8 text in the code named (as iconv names it).
std::string encoded(const std::string& utf8, const char* code) {
    iconv_t convert = iconv_open(code, "UTF-8");
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1)) << code;
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(convert, &in, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1))
        << code << ": " << errno;
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}

// Documents and OBJ files that begin with a comment in Chinese or Russian,
// saved in UTF-16 or UTF-32 without a byte order mark: their first
// characters are no ASCII, and a long comment above a small model puts most
// of the text past the first 256 characters, yet each is named by its code;
// so is text that ends in a NUL character, as a program leaves that writes
// out a string of wide characters with its terminator.
TEST(Encodings, UnicodeWithoutAByteOrderMarkIsNamedWhateverItBeginsWith) {
    std::string chinese, russian;
    for (int i = 0; i < 300; ++i) {
        chinese += "这个模型由设计师制作，可以自由使用和修改。";
        russian += "Эту модель сделал дизайнер, её можно свободно менять. ";
    }
    std::string dae = ReadFileText(Fixture("dae_base.dae"));
    dae = dae.substr(dae.find('\n') + 1);
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    struct Case {
        const char* code;
        const std::string& message;
    } cases[] = {
        {"UTF-16LE", kUtf16}, {"UTF-16BE", kUtf16}, {"UTF-32LE", kUtf32}, {"UTF-32BE", kUtf32}};
    for (const Case& c : cases) {
        for (const std::string& comment :
             {std::string("一个三角形，由导出器写出"), chinese, russian}) {
            std::string what =
                std::string(c.code) + ", " + std::to_string(comment.size()) + " bytes";
            EXPECT_EQ(RefusedOverAnOldOutput("model.dae",
                                             encoded("<!-- " + comment + " -->\n" + dae, c.code)),
                      c.message)
                << what;
            EXPECT_EQ(
                RefusedOverAnOldOutput("model.obj", encoded("# " + comment + "\n" + obj, c.code)),
                c.message)
                << what;
        }
        EXPECT_EQ(RefusedOverAnOldOutput("model.obj", encoded(obj + '\0', c.code)), c.message)
            << c.code << ", ended by a NUL character";
    }
}

// The refusal of a file whose first NUL byte stands on the line and at the
// offset given.
std::string NulByteAt(int line, std::size_t offset) {
    return "The input file is not text: it holds a NUL byte on line " + std::to_string(line) +
           ", at offset " + std::to_string(offset) + "\n";
}

// A NUL byte stands in no text: a file that holds one and is no UTF-16 or
// UTF-32 text is refused, naming where the first stands.
TEST(Encodings, AFileThatHoldsANulByteIsNoText) {
    const std::string nul(1, '\0');
    std::string dae = ReadFileText(Fixture("dae_base.dae"));
    std::size_t fifth = 0;
    for (int line = 1; line < 5; ++line) {
        fifth = dae.find('\n', fifth) + 1;
    }
    std::string chinese = "# 一个三角形\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\n";
    std::string russian = "# ";
    for (int i = 0; i < 40; ++i) {
        russian += "Треугольник, который можно свободно менять. ";
    }
    russian += "\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // 59 bytes: the NUL byte after them pairs with the last line feed into a
    // line feed of UTF-16.
    const std::string latin1 =
        "# Mod\xE8le cr\xE9\xE9 par l'auteur\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    struct Case {
        const char* what;
        const char* name;
        std::string text;
        std::string out;
    } cases[] = {
        {"a document with a NUL byte on its fifth line", "model.dae",
         dae.substr(0, fifth + 3) + nul + dae.substr(fifth + 3), NulByteAt(5, fifth + 3)},
        {"a document with a NUL byte before its end tag </COLLADA>", "model.dae",
         dae.substr(0, dae.rfind("</COLLADA>")) + nul + dae.substr(dae.rfind("</COLLADA>")),
         NulByteAt(static_cast<int>(std::count(dae.begin(), dae.end(), '\n')),
                   dae.rfind("</COLLADA>"))},
        {"UTF-8 text with a stray NUL byte", "model.obj", chinese + nul + "f 1 2 3\r\n",
         NulByteAt(5, chinese.size())},
        {"UTF-8 text mostly in Russian with a stray NUL byte", "model.obj",
         russian + nul + "f 1 2 3\n", NulByteAt(5, russian.size())},
        {"Latin-1 text with a NUL byte after its last line", "model.obj", latin1 + nul,
         NulByteAt(6, latin1.size())},
        {"binary data", "model.obj", std::string("GOBJ\0\\\0\n\08\0\x04\0\x9a\0\xff", 16),
         NulByteAt(1, 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedOverAnOldOutput(c.name, c.text), c.out) << c.what;
    }
}

// A game's model in a binary format of its own, named .obj, is no text.
TEST(Encodings, AGamesBinaryModelNamedObjIsNoText) {
    const std::string game = "/usr/share/games/etw/gfx/ball.obj";
    if (!std::filesystem::exists(game)) {
        GTEST_SKIP() << "needs the package etw-data for " << game;
    }
    EXPECT_EQ(RefusedOverAnOldOutput("ball.obj", ReadFileText(game)), NulByteAt(1, 4));
}

} // namespace
