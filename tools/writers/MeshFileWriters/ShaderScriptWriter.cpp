#include "tools/writers/MeshFileWriters/ShaderScriptWriter.h"

namespace kvtest
{

std::string writeShaderScript(const std::vector<ShaderScript>& shaders)
{
	std::string out;
	for (const ShaderScript& s : shaders)
	{
		out += s.name + "\r\n{\r\n";
		for (const std::string& line : s.general)
			out += "\t" + line + "\r\n";
		for (const auto& stage : s.stages)
		{
			out += "\t{\r\n";
			for (const std::string& line : stage)
				out += "\t\t" + line + "\r\n";
			out += "\t}\r\n";
		}
		out += "}\r\n";
	}
	return out;
}

} // namespace kvtest
