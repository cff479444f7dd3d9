#include "tools/writers/ObjWriter.h"

#include <cstdio>

namespace kvtest
{

namespace
{

std::string numbers(const float* v, int n)
{
	std::string out;
	char text[64];
	for (int i = 0; i < n; ++i)
	{
		std::snprintf(text, sizeof(text), " %g", v[i]);
		out += text;
	}
	return out;
}

} // namespace

ObjWriter& ObjWriter::v(float x, float y, float z)
{
	const float p[3] = {x, y, z};
	return line("v" + numbers(p, 3));
}

ObjWriter& ObjWriter::vn(float x, float y, float z)
{
	const float p[3] = {x, y, z};
	return line("vn" + numbers(p, 3));
}

ObjWriter& ObjWriter::vt(float u, float v)
{
	const float p[2] = {u, v};
	return line("vt" + numbers(p, 2));
}

ObjWriter& ObjWriter::f(const std::vector<std::string>& corners)
{
	std::string text = "f";
	for (const std::string& c : corners)
		text += " " + c;
	return line(text);
}

ObjWriter& ObjWriter::g(const std::string& name)
{
	return line(name.empty() ? "g" : "g " + name);
}

ObjWriter& ObjWriter::usemtl(const std::string& name)
{
	return line("usemtl " + name);
}

ObjWriter& ObjWriter::mtllib(const std::string& file)
{
	return line("mtllib " + file);
}

ObjWriter& ObjWriter::s(const std::string& group)
{
	return line("s " + group);
}

ObjWriter& ObjWriter::o(const std::string& name)
{
	return line("o " + name);
}

ObjWriter& ObjWriter::comment(const std::string& text)
{
	return line("# " + text);
}

ObjWriter& ObjWriter::line(const std::string& text)
{
	Text += text;
	Text += '\n';
	return *this;
}

MtlWriter& MtlWriter::newmtl(const std::string& name)
{
	return line("newmtl " + name);
}

MtlWriter& MtlWriter::color(const std::string& keyword, float r, float g, float b)
{
	const float p[3] = {r, g, b};
	return line(keyword + numbers(p, 3));
}

MtlWriter& MtlWriter::value(const std::string& keyword, float v)
{
	return line(keyword + numbers(&v, 1));
}

MtlWriter& MtlWriter::map(const std::string& keyword, const std::string& options, const std::string& file)
{
	return line(keyword + (options.empty() ? "" : " " + options) + " " + file);
}

MtlWriter& MtlWriter::line(const std::string& text)
{
	Text += text;
	Text += '\n';
	return *this;
}

} // namespace kvtest
