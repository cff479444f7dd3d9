#include "engine/xml/CXMLReaderImpl.h"
#include "engine/xml/CFileReadCallBack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace ruv::io;

namespace
{

//! Bytes in memory as a reader's data source.
class MemorySource : public IFileReadCallBack
{
public:
	explicit MemorySource(std::string bytes) : Bytes(std::move(bytes)) {}
	int read(void* buffer, int size) override
	{
		const size_t n = std::min(static_cast<size_t>(size), Bytes.size());
		if (n)
			std::memcpy(buffer, Bytes.data(), n);
		return static_cast<int>(n);
	}
	int getSize() const override { return static_cast<int>(Bytes.size()); }

private:
	std::string Bytes;
};

//! Encodes code points as UTF-16 or UTF-32 of either byte order, with an optional mark.
std::string encode(const std::u32string& text, int width, bool bigEndian, bool mark)
{
	std::u32string all = mark ? std::u32string(1, 0xFEFF) + text : text;
	std::string out;
	for (char32_t c : all)
	{
		for (int i = 0; i < width; ++i)
		{
			const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
			out.push_back(static_cast<char>((c >> shift) & 0xFF));
		}
	}
	return out;
}

template <class C>
std::basic_string<C> str(const C* p)
{
	return p ? std::basic_string<C>(p) : std::basic_string<C>();
}

std::u32string widened32(const std::string& s)
{
	return std::u32string(s.begin(), s.end());
}

template <class C>
struct MemoryReader
{
	explicit MemoryReader(const std::string& bytes)
	{
		MemorySource src(bytes);
		R = new CXMLReaderImpl<C, IXMLBase>(&src,
			sizeof(C) == 1 ? EXTF_UTF8 : sizeof(C) == 2 ? EXTF_UTF16_LE : EXTF_UTF32_LE);
	}
	~MemoryReader() { delete R; }
	IRuvXMLReader<C, IXMLBase>* operator->() { return R; }
	IRuvXMLReader<C, IXMLBase>* R;
};

typedef MemoryReader<char32_t> R32;
typedef MemoryReader<char> R8;

} // namespace

TEST(XMLReader, ReadsEveryEncodingAndByteOrder)
{
	const std::u32string doc = U"<a x=\"\u00e9\">t&lt;u</a>";
	struct Case
	{
		int width;
		bool big;
		EXML_TEXT_FORMAT format;
	} cases[] = {{2, false, EXTF_UTF16_LE}, {2, true, EXTF_UTF16_BE}, {4, false, EXTF_UTF32_LE}, {4, true, EXTF_UTF32_BE}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.format);
		R32 r(encode(doc, c.width, c.big, true));
		EXPECT_EQ(c.format, r->getSourceFormat());
		EXPECT_EQ(EXTF_UTF32_LE, r->getParserFormat());
		ASSERT_TRUE(r->read());
		EXPECT_EQ(EXNT_ELEMENT, r->getNodeType());
		EXPECT_EQ(U"a", str(r->getNodeName()));
		EXPECT_EQ(U"\u00e9", str(r->getAttributeValue(U"x")));
		ASSERT_TRUE(r->read());
		EXPECT_EQ(EXNT_TEXT, r->getNodeType());
		EXPECT_EQ(U"t<u", str(r->getNodeData()));
		ASSERT_TRUE(r->read());
		EXPECT_EQ(EXNT_ELEMENT_END, r->getNodeType());
		EXPECT_FALSE(r->read());
		EXPECT_FALSE(r->read());
	}
	// 8-bit text: the byte above 127 is widened with its sign, not decoded
	R32 r(std::string("<a x=\"\xe9\"/>"));
	EXPECT_EQ(EXTF_8BIT, r->getSourceFormat());
	ASSERT_TRUE(r->read());
	EXPECT_EQ(char32_t(0xFFFFFFE9), r->getAttributeValue(U"x")[0]);
	MemoryReader<char16_t> r16(std::string("<a x=\"\xe9\"/>"));
	ASSERT_TRUE(r16->read());
	EXPECT_EQ(char16_t(0xFFE9), r16->getAttributeValue(u"x")[0]);
}

TEST(XMLReader, NarrowReaderTakesLowByteOfWideUnits)
{
	const std::u32string doc = U"<\u0161b>x\u0141yz</\u0161b>";
	for (bool big : {false, true})
	{
		R8 r(encode(doc, 2, big, true));
		ASSERT_TRUE(r->read());
		EXPECT_EQ("\x61" "b", str(r->getNodeName()));
		ASSERT_TRUE(r->read());
		EXPECT_EQ("x\x41yz", str(r->getNodeName()));
	}
	// UTF-16 without a mark is 8-bit text; its zero bytes end the text at once
	R8 noMark(encode(U"<a/>", 2, false, false));
	EXPECT_EQ(EXTF_8BIT, noMark->getSourceFormat());
	EXPECT_TRUE(noMark->read());
	EXPECT_FALSE(noMark->read());
	R32 noMark32(encode(U"<a/>", 4, true, false));
	EXPECT_EQ(EXTF_8BIT, noMark32->getSourceFormat());
}

TEST(XMLReader, InputWithoutTextGivesReaderThatReadsNothing)
{
	for (const std::string& b : {std::string(), std::string("\xff\xfe", 2), std::string("\xfe\xff", 2),
			 std::string("\xff\xfe\x00\x00", 4), std::string("\x00\x00\xfe\xff", 4)})
	{
		R32 r(b);
		EXPECT_FALSE(r->read());
		EXPECT_EQ(EXNT_NONE, r->getNodeType());
		EXPECT_EQ(U"", str(r->getNodeName()));
	}
	R32 markAlone(std::string("\xff\xfe", 2));
	EXPECT_EQ(EXTF_UTF32_LE, markAlone->getSourceFormat());
	R32 utf32Mark(std::string("\xff\xfe\x00\x00", 4));
	EXPECT_EQ(EXTF_UTF32_LE, utf32Mark->getSourceFormat());
	EXPECT_FALSE(utf32Mark->read());
}

TEST(XMLReader, WidenedTextSizeIsCheckedInFullWidth)
{
	// 1 GiB of 8-bit text needs 4 GiB and 4 bytes as 32-bit units: past what one
	// allocation takes, so the text is refused rather than a 32-bit remainder allocated
	struct Case
	{
		size_t units;
		size_t wide32, wide16, narrow;
	} cases[] = {
		{0, 4, 2, 1},
		{1000, 4004, 2002, 1001},
		{size_t(1) << 30, 0, (size_t(1) << 31) + 2, (size_t(1) << 30) + 1},
		{1073741822, 4294967292u, 2147483646, 1073741823}, // the last size that fits 32 bits widened
		{1073741823, 0, 2147483648u, 1073741824},
		{2147483647, 0, 0, 2147483648u},
		{~size_t(0), 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.wide32, (CXMLReaderImpl<char32_t, IXMLBase>::widenedTextBytes(c.units))) << c.units;
		EXPECT_EQ(c.wide16, (CXMLReaderImpl<char16_t, IXMLBase>::widenedTextBytes(c.units))) << c.units;
		EXPECT_EQ(c.narrow, (CXMLReaderImpl<char, IXMLBase>::widenedTextBytes(c.units))) << c.units;
	}
}

TEST(XMLReader, OddLengthUtf16KeepsCompleteUnitsAndEndsCleanly)
{
	std::string bytes = encode(U"<a/>x", 2, false, true);
	bytes.push_back('<'); // half a unit
	MemoryReader<char16_t> r(bytes);
	ASSERT_TRUE(r->read());
	EXPECT_EQ(u"a", str(r->getNodeName()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_ELEMENT_END, r->getNodeType());
	ASSERT_TRUE(r->read());
	EXPECT_EQ(u"x", str(r->getNodeData()));
	// the half unit is completed with a zero byte: a '<' with nothing after it
	EXPECT_TRUE(r->read());
	EXPECT_FALSE(r->read());
}

TEST(XMLReader, WhiteSpaceRunsOfOneOrTwoAreSkippedThreeAreText)
{
	R32 r(std::string("<a> <b>\t\n<c>\n\t\t<d>"));
	for (const char32_t* name : {U"a", U"b", U"c"})
	{
		ASSERT_TRUE(r->read());
		EXPECT_EQ(EXNT_ELEMENT, r->getNodeType());
		EXPECT_EQ(name, str(r->getNodeName()));
	}
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_TEXT, r->getNodeType());
	EXPECT_EQ(U"\n\t\t", str(r->getNodeData()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(U"d", str(r->getNodeName()));
	EXPECT_FALSE(r->read());
}

TEST(XMLReader, EmptyElementIsFollowedByItsEnd)
{
	R32 r(std::string("<int name=\"Id\" value='5'/><e/>text after the last tag"));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_ELEMENT, r->getNodeType());
	EXPECT_TRUE(r->isEmptyElement());
	EXPECT_EQ(U"int", str(r->getNodeName()));
	EXPECT_EQ(2, r->getAttributeCount());
	EXPECT_EQ(U"name", str(r->getAttributeName(0)));
	EXPECT_EQ(U"5", str(r->getAttributeValue(1)));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_ELEMENT_END, r->getNodeType());
	EXPECT_EQ(U"int", str(r->getNodeName()));
	EXPECT_FALSE(r->isEmptyElement());
	EXPECT_EQ(0, r->getAttributeCount());
	ASSERT_TRUE(r->read());
	EXPECT_EQ(U"e", str(r->getNodeName())); // name directly followed by "/>"
	EXPECT_TRUE(r->isEmptyElement());
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_ELEMENT_END, r->getNodeType());
	EXPECT_FALSE(r->read());
	EXPECT_EQ(EXNT_ELEMENT_END, r->getNodeType());
}

TEST(XMLReader, NodeKindsAndWhatTheyKeep)
{
	R32 r(std::string("<?xml version=\"1.0\"?><a p='1' q='2'>some text"
		"<!-- c <b> d --><!DOCTYPE x [<!ENTITY e \"v\">]><![CDATA[<&amp;>]]></a ><?pi?>"));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_UNKNOWN, r->getNodeType());
	EXPECT_EQ(U"", str(r->getNodeName()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(U"a", str(r->getNodeName()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_TEXT, r->getNodeType());
	EXPECT_EQ(U"some text", str(r->getNodeData()));
	EXPECT_EQ(2, r->getAttributeCount()); // kept from the last tag
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_COMMENT, r->getNodeType());
	EXPECT_EQ(U" c <b> d ", str(r->getNodeData()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_COMMENT, r->getNodeType()); // a document type with its internal subset
	EXPECT_EQ(U"CTYPE x [<!ENTITY e \"v\"", str(r->getNodeData()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_CDATA, r->getNodeType());
	EXPECT_EQ(U"<&amp;>", str(r->getNodeData()));
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_ELEMENT_END, r->getNodeType());
	EXPECT_EQ(U"a ", str(r->getNodeName())); // the space belongs to the name
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_UNKNOWN, r->getNodeType());
	EXPECT_EQ(U"a ", str(r->getNodeName()));
	EXPECT_FALSE(r->read());
}

TEST(XMLReader, ReplacesOnlyThePredefinedEntitiesInOnePass)
{
	struct Case
	{
		const char* in;
		const char32_t* out;
	} cases[] = {
		{"a&lt;b", U"a<b"},
		{"&amp;amp;", U"&amp;"},
		{"&#65;&LT;xyz", U"&#65;&LT;xyz"},
		{"&gt;&quot;&apos;abc", U">\"'abc"},
		{"&lt;x", U"<x"},
		{"abc&lt", U"abc&lt"},
		{"xy&", U"xy&"},
		{"xyz&a;", U"xyz&a;"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.in);
		R32 text(std::string("<t>") + c.in + "</t>");
		ASSERT_TRUE(text->read());
		ASSERT_TRUE(text->read());
		EXPECT_EQ(c.out, str(text->getNodeData()));
		R32 attr(std::string("<t v=\"") + c.in + "\"/>");
		ASSERT_TRUE(attr->read());
		EXPECT_EQ(c.out, str(attr->getAttributeValue(U"v")));
	}
	R32 single(std::string("<t>&</t>"));
	single->read();
	ASSERT_TRUE(single->read());
	EXPECT_EQ(EXNT_TEXT, single->getNodeType());
	EXPECT_EQ(U"&", str(single->getNodeData()));
}

TEST(XMLReader, AttributeQuotingAndLookup)
{
	R32 r(std::string("<e a='say \"hi\"' b=\"it's <x>\" a=\"second\" c=unquoted d \"far\"/>"));
	ASSERT_TRUE(r->read());
	ASSERT_EQ(4, r->getAttributeCount());
	EXPECT_EQ(U"say \"hi\"", str(r->getAttributeValue(U"a"))); // first of the same name
	EXPECT_EQ(U"second", str(r->getAttributeValue(2)));
	EXPECT_EQ(U"it's <x>", str(r->getAttributeValue(U"b")));
	// without quotes the value is the next quoted string; "d" is passed over
	EXPECT_EQ(U"c", str(r->getAttributeName(3)));
	EXPECT_EQ(U"far", str(r->getAttributeValue(3)));
	EXPECT_EQ(nullptr, r->getAttributeName(-1));
	EXPECT_EQ(nullptr, r->getAttributeValue(4));
	EXPECT_EQ(nullptr, r->getAttributeValue(U"missing"));
	EXPECT_EQ(nullptr, r->getAttributeValue(static_cast<const char32_t*>(nullptr)));
	EXPECT_EQ(U"", str(r->getAttributeValueSafe(U"missing")));
	EXPECT_EQ(0.f, r->getAttributeValueAsFloat(U"missing"));
	EXPECT_EQ(0, r->getAttributeValueAsInt(99));
}

TEST(XMLReader, NumbersKeepTheirGrammarAndIntegersStayExact)
{
	struct Case
	{
		const char* text;
		int asInt;
		float asFloat;
	} cases[] = {
		{"2.9", 2, 2.9f},
		{"-2.9", -2, -2.9f},
		{"1e5", 1, 1.f},
		{"1.5e2", 150, 150.f},
		{"16777217", 16777217, 16777216.f},
		{"-2147483648", INT32_MIN, -2147483648.f},
		{"99999999999999999999999", INT32_MAX, 1e23f},
		{"-99999999999", INT32_MIN, -99999999999.f},
		{"+5", 0, 0.f},
		{" 5", 0, 0.f},
		{"-0.5", 0, -0.5f},
		{"abc", 0, 0.f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		R32 r(std::string("<n v=\"") + c.text + "\"/>");
		ASSERT_TRUE(r->read());
		EXPECT_EQ(c.asInt, r->getAttributeValueAsInt(U"v"));
		EXPECT_EQ(c.asInt, r->getAttributeValueAsInt(0));
		EXPECT_FLOAT_EQ(c.asFloat, r->getAttributeValueAsFloat(U"v"));
	}
}

TEST(XMLReader, CutInputNeverReadsPastTheEnd)
{
	// every prefix of a document that has names, values, comments, CDATA and a
	// DOCTYPE: each reader ends cleanly (the sanitizers watch the reads)
	const std::u32string doc = U"<?xml version=\"1.0\"?><!DOCTYPE s [<!ELEMENT s ANY>]>"
		U"<scene a=\"1 &amp; 2\" b='x'><!-- note <x> --><![CDATA[raw]]>text &lt;<n/></scene >";
	for (size_t n = 0; n <= doc.size(); ++n)
	{
		const std::u32string cut = doc.substr(0, n);
		std::string narrow;
		for (char32_t c : cut)
			narrow.push_back(static_cast<char>(c));
		int nodes = 0;
		R8 r8(narrow);
		while (r8->read() && nodes < 100)
			++nodes;
		EXPECT_LT(nodes, 100);
		EXPECT_FALSE(r8->read());
		for (int width : {2, 4})
		{
			std::string bytes = encode(cut, width, width == 2, true);
			R32 r(bytes);
			nodes = 0;
			while (r->read() && nodes < 100)
				++nodes;
			EXPECT_LT(nodes, 100);
			EXPECT_FALSE(r->read());
			bytes.pop_back(); // a cut unit too
			MemoryReader<char16_t> r16(bytes);
			while (r16->read() && nodes < 200)
				++nodes;
			EXPECT_LT(nodes, 200);
		}
	}
	// a cut attribute value: the tag ends there, the name of the previous node stays
	R32 r(std::string("<a/><b x='1' y=\"unterminated"));
	ASSERT_TRUE(r->read());
	ASSERT_TRUE(r->read());
	ASSERT_TRUE(r->read());
	EXPECT_EQ(EXNT_ELEMENT, r->getNodeType());
	EXPECT_EQ(U"a", str(r->getNodeName()));
	EXPECT_EQ(1, r->getAttributeCount());
	EXPECT_FALSE(r->isEmptyElement());
	EXPECT_FALSE(r->read());
	R32 cdata(std::string("<![CDATA[no end"));
	ASSERT_TRUE(cdata->read());
	EXPECT_EQ(U"", str(cdata->getNodeData()));
	EXPECT_FALSE(cdata->read());
}

TEST(XMLReader, DeepNestingAndLargeInputUseNoStack)
{
	const int depth = 100000;
	std::string doc;
	doc.reserve(depth * 24);
	for (int i = 0; i < depth; ++i)
		doc += "<n v=\"1\">";
	for (int i = 0; i < depth; ++i)
		doc += "</n>";
	for (int width : {1, 2, 4})
	{
		std::string bytes = width == 1 ? doc : encode(widened32(doc), width, false, true);
		R32 r(bytes);
		int starts = 0, ends = 0;
		while (r->read())
			(r->getNodeType() == EXNT_ELEMENT ? starts : ends)++;
		EXPECT_EQ(depth, starts);
		EXPECT_EQ(depth, ends);
	}
	// many attributes on one tag
	std::string wide = "<e";
	for (int i = 0; i < 20000; ++i)
		wide += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
	wide += "/>";
	R8 r(wide);
	ASSERT_TRUE(r->read());
	EXPECT_EQ(20000, r->getAttributeCount());
	EXPECT_EQ(19999, r->getAttributeValueAsInt("a19999"));
}

TEST(XMLReader, StandaloneCreators)
{
	EXPECT_EQ(nullptr, createRuvXMLReader(static_cast<IFileReadCallBack*>(nullptr)));
	EXPECT_EQ(nullptr, createRuvXMLReaderUTF16("/nonexistent/file.xml"));
	EXPECT_EQ(nullptr, createRuvXMLReaderUTF32(static_cast<FILE*>(nullptr)));

	struct Unknown : IFileReadCallBack
	{
		int read(void*, int) override { return 0; }
		int getSize() const override { return -1; }
	} unknown;
	EXPECT_EQ(nullptr, createRuvXMLReader(&unknown));

	FILE* f = std::tmpfile();
	ASSERT_NE(nullptr, f);
	const std::string bytes = encode(U"<r k=\"v\"/>", 2, true, true);
	std::fwrite(bytes.data(), 1, bytes.size(), f);
	RuvXMLReaderUTF16* r = createRuvXMLReaderUTF16(f);
	ASSERT_NE(nullptr, r);
	EXPECT_EQ(EXTF_UTF16_BE, r->getSourceFormat());
	EXPECT_EQ(EXTF_UTF16_LE, r->getParserFormat());
	ASSERT_TRUE(r->read());
	EXPECT_EQ(u"v", str(r->getAttributeValue(u"k")));
	delete r;
	EXPECT_EQ(0, std::fseek(f, 0, SEEK_SET)); // the caller's handle stays open
	RuvXMLReaderUTF32* r32 = createRuvXMLReaderUTF32(f);
	ASSERT_NE(nullptr, r32);
	ASSERT_TRUE(r32->read());
	EXPECT_EQ(U"r", str(r32->getNodeName()));
	delete r32;
	std::fclose(f);
}
