// The advertising feed's XML reader over hostile bytes: parse, read the feed
// records, write the tree and parse the written text again; the text helpers
// over the same bytes. Aborts when a tree nests deeper than the reader allows.
#include "online/xml/Rss.h"
#include "online/xml/SlimText.h"
#include "online/xml/SlimXml.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The deepest element, measured without recursion so that the check itself
// survives a deep tree (comments are leaves and may sit one level below).
int depthOf(const slim::XmlNode& root)
{
	int deepest = 0;
	std::vector<std::pair<const slim::XmlNode*, int>> pending{{&root, 0}};
	while (!pending.empty())
	{
		const auto [node, depth] = pending.back();
		pending.pop_back();
		if (node->getType() == slim::ELEMENT && depth > deepest)
			deepest = depth;
		for (const slim::XmlNode* child : node->getChildren())
			pending.emplace_back(child, depth + 1);
	}
	return deepest;
}

size_t readFeed(const slim::XmlDocument& document)
{
	rss feed;
	feed.read(document.findChild("rss"));
	size_t n = 0;
	for (const channel& c : feed.channels)
		n += c.title.size() + c.items.size();
	return n;
}

void checkDepth(const slim::XmlDocument& document)
{
	if (depthOf(document) > slim::kMaxDepth)
		std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* text = reinterpret_cast<const char*>(data);
	size_t sum = 0;
	{
		slim::XmlDocument document;
		document.loadFromMemory(text, size);
		checkDepth(document);
		sum += readFeed(document);

		std::string written;
		document.writeChildNodes(written, 0);
		slim::XmlDocument again;
		again.loadFromMemory(written.data(), written.size());
		checkDepth(again);
		sum += readFeed(again);
	}

	std::vector<wchar_t> units(size);
	const size_t n = slim::utf8toutf16(text, size, units.data(), units.size());
	std::vector<char> bytes(n * 3);
	sum += slim::utf16toutf8(units.data(), n, bytes.data(), bytes.size());
	sum += slim::detectUtf8(text, size) ? 1 : 0;
	if (size < 4096)
		sum += trimHTMLstr(std::string(text, size)).size();
	return sum == SIZE_MAX ? 1 : 0;
}
