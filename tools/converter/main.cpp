// Meshwright <input> <output>: converts a Wavefront .obj model, or a COLLADA
// .dae model walked by the rule program "rules.txt", into the engine's .pwn
// format, tracing every step into "debug.txt".
#include "tools/converter/interrupts.h"
#include "tools/converter/markup.h"
#include "tools/converter/objreader.h"
#include "tools/converter/pwnwriter.h"
#include "tools/converter/records.h"
#include "tools/converter/ruleengine.h"
#include "tools/converter/trace.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

const char kUsage[] = "Usage: Meshwright <input> <output>\n";
const char kFormats[] = "Supporter formats:\n  .obj\n  .dae\n]\n";
const char kNoInput[] = "Unable to open input file\n";
const char kUnreadableInput[] = "Unable to read input file\n";
const char kSameFile[] = "The output file is the input file\n";
const char kNoOutput[] = "Unable to open output file\n";
const char kWriteFailed[] = "Unable to write output file\n";
const char kTooLarge[] = "The input file is too large\n";
const char kEmptyInput[] = "The input file is empty\n";
const char kNoCollada[] = "The input file is no COLLADA document: it holds no <COLLADA> element\n";
const char kUtf16[] =
    "The input file is UTF-16 text, which is not read: save it as UTF-8 and convert it again\n";
const char kUtf32[] =
    "The input file is UTF-32 text, which is not read: save it as UTF-8 and convert it again\n";
const char kCompleted[] = "Conversion completed!\n";

enum class InputFormat { Obj, Dae, Unknown };

int stop(const char* message) {
    std::fputs(message, stdout);
    traceClose();
    return 1;
}

int usage() {
    std::fputs(kUsage, stdout);
    return stop(kFormats);
}

InputFormat formatOf(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot != nullptr && strcasecmp(dot, ".obj") == 0) {
        return InputFormat::Obj;
    }
    if (dot != nullptr && strcasecmp(dot, ".dae") == 0) {
        return InputFormat::Dae;
    }
    return InputFormat::Unknown;
}

bool isDirectory(FILE* file) {
    struct stat info;
    return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

bool sameFile(FILE* input, const char* outputPath) {
    struct stat in, out;
    return fstat(fileno(input), &in) == 0 && stat(outputPath, &out) == 0 &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

// The whole input, with one zero byte after it.
bool readAll(FILE* input, std::vector<char>& text) {
    constexpr std::size_t kBlock = 1 << 20;
    std::size_t size = 0;
    for (;;) {
        text.resize(size + kBlock + 1);
        std::size_t got = std::fread(text.data() + size, 1, kBlock, input);
        size += got;
        if (got < kBlock) {
            break;
        }
    }
    text.resize(size + 1);
    text[size] = 0;
    bool ok = std::ferror(input) == 0;
    std::fclose(input);
    return ok;
}

// Whether text starts with the byte order mark of the code of units of width
// bytes (2: UTF-16, 4: UTF-32), in either byte order.
bool startsWithMark(std::string_view text, std::size_t width) {
    if (text.size() < width) {
        return false;
    }
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto zeros = [&](std::size_t from, std::size_t to) {
        return std::all_of(text.begin() + static_cast<long>(from),
                           text.begin() + static_cast<long>(to), [](char c) { return c == 0; });
    };
    std::size_t last = width - 1;
    bool littleMark = byte(0) == 0xFF && byte(1) == 0xFE && zeros(2, width);
    bool bigMark = zeros(0, width - 2) && byte(last - 1) == 0xFE && byte(last) == 0xFF;
    return littleMark || bigMark;
}

// Whether text, its NUL bytes aside, is UTF-8 text: whole sequences of UTF-8,
// each a character that a text may hold.
bool readsAsUtf8(std::string_view text) {
    std::size_t size = text.size();
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    for (std::size_t i = 0; i < size;) {
        u64 c = byte(i);
        std::size_t length = c < 0x80   ? 1
                             : c < 0xC0 ? 0
                             : c < 0xE0 ? 2
                             : c < 0xF0 ? 3
                             : c < 0xF8 ? 4
                                        : 0;
        if (length == 0 || size - i < length) {
            return false;
        }
        c &= 0xFF >> (length + (length > 1));
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        if (c != 0 && !isXmlCharacter(c)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Whether text, read in units of width bytes in one byte order, is text in
// that code: each of its characters (a unit, or in UTF-16 a surrogate pair)
// one that a text may hold, and either at least a quarter of them among the
// first 256, as a model's markup and numbers are, or its bytes no UTF-8 text
// (utf8 false) while two line breaks or more stand in that code, as in a
// model below a long comment in Chinese. So UTF-16 or UTF-32 text is known
// from all of it, whatever it begins with, while neither binary data nor
// UTF-8 or Latin-1 text with a stray NUL byte (after a line feed, say) reads
// as such.
bool readsAsUnicode(std::string_view text, std::size_t width, bool bigEndian, bool utf8) {
    std::size_t units = text.size() / width;
    auto unit = [&](std::size_t u) {
        u64 value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            u64 byte = static_cast<unsigned char>(text[u * width + k]);
            value |= byte << (8 * (bigEndian ? width - 1 - k : k));
        }
        return value;
    };
    // Zero units after the text (a string's terminator, or padding) are none
    // of its characters.
    while (units > 0 && unit(units - 1) == 0) {
        --units;
    }
    auto between = [](u64 c, u64 low, u64 high) { return c >= low && c <= high; };
    std::size_t characters = 0, firstOnes = 0, lineBreaks = 0;
    for (std::size_t u = 0; u < units; ++u, ++characters) {
        u64 c = unit(u);
        if (width == 2 && between(c, 0xD800, 0xDBFF) && u + 1 < units &&
            between(unit(u + 1), 0xDC00, 0xDFFF)) {
            ++u;
            continue;
        }
        if (!isXmlCharacter(c)) {
            return false;
        }
        firstOnes += c < 0x100;
        lineBreaks += c == '\n' || c == '\r';
    }
    return characters > 0 && (4 * firstOnes >= characters || (!utf8 && lineBreaks > 1));
}

// The refusal of a file whose first NUL byte stands at at: no text holds one.
std::string notText(std::string_view text, std::size_t at) {
    return "The input file is not text: it holds a NUL byte on line " +
           std::to_string(TextLines(text).lineAt(at)) + ", at offset " + std::to_string(at) + "\n";
}

// Why the readers cannot read text, the input they read: it is empty (but for
// a byte order mark), in UTF-16 or UTF-32, or no text at all; empty when they
// can.
std::string textRefusal(std::string_view text) {
    std::size_t size = text.size();
    if (size == utf8MarkLength(text)) {
        return kEmptyInput;
    }
    // UTF-32 first: its byte order mark begins with UTF-16's.
    const std::pair<std::size_t, const char*> codes[] = {{4, kUtf32}, {2, kUtf16}};
    for (auto [width, message] : codes) {
        if (startsWithMark(text, width)) {
            return size == width ? kEmptyInput : message;
        }
    }
    std::size_t zero = text.find('\0');
    if (zero == std::string_view::npos) {
        return "";
    }
    bool utf8 = readsAsUtf8(text);
    for (auto [width, message] : codes) {
        for (bool bigEndian : {false, true}) {
            if (readsAsUnicode(text, width, bigEndian, utf8)) {
                return message;
            }
        }
    }
    return notText(text, zero);
}

int convertObj(const std::vector<char>& input, PwnWriter& writer, NodeRecord& root) {
    std::string_view text(input.data(), input.size() - 1);
    if (std::string refusal = textRefusal(text); !refusal.empty()) {
        abandonOutput(writer);
        return stop(refusal.c_str());
    }
    ObjReader reader;
    std::size_t start = utf8MarkLength(text);
    if (!readObj(reader, text.data() + start, text.size() - start)) {
        abandonOutput(writer);
        return stop(reader.error.c_str());
    }
    writeObjModel(reader, writer, root);
    return 0;
}

int convertDae(const std::vector<char>& text, const char* path, PwnWriter& writer,
               NodeRecord& root) {
    if (text.size() - 1 > static_cast<std::size_t>(INT32_MAX)) {
        abandonOutput(writer);
        return stop(kTooLarge);
    }
    RuleEngine engine;
    engine.links.documentPath = path;
    i32 length = static_cast<i32>(text.size() - 1);
    // Only the text up to the end of the root element is read, and so needs
    // to be text: some files hold NUL bytes after it.
    setText(engine, text.data(), length);
    if (std::string refusal = textRefusal({text.data(), static_cast<std::size_t>(engine.length)});
        !refusal.empty()) {
        abandonOutput(writer);
        return stop(refusal.c_str());
    }
    if (!readRules(engine) || !readDocument(engine, text.data(), length)) {
        abandonOutput(writer);
        return stop(engine.error.c_str());
    }
    // A text without a <COLLADA> element, such as a link file that stands in
    // for a model not yet fetched, is no model to convert.
    if (engine.markup.shallowest("COLLADA", 0, length) == nullptr) {
        abandonOutput(writer);
        return stop(kNoCollada);
    }
    std::fputs(engine.markup.unread().c_str(), stdout);
    if (!runRules(engine, text.data(), length, writer, root)) {
        abandonOutput(writer);
        return stop(engine.error.c_str());
    }
    return 0;
}

// Reads the input, converts it into the begun output and finishes that.
int convert(FILE* input, const char* inputPath, PwnWriter& writer) {
    std::vector<char> text;
    if (!readAll(input, text)) {
        abandonOutput(writer);
        return stop(kUnreadableInput);
    }
    NodeRecord root;
    int status = 1;
    switch (formatOf(inputPath)) {
    case InputFormat::Obj:
        status = convertObj(text, writer, root);
        break;
    case InputFormat::Dae:
        status = convertDae(text, inputPath, writer, root);
        break;
    case InputFormat::Unknown:
        abandonOutput(writer);
        return usage();
    }
    if (status != 0) {
        return status;
    }
    text = std::vector<char>();
    if (!finishOutput(writer, root)) {
        return stop(writer.refusal.empty() ? kWriteFailed : writer.refusal.c_str());
    }
    traceClose();
    std::fputs(kCompleted, stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    catchInterrupts();
    traceOpen("debug.txt");
    if (argc != 3) {
        return usage();
    }
    FILE* input = std::fopen(argv[1], "rb");
    if (input == nullptr || isDirectory(input)) {
        if (input != nullptr) {
            std::fclose(input);
        }
        std::fputs(kNoInput, stdout);
        return usage();
    }
    if (sameFile(input, argv[2])) {
        std::fclose(input);
        return stop(kSameFile);
    }
    PwnWriter writer;
    if (!beginOutput(writer, argv[2])) {
        std::fclose(input);
        return stop(kNoOutput);
    }
    try {
        return convert(input, argv[1], writer);
    } catch (...) {
        // Out of memory, for one: the program still ends as it would, but
        // leaves no temporary output behind.
        abandonOutput(writer);
        throw;
    }
}
