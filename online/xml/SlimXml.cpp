#include "online/xml/SlimXml.h"

#include "platform/fs/PlatformFile.h"

#include <cstring>
#include <fstream>
#include <memory>

namespace slim
{

namespace
{
// Searches are bounded by the end of the data: the buffer has no terminator.
const Char* findChar(const Char* from, const Char* end, Char c)
{
	if (from >= end)
		return nullptr;
	return static_cast<const Char*>(std::memchr(from, c, static_cast<size_t>(end - from)));
}

const Char* findText(const Char* from, const Char* end, const Char* text, size_t length)
{
	while (from && end - from >= static_cast<std::ptrdiff_t>(length))
	{
		const Char* p = findChar(from, end - length + 1, text[0]);
		if (!p)
			return nullptr;
		if (std::memcmp(p, text, length) == 0)
			return p;
		from = p + 1;
	}
	return nullptr;
}

bool startsWith(const char* buffer, size_t size, const char* signature, size_t length)
{
	return size >= length && std::memcmp(buffer, signature, length) == 0;
}

void appendTabs(String& out, int depth) { out.append(static_cast<size_t>(depth > 0 ? depth : 0), '\t'); }
} // namespace

XmlNode::XmlNode(NodeType type, XmlNode* parent) : m_type(type), m_parent(parent) {}

XmlNode::~XmlNode()
{
	clearAttribute();
	clearChild();
}

XmlNode* XmlNode::addChild(const Char* name, NodeType type)
{
	if (type != ELEMENT && type != COMMENT)
		return nullptr;
	XmlNode* child = new XmlNode(type, this);
	child->setName(name);
	m_children.push_back(child);
	return child;
}

XmlAttribute* XmlNode::addAttribute(const Char* name, const Char* value)
{
	XmlAttribute* attribute = new XmlAttribute;
	attribute->setName(name);
	attribute->setString(value);
	m_attributes.push_back(attribute);
	return attribute;
}

XmlNode* XmlNode::findChild(const Char* name) const
{
	NodeIterator it;
	return findFirstChild(name, it);
}

XmlNode* XmlNode::findFirstChild(const Char* name, NodeIterator& it) const
{
	it = m_children.begin();
	for (; it != m_children.end(); ++it)
		if ((*it)->m_name == name)
			return *it;
	return nullptr;
}

XmlNode* XmlNode::findNextChild(const Char* name, NodeIterator& it) const
{
	if (it == m_children.end())
		return nullptr;
	for (++it; it != m_children.end(); ++it)
		if ((*it)->m_name == name)
			return *it;
	return nullptr;
}

XmlAttribute* XmlNode::findAttribute(const Char* name) const
{
	for (XmlAttribute* attribute : m_attributes)
		if (attribute->getName() == String(name ? name : ""))
			return attribute;
	return nullptr;
}

void XmlNode::clearAttribute()
{
	for (XmlAttribute* attribute : m_attributes)
		delete attribute;
	m_attributes.clear();
}

void XmlNode::clearChild()
{
	for (XmlNode* child : m_children)
		delete child;
	m_children.clear();
}

void XmlNode::writeNode(String& out, int depth) const
{
	appendTabs(out, depth);
	if (m_type == COMMENT)
	{
		out += "<!--";
		out += m_name;
		out += "-->\r\n";
		return;
	}
	out += '<';
	out += m_name;
	for (const XmlAttribute* attribute : m_attributes)
	{
		out += ' ';
		out += attribute->getName();
		out += "=\"";
		out += attribute->getString();
		out += '"';
	}
	if (isEmpty())
	{
		out += "/>\r\n";
		return;
	}
	out += '>';
	if (hasChild())
	{
		out += "\r\n";
		writeChildNodes(out, depth + 1);
		appendTabs(out, depth);
	}
	else
		out += m_string;
	out += "</";
	out += m_name;
	out += ">\r\n";
}

void XmlNode::writeChildNodes(String& out, int depth) const
{
	for (const XmlNode* child : m_children)
		child->writeNode(out, depth);
}

XmlDocument::XmlDocument() : XmlNode(DOCUMENT, nullptr) {}

bool XmlDocument::loadFromMemory(const char* buffer, size_t size)
{
	clearAttribute();
	clearChild();
	if (!buffer || size <= 2)
		return false;
	if (startsWith(buffer, size, "\xFE\xFF", 2) || startsWith(buffer, size, "\xFF\xFE", 2) ||
		startsWith(buffer, size, "\xEF\xBB\xBF", 3))
		return false;
	return parse(buffer, size);
}

bool XmlDocument::loadFromStream(std::istream& input)
{
	input.seekg(0, std::ios::end);
	const std::streamoff size = input.tellg();
	if (!input || size < 0)
		return false;
	input.seekg(0, std::ios::beg);
	std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size) + 1]);
	input.read(buffer.get(), size);
	if (input.gcount() != size)
		return false;
	return loadFromMemory(buffer.get(), static_cast<size_t>(size));
}

bool XmlDocument::loadFromFile(const char* path)
{
	// a folder opens as a stream whose end lies at 2^63: it is no document
	if (!path || platform::isFolder(path))
		return false;
	std::ifstream input(path, std::ios::in | std::ios::binary);
	if (!input)
		return false;
	return loadFromStream(input);
}

bool XmlDocument::save(const char* path, Encode encode) const
{
	if (encode != ANSI || !path)
		return false;
	std::ofstream output(path, std::ios::out | std::ios::binary | std::ios::trunc);
	if (!output)
		return false;
	String text = "<?xml version=\"1.0\" ?>\n";
	writeChildNodes(text, 0);
	output.write(text.data(), static_cast<std::streamsize>(text.size()));
	// saved means on disk: a full disk shows only when the last bytes are flushed
	output.close();
	return !output.fail();
}

bool XmlDocument::findLabel(const Char*& cursor, const Char* end, const Char*& label, size_t& length) const
{
	const Char* open = findChar(cursor, end, '<');
	if (!open)
		return false;
	label = open + 1;
	if (end - label > 6 && std::memcmp(label, "!--", 3) == 0)
	{
		const Char* close = findText(label + 3, end, "-->", 3);
		if (!close)
			return false;
		// the label keeps the closing dashes, which the comment's name drops
		length = static_cast<size_t>(close + 2 - label);
		cursor = close + 3;
		return true;
	}
	const Char* close = findChar(label, end, '>');
	if (!close || close == label)
		return false;
	length = static_cast<size_t>(close - label);
	cursor = close + 1;
	return true;
}

void XmlDocument::parseLabel(XmlNode* node, const Char* label, size_t length) const
{
	const Char* end = label + length;
	const Char* p = label;
	while (p < end && *p != ' ' && *p != '/' && *p != '>')
		++p;
	node->assignName(label, static_cast<size_t>(p - label));
	if (p >= end || *p != ' ')
		return;
	// attributes, up to the label's end; only double quotes delimit a value
	while (p < end)
	{
		while (p < end && *p == ' ')
			++p;
		const Char* name = p;
		while (p < end && *p != ' ' && *p != '=' && *p != '/' && *p != '>')
			++p;
		const Char* nameEnd = p;
		const Char* open = findChar(p, end, '"');
		const Char* close = open ? findChar(open + 1, end, '"') : nullptr;
		if (!close)
			return;
		XmlAttribute* attribute = node->addAttribute(nullptr, nullptr);
		attribute->assignName(name, static_cast<size_t>(nameEnd - name));
		attribute->assignString(open + 1, static_cast<size_t>(close - open - 1));
		p = close + 1;
	}
}

bool XmlDocument::parse(const Char* buffer, size_t size)
{
	XmlNode* current = this;
	int depth = 0;
	const Char* cursor = buffer;
	const Char* end = buffer + size;
	while (cursor < end)
	{
		const Char* before = cursor;
		const Char* label = nullptr;
		size_t length = 0;
		if (!findLabel(cursor, end, label, length))
			break;
		switch (label[0])
		{
		case '/':
			if (depth == 0)
				return false;
			if (current->getType() == ELEMENT && !current->hasChild())
				current->assignString(before, static_cast<size_t>(label - 1 - before));
			current = current->getParent();
			--depth;
			break;
		case '?':
			break;
		case '!':
			if (length <= 4)
				return false;
			current->addChild(nullptr, COMMENT)->assignName(label + 3, length - 5);
			break;
		default:
		{
			// the tree is destroyed and written by recursion: its depth is bounded
			if (depth >= kMaxDepth)
				return false;
			XmlNode* element = current->addChild(nullptr, ELEMENT);
			parseLabel(element, label, length);
			if (label[length - 1] != '/')
			{
				current = element;
				++depth;
			}
			break;
		}
		}
	}
	return depth == 0;
}

} // namespace slim
