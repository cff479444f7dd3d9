// kelvara-content OUT: writes the game's content pack into the folder OUT
// (made when missing), the same bytes every time, and tells how many files and
// bytes it wrote and how long that took.

#include "tools/content/ContentPack.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
	if (argc != 2 || !argv[1][0])
	{
		std::fprintf(stderr, "usage: kelvara-content OUT\n");
		return 2;
	}
	const auto start = std::chrono::steady_clock::now();
	const kvcontent::ContentPack pack;
	std::string error;
	if (!pack.write(argv[1], &error))
	{
		std::fprintf(stderr, "kelvara-content: %s\n", error.c_str());
		return 1;
	}
	const long long ms =
		std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
	size_t bytes = 0;
	for (const kvcontent::ContentPack::File& f : pack.files())
		bytes += f.bytes.size();
	std::printf("kelvara-content: %zu files, %zu bytes in %lld ms\n", pack.files().size(), bytes, ms);
	return 0;
}
