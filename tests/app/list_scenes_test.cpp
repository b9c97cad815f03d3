// nilo --list-scenes through the real command line: the catalogue, one entry a line, each line
// "index<TAB>kind<TAB>name" and ended by a newline, so scripts can read it line by line.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "support/run_command.h"

namespace {

TEST(ListScenes, EveryEntryIsOneWholeTabSeparatedLineInCatalogueOrder) {
    const testsupport::CommandResult r = testsupport::RunCommand(std::string(NILO_EXE) + " --list-scenes");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.output.empty());
    EXPECT_EQ(r.output.back(), '\n') << "the last line ends like the others";
    const std::set<std::string> kinds = {"Menu", "Loader", "Level", "Intro"};
    std::istringstream lines(r.output);
    std::string line;
    int expectedIndex = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        std::string index, kind, name;
        ASSERT_TRUE(std::getline(fields, index, '\t') && std::getline(fields, kind, '\t') && std::getline(fields, name));
        EXPECT_EQ(index, std::to_string(expectedIndex++));
        EXPECT_TRUE(kinds.count(kind));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find('\t'), std::string::npos);
    }
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "0\tMenu\tFirstScene");
}

}  // namespace
