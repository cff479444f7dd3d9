#ifndef KV_TESTS_SWF_TOOL_RUN_H_INCLUDED
#define KV_TESTS_SWF_TOOL_RUN_H_INCLUDED

// Runs one of the player's offline tools as a process in a folder and collects
// its exit status and output.

#include <string>
#include <vector>

namespace kvtest
{

struct ToolRun
{
	//! The exit status, or -1 when the program did not exit by itself.
	int status = -1;
	std::string out;
	std::string err;
	//! out split at its line breaks (a last piece without one included).
	std::vector<std::string> outLines() const;
};

//! Runs program with args in dir; a run still going after a minute is killed.
ToolRun runTool(const std::string& program, const std::vector<std::string>& args, const std::string& dir);

} // namespace kvtest

#endif
