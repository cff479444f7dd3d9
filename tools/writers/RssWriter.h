#ifndef KV_TESTS_SUPPORT_RSS_WRITER_H_INCLUDED
#define KV_TESTS_SUPPORT_RSS_WRITER_H_INCLUDED

// RSS feed texts as the web service sends its advertising feed: n channels of
// m items each, for tests, fuzz seeds and benchmarks.

#include <string>

namespace kvtest
{

struct RssWriter
{
	int channels = 1;
	int items = 1;
	//! An XML declaration in front.
	bool declaration = true;
	//! A comment before every channel and item.
	bool comments = false;
	//! Every item's description wrapped in this many levels of <p> elements.
	int nesting = 0;

	//! Item fields are "<field> <channel>.<item>": "title 0.1", "width 0.1"...
	std::string build() const;
};

} // namespace kvtest

#endif
