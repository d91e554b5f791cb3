#include "tools/converter/numbers.h"

#include "shipped.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace {

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Decimals in every form strtof reads whole, and the words it reads as
// numbers that are not finite: parseFloat gives strtof's bits and prints
// nothing.
const char* const kDecimals[] = {
    "0",
    "1",
    "-0",
    "-0.0",
    "0.1",
    "3.14159",
    "-2.5",
    "14.000000",
    "00012.5000",
    // A point without digits on one side, and signs in front.
    "2.",
    "-2.",
    "+2.",
    ".5",
    "-.5",
    "+.5",
    "+1",
    "+0.25",
    // Exponents, also right after the point.
    "1.e5",
    "2.e1",
    "2.e-1",
    "-2.e+1",
    "1.E5",
    "2.5E-3",
    "-1e-006",
    "1.5E+05",
    "2.5e3",
    "1e10",
    "3.1e2",
    "6.02e23",
    "0.1e1",
    "1e0",
    // Where forming the value in double precision and rounding it again is one
    // unit off in the last place.
    "67.4e8",
    "4.8573e8",
    "0.281e10",
    "3.0350773e7",
    // Halfway between two floats, and just beside that.
    "16777217",
    "16777219",
    "16777217.000000001",
    "0.1000000014901161193847656250",
    "0.10000000149011611938476562501",
    // The largest and smallest floats and what lies beyond them.
    "3.4028235e38",
    "3.40282356e38",
    "3.4028236e38",
    "3.5e38",
    "1e39",
    "-1e39",
    "1.17549435e-38",
    "1e-45",
    "1.4e-45",
    "7.1e-46",
    "7e-46",
    "1e-50",
    "-1e-50",
    "1e99999999999",
    "-1e-99999999999",
    "0e999999999999",
    // Many digits, and digits that the exponent moves back into range.
    "12345678901",
    "12345678901234567890123",
    "0.12345678901234567890123",
    "9999999999.5",
    "123456789.123456789",
    "0.0000000000000000000000000000000000000001",
    "0.00000000000000000000000000000000000000000000000000001e50",
    "100000000000000000000000000000000000000000000000000000000000e-40",
    "100000000000000000000000000000000000000000000000000000000000e-22",
    "0.000000000000000000000000000000000000000000000000000000000001e90",
    // The words of numbers that are not finite, in any letter case and with
    // any sign (the sign of a NaN too), and a NaN's characters in brackets.
    "nan",
    "NaN",
    "-nan",
    "+NAN",
    "inf",
    "-Inf",
    "+INF",
    "infinity",
    "-Infinity",
    "iNfInItY",
    "nan(123)",
    "-NaN()",
    "nan(a_1)",
};

TEST(ParseFloat, ReadsDecimalsAsStrtofDoes) {
    for (const char* text : kDecimals) {
        testing::internal::CaptureStdout();
        float value = parseFloat(text, int(std::strlen(text)));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << '"' << text << '"';
        EXPECT_TRUE(isNumber(text)) << '"' << text << '"';
        float expected = std::strtof(text, nullptr);
        // A NaN's characters may set its payload, which no model carries.
        uint32_t payload = std::isnan(expected) ? 0x3fffff : 0;
        EXPECT_EQ(bits(value) & ~payload, bits(expected) & ~payload)
            << '"' << text << "\" gave " << value << ", strtof " << expected;
    }
}

// A random decimal: an optional sign, digits with an optional point (at least
// one digit), an optional exponent of up to three digits.
std::string randomDecimal(std::mt19937& random) {
    auto below = [&](unsigned n) { return random() % n; };
    auto digits = [&](std::string& text, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            text += char('0' + below(10));
        }
    };
    static const char* const kSigns[] = {"", "", "-", "+"};
    std::string text = kSigns[below(4)];
    unsigned whole = below(12), fraction = below(12);
    if (whole + fraction == 0) {
        whole = 1;
    }
    digits(text, whole);
    if (fraction > 0 || below(4) == 0) {
        text += '.';
    }
    digits(text, fraction);
    if (below(2) == 0) {
        text += below(2) ? 'e' : 'E';
        text += kSigns[below(4)];
        digits(text, 1 + below(below(4) == 0 ? 3 : 2));
    }
    return text;
}

TEST(ParseFloat, ReadsRandomDecimalsAsStrtofDoes) {
    std::mt19937 random(20240527);
    int differ = 0;
    for (int i = 0; i < 400000; ++i) {
        std::string text = randomDecimal(random);
        float value = parseFloat(text.data(), int(text.size()));
        float expected = std::strtof(text.c_str(), nullptr);
        if (bits(value) != bits(expected) && ++differ <= 10) {
            ADD_FAILURE() << '"' << text << "\" gave " << value << ", strtof " << expected;
        }
    }
    EXPECT_EQ(differ, 0);
}

// Words that are not one number as strtof reads a whole word: what strtof
// would read of their front (7 of 7x9, 1 of 1-3, 0 of 0x1p3, 1 of 1,5) is not
// taken for them. parseFloat gives NaN and prints nothing; hexadecimal floats
// are among them, as no exporter writes one.
const char* const kNotNumbers[] = {
    "",           "-",     "+",       ".",     "e5",       "+.e5",  "\t1.5",     "3.25\r",
    "7x9",        "2e",    "2e-x",    "2.e",   "-.5e+",    "1e5e3", "1-3",       "--1",
    "5-",         "+-2.5", "5+",      "1.2.3", "1..",      "1.5.",  "2.-",       "1,5",
    "0,5e3",      "1.0f",  "abc",     "in",    "-na",      "infin", "nan5",      "-inf-1",
    "Infinity.5", "--inf", "+-nan",   "nan(1", "nan(1 2)", "x nan", "0x1p3",     "0X1.8P1",
    "0x10",       "1.#",   "1.#INFX", "1#INF", "2.#INF",   "1.#IN", "1.#INF00e", "1.#IND00.5",
};

TEST(ParseFloat, AWordThatIsNotOneNumberGivesNaN) {
    for (const char* text : kNotNumbers) {
        testing::internal::CaptureStdout();
        float value = parseFloat(text, int(std::strlen(text)));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << '"' << text << '"';
        EXPECT_TRUE(std::isnan(value)) << '"' << text << "\" gave " << value;
        EXPECT_FALSE(isNumber(text)) << '"' << text << '"';
    }
}

// How older C libraries (Microsoft's before 2015) print infinity and NaN:
// "1.#" and a word, with any sign and digits after, and %e's exponent.
TEST(ParseFloat, ReadsOldCLibrariesInfinityAndNaN) {
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* text;
        float expected; // NaN for a NaN
    } cases[] = {
        {"1.#INF00", kInf}, {"-1.#INF", -kInf},  {"+1.#INF0000", kInf}, {"1.#INF00e+000", kInf},
        {"-1.#IND00", NAN}, {"1.#IND", NAN},     {"1.#QNAN0", NAN},     {"-1.#QNAN", NAN},
        {"1.#SNAN", NAN},   {"-1.#snan00", NAN}, {"1.#inf", kInf},      {"1.#Ind00E-5", NAN},
    };
    for (const auto& c : cases) {
        float value = parseFloat(c.text, int(std::strlen(c.text)));
        EXPECT_TRUE(isNumber(c.text)) << c.text;
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.text << " gave " << value;
        } else {
            EXPECT_EQ(value, c.expected) << c.text;
        }
        EXPECT_EQ(std::signbit(value), c.text[0] == '-') << c.text;
    }
}

TEST(ParseFloat, ReadsTheWordOfTheLength) {
    EXPECT_EQ(parseFloat("12345", 2), 12.0f);
    EXPECT_EQ(parseFloat("1.75", 3), 1.7f);
    EXPECT_EQ(parseFloat("1e57", 3), 100000.0f);
    EXPECT_TRUE(std::isnan(parseFloat("-2.5e", 5)));
    EXPECT_EQ(parseFloat("-infinity", 4), -std::numeric_limits<float>::infinity());
}

// A '#' inside an old library's non-finite number begins no comment; any
// other does.
TEST(HashInNumber, OnlyAfterOneAndAPointBeforeTheWordOfSuchANumber) {
    const struct {
        const char* text;
        int at;
        bool inNumber;
    } cases[] = {
        {"1.#INF00", 2, true}, {"-1.#IND00", 3, true}, {"+1.#qnan", 3, true},
        {"1.#SNAN", 2, true},  {"1.#", 2, false},      {"1.#comment", 2, false},
        {"2.#INF", 2, false},  {"1#INF", 1, false},    {"#INF", 0, false},
        {"1.5#INF", 3, false}, {"-#IND", 1, false},    {"1.#IN", 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashInNumber(c.text, c.at, int(std::strlen(c.text))), c.inNumber) << c.text;
    }
}

// A whole number: an optional sign, then digits only, held at the limits of
// i32; any other word is none.
TEST(ParseInt, ReadsAWholeNumberWithoutWrapping) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"999999999", 999999999},
        {"99999999999", INT32_MAX},
        {"4294967297", INT32_MAX},
        {"-99999999999", -INT32_MAX},
        {"7-", std::nullopt},
        {"12.5", std::nullopt},
        {"1e2", std::nullopt},
        {"nan", std::nullopt},
        {"1x", std::nullopt},
        {"x1", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        std::optional<int> value = parseInt(c.text, int(std::strlen(c.text)));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// The refusals name the word as written and say where it stands; a word that
// is a number with a decimal comma for its point gets the way on.
TEST(Refusals, NameTheWordAndTheWayOn) {
    const std::string kCannot = "a model cannot be drawn from it\n";
    EXPECT_EQ(valueRefusal("nan(123)", " on line 3"),
              "The number nan(123) on line 3 is not finite: " + kCannot);
    EXPECT_EQ(valueRefusal("-1.#IND00", " on line 3"),
              "The number -1.#IND00 on line 3 is not finite: " + kCannot);
    EXPECT_EQ(valueRefusal("abc", " on line 3"),
              "The word abc on line 3 is not a number: " + kCannot);
    EXPECT_EQ(valueRefusal("1,2,3", " on line 3"),
              "The word 1,2,3 on line 3 is not a number: " + kCannot);
    for (const char* comma : {"1,5", "-0,25", ",5", "2,", "1,5e-3"}) {
        EXPECT_EQ(valueRefusal(comma, " on line 3"),
                  "The word " + std::string(comma) +
                      " on line 3 is not a number: the file holds decimal commas; replace them "
                      "with points\n");
    }
    EXPECT_EQ(wholeNumberRefusal("1.5", " on line 2"),
              "The word 1.5 on line 2 is not a whole number: " + kCannot);
}

// A word is shown as the file holds it: what would show as nothing or as a
// blank (a control code, a no-break space) by its code, so that "1" and a
// no-break space is not shown as the number 1, and a byte that is no UTF-8
// by its value.
TEST(Refusals, ShowWhatShowsAsNothingByItsCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"1\xC2\xA0", "1<U+00A0>"},
        {"0\f", "0<U+000C>"},
        {"1\x7F", "1<U+007F>"},
        {"2\xE2\x80\x8B", "2<U+200B>"},
        {"\xEF\xBB\xBF"
         "3",
         "<U+FEFF>3"},
        {"1\xA0", "1<0xA0>"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xC0\x80", "<0xC0><0x80>"},
    };
    for (const auto& [word, shown] : cases) {
        EXPECT_EQ(shownWord(word), shown);
    }
    EXPECT_EQ(valueRefusal("1\xC2\xA0", " on line 3"),
              "The word 1<U+00A0> on line 3 is not a number: a model cannot be drawn from it\n");
}

// Both readers take these forms as strtof does: the OBJ reader's position
// lines and a COLLADA float array.
TEST(DecimalForms, ReadAsStrtofInObjAndCollada) {
    const std::vector<std::vector<std::string>> groups = {
        {"2.", ".5", "-.5", "1.e5", "2.e1", "2.e-1", "+1", "2.5E-3", "-2.e+1"},
        {"67.4e8", "1.E5", "+.5", "-7.", "0.281e10", "+2.e1", "1e-45", "3.4028235e38", "-0."},
    };
    std::string document = ReadFileText(Fixture("dae_base.dae"));
    std::size_t array = document.find("0 0 0 1 0 0 0 1 0");
    for (const std::vector<std::string>& texts : groups) {
        std::string obj, dae;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            obj += (i % 3 == 0 ? "v " : " ") + texts[i] + (i % 3 == 2 ? "\n" : "");
            dae += (i ? " " : "") + texts[i];
        }
        obj += "f 1 2 3\n";
        std::string collada = document;
        collada.replace(array, 17, dae);
        for (const auto& [name, text] : {std::pair{"forms.obj", obj}, {"forms.dae", collada}}) {
            MeshwrightRun run = ConvertTextWithShippedRules(name, text);
            ASSERT_EQ(run.status, 0) << name << ": " << run.out;
            EXPECT_EQ(run.out.find("Error"), std::string::npos) << name << ": " << run.out;
            PwnFile file = ReadOutput(run);
            // dae_base.dae places its mesh twice: the second is a copy.
            ASSERT_FALSE(file.meshes.empty()) << name;
            ASSERT_EQ(file.meshes[0].vertexCount, 3u) << name;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                float value = file.meshes[0].vertex(uint32_t(i / 3))[i % 3];
                EXPECT_EQ(bits(value), bits(std::strtof(texts[i].c_str(), nullptr)))
                    << name << ": " << texts[i] << " gave " << value;
            }
        }
    }
}

// assimp's own test of number forms, when Debian's assimp-testmodels is there.
TEST(DecimalForms, AssimpNumberFormatsModel) {
    const std::string model = "/usr/share/assimp/models/OBJ/number_formats.obj";
    if (!std::ifstream(model)) {
        GTEST_SKIP() << "needs assimp-testmodels";
    }
    MeshwrightRun run = ConvertWithShippedRules(model);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "Conversion completed!\n");
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    const PwnMesh& mesh = file.meshes[0];
    ASSERT_EQ(mesh.indices.size(), 3u);
    std::vector<float> corners;
    for (uint32_t index : mesh.indices) {
        corners.insert(corners.end(), mesh.vertex(index), mesh.vertex(index) + 3);
    }
    EXPECT_EQ(corners, (std::vector<float>{0, 0, 0, 1, 2, 3, -1, -2, -3}));
}

} // namespace
