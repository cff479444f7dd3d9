#ifndef KV_BENCH_SUPPORT_TEXTCONTENT_H_INCLUDED
#define KV_BENCH_SUPPORT_TEXTCONTENT_H_INCLUDED

// Text-like content from a small vocabulary, for the benchmarks of archives and
// packed files: it compresses about as game data does.

#include <string>

namespace kvbench
{

//! size bytes, drawn from seed (which moves on).
inline std::string textContent(size_t size, unsigned& seed)
{
	static const char* const words[] = {"mesh ", "texture ", "node ", "0.125 ", "light ", "portal ", "room ",
		"1024 ", "material ", "anim ", "-3.5 ", "vertex\n", "index ", "bone ", "key ", "frame "};
	std::string s;
	s.reserve(size + 16);
	while (s.size() < size)
	{
		seed = seed * 1664525u + 1013904223u;
		s += words[(seed >> 24) & 15];
		if ((seed & 0xFF) < 40)
			s += static_cast<char>('A' + (seed >> 8) % 26);
	}
	s.resize(size);
	return s;
}

} // namespace kvbench

#endif
