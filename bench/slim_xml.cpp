// The advertising feed's XML reader on a feed of 200 items: the text parsed into
// a tree and its channels and items read into the feed records, beside expat
// building the same tree through its callbacks and pugixml building its own,
// each then read into the same records.
#include "bench/support/RatioReporter.h"
#include "online/xml/Rss.h"
#include "online/xml/SlimXml.h"
#include "tools/writers/RssWriter.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string& feedText()
{
	static const std::string text = [] {
		kvtest::RssWriter writer;
		writer.channels = 1;
		writer.items = 200;
		return writer.build();
	}();
	return text;
}

size_t itemsOf(const rss& feed)
{
	size_t n = 0;
	for (const channel& c : feed.channels)
		n += c.items.size();
	return n;
}

void BM_Slim(benchmark::State& state)
{
	const std::string& text = feedText();
	for (auto _ : state)
	{
		slim::XmlDocument document;
		document.loadFromMemory(text.data(), text.size());
		rss feed;
		feed.read(document.findChild("rss"));
		benchmark::DoNotOptimize(itemsOf(feed));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The same tree as slim's, built from expat's callbacks: element names, texts
// (of elements without children), attributes, comments.
struct Node
{
	std::string name;
	std::string text;
	std::vector<std::pair<std::string, std::string>> attributes;
	std::vector<std::unique_ptr<Node>> children;
	Node* parent = nullptr;

	const Node* child(const char* n) const
	{
		for (const auto& c : children)
			if (c->name == n)
				return c.get();
		return nullptr;
	}
};

void XMLCALL expatStart(void* user, const XML_Char* name, const XML_Char** atts)
{
	Node*& current = *static_cast<Node**>(user);
	current->text.clear();
	current->children.emplace_back(new Node);
	Node* n = current->children.back().get();
	n->name = name;
	n->parent = current;
	for (; *atts; atts += 2)
		n->attributes.emplace_back(atts[0], atts[1]);
	current = n;
}

void XMLCALL expatEnd(void* user, const XML_Char*)
{
	Node*& current = *static_cast<Node**>(user);
	current = current->parent;
}

void XMLCALL expatText(void* user, const XML_Char* s, int length)
{
	Node* current = *static_cast<Node**>(user);
	if (current->children.empty())
		current->text.append(s, static_cast<size_t>(length));
}

void XMLCALL expatComment(void* user, const XML_Char* data)
{
	Node* current = *static_cast<Node**>(user);
	current->children.emplace_back(new Node);
	current->children.back()->name = data;
	current->children.back()->parent = current;
}

const char* const kItemFields[] = {"title", "description", "link", "attachment_id", "fileType", "fileSize", "width",
	"height", "times"};

std::string* itemFields(item& it, size_t f)
{
	std::string* out[] = {&it.title, &it.description, &it.link, &it.attachment_id, &it.fileType, &it.fileSize,
		&it.width, &it.height, &it.times};
	return out[f];
}

std::string textOf(const Node* n) { return n ? n->text : std::string(); }

void readExpatFeed(const Node* root, rss& feed)
{
	if (!root)
		return;
	for (const auto& c : root->children)
	{
		if (c->name != "channel")
			continue;
		feed.channels.emplace_back();
		channel& ch = feed.channels.back();
		ch.title = textOf(c->child("title"));
		ch.link = textOf(c->child("link"));
		ch.description = textOf(c->child("description"));
		for (const auto& i : c->children)
		{
			if (i->name != "item")
				continue;
			ch.items.emplace_back();
			for (size_t f = 0; f < 9; ++f)
				*itemFields(ch.items.back(), f) = textOf(i->child(kItemFields[f]));
		}
	}
}

void readPugiFeed(const pugi::xml_node& root, rss& feed)
{
	for (pugi::xml_node c = root.child("channel"); c; c = c.next_sibling("channel"))
	{
		feed.channels.emplace_back();
		channel& ch = feed.channels.back();
		ch.title = c.child("title").child_value();
		ch.link = c.child("link").child_value();
		ch.description = c.child("description").child_value();
		for (pugi::xml_node i = c.child("item"); i; i = i.next_sibling("item"))
		{
			ch.items.emplace_back();
			for (size_t f = 0; f < 9; ++f)
				*itemFields(ch.items.back(), f) = i.child(kItemFields[f]).child_value();
		}
	}
}

void BM_Expat(benchmark::State& state)
{
	const std::string& text = feedText();
	for (auto _ : state)
	{
		Node document;
		Node* current = &document;
		XML_Parser p = XML_ParserCreate(nullptr);
		XML_SetUserData(p, &current);
		XML_SetElementHandler(p, expatStart, expatEnd);
		XML_SetCharacterDataHandler(p, expatText);
		XML_SetCommentHandler(p, expatComment);
		if (XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK)
			state.SkipWithError("expat failed");
		XML_ParserFree(p);
		rss feed;
		readExpatFeed(document.child("rss"), feed);
		benchmark::DoNotOptimize(itemsOf(feed));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Pugixml(benchmark::State& state)
{
	const std::string& text = feedText();
	for (auto _ : state)
	{
		pugi::xml_document document;
		if (!document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments))
			state.SkipWithError("pugixml failed");
		rss feed;
		readPugiFeed(document.child("rss"), feed);
		benchmark::DoNotOptimize(itemsOf(feed));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
} // namespace

BENCHMARK(BM_Slim)->Name("feed_200/slim")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Expat)->Name("feed_200/expat")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Pugixml)->Name("feed_200/pugixml")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "slim"); }
