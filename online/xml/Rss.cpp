#include "online/xml/Rss.h"

namespace
{
void readText(const slim::XmlNode* node, const char* name, slim::String& out)
{
	if (const slim::XmlNode* child = node->findChild(name))
		out = child->getString();
}

void replaceAll(std::string& text, const char* entity, const char* by)
{
	const std::string pattern = entity;
	// a replacement never completes a pattern that starts before it, so the
	// search goes on from where it was made
	for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at))
		text.replace(at, pattern.size(), by);
}
} // namespace

void item::read(const slim::XmlNode* node)
{
	if (!node)
		return;
	readText(node, "title", title);
	readText(node, "description", description);
	readText(node, "link", link);
	readText(node, "attachment_id", attachment_id);
	readText(node, "fileType", fileType);
	readText(node, "fileSize", fileSize);
	readText(node, "width", width);
	readText(node, "height", height);
	readText(node, "times", times);
}

void channel::read(const slim::XmlNode* node)
{
	if (!node)
		return;
	readText(node, "title", title);
	readText(node, "link", link);
	readText(node, "description", description);
	slim::NodeIterator it;
	for (const slim::XmlNode* child = node->findFirstChild("item", it); child; child = node->findNextChild("item", it))
	{
		items.emplace_back();
		items.back().read(child);
	}
}

void rss::read(const slim::XmlNode* node)
{
	if (!node)
		return;
	slim::NodeIterator it;
	for (const slim::XmlNode* child = node->findFirstChild("channel", it); child;
		 child = node->findNextChild("channel", it))
	{
		channels.emplace_back();
		channels.back().read(child);
	}
}

std::string trimHTMLstr(std::string text)
{
	replaceAll(text, "&lt;", "<");
	replaceAll(text, "&gt;", ">");
	replaceAll(text, "&amp;", "&");
	replaceAll(text, "&quot;", "\"");
	replaceAll(text, "&apos;", "'");
	for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open))
	{
		const size_t close = text.find('>', open + 1);
		text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
	}
	return text;
}
