#include "tools/writers/GUIFileWriter.h"

namespace kvtest
{

namespace
{

void writeAttributes(std::string& out, const std::vector<GUIFileAttribute>& attributes)
{
	if (attributes.empty())
		return;
	out += "<attributes>\n";
	for (const GUIFileAttribute& a : attributes)
		out += "<" + a.type + " name=\"" + a.name + "\" value=\"" + a.value + "\" />\n";
	out += "</attributes>\n";
}

void writeElement(std::string& out, const GUIFileElement& e)
{
	out += "<element type=\"" + e.type + "\">\n";
	writeAttributes(out, e.attributes);
	for (const GUIFileElement& child : e.children)
		writeElement(out, child);
	out += "</element>\n";
}

} // namespace

std::string writeGUIFile(const std::vector<GUIFileElement>& elements, const std::vector<GUIFileAttribute>& rootAttributes)
{
	std::string out = "<?xml version=\"1.0\"?>\n<ruv_gui>\n";
	writeAttributes(out, rootAttributes);
	for (const GUIFileElement& e : elements)
		writeElement(out, e);
	out += "</ruv_gui>\n";
	return out;
}

} // namespace kvtest
