// The model inspector as its users run it: the exact table for a good file,
// and for cut and garbled files a clean exit and a table that still parses
// (in the sanitizer build any read outside the file ends the tool with a
// report on stderr).
#include "support/chunk_writer.h"
#include "support/command_output.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace
{

// ---- Helpers ----------------------------------------------------------------

struct ToolRun
{
    int status;
    std::string out;
    std::string err;
};

// Stdout comes back through the pipe and stderr by way of a file in the test's folder, so the two
// can be checked apart. `args` is pasted into a shell command: callers quote their own paths, and
// an empty string passes no argument.
ToolRun RunInspect(const TempFolder &folder, const std::string &args)
{
    std::string errPath = folder.File("stderr.txt");
    std::string command = std::string("'") + NIMBOL_INSPECT + "' " + args + " 2>'" + errPath + "'";
    ToolRun run;
    run.out = RunCommandOutput(command, &run.status);
    if (run.status == -1)
    {
        ADD_FAILURE() << "popen failed";
        return {-1, "", ""};
    }
    std::vector<unsigned char> err = ReadBytesFile(errPath);
    run.err.assign(err.begin(), err.end());
    return run;
}

// Empty parts are kept, so n separators give n + 1 parts and a missing or surplus tab shows in the
// field count. Empty text gives one empty part.
std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool IsCountOrDash(const std::string &field)
{
    if (field == "-")
        return true;
    // Five digits at most keep std::stoi within int, where a longer number would make it throw.
    // 65535 passes and 65536 does not.
    if (field.empty() || field.size() > 5)
        return false;
    return field.find_first_not_of("0123456789") == std::string::npos && std::stoi(field) <= 65535;
}

// Every line has the seven fields, each of its kind.
void ExpectWellFormedTable(const std::string &out)
{
    // No output at all is accepted: a badly cut file may hold no object to print.
    if (out.empty())
        return;
    ASSERT_EQ(out.back(), '\n');
    // The last newline is dropped first, or the split would end in an empty line that fails the
    // field count.
    for (const std::string &line : Split(out.substr(0, out.size() - 1), '\n'))
    {
        std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 7u) << line;
        EXPECT_TRUE(IsCountOrDash(fields[1]) && IsCountOrDash(fields[2]) &&
                    IsCountOrDash(fields[3]))
            << line;
        // This field has to be a number: an object without a node shows 0 here, not a dash.
        EXPECT_TRUE(fields[4] != "-" && IsCountOrDash(fields[4])) << line;
        EXPECT_FALSE(fields[5].empty()) << line;
        EXPECT_TRUE(fields[6] == "yes" || fields[6] == "no") << line;
    }
}

const std::vector<Float3> TRIANGLE = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A cut file keeps its main chunk's full length, which ends the walk at once;
// without the containers a cut lands inside the objects themselves.
std::vector<unsigned char> FigureFile(bool wrapped = true)
{
    ChunkWriter w;
    // The main and editor chunks stay open past this line. The editor is closed just before the
    // keyframer opens, and the last two Close calls end the keyframer and the main chunk.
    if (wrapped)
        w.Open(C3DS_MAIN).Open(C3DS_VERSION).U32(3).Close().Open(C3DS_EDITOR);
    w.Mesh("Body", TRIANGLE, {{0, 1, 2}}, {{0, 0}, {1, 0}, {0, 1}});
    // Two faces and no coordinate pairs, so that the table has a dash to show beside real counts.
    w.Mesh("L Arm_Uppr", TRIANGLE, {{0, 1, 2}, {2, 1, 0}});
    w.Open(C3DS_NAMED_OBJECT).Name("Lamp").Open(C3DS_LIGHT).F32(0).F32(0).F32(9).Close().Close();
    if (wrapped)
        w.Close().Open(C3DS_KEYFRAMER);
    // A node refers to its object by name and to its parent by number: 3 hangs from 2, and 2 from
    // 1.
    w.ObjectNode(1, "Body", NO_PARENT_NODE, {0, 0, 0});
    w.ObjectNode(2, "L Arm_Uppr", 1, {1, 0, 0});
    w.ObjectNode(3, "$$$DUMMY", 2, {2, 0, 0});
    if (wrapped)
        w.Close().Close();
    return w.Bytes();
}

// ---- Tests ------------------------------------------------------------------

TEST(NimbolInspectTest, PrintsTheObjectTable)
{
    TempFolder folder;
    ASSERT_TRUE(WriteBytesFile(folder.File("figure.3ds"), FigureFile()));
    ToolRun run = RunInspect(folder, "'" + folder.File("figure.3ds") + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Objects come first in file order, then the node that matches no object. Body has 3 vertices,
    // 1 face and 3 coordinate pairs; the Lamp has no mesh, hence its three dashes. The fifth field
    // matches the node numbers FigureFile writes, and the parent is printed by name.
    EXPECT_EQ(run.out, "Body\t3\t1\t3\t1\t-\tno\n"
                       "L Arm_Uppr\t3\t2\t-\t2\tBody\tyes\n"
                       "Lamp\t-\t-\t-\t0\t-\tno\n"
                       "$$$DUMMY\t-\t-\t-\t3\tL Arm_Uppr\tyes\n");
}

TEST(NimbolInspectTest, NamesCannotBreakTheTable)
{
    TempFolder folder;
    ChunkWriter w;
    // Tab and newline are the table's own separators and the backslash starts an escape, so all
    // three must come out as \x and two hex digits. The empty face list prints 0, while the absent
    // coordinates print a dash.
    w.Mesh("tab\there\nnew\\line", TRIANGLE, {});
    ASSERT_TRUE(w.Save(folder.File("odd.3ds")));
    ToolRun run = RunInspect(folder, "'" + folder.File("odd.3ds") + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "tab\\x09here\\x0Anew\\x5Cline\t3\t0\t-\t0\t-\tno\n");
}

TEST(NimbolInspectTest, FileThatCannotBeReadExitsWithOne)
{
    TempFolder folder;
    const struct
    {
        const char *what;
        std::string args;
    } cases[] = {{"missing file", "'" + folder.File("absent.3ds") + "'"},
                 {"a folder", "'" + folder.Path() + "'"},
                 {"no argument", ""},
                 {"two arguments", "a.3ds b.3ds"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        ToolRun run = RunInspect(folder, c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
        // A sanitizer report would also fill stderr and fail the run; its ERROR tells it from the
        // tool's own message.
        EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
    }
}

// Cut at several places and garbled in several ways, the file still loads:
// the tool exits 0 with nothing on stderr and a table that parses.
TEST(NimbolInspectTest, CutAndGarbledFilesGiveASaneTable)
{
    TempFolder folder;
    std::vector<unsigned char> full = FigureFile();
    std::vector<unsigned char> bare = FigureFile(false);
    std::vector<std::vector<unsigned char>> files;
    // A 3DS chunk starts with six bytes, two of id and four of length: a cut at 1 splits the first
    // id, and one at 7 leaves a single byte after the first header.
    for (size_t cut : {size_t(1), size_t(7), size_t(23), bare.size() / 3, bare.size() / 2,
                       bare.size() - 20, bare.size() - 1})
        files.emplace_back(bare.begin(), bare.begin() + cut);
    files.emplace_back(full.begin(), full.begin() + full.size() / 2);
    unsigned seed = 12345;
    for (int variant = 0; variant < 8; ++variant)
    {
        std::vector<unsigned char> garbled = full;
        for (int n = 0; n < 6; ++n)
        {
            // The seed is fixed and runs on through all variants, so each run garbles the same
            // bytes and each variant gets different draws. The place comes from bit 8 up, the new
            // value from the top eight bits.
            seed = seed * 1103515245u + 12345u;
            garbled[(seed >> 8) % garbled.size()] = (unsigned char)(seed >> 24);
        }
        files.push_back(garbled);
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        // In the trace and the file names 0 to 6 are the bare cuts, 7 is the halved full file and
        // 8 to 15 are the garbled ones.
        SCOPED_TRACE(i);
        std::string path = folder.File("bad" + std::to_string(i) + ".3ds");
        ASSERT_TRUE(WriteBytesFile(path, files[i]));
        ToolRun run = RunInspect(folder, "'" + path + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        ExpectWellFormedTable(run.out);
    }
}

} // namespace
