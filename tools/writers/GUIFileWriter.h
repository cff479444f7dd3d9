#ifndef KV_TESTS_GUIFILEWRITER_H_INCLUDED
#define KV_TESTS_GUIFILEWRITER_H_INCLUDED

// A writer of GUI files as 8-bit XML text, for what saving never writes:
// reversed ranges, out-of-range numbers, unknown types, missing attributes.
// Shared by tests and fuzz seed generators; links nothing of the engine.

#include <string>
#include <vector>

namespace kvtest
{

//! One attribute: its XML element ("int", "float", "bool", "string", "rect", "enum", "color"...), name and value.
struct GUIFileAttribute
{
	std::string type;
	std::string name;
	std::string value;
};

struct GUIFileElement
{
	std::string type;
	std::vector<GUIFileAttribute> attributes;
	std::vector<GUIFileElement> children;
};

//! A whole GUI file: the root's attributes (none when empty), then the elements.
std::string writeGUIFile(const std::vector<GUIFileElement>& elements,
	const std::vector<GUIFileAttribute>& rootAttributes = {});

} // namespace kvtest

#endif
