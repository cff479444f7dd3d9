#ifndef KV_TESTS_SHADERSCRIPTWRITER_H_INCLUDED
#define KV_TESTS_SHADERSCRIPTWRITER_H_INCLUDED

// Level shader scripts (".shader") for tests, fuzz seeds and benchmarks.

#include <string>
#include <vector>

namespace kvtest
{

struct ShaderScript
{
	std::string name;
	//! setting lines of the body
	std::vector<std::string> general;
	//! setting lines of each stage
	std::vector<std::vector<std::string>> stages;
};

//! The shaders as blocks with nested stage blocks, every line ended by CR LF (the
//! script reader ends a word at a carriage return, not at a bare line feed).
std::string writeShaderScript(const std::vector<ShaderScript>& shaders);

} // namespace kvtest

#endif
