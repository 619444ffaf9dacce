// The headless host driven by a script of lines, and its log read the way the
// scenario tests read it.
#pragma once

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs the lines as one script; a line the script cannot take fails the test.
inline HeadlessResult run_script_lines(const std::vector<std::string>& lines, HeadlessOptions options)
{
    HeadlessScript script;
    std::string error;
    for (const std::string& line : lines)
        EXPECT_TRUE(headless_script_line(script, line.c_str(), &error)) << line << ": " << error;
    return headless_run(options, script);
}

// The log's events without their frame numbers.
inline std::vector<std::string> log_events(const HeadlessResult& result)
{
    std::vector<std::string> out;
    for (const std::string& line : result.log) out.push_back(line.substr(line.find(' ') + 1));
    return out;
}
