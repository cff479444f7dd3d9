#include "online/xml/Rss.h"
#include "online/xml/SlimText.h"
#include "online/xml/SlimXml.h"
#include "tests/online/support/OnlineTest.h"
#include "tools/writers/RssWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using slim::XmlDocument;
using slim::XmlNode;

namespace
{
// Parses the bytes from a block of exactly their size, so that a read past
// the end meets the address sanitizer.
bool load(XmlDocument& document, const std::string& text)
{
	std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
	std::copy(text.begin(), text.end(), exact.get());
	return document.loadFromMemory(exact.get(), text.size());
}

// The tree as nested text: name, "=text" when it has one, attributes, children.
std::string shape(const XmlNode* node)
{
	std::string s = node->getType() == slim::COMMENT ? "!" : "";
	s += node->getName();
	if (node->getString()[0])
		s += std::string("=") + node->getString();
	for (const slim::XmlAttribute* a : node->getAttributes())
		s += std::string(" @") + a->getName() + "=" + a->getString();
	if (node->hasChild())
	{
		s += "(";
		for (size_t i = 0; i < node->getChildren().size(); ++i)
			s += (i ? "," : "") + shape(node->getChildren()[i]);
		s += ")";
	}
	return s;
}
} // namespace

TEST(SlimXml, ParsesAsLenientlyAsTheFeedNeeds)
{
	const struct
	{
		std::string text;
		bool ok;
		const char* tree;
	} cases[] = {
		{"<t>a &amp; b</t>", true, "(t=a &amp; b)"},
		// mixed content keeps no text
		{"<a>x<b/>y</a>", true, "(a(b))"},
		{"<a><b></a>", false, "(a(b))"},
		{"</a><b/>", false, ""},
		{"<a b=\"1\" c='2'/>", true, "(a @b=1)"},
		{"<a  x=\"1\"   y = \"2\" z>t</a>", true, "(a=t @x=1 @y=2)"},
		{"<!-- hi -->", true, "(! hi )"},
		{"<?xml version=\"1.0\"?><r/>", true, "(r)"},
		{"<a>\t <b>x</b>\n</a>", true, "(a(b=x))"},
		// end tags are not matched by name
		{"<a><b>x</c></d>", true, "(a(b=x))"},
		{"<a\tb=\"1\">x</a>", true, "(a\tb=\"1\"=x)"},
		{"<!x>", false, ""},
		{"<r/><!-->", false, "(r)"},
		{"<r><!---->", false, "(r(!))"},
		{"<r><>", false, "(r)"},
		{"<a>text", false, "(a)"},
		// labels and quotes that run into the end of the bytes
		{"<r/><a", true, "(r)"},
		{"<r/><!-- open", true, "(r)"},
		{"<a b=\"open/>", true, "(a)"},
		{"<a b=\"open>", false, "(a)"},
		{"plain text", true, ""},
	};
	for (const auto& c : cases)
	{
		XmlDocument document;
		EXPECT_EQ(load(document, c.text), c.ok) << c.text;
		EXPECT_EQ(shape(&document), c.tree) << c.text;
	}
}

TEST(SlimXml, RefusesSignaturesAndTinyBuffers)
{
	for (const std::string& text : {std::string("\xEF\xBB\xBF<a/>"), std::string("\xFF\xFE<\0a\0/\0>\0", 10),
			 std::string("\xFE\xFF\0<\0a\0/\0>", 10), std::string("<a"), std::string("")})
	{
		XmlDocument document;
		ASSERT_TRUE(load(document, "<old/>"));
		EXPECT_FALSE(load(document, text));
		// the earlier content is gone
		EXPECT_FALSE(document.hasChild());
	}
	XmlDocument document;
	EXPECT_FALSE(document.loadFromMemory(nullptr, 10));
}

TEST(SlimXml, NestingStopsAtItsCap)
{
	auto nested = [](int depth) {
		std::string s;
		for (int i = 0; i < depth; ++i)
			s += "<e>";
		for (int i = 0; i < depth; ++i)
			s += "</e>";
		return s;
	};
	XmlDocument document;
	EXPECT_TRUE(load(document, nested(slim::kMaxDepth)));
	EXPECT_FALSE(load(document, nested(slim::kMaxDepth + 1)));
	// the partial tree stays, as deep as the cap
	int depth = 0;
	for (const XmlNode* n = &document; n->hasChild(); n = n->getChildren()[0])
		++depth;
	EXPECT_EQ(depth, slim::kMaxDepth);
	EXPECT_FALSE(load(document, std::string(100000, '<') + "e>"));
	std::string written;
	document.writeChildNodes(written, 0);
	EXPECT_FALSE(written.empty());
}

TEST(SlimXml, BuildsSearchesAndWritesTrees)
{
	XmlDocument document;
	XmlNode* a = document.addChild("a", slim::ELEMENT);
	EXPECT_EQ(document.addChild("x", slim::DOCUMENT), nullptr);
	a->addAttribute("k", "v");
	a->addAttribute(nullptr, nullptr);
	XmlNode* b1 = a->addChild("b", slim::ELEMENT);
	b1->setString("x");
	a->addChild("note", slim::COMMENT);
	XmlNode* b2 = a->addChild("b", slim::ELEMENT);
	a->addChild(nullptr, slim::ELEMENT);

	EXPECT_EQ(a->getParent(), &document);
	EXPECT_TRUE(a->hasChild());
	EXPECT_TRUE(b2->isEmpty());
	EXPECT_FALSE(b1->isEmpty());
	EXPECT_EQ(a->findChild("note")->getType(), slim::COMMENT);
	EXPECT_EQ(a->findChild("c"), nullptr);
	EXPECT_STREQ(a->findAttribute("k")->getString(), "v");
	EXPECT_EQ(a->findAttribute("v"), nullptr);
	slim::NodeIterator it;
	EXPECT_EQ(a->findFirstChild("b", it), b1);
	EXPECT_EQ(a->findNextChild("b", it), b2);
	EXPECT_EQ(a->findNextChild("b", it), nullptr);
	EXPECT_EQ(a->findNextChild("b", it), nullptr);
	EXPECT_EQ(a->findFirstChild("z", it), nullptr);

	std::string out;
	b1->writeNode(out, 1);
	EXPECT_EQ(out, "\t<b>x</b>\r\n");
	out.clear();
	document.writeChildNodes(out, 0);
	EXPECT_EQ(out, "<a k=\"v\" =\"\">\r\n\t<b>x</b>\r\n\t<!--note-->\r\n\t<b/>\r\n\t</>\r\n</a>\r\n");

	a->clearAttribute();
	a->clearChild();
	EXPECT_TRUE(a->isEmpty());
}

TEST(SlimXml, FeedsThroughRealFiles)
{
	qltest::TempFolder folder;
	kvtest::RssWriter writer;
	writer.channels = 2;
	writer.items = 3;
	writer.comments = true;
	writer.nesting = 2;
	folder.write("feed.xml", writer.build());

	XmlDocument document;
	ASSERT_TRUE(document.loadFromFile((folder.path() + "/feed.xml").c_str()));
	rss feed;
	feed.read(document.findChild("rss"));
	ASSERT_EQ(feed.channels.size(), 2u);
	ASSERT_EQ(feed.channels[1].items.size(), 3u);
	const item& i = feed.channels[1].items[2];
	EXPECT_EQ(i.title, "title 1.2");
	EXPECT_EQ(i.attachment_id, "attachment_id 1.2");
	EXPECT_EQ(i.fileType, "fileType 1.2");
	EXPECT_EQ(i.fileSize, "fileSize 1.2");
	EXPECT_EQ(i.height, "height 1.2");
	EXPECT_EQ(i.times, "times 1.2");
	EXPECT_EQ(i.link, "link 1.2");
	// an element with children keeps no text
	EXPECT_EQ(i.description, "");
	EXPECT_EQ(feed.channels[0].link, "http://example.invalid/0");

	// saved and read back: the same tree, in the writer's own layout
	const std::string saved = folder.path() + "/saved.xml";
	ASSERT_TRUE(document.save(saved.c_str(), slim::ANSI));
	const std::string text = folder.read("saved.xml");
	EXPECT_EQ(text.compare(0, 23, "<?xml version=\"1.0\" ?>\n"), 0);
	EXPECT_NE(text.find("\t\t<item>\r\n\t\t\t<title>title 0.0</title>\r\n"), std::string::npos);
	XmlDocument again;
	ASSERT_TRUE(again.loadFromFile(saved.c_str()));
	EXPECT_EQ(shape(&again), shape(&document));
	// reading again appends behind what is there
	feed.read(again.findChild("rss"));
	EXPECT_EQ(feed.channels.size(), 4u);

	EXPECT_FALSE(document.save(saved.c_str(), slim::UTF_8));
	EXPECT_FALSE(document.save((folder.path() + "/no/such/folder.xml").c_str(), slim::ANSI));
	EXPECT_FALSE(document.loadFromFile((folder.path() + "/missing.xml").c_str()));
	folder.write("bom.xml", "\xEF\xBB\xBF" + writer.build());
	EXPECT_FALSE(document.loadFromFile((folder.path() + "/bom.xml").c_str()));
}

TEST(SlimXml, AFolderIsNoDocumentAndAFullDiskNoSave)
{
	qltest::TempFolder folder;
	XmlDocument document;
	// a folder's stream ends at 2^63 - 1: taken for a size, the program stopped
	EXPECT_FALSE(document.loadFromFile(folder.path().c_str()));
	EXPECT_FALSE(document.loadFromFile((folder.path() + "/").c_str()));

	// every write to /dev/full fails with "no space", but a small document
	// reaches it only when the stream is flushed at its close
	ASSERT_TRUE(load(document, "<a><b>x</b></a>"));
	EXPECT_FALSE(document.save("/dev/full", slim::ANSI));
	EXPECT_TRUE(document.save((folder.path() + "/a.xml").c_str(), slim::ANSI));
}

TEST(SlimXml, ReadsTheFeedRecords)
{
	XmlDocument document;
	ASSERT_TRUE(load(document, "<rss><channel><title>T</title><item><title>A</title><link>L</link></item>"
							   "<item><width>5</width></item></channel></rss>"));
	rss feed;
	feed.read(document.findChild("rss"));
	ASSERT_EQ(feed.channels.size(), 1u);
	const channel& c = feed.channels[0];
	EXPECT_EQ(c.title, "T");
	ASSERT_EQ(c.items.size(), 2u);
	EXPECT_EQ(c.items[0].title, "A");
	EXPECT_EQ(c.items[0].link, "L");
	EXPECT_EQ(c.items[1].width, "5");
	EXPECT_EQ(c.items[1].title, "");
	channel copy = c;
	EXPECT_EQ(copy.items[1].width, "5");
	feed.read(nullptr);
	EXPECT_EQ(feed.channels.size(), 1u);
}

TEST(SlimXml, TextHelpers)
{
	const struct
	{
		const char* in;
		const char* out;
	} trims[] = {
		{"a &amp;lt; b", "a &lt; b"},
		{"<b>x</b>y", "xy"},
		{"&lt;i&gt;x&lt;/i&gt; &quot;q&quot; &apos;", "x \"q\" '"},
		{"&amp;amp;", "&"},
		{"a<open", "a"},
	};
	for (const auto& t : trims)
		EXPECT_EQ(trimHTMLstr(t.in), t.out) << t.in;

	wchar_t units[4] = {};
	EXPECT_EQ(slim::utf8toutf16("\xC3\xA9", 2, units, 4), 1u);
	EXPECT_EQ(units[0], 0xE9);
	EXPECT_EQ(slim::utf8toutf16("a\xE2\x82\xAC" "b", 5, units, 4), 3u);
	EXPECT_EQ(units[1], 0x20AC);
	// a cut sequence, a four-byte lead and a full destination stop the conversion
	EXPECT_EQ(slim::utf8toutf16("a\xE2\x82", 3, units, 4), 1u);
	EXPECT_EQ(slim::utf8toutf16("a\xF0\x9F\x98\x80", 5, units, 4), 1u);
	EXPECT_EQ(slim::utf8toutf16("abcdef", 6, units, 2), 2u);

	const wchar_t wide[] = {L'a', 0xE9, 0x20AC};
	char bytes[8] = {};
	EXPECT_EQ(slim::utf16toutf8(wide, 3, bytes, sizeof(bytes)), 6u);
	EXPECT_EQ(std::string(bytes, 6), "a\xC3\xA9\xE2\x82\xAC");
	EXPECT_EQ(slim::utf16toutf8(wide, 3, bytes, 5), 3u);

	EXPECT_TRUE(slim::detectUtf8("a\xC3\xA9\xF0\x9F\x98\x80", 7));
	EXPECT_FALSE(slim::detectUtf8("\xC3", 1));
	EXPECT_FALSE(slim::detectUtf8("\xC3(", 2));
	EXPECT_FALSE(slim::detectUtf8("\xF8\x80\x80\x80\x80", 5));
}
