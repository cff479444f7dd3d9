#include "tools/writers/RssWriter.h"

namespace kvtest
{

namespace
{
void element(std::string& s, const std::string& name, const std::string& text)
{
	s += "<" + name + ">" + text + "</" + name + ">";
}
} // namespace

std::string RssWriter::build() const
{
	static const char* const fields[] = {"title", "link", "attachment_id", "fileType", "fileSize", "width", "height",
		"times"};
	std::string s;
	if (declaration)
		s += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
	s += "<rss version=\"2.0\">\n";
	for (int c = 0; c < channels; ++c)
	{
		if (comments)
			s += "<!-- channel " + std::to_string(c) + " -->";
		s += "<channel>\n";
		element(s, "title", "Channel " + std::to_string(c));
		element(s, "link", "http://example.invalid/" + std::to_string(c));
		element(s, "description", "About &amp; more " + std::to_string(c));
		s += "\n";
		for (int i = 0; i < items; ++i)
		{
			const std::string id = std::to_string(c) + "." + std::to_string(i);
			if (comments)
				s += "<!-- item " + id + " -->";
			s += "<item>";
			for (const char* field : fields)
				element(s, field, std::string(field) + " " + id);
			s += "<description>";
			for (int n = 0; n < nesting; ++n)
				s += "<p>";
			s += "description " + id;
			for (int n = 0; n < nesting; ++n)
				s += "</p>";
			s += "</description></item>\n";
		}
		s += "</channel>\n";
	}
	s += "</rss>\n";
	return s;
}

} // namespace kvtest
