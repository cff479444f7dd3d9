#include "tools/writers/MeshXmlWriter.h"

#include <cstdio>

namespace kvtest
{

namespace
{

void putFloats(std::string& out, const float* v, int n)
{
	char text[64];
	for (int i = 0; i < n; ++i)
	{
		std::snprintf(text, sizeof(text), "%s%g", out.empty() || out.back() == '\n' ? "" : " ", v[i]);
		out += text;
	}
}

int extraCount(const std::string& type)
{
	return type == "2tcoords" ? 2 : type == "tangents" ? 6 : 0;
}

} // namespace

std::string writeMeshXml(const std::vector<MeshXmlBuffer>& buffers)
{
	std::string out = "<?xml version=\"1.0\"?>\n<mesh xmlns=\"http://kelvara.example/ns/ruvmesh\" version=\"1.0\">\n";
	out += "<boundingBox minEdge=\"-1 -1 -1\" maxEdge=\"1 1 1\" />\n";
	for (const MeshXmlBuffer& b : buffers)
	{
		out += "<buffer>\n<boundingBox minEdge=\"0 0 0\" maxEdge=\"0 0 0\" />\n";
		if (!b.material.empty())
			out += "<material>\n" + b.material + "</material>\n";
		const long long vc = b.vertexCount < 0 ? (long long)b.vertices.size() : (long long)b.vertexCount;
		out += "<vertices type=\"" + b.type + "\" vertexCount=\"" + std::to_string(vc) + "\">\n";
		for (const MeshXmlVertex& v : b.vertices)
		{
			putFloats(out, v.pos, 3);
			putFloats(out, v.normal, 3);
			char colour[16];
			std::snprintf(colour, sizeof(colour), " %08x ", (unsigned)v.argb);
			out += colour;
			putFloats(out, v.tc, 2);
			putFloats(out, v.extra, extraCount(b.type));
			out += "\n";
		}
		out += "</vertices>\n";
		const long long ic = b.indexCount < 0 ? (long long)b.indices.size() : (long long)b.indexCount;
		out += "<indices indexCount=\"" + std::to_string(ic) + "\">\n";
		for (size_t i = 0; i < b.indices.size(); ++i)
			out += std::to_string(b.indices[i]) + (i + 1 == b.indices.size() ? "\n" : " ");
		out += "</indices>\n</buffer>\n";
	}
	out += "</mesh>\n";
	return out;
}

std::string encodeXml(const std::string& text, MeshXmlEncoding encoding)
{
	int width = 1;
	bool big = false;
	switch (encoding)
	{
	case MeshXmlEncoding::Text8:
		return text;
	case MeshXmlEncoding::Utf16LE:
		width = 2;
		break;
	case MeshXmlEncoding::Utf16BE:
		width = 2;
		big = true;
		break;
	case MeshXmlEncoding::Utf32LE:
		width = 4;
		break;
	case MeshXmlEncoding::Utf32BE:
		width = 4;
		big = true;
		break;
	}
	std::string out;
	auto put = [&](uint32_t c) {
		for (int i = 0; i < width; ++i)
		{
			const int shift = big ? 8 * (width - 1 - i) : 8 * i;
			out += (char)((c >> shift) & 0xFF);
		}
	};
	put(0xFEFF);
	for (unsigned char c : text)
		put(c);
	return out;
}

std::string meshXmlMaterial(const std::string& type, const std::string& diffuse)
{
	return "<enum name=\"Type\" value=\"" + type + "\" />\n<color name=\"Diffuse\" value=\"" + diffuse + "\" />\n";
}

} // namespace kvtest
