/*
 * Runs the converter the way a user would, in a fresh scratch directory that holds a copy of the
 * shipped rules, and inspects what the run produced. rulesDir prepares that directory, and the
 * Convert functions run Meshwright there with an input and "out.pwn". RefusedOverAnOldOutput first
 * plants an earlier output, then checks that the failed run left it and the directory listing
 * unchanged. ReadOutput, Printed and Warnings read the written file or scan the printed text.
 */
#include "shipped.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

std::string rulesDir() {
    std::string dir = MakeScratchDir();
    // Each call makes a new directory holding its own copy of the shipped rules as "rules.txt", so
    // runs never share a directory.
    WriteText(dir + "/rules.txt", ReadFileText(SHIPPED_RULES));
    return dir;
}

} // namespace

MeshwrightRun ConvertWithShippedRules(const std::string& input) {
    return RunMeshwright({input, "out.pwn"}, rulesDir());
}

MeshwrightRun ConvertTextWithShippedRules(const std::string& name, const std::string& text) {
    std::string dir = rulesDir();
    // The text is written under name beside the rules, so the bare name passed to the run refers
    // to this file.
    WriteText(dir + "/" + name, text);
    return RunMeshwright({name, "out.pwn"}, dir);
}

std::string RefusedOverAnOldOutput(const std::string& name, const std::string& text,
                                   const std::function<void(const std::string&)>& makeRules) {
    const char kOld[] = "the good model of before";
    std::string dir = MakeScratchDir();
    // An empty std::function tests false, so the default argument falls back to the shipped rules.
    if (makeRules) {
        makeRules(dir + "/rules.txt");
    } else {
        WriteText(dir + "/rules.txt", ReadFileText(SHIPPED_RULES));
    }
    WriteText(dir + "/" + name, text);
    WriteText(dir + "/out.pwn", kOld);
    MeshwrightRun run = RunMeshwright({name, "out.pwn"}, dir, {"timeout", "60"});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(ReadFileText(dir + "/out.pwn"), kOld);
    // Besides the three files written here, only debug.txt and stdout.txt may exist, so any extra
    // file left by the run fails the check.
    EXPECT_EQ(DirectoryNames(dir),
              (std::set<std::string>{"debug.txt", name, "out.pwn", "rules.txt", "stdout.txt"}));
    return run.out;
}

PwnFile ReadOutput(const MeshwrightRun& run, const std::string& name) {
    std::string error;
    std::optional<PwnFile> file = ReadPwn(run.path(name), error);
    EXPECT_TRUE(file) << error;
    // After the failure is recorded, an empty PwnFile lets the caller carry on without throwing.
    return file.value_or(PwnFile{});
}

PwnFile ConvertFixture(const std::string& name, MeshwrightRun& run) {
    run = ConvertWithShippedRules(Fixture(name));
    EXPECT_EQ(run.status, 0) << name << ": " << run.out;
    // A failed run is not read, so it reports one failure rather than two.
    return run.status == 0 ? ReadOutput(run) : PwnFile{};
}

bool Printed(const MeshwrightRun& run, const std::string& text) {
    return run.out.find(text) != std::string::npos;
}

std::vector<std::string> Warnings(const MeshwrightRun& run) {
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        // rfind at position 0 tests only the prefix, so a line with "Warning" elsewhere, or
        // indented, is not counted.
        if (line.rfind("Warning", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

const std::string kZUpWarning = "Warning: the document's up axis is Z_UP, not Y_UP; its "
                                "coordinates were written as the document holds them, not "
                                "turned Y-up";
const std::string kCentimetreWarning = "Warning: the document's unit is 0.01 metres "
                                       "(centimeter), not 1 metre; its coordinates were written "
                                       "as the document holds them, not scaled to metres";
