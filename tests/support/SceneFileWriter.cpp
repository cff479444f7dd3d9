#include "tests/support/SceneFileWriter.h"

namespace kvtest
{

namespace
{
std::string attributeText(const std::vector<std::pair<std::string, std::string>>& attrs)
{
	std::string s;
	for (const auto& a : attrs)
		s += " " + a.first + "=\"" + a.second + "\"";
	return s;
}
} // namespace

SceneFileWriter& SceneFileWriter::declaration() { return text("<?xml version=\"1.0\"?>\n"); }

SceneFileWriter& SceneFileWriter::comment(const std::string& t) { return text("<!-- " + t + " -->\n"); }

SceneFileWriter& SceneFileWriter::open(const std::string& element,
	const std::vector<std::pair<std::string, std::string>>& attrs)
{
	return text("<" + element + attributeText(attrs) + ">\n");
}

SceneFileWriter& SceneFileWriter::empty(const std::string& element,
	const std::vector<std::pair<std::string, std::string>>& attrs)
{
	return text("<" + element + attributeText(attrs) + "/>\n");
}

SceneFileWriter& SceneFileWriter::close(const std::string& element) { return text("</" + element + ">\n"); }

SceneFileWriter& SceneFileWriter::text(const std::string& raw)
{
	Text += raw;
	return *this;
}

SceneFileWriter& SceneFileWriter::attributes(const std::vector<Attribute>& attrs)
{
	open("attributes");
	for (const auto& a : attrs)
		empty(a.type, {{"name", a.name}, {"value", a.value}});
	return close("attributes");
}

SceneFileWriter& SceneFileWriter::list(const std::string& element, const std::vector<std::vector<Attribute>>& entries)
{
	open(element);
	for (const auto& e : entries)
		attributes(e);
	return close(element);
}

std::vector<uint8_t> SceneFileWriter::bytes(Encoding encoding) const
{
	std::vector<uint8_t> out;
	const auto unit = [&](uint32_t c, int width, bool big) {
		for (int i = 0; i < width; ++i)
		{
			const int shift = big ? 8 * (width - 1 - i) : 8 * i;
			out.push_back((uint8_t)(c >> shift));
		}
	};
	int width = 1;
	bool big = false;
	switch (encoding)
	{
	case UTF8:
		return std::vector<uint8_t>(Text.begin(), Text.end());
	case UTF16LE:
		width = 2;
		break;
	case UTF16BE:
		width = 2;
		big = true;
		break;
	case UTF32LE:
		width = 4;
		break;
	case UTF32BE:
		width = 4;
		big = true;
		break;
	}
	unit(0xFEFF, width, big);
	// the texts are ASCII: one unit per byte
	for (unsigned char c : Text)
		unit(c, width, big);
	return out;
}

} // namespace kvtest
