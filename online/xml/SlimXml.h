#ifndef ONLINE_XML_SLIM_XML_H_INCLUDED
#define ONLINE_XML_SLIM_XML_H_INCLUDED

// A small, lenient XML reader and writer for the advertising feed: element and
// comment nodes with their attributes and raw text. Entities are not decoded and
// end tags are not matched against their start tags.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace slim
{

typedef char Char;
typedef std::string String;

class XmlNode;
class XmlAttribute;

typedef std::vector<XmlNode*> NodeList;
typedef std::vector<XmlAttribute*> AttributeList;
typedef NodeList::const_iterator NodeIterator;

enum NodeType
{
	DOCUMENT = 0,
	ELEMENT = 1,
	COMMENT = 2
};

//! Only ANSI is read and written; the signed forms are recognised to be refused.
enum Encode
{
	ANSI = 0,
	UTF_8 = 1,
	UTF_16 = 3,
	UTF_16_BIG_ENDIAN = 4
};

//! Elements nest at most this deep; a deeper start tag fails the parse.
constexpr int kMaxDepth = 256;

class XmlBase
{
public:
	const Char* getName() const { return m_name.c_str(); }
	void setName(const Char* name) { m_name = name ? name : ""; }
	const Char* getString() const { return m_string.c_str(); }
	void setString(const Char* text) { m_string = text ? text : ""; }
	void assignName(const Char* name, size_t length) { m_name.assign(name, length); }
	void assignString(const Char* text, size_t length) { m_string.assign(text, length); }

protected:
	String m_name;
	String m_string;
};

class XmlAttribute : public XmlBase
{
};

class XmlNode : public XmlBase
{
public:
	XmlNode(NodeType type, XmlNode* parent);
	virtual ~XmlNode();

	NodeType getType() const { return m_type; }
	XmlNode* getParent() const { return m_parent; }
	bool hasChild() const { return !m_children.empty(); }
	//! No child and no text.
	bool isEmpty() const { return m_children.empty() && m_string.empty(); }

	//! Appends a child of type ELEMENT or COMMENT; null (nothing added) for any other type.
	XmlNode* addChild(const Char* name, NodeType type);
	XmlAttribute* addAttribute(const Char* name, const Char* value);

	//! The first child of that exact name (a comment's name is its text), or null.
	XmlNode* findChild(const Char* name) const;
	XmlNode* findFirstChild(const Char* name, NodeIterator& it) const;
	XmlNode* findNextChild(const Char* name, NodeIterator& it) const;
	XmlAttribute* findAttribute(const Char* name) const;

	const NodeList& getChildren() const { return m_children; }
	const AttributeList& getAttributes() const { return m_attributes; }

	void clearAttribute();
	void clearChild();

	void writeNode(String& out, int depth) const;
	void writeChildNodes(String& out, int depth) const;

	XmlNode(const XmlNode&) = delete;
	XmlNode& operator=(const XmlNode&) = delete;

private:
	NodeType m_type;
	AttributeList m_attributes;
	XmlNode* m_parent;
	NodeList m_children;
};

class XmlDocument : public XmlNode
{
public:
	XmlDocument();

	//! Replaces the content by the tree of the buffer; false for a buffer of 2
	//! bytes or less, one that starts with a byte-order signature, or a malformed
	//! one (whose nodes built so far stay).
	bool loadFromMemory(const char* buffer, size_t size);
	bool loadFromStream(std::istream& input);
	bool loadFromFile(const char* path);
	//! Writes the declaration and the tree; only ANSI is written.
	bool save(const char* path, Encode encode = ANSI) const;

	bool parse(const Char* buffer, size_t size);
	//! The next label after cursor, before end: its first character and length.
	//! The cursor moves past the label's end; false when there is none.
	bool findLabel(const Char*& cursor, const Char* end, const Char*& label, size_t& length) const;
	//! Fills the element's name and attributes from a start tag's label.
	void parseLabel(XmlNode* node, const Char* label, size_t length) const;
};

} // namespace slim

#endif
