// The XML reader on a generated scene-like document of about 10 MB, beside
// expat, pugixml and tinyxml2 on the same bytes: every node and every
// attribute name and value is pulled and measured. Also an attribute set of
// 40 attributes written and read back, and the number reader beside strtof.
#include "engine/core/fast_atof.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/xml/CAttributes.h"
#include "engine/xml/CXMLWriter.h"
#include "engine/xml/IXMLReader.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::io;

namespace
{

//! Scene nodes, each with an attribute block of typed values, some text and comments.
const std::string& sceneDocument()
{
	static std::string doc;
	if (!doc.empty())
		return doc;
	doc.reserve(11u << 20);
	doc += "<?xml version=\"1.0\"?>\n<scene>\n";
	unsigned seed = 12345;
	auto next = [&seed]() {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 8) & 0xFFFF;
	};
	char line[512];
	for (int node = 0; doc.size() < (10u << 20); ++node)
	{
		std::snprintf(line, sizeof(line), "\t<node type=\"mesh\" id=\"%d\">\n\t\t<attributes>\n", node);
		doc += line;
		std::snprintf(line, sizeof(line), "\t\t\t<string name=\"Name\" value=\"node &amp; mesh %d\" />\n", node);
		doc += line;
		std::snprintf(line, sizeof(line), "\t\t\t<int name=\"Id\" value=\"%d\" />\n", node);
		doc += line;
		for (const char* v : {"Position", "Rotation", "Scale"})
		{
			std::snprintf(line, sizeof(line), "\t\t\t<vector3d name=\"%s\" value=\"%d.%06d, %d.%06d, -%d.%06d\" />\n", v,
				next() % 1000, next() % 1000000, next() % 1000, next() % 1000000, next() % 100, next() % 1000000);
			doc += line;
		}
		std::snprintf(line, sizeof(line), "\t\t\t<color name=\"Color\" value=\"ff%06x\" />\n", next() * 255);
		doc += line;
		doc += "\t\t\t<bool name=\"Visible\" value=\"true\" />\n";
		std::snprintf(line, sizeof(line), "\t\t\t<float name=\"Radius\" value=\"%d.%06d\" />\n", next() % 100, next() % 1000000);
		doc += line;
		doc += "\t\t\t<enum name=\"AutomaticCulling\" value=\"box\" />\n\t\t</attributes>\n";
		if (node % 4 == 0)
			doc += "\t\t<!-- generated node -->\n";
		doc += "\t\t<materials>\n\t\t\t<attributes>\n"
			   "\t\t\t\t<enum name=\"Type\" value=\"solid\" />\n"
			   "\t\t\t\t<texture name=\"Texture1\" value=\"media/wall.png\" />\n"
			   "\t\t\t\t<bool name=\"Lighting\" value=\"false\" />\n"
			   "\t\t\t</attributes>\n\t\t</materials>\n";
		doc += "\t\t<userData>some free text for the node &lt;kept&gt;</userData>\n\t</node>\n";
	}
	doc += "</scene>\n";
	return doc;
}

template <class C>
size_t textLength(const C* p)
{
	size_t n = 0;
	while (p[n])
		++n;
	return n;
}

template <class C>
size_t pullAll(IRuvXMLReader<C, IReferenceCounted>* r)
{
	size_t total = 0;
	while (r->read())
	{
		total += textLength(r->getNodeName());
		const int n = r->getAttributeCount();
		for (int i = 0; i < n; ++i)
			total += textLength(r->getAttributeName(i)) + textLength(r->getAttributeValue(i));
	}
	return total;
}

IReadFile* memoryFile(const std::string& doc)
{
	return new CMemoryReadFile(const_cast<char*>(doc.data()), static_cast<long>(doc.size()), "scene.xml", false);
}

void BM_Reader8(benchmark::State& state)
{
	const std::string& doc = sceneDocument();
	for (auto _ : state)
	{
		IReadFile* f = memoryFile(doc);
		IXMLReaderUTF8* r = createIXMLReaderUTF8(f);
		f->drop();
		benchmark::DoNotOptimize(pullAll(r));
		r->drop();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void BM_ReaderWide(benchmark::State& state)
{
	const std::string& doc = sceneDocument();
	for (auto _ : state)
	{
		IReadFile* f = memoryFile(doc);
		IXMLReader* r = createIXMLReader(f);
		f->drop();
		benchmark::DoNotOptimize(pullAll(r));
		r->drop();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void XMLCALL expatStart(void* user, const XML_Char* name, const XML_Char** atts)
{
	size_t& total = *static_cast<size_t*>(user);
	total += std::strlen(name);
	for (; *atts; atts += 2)
		total += std::strlen(atts[0]) + std::strlen(atts[1]);
}

void XMLCALL expatEnd(void* user, const XML_Char* name)
{
	*static_cast<size_t*>(user) += std::strlen(name);
}

void XMLCALL expatText(void* user, const XML_Char*, int len)
{
	*static_cast<size_t*>(user) += static_cast<size_t>(len);
}

void BM_Expat(benchmark::State& state)
{
	const std::string& doc = sceneDocument();
	for (auto _ : state)
	{
		size_t total = 0;
		XML_Parser p = XML_ParserCreate(nullptr);
		XML_SetUserData(p, &total);
		XML_SetElementHandler(p, expatStart, expatEnd);
		XML_SetCharacterDataHandler(p, expatText);
		if (XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) != XML_STATUS_OK)
			state.SkipWithError("expat failed");
		XML_ParserFree(p);
		benchmark::DoNotOptimize(total);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

size_t walkPugi(const pugi::xml_node& root)
{
	size_t total = 0;
	// iterative walk: the document order, with no recursion
	pugi::xml_node n = root.first_child();
	while (n)
	{
		total += std::strlen(n.name()) + std::strlen(n.value());
		for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
			total += std::strlen(a.name()) + std::strlen(a.value());
		if (n.first_child())
			n = n.first_child();
		else
		{
			while (n && !n.next_sibling() && n != root)
				n = n.parent();
			if (n && n != root)
				n = n.next_sibling();
			else
				break;
		}
	}
	return total;
}

void BM_Pugixml(benchmark::State& state)
{
	const std::string& doc = sceneDocument();
	for (auto _ : state)
	{
		pugi::xml_document d;
		if (!d.load_buffer(doc.data(), doc.size(), pugi::parse_default | pugi::parse_comments))
			state.SkipWithError("pugixml failed");
		benchmark::DoNotOptimize(walkPugi(d));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

size_t walkTiny(const tinyxml2::XMLNode* root)
{
	size_t total = 0;
	const tinyxml2::XMLNode* n = root->FirstChild();
	while (n)
	{
		if (n->Value())
			total += std::strlen(n->Value());
		if (const tinyxml2::XMLElement* e = n->ToElement())
			for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
				total += std::strlen(a->Name()) + std::strlen(a->Value());
		if (n->FirstChild())
			n = n->FirstChild();
		else
		{
			while (n && !n->NextSibling() && n != root)
				n = n->Parent();
			if (n && n != root)
				n = n->NextSibling();
			else
				break;
		}
	}
	return total;
}

void BM_Tinyxml2(benchmark::State& state)
{
	const std::string& doc = sceneDocument();
	for (auto _ : state)
	{
		tinyxml2::XMLDocument d;
		if (d.Parse(doc.data(), doc.size()) != tinyxml2::XML_SUCCESS)
			state.SkipWithError("tinyxml2 failed");
		benchmark::DoNotOptimize(walkTiny(&d));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

// ---- a 40-attribute set written and read back

class BufferWriteFile : public IWriteFile
{
public:
	s32 write(const void* buffer, u32 sizeToWrite) override
	{
		Bytes.append(static_cast<const char*>(buffer), sizeToWrite);
		return static_cast<s32>(sizeToWrite);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const c8* getFileName() const override { return "buffer"; }
	std::string Bytes;
};

void fillSet(IAttributes* a)
{
	char name[16];
	for (int i = 0; i < 40; ++i)
	{
		std::snprintf(name, sizeof(name), "Attr%d", i);
		switch (i % 5)
		{
		case 0:
			a->addInt(name, i * 1000);
			break;
		case 1:
			a->addFloat(name, static_cast<f32>(i) * 0.25f);
			break;
		case 2:
			a->addVector3d(name, core::vector3df(static_cast<f32>(i), 2.5f, -3.f));
			break;
		case 3:
			a->addBool(name, i % 2 == 0);
			break;
		default:
			a->addString(name, "media/textures/wall.png");
			break;
		}
	}
}

void BM_AttributeSetWriteRead(benchmark::State& state)
{
	CAttributes* source = new CAttributes(nullptr);
	fillSet(source);
	size_t bytes = 0;
	for (auto _ : state)
	{
		BufferWriteFile* file = new BufferWriteFile();
		CXMLWriter* w = new CXMLWriter(file);
		source->write(w, true);
		w->drop();
		bytes = file->Bytes.size();
		IReadFile* in = memoryFile(file->Bytes);
		IXMLReader* r = createIXMLReader(in);
		in->drop();
		while (r->read() && r->getNodeType() != EXNT_ELEMENT)
		{
		}
		CAttributes* back = new CAttributes(nullptr);
		back->read(r, true);
		benchmark::DoNotOptimize(back->getAttributeAsVector3d("Attr2"));
		back->drop();
		r->drop();
		file->drop();
	}
	source->drop();
	state.counters["xml_bytes"] = static_cast<double>(bytes);
}

void BM_AttributeSetWriteReadPugixml(benchmark::State& state)
{
	// the same 40 values as typed elements with name and value, written to text,
	// parsed again and converted back to numbers
	char name[16], value[96];
	for (auto _ : state)
	{
		pugi::xml_document d;
		pugi::xml_node root = d.append_child("attributes");
		for (int i = 0; i < 40; ++i)
		{
			std::snprintf(name, sizeof(name), "Attr%d", i);
			const char* type = "int";
			switch (i % 5)
			{
			case 0:
				std::snprintf(value, sizeof(value), "%d", i * 1000);
				break;
			case 1:
				type = "float";
				std::snprintf(value, sizeof(value), "%0.6f", static_cast<double>(i) * 0.25);
				break;
			case 2:
				type = "vector3d";
				std::snprintf(value, sizeof(value), "%0.6f, %0.6f, %0.6f", static_cast<double>(i), 2.5, -3.0);
				break;
			case 3:
				type = "bool";
				std::snprintf(value, sizeof(value), "%s", i % 2 == 0 ? "true" : "false");
				break;
			default:
				type = "string";
				std::snprintf(value, sizeof(value), "media/textures/wall.png");
				break;
			}
			pugi::xml_node e = root.append_child(type);
			e.append_attribute("name") = name;
			e.append_attribute("value") = value;
		}
		std::ostringstream out;
		d.save(out, "\t", pugi::format_default, pugi::encoding_utf32_le);
		const std::string text = out.str();
		pugi::xml_document back;
		back.load_buffer(text.data(), text.size());
		float sum = 0.f;
		for (pugi::xml_node e = back.child("attributes").first_child(); e; e = e.next_sibling())
		{
			const char* v = e.attribute("value").value();
			if (std::strcmp(e.name(), "vector3d") == 0)
			{
				char* end = nullptr;
				sum += std::strtof(v, &end);
				sum += std::strtof(end + 1, &end);
				sum += std::strtof(end + 1, &end);
			}
			else if (std::strcmp(e.name(), "string") != 0)
				sum += std::strtof(v, nullptr);
		}
		benchmark::DoNotOptimize(sum);
	}
}

// ---- numbers

const std::vector<std::string>& numberTexts()
{
	static std::vector<std::string> texts;
	if (texts.empty())
	{
		char buffer[64];
		unsigned seed = 7;
		for (int i = 0; i < 100000; ++i)
		{
			seed = seed * 1103515245u + 12345u;
			std::snprintf(buffer, sizeof(buffer), "%s%u.%06u", (seed & 1) ? "-" : "", (seed >> 8) % 10000,
				(seed >> 4) % 1000000);
			texts.push_back(buffer);
		}
	}
	return texts;
}

void BM_FastAtof(benchmark::State& state)
{
	const std::vector<std::string>& texts = numberTexts();
	for (auto _ : state)
	{
		float sum = 0.f;
		for (const std::string& t : texts)
			sum += core::fast_atof(t.c_str());
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts.size()));
}

void BM_Strtof(benchmark::State& state)
{
	const std::vector<std::string>& texts = numberTexts();
	for (auto _ : state)
	{
		float sum = 0.f;
		for (const std::string& t : texts)
			sum += std::strtof(t.c_str(), nullptr);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts.size()));
}

} // namespace

BENCHMARK(BM_Reader8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tinyxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributeSetWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttributeSetWriteReadPugixml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastAtof)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Strtof)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
